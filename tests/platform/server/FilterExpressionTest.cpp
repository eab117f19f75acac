/*
 * Follows a filter's text from the editor into a template and through the store. CExpressionTree
 * is tested alone first: a text is either taken, trimmed and put on one line, or refused with the
 * earlier text left as it was. The fixture then adds a template to a banded definition and sends
 * it filters through manipulators; the tests read them back from that template or from a server
 * loaded out of the saved text.
 */
#include <gtest/gtest.h>

#include "platform/server/CDefinitionNode.h"
#include "platform/server/CDocumentManipulator.h"
#include "platform/server/CExpressionTree.h"
#include "platform/server/CFilterExpression.h"
#include "platform/server/CObjectSource.h"
#include "platform/server/CServerBuilder.h"
#include "platform/server/CServerStore.h"
#include "platform/server/CTemplate.h"
#include "reportwriting/server/IDefinitionNode.h"
#include "reportwriting/server/IFilterExpression.h"
#include "reportwriting/server/ServerConstants.h"
#include "support/ServerFailure.h"
#include "support/TestServerObject.h"

namespace rw::server {
namespace {

using test::FailureOf;

std::string TextOf(IFilterExpression& filter) {
    std::string text;
    filter.Expression()->GetText(true, 0, text);
    return text;
}

TEST(FilterExpression, TheEditorsTextBecomesOneLineOrIsRefusedWhole) {
    // The refused row )( has as many opening as closing parentheses but closes first, so counting
    // alone would not catch it. The parenthesis in "x)" stands inside quotes and does not
    // unbalance its row. Carriage return and line feed become one space each, hence the two spaces
    // before And.
    const struct {
        const char* typed;
        bool accepted;
        const char* kept;  // what GetText answers afterwards
        bool root;
    } cases[] = {
        {"Region = \"West\"", true, "Region = \"West\"", true},
        {"  (A = 1) Or (B = \"x)\")\t", true, "(A = 1) Or (B = \"x)\")", true},
        {"A = 1\r\nAnd B = 2", true, "A = 1  And B = 2", true},
        {"Name = \"say \"\"hi\"\"\"", true, "Name = \"say \"\"hi\"\"\"", true},
        {" \t\n", true, "", false},
        {"", true, "", false},
        {"(A = 1", false, "Kept", true},
        {"A = 1)", false, "Kept", true},
        {")(", false, "Kept", true},
        {"Name = \"open", false, "Kept", true},
        {"A = \x01", false, "Kept", true},
    };
    for (const auto& c : cases) {
        CExpressionTree tree;
        // A text set beforehand lets a refused row show that nothing changed, and a blank row that
        // the old text and its root are gone.
        tree.SetText("Kept");
        const int32_t failure = FailureOf([&] { tree.SetText(c.typed); });
        EXPECT_EQ(failure, c.accepted ? 0 : failures::InvalidArgument) << c.typed;
        std::string text;
        tree.GetText(true, 0, text);
        EXPECT_EQ(text, c.kept) << c.typed;
        EXPECT_EQ(tree.Root() != nullptr, c.root) << c.typed;
    }
    CExpressionTree zero;
    // The length is given because a std::string made from the bare literal would end at the NUL
    // and hold just A.
    EXPECT_EQ(FailureOf([&] { zero.SetText(std::string("A\0B", 3)); }), failures::InvalidArgument);
}

class FilterOnTemplate : public ::testing::Test {
protected:
    FilterOnTemplate() {
        auto add = NewManipulator();
        add->AddTemplateNodeFromDataset(kTreeContent, banded.detail.Key(), Variant(), 0, nullptr, sales);
        add->Commit();
        auto node = banded.definition->FindNode(kTreeContent, banded.detail.Key())->FirstChild();
        while (node->NextSibling()) node = node->NextSibling();  // the node just added
        key = node->NodeKey();
        shown = std::dynamic_pointer_cast<CTemplate>(QueryInterface<ITemplateNode>(node)->Template());
    }
    // Each call opens a new instance, but of the same definition, so what one manipulator commits
    // is there for the next and for the template in shown.
    std::shared_ptr<IDocumentManipulator4> NewManipulator() {
        auto instances = QueryInterface<IInstanceService>(session->GetService(kInstanceService));
        auto instance = instances->CreateInstance(banded.definition, nullptr, 0, nullptr);
        auto factory = QueryInterface<IManipulatorFactory>(session->GetService(kManipulatorFactory));
        return factory->CreateManipulator(QueryInterface<IManipulableInstance>(instance), 1, nullptr);
    }
    std::shared_ptr<IFilterExpression> NewFilter(const std::string& text) {
        auto made = banded.definition->FormatFactory()->NewObject(kTypeFilter, nullptr);
        auto filter = QueryInterface<IFilterExpression>(made);
        filter->Expression()->SetText(text);
        return filter;
    }
    // A null filter takes the template's filter away.
    void Send(const std::shared_ptr<IFilterExpression>& filter) {
        auto manipulator = NewManipulator();
        manipulator->SetViewFilter(kTreeContent, key, QueryInterface<IServerObject>(filter), 0);
        manipulator->Commit();
    }

    // Must stay first: members are initialised in the order declared, and sales, banded and
    // session are made from the builder. All of them are ready before the constructor's body runs.
    CServerBuilder builder;
    std::shared_ptr<CReport> sales = builder.AddReport("Sales");
    BandedDefinition banded = builder.AddBandedDefinition("Sales");
    std::shared_ptr<IServerSession> session = builder.NewSession();
    std::string key;
    std::shared_ptr<CTemplate> shown;
};

TEST_F(FilterOnTemplate, TheFactoryMakesEmptyFiltersAndTheTemplateKeepsACopyOfWhatWasSent) {
    auto made = banded.definition->FormatFactory()->NewObject(kTypeFilter, nullptr);
    EXPECT_EQ(made->Type(), kTypeFilter);
    EXPECT_EQ(QueryInterface<IFilterExpression>(made)->Expression()->Root(), nullptr);
    EXPECT_EQ(shown->ViewFilter(), nullptr);

    // Changing the sent filter on both sides of the commit shows when the copy is made: the
    // template keeps Year > 2000, so it was taken during SetViewFilter, not at Commit.
    auto sent = NewFilter("Year > 2000");
    auto manipulator = NewManipulator();
    manipulator->SetViewFilter(kTreeContent, key, QueryInterface<IServerObject>(sent), 0);
    sent->Expression()->SetText("changed before the commit");
    manipulator->Commit();
    sent->Expression()->SetText("changed after the commit");
    ASSERT_NE(shown->ViewFilter(), nullptr);
    EXPECT_EQ(TextOf(*shown->ViewFilter()), "Year > 2000");
    EXPECT_NE(shown->ViewFilter(), sent);

    EXPECT_EQ(FailureOf([&] {
                  NewManipulator()->SetViewFilter(kTreeContent, key, std::make_shared<test::TestServerObject>(), 0);
              }),
              failures::NoInterface);
    Send(nullptr);
    EXPECT_EQ(shown->ViewFilter(), nullptr);
}

TEST_F(FilterOnTemplate, AFilterIsSavedWithItsTemplateAndAMalformedOneRefusesTheFile) {
    // The text holds <, &, > and quotes, which have a meaning of their own in XML, so it comes
    // back equal only if the store escapes and restores them.
    Send(NewFilter("Region = \"<West & \"\"East\"\">\""));
    const std::string saved = CServerStore::SaveToText(*builder.Server());
    const auto loaded = CServerStore::LoadFromText(saved);
    EXPECT_EQ(CServerStore::SaveToText(*loaded), saved);
    const auto definition = std::dynamic_pointer_cast<CDocumentDefinition>(loaded->Objects()->Find(banded.definition->ID()));
    ASSERT_TRUE(definition);
    const auto again = std::dynamic_pointer_cast<CTemplate>(
        QueryInterface<ITemplateNode>(definition->FindNode(kTreeContent, key))->Template());
    ASSERT_NE(again->ViewFilter(), nullptr);
    EXPECT_EQ(TextOf(*again->ViewFilter()), "Region = \"<West & \"\"East\"\">\"");

    std::string broken = saved;
    // 12 is the length of text="Region, replaced here by the same with a parenthesis that is never
    // closed. Were it not found, replace would throw std::out_of_range.
    broken.replace(broken.find("text=\"Region"), 12, "text=\"(Region");
    EXPECT_EQ(FailureOf([&] { CServerStore::LoadFromText(broken); }), failures::InvalidArgument);
}

}  // namespace
}  // namespace rw::server
