#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <utility>

#include "platform/server/CDerivedMetric.h"
#include "platform/server/CDocumentManipulator.h"
#include "platform/server/CFormatFactory.h"
#include "platform/server/CObjectSource.h"
#include "platform/server/CServer.h"
#include "platform/server/CServerBuilder.h"
#include "platform/server/CServerObjectList.h"
#include "platform/server/CServerStore.h"
#include "platform/server/CTemplate.h"
#include "platform/server/ServerCommon.h"
#include "reportwriting/server/ServerConstants.h"
#include "support/ServerFailure.h"
#include "support/TestServerObject.h"

namespace rw::server {
namespace {

using test::FailureOf;

class Manipulator : public ::testing::Test {
protected:
    std::shared_ptr<IDocumentManipulator4> NewManipulator() {
        auto instances = QueryInterface<IInstanceService>(session->GetService(kInstanceService));
        auto instance = instances->CreateInstance(banded.definition, nullptr, 0, nullptr);
        auto factory = QueryInterface<IManipulatorFactory>(session->GetService(kManipulatorFactory));
        return factory->CreateManipulator(QueryInterface<IManipulableInstance>(instance), 1, nullptr);
    }

    std::vector<std::string> ChildKeys(const std::string& key) const {
        std::vector<std::string> keys;
        auto node = banded.definition->FindNode(kTreeContent, key);
        for (auto child = node->FirstChild(); child; child = child->NextSibling()) keys.push_back(child->NodeKey());
        return keys;
    }

    // The server as text, without the key counter: keys handed out are never issued again, even
    // when the change that took them was dropped.
    std::string State() const {
        return std::regex_replace(CServerStore::SaveToText(*builder.Server()), std::regex(" last(Key|Object)=\"\\d+\""), "");
    }

    // The section types of the chain below a node: each level's section type, down to the body.
    std::vector<int32_t> Chain(const std::shared_ptr<CDefinitionNode>& top) const {
        std::vector<int32_t> chain;
        for (auto node = top; node;) {
            std::shared_ptr<CDefinitionNode> next;
            for (const auto& child : node->Children().Items()) {
                if (child->SectionType() == kSectionGroupBy || child->SectionType() == kSectionBody) next = child;
            }
            if (next) chain.push_back(next->SectionType() == kSectionBody ? 0 : next->UnitList()->Units().size());
            node = next && next->SectionType() == kSectionGroupBy ? next : nullptr;
        }
        return chain;
    }

    std::shared_ptr<IServerObjectList> Units(int32_t count) {
        auto units = std::make_shared<CServerObjectList>();
        for (int32_t i = 0; i < count; ++i) units->Add(builder.AddAttribute("Unit" + std::to_string(i)));
        return units;
    }

    CServerBuilder builder;
    BandedDefinition banded = builder.AddBandedDefinition("Sales");
    std::shared_ptr<IServerSession> session = builder.NewSession();
    std::string group = banded.detail.FieldGroup().Key();
    std::shared_ptr<IFieldNodeList> fields =
        QueryInterface<IThresholdsOwner>(banded.definition->FindNode(kTreeContent, group))->FieldNodes();
};

// What is told is in the definition at once, so that a read finds it before the commit.
TEST_F(Manipulator, ChangesReachTheDefinitionWhenTheyAreTold) {
    auto manipulator = NewManipulator();
    std::vector<std::string> keys;
    for (const char* text : {"a", "b", "c"}) {
        keys.push_back(manipulator->AddField(kTreeContent, group, kControlText, Variant(text), 0, 0, 0));
    }
    EXPECT_EQ(fields->Count(), 3);
    manipulator->Commit();
    ASSERT_EQ(fields->Count(), 3);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(fields->Item(Variant(int32_t{i + 1}))->Key(), keys[i]);
    EXPECT_EQ(fields->Item(Variant(keys[1]))->Text(), "b");
}

TEST_F(Manipulator, CancelTakesBackWhatWasTold) {
    const std::string before = State();
    auto manipulator = NewManipulator();
    manipulator->AddField(kTreeContent, group, kControlLine, Variant(), 0, 0, 0);
    manipulator->RemoveNode(kTreeContent, banded.reportHeader.Key());
    manipulator->Cancel();
    manipulator->Commit();
    EXPECT_EQ(State(), before);
}

// A default format the definition makes on first use while changes are held is part of them: a
// cancel or a rollback past it takes it away, a commit keeps it; made with nothing held, it stays.
TEST_F(Manipulator, ADefaultFormatMadeWhileChangesAreHeldGoesWithThem) {
    const std::string before = State();
    auto manipulator = NewManipulator();
    auto marks = QueryInterface<IManipulatorMarks>(manipulator);
    manipulator->AddField(kTreeContent, group, kControlText, Variant("a"), 0, 0, 0);
    const std::size_t made = marks->Mark();
    banded.definition->DefaultFormat(2);
    marks->RollBack(made);
    EXPECT_EQ(banded.definition->DefaultFormats().count(2), 0u);
    banded.definition->DefaultFormat(2);
    manipulator->Cancel();
    EXPECT_EQ(State(), before);
    manipulator->AddField(kTreeContent, group, kControlText, Variant("a"), 0, 0, 0);
    banded.definition->DefaultFormat(2);
    manipulator->Commit();
    EXPECT_EQ(banded.definition->DefaultFormats().count(2), 1u);
    banded.definition->DefaultFormat(3);  // nothing held
    manipulator->Cancel();
    EXPECT_EQ(banded.definition->DefaultFormats().count(3), 1u);
}

TEST_F(Manipulator, NodesGoWhereTheirPositionSays) {
    auto manipulator = NewManipulator();
    const std::string section = banded.reportFooter.Node()->OwnParent()->NodeKey();
    const std::string original = banded.reportFooter.Key();
    const std::string last = manipulator->AddNode(kTreeContent, kNodeSection, kSectionSubsection, section, 0, 0, nullptr);
    const std::string first = manipulator->AddNode(kTreeContent, kNodeSection, kSectionSubsection, section, 1, 0, nullptr);
    const std::string beyond = manipulator->AddNode(kTreeContent, kNodeSection, kSectionSubsection, section, 9, 0, nullptr);
    manipulator->Commit();
    EXPECT_EQ(ChildKeys(section), (std::vector<std::string>{first, original, last, beyond}));

    manipulator->MoveNode(kTreeContent, beyond, section, 2);
    manipulator->RemoveNode(kTreeContent, first);
    manipulator->Commit();
    EXPECT_EQ(ChildKeys(section), (std::vector<std::string>{beyond, original, last}));
    EXPECT_EQ(FailureOf([&] { banded.definition->FindNode(kTreeContent, first); }), failures::ElementNotFound);
}

TEST_F(Manipulator, RemovingANodeTakesItsSubtreeOutOfTheIndex) {
    const std::string body = banded.body.Key();
    const std::string detail = banded.detail.Key();
    auto manipulator = NewManipulator();
    manipulator->RemoveNode(kTreeContent, body);
    manipulator->Commit();
    EXPECT_EQ(FailureOf([&] { banded.definition->FindNode(kTreeContent, detail); }), failures::ElementNotFound);
    // A root stays.
    EXPECT_EQ(FailureOf([&] { manipulator->RemoveNode(kTreeContent, banded.content.Key()); }), failures::InvalidArgument);
    EXPECT_EQ(FailureOf([&] { manipulator->Commit(); }), 0);
}

TEST_F(Manipulator, BadArgumentsFailWhenTheyAreToldAndHoldNothing) {
    auto manipulator = NewManipulator();
    EXPECT_EQ(FailureOf([&] { manipulator->AddNode(kTreeContent, 1, 13, "missing", 0, 0, nullptr); }),
              failures::ElementNotFound);
    EXPECT_EQ(FailureOf([&] { manipulator->AddNode(0, 1, 13, group, 0, 0, nullptr); }), failures::InvalidArgument);
    EXPECT_EQ(FailureOf([&] { manipulator->AddNode(kTreeContent, 5, 0, group, 0, 0, nullptr); }),
              failures::InvalidArgument);
    EXPECT_EQ(FailureOf([&] { manipulator->AddField(kTreeContent, banded.detail.Key(), kControlText, Variant(), 0, 0, 0); }),
              failures::InvalidArgument);
    EXPECT_EQ(FailureOf([&] { manipulator->AddField(kTreeContent, group, 9, Variant(), 0, 0, 0); }),
              failures::InvalidArgument);
    EXPECT_EQ(FailureOf([&] { manipulator->RemoveField(kTreeContent, group, "missing"); }), failures::ElementNotFound);
    EXPECT_EQ(std::static_pointer_cast<CDocumentManipulator>(manipulator)->PendingCount(), 0u);
}

// The store keeps every byte of a text but the NUL, which its XML has no way to write: a change
// whose text holds one is refused when it is told, naming the text, and holds nothing; any other
// byte comes back from the store as it was told.
TEST_F(Manipulator, ATextTheStoreCannotKeepIsRefusedAndEveryOtherComesBack) {
    auto report = builder.AddReport("Report");
    banded.definition->OwnDatasets()->Add(report, true);
    auto manipulator = NewManipulator();
    const std::string control = manipulator->AddNode(kTreeContent, kNodeControl, 0, banded.detail.Key(), 0, 0, nullptr);
    const std::string field = manipulator->AddField(kTreeContent, group, kControlText, Variant("kept"), 0, 0, 0);
    manipulator->Commit();
    const std::string before = State();
    const std::string nul("a\0b", 3);
    const auto own = std::static_pointer_cast<CDocumentManipulator>(manipulator);
    const auto addControl = [&](const Variant& value, const std::string& key, const std::string& name) {
        manipulator->AddControl(kTreeContent, control, 1, -1, nullptr, value, key, name, 0);
    };
    const auto editField = [&](const Variant& value, const std::string& name) {
        manipulator->EditField(kTreeContent, group, field, kControlText, value, name);
    };
    const struct {
        const char* what;
        std::function<void()> call;
    } cases[] = {
        {"the field's value", [&] { manipulator->AddField(kTreeContent, group, kControlText, Variant(nul), 0, 0, 0); }},
        {"the field's value", [&] { editField(Variant(nul), "N"); }},
        {"the field's name", [&] { editField(Variant("a"), nul); }},
        {"the control's value", [&] { addControl(Variant(nul), "", ""); }},
        {"the control's value", [&] { addControl(Variant(std::vector<Variant>{Variant("k"), Variant(nul)}), "", ""); }},
        {"the control's key", [&] { addControl(Variant(), nul, ""); }},
        {"the control's name", [&] { addControl(Variant(), "", nul); }},
        {"the selector's target", [&] { own->AddSelectorControl(kTreeContent, control, 1, false, nullptr, {nul}, ""); }},
        {"the derived metric's formula", [&] { manipulator->AddDerivedMetric(report, Variant(nul), "A", 0); }},
        {"the derived metric's name", [&] { manipulator->AddDerivedMetric(report, Variant("[A]"), nul, 0); }},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what << " was kept";
        } catch (const RWError& error) {
            EXPECT_EQ(error.Number(), failures::InvalidArgument) << c.what;
            EXPECT_EQ(error.Description(), "The text given for " + std::string(c.what) +
                                               " holds a NUL character, which the server cannot keep: its store "
                                               "file has no way to write one")
                << c.what;
        }
        EXPECT_EQ(own->PendingCount(), 0u) << c.what;
        EXPECT_EQ(State(), before) << c.what;
    }

    std::string everyOtherByte;
    for (int byte = 1; byte < 256; ++byte) everyOtherByte += static_cast<char>(byte);
    manipulator->EditField(kTreeContent, group, field, kControlText, Variant(everyOtherByte), everyOtherByte);
    manipulator->Commit();
    const auto copy = CServerStore::LoadFromText(CServerStore::SaveToText(*builder.Server()));
    const auto stored = QueryInterface<IThresholdsOwner>(
        std::dynamic_pointer_cast<CDocumentDefinition>(copy->Objects()->Find(banded.definition->ID()))
            ->FindNode(kTreeContent, group))->FieldNodes()->Item(Variant(field));
    EXPECT_EQ(stored->Text(), everyOtherByte);
    EXPECT_EQ(stored->Name(), everyOtherByte);
}

// A counter that has issued its last key or id (the next could not be stored) refuses the change
// that needs one, saying so, and the change holds nothing; the counter stays where it stood. Keys
// and ids of the other counter the change took before it are not issued again.
TEST_F(Manipulator, AChangeThatNeedsAKeyOrIdWhenNoneIsLeftIsRefusedAndHoldsNothing) {
    auto report = builder.AddReport("Report");
    banded.definition->OwnDatasets()->Add(report, true);
    auto source = builder.AddBandedDefinition("Costs");
    source.detail.Format(*source.detail.Field(kControlText, "Total", "Label"));
    auto manipulator = NewManipulator();
    const auto own = std::static_pointer_cast<CDocumentManipulator>(manipulator);
    const std::string control = manipulator->AddNode(kTreeContent, kNodeControl, 0, banded.detail.Key(), 0, 0, nullptr);
    manipulator->Commit();
    const auto units = Units(1);
    const std::string before = State();
    const auto server = builder.Server();
    const std::string last = "0000000000000000FFFFFFFFFFFFFFFE";
    const std::string noKey = "No key is left: the document definition " + banded.definition->ID() +
                              " has issued its last, " + last + ", and a server file cannot keep one past it";
    const std::string noId = "No object id is left: the server has issued its last, " + last +
                             ", and a server file cannot keep one past it";
    const std::string section = banded.reportFooter.Node()->OwnParent()->NodeKey();
    const struct {
        const char* what;
        bool ids;  // the server's id counter has run out, else the definition's key counter
        std::function<void()> call;
    } cases[] = {
        {"a section", false, [&] { own->AddNode(kTreeContent, kNodeSection, kSectionSubsection, section, 0, 0, nullptr); }},
        {"a field", false, [&] { own->AddField(kTreeContent, group, kControlText, Variant("a"), 0, 0, 0); }},
        {"a control", false, [&] { own->AddControl(kTreeContent, control, 1, -1, nullptr, Variant(), "", "", 0); }},
        {"a selector's control", false, [&] { own->AddSelectorControl(kTreeContent, control, 1, false, nullptr, {}, ""); }},
        {"a control's group-by section", false, [&] { own->AddControlGroupBySection(kTreeContent, control, 1, nullptr, 0); }},
        {"a layout", false, [&] { own->AddLayout(0); }},
        {"a group-by level", false, [&] { own->InsertGroupBy(kTreeContent, units, 0, 0, ""); }},
        {"an imported layout", false, [&] { own->ImportDocument(source.definition, 0); }},
        {"a template node", false, [&] { own->AddNode(kTreeContent, kNodeTemplate, 0, section, 0, 0, nullptr); }},
        {"a template node", true, [&] { own->AddNode(kTreeContent, kNodeTemplate, 0, section, 0, 0, nullptr); }},
        {"an imported layout", true, [&] { own->ImportDocument(source.definition, 0); }},
        {"a derived metric", true, [&] { own->AddDerivedMetric(report, Variant("[A]"), "A", 0); }},
        {"a default format", true, [&] { banded.definition->DefaultFormat(77); }},
        {"a format", true, [&] { server->Formats()->NewObject(kTypeFormat, nullptr); }},
        {"an object", true, [&] { server->Objects()->NewObject(kTypeReport, 0, nullptr); }},
    };
    const uint64_t keys = banded.definition->LastKeyNumber(), ids = server->LastObjectNumber();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (c.ids ? ", no id left" : ", no key left"));
        (c.ids ? server->SetLastObjectNumber(kLastIssuedNumber) : banded.definition->SetLastKeyNumber(kLastIssuedNumber));
        try {
            c.call();
            ADD_FAILURE() << "made";
        } catch (const RWError& error) {
            EXPECT_EQ(error.Number(), failures::InvalidArgument);
            EXPECT_EQ(error.Description(), c.ids ? noId : noKey);
        }
        EXPECT_EQ(c.ids ? server->LastObjectNumber() : banded.definition->LastKeyNumber(), kLastIssuedNumber);
        EXPECT_EQ(own->PendingCount(), 0u);
        EXPECT_EQ(State(), before);
        banded.definition->SetLastKeyNumber(keys);
        server->SetLastObjectNumber(ids);
    }
}

// The last key and id a counter issues are the last a store file holds: the server's file then
// opens, and saves as it was.
TEST_F(Manipulator, TheLastKeyAndIdAreIssuedOnceAndTheirFileOpens) {
    const auto server = builder.Server();
    banded.definition->SetLastKeyNumber(kLastIssuedNumber - 1);
    server->SetLastObjectNumber(kLastIssuedNumber - 1);
    auto manipulator = NewManipulator();
    const std::string last = "0000000000000000FFFFFFFFFFFFFFFE";
    EXPECT_EQ(manipulator->AddField(kTreeContent, group, kControlText, Variant("a"), 0, 0, 0), last);
    EXPECT_EQ(FailureOf([&] { manipulator->AddField(kTreeContent, group, kControlText, Variant("b"), 0, 0, 0); }),
              failures::InvalidArgument);
    EXPECT_EQ(banded.definition->DefaultFormat(77)->ID(), last);
    EXPECT_EQ(FailureOf([&] { banded.definition->DefaultFormat(78); }), failures::InvalidArgument);
    manipulator->Commit();
    const std::string text = CServerStore::SaveToText(*server);
    EXPECT_NE(text.find(R"(lastObject="18446744073709551614")"), std::string::npos);
    EXPECT_NE(text.find(R"(lastKey="18446744073709551614")"), std::string::npos);
    EXPECT_EQ(CServerStore::SaveToText(*CServerStore::LoadFromText(text)), text);
}

TEST_F(Manipulator, MovesCountPositionsAmongTheOtherChildrenBothWays) {
    auto manipulator = NewManipulator();
    const std::string section = banded.reportFooter.Node()->OwnParent()->NodeKey();
    const std::string a = banded.reportFooter.Key();
    const std::string b = manipulator->AddNode(kTreeContent, kNodeSection, kSectionSubsection, section, 0, 0, nullptr);
    const std::string c = manipulator->AddNode(kTreeContent, kNodeSection, kSectionSubsection, section, 0, 0, nullptr);
    manipulator->Commit();
    ASSERT_EQ(ChildKeys(section), (std::vector<std::string>{a, b, c}));

    manipulator->MoveNode(kTreeContent, a, section, 2);  // forward
    manipulator->Commit();
    EXPECT_EQ(ChildKeys(section), (std::vector<std::string>{b, a, c}));

    // A cancel puts a node moved backwards back where it was.
    const std::string before = State();
    manipulator->MoveNode(kTreeContent, c, section, 1);
    EXPECT_EQ(ChildKeys(section), (std::vector<std::string>{c, b, a}));
    manipulator->Cancel();
    EXPECT_EQ(ChildKeys(section), (std::vector<std::string>{b, a, c}));
    EXPECT_EQ(State(), before);
}

// A change that fails changes nothing and keeps nothing: what was told before it stays, and a
// cancel takes exactly that back.
TEST_F(Manipulator, AFailingChangeChangesNothing) {
    const std::string before = State();
    auto manipulator = NewManipulator();
    manipulator->AddField(kTreeContent, group, kControlText, Variant("told"), 0, 0, 0);
    const std::string told = State();
    EXPECT_EQ(FailureOf([&] { manipulator->MoveNode(kTreeContent, banded.body.Key(), banded.detail.Key(), 0); }),
              failures::InvalidArgument);  // below itself
    EXPECT_EQ(State(), told);
    EXPECT_EQ(std::static_pointer_cast<CDocumentManipulator>(manipulator)->PendingCount(), 1u);
    manipulator->Cancel();
    EXPECT_EQ(State(), before);
}

TEST_F(Manipulator, LaterChangesMayNameWhatEarlierOnesAdd) {
    auto manipulator = NewManipulator();
    const std::string subsection = manipulator->AddNode(kTreeContent, kNodeSection, kSectionSubsection,
                                                        banded.detail.Node()->OwnParent()->NodeKey(), 0, 0, nullptr);
    const std::string newGroup = manipulator->AddNode(kTreeContent, kNodeFieldGroup, 0, subsection, 0, 0, nullptr);
    const std::string field = manipulator->AddField(kTreeContent, newGroup, kControlShape, Variant(), 0, 0, 0);
    manipulator->EditField(kTreeContent, newGroup, field, kControlShape, Variant(), "Box");
    manipulator->Commit();
    auto added = QueryInterface<IThresholdsOwner>(banded.definition->FindNode(kTreeContent, newGroup))->FieldNodes();
    EXPECT_EQ(added->Item(Variant(field))->Name(), "Box");
}

TEST_F(Manipulator, FieldsAreEditedFormattedAndRemoved) {
    auto text = banded.detail.Field(kControlText, "old", "Old");
    auto format = builder.Server()->Formats()->NewFormat();
    auto manipulator = NewManipulator();
    manipulator->EditField(kTreeContent, group, text->Key(), kControlImage, Variant("pic.png"), "Picture");
    manipulator->FormatField(kTreeContent, group, text->Key(), format);
    manipulator->FormatNode(kTreeContent, banded.detail.Key(), format);
    manipulator->Commit();
    EXPECT_EQ(text->ControlType(), kControlImage);
    EXPECT_EQ(text->ImageSource(), "pic.png");
    EXPECT_EQ(text->Format(), format);
    EXPECT_EQ(banded.detail.Node()->Format(), format);

    manipulator->RemoveField(kTreeContent, group, text->Key());
    manipulator->Commit();
    EXPECT_EQ(fields->Count(), 0);
}

TEST_F(Manipulator, GroupByLevelsWrapWhatTheirPositionNames) {
    auto manipulator = NewManipulator();
    const auto root = banded.definition->Root(kTreeContent);
    auto pair = manipulator->InsertGroupBy(kTreeContent, Units(2), 0, 0, "");  // around the body
    auto triple = manipulator->InsertGroupBy(kTreeContent, Units(3), 0, 2, "");  // around the outermost
    manipulator->Commit();
    EXPECT_EQ(Chain(root), (std::vector<int32_t>{3, 2, 0}));
    manipulator->InsertGroupBy(kTreeContent, Units(4), 0, 3, "");  // around the second
    manipulator->Commit();
    EXPECT_EQ(Chain(root), (std::vector<int32_t>{3, 4, 2, 0}));
    manipulator->MoveGroupBy(kTreeContent, triple->NodeKey(), 9);  // innermost
    manipulator->Commit();
    EXPECT_EQ(Chain(root), (std::vector<int32_t>{4, 2, 3, 0}));
    manipulator->RemoveGroupBy(kTreeContent, pair->NodeKey());
    manipulator->Commit();
    EXPECT_EQ(Chain(root), (std::vector<int32_t>{4, 3, 0}));
    EXPECT_EQ(FailureOf([&] { banded.definition->FindNode(kTreeContent, pair->NodeKey()); }), failures::ElementNotFound);
    EXPECT_EQ(FailureOf([&] { manipulator->RemoveGroupBy(kTreeContent, banded.body.Key()); }), failures::InvalidArgument);
}

TEST_F(Manipulator, ImportedLayoutsAreCopiesUnderKeysOfTheirOwn) {
    auto source = builder.AddBandedDefinition("Costs");
    auto text = source.detail.Field(kControlText, "Total", "Label");
    source.detail.Format(*text);
    auto report = builder.AddReport("Costs report");
    source.definition->OwnDatasets()->Add(report, true);
    auto manipulator = NewManipulator();
    std::static_pointer_cast<CDocumentManipulator>(manipulator)->ImportDocument(source.definition, 0);
    manipulator->Commit();
    const auto root = banded.definition->Root(kTreeContent);
    ASSERT_EQ(root->Children().Size(), 2u);
    const auto imported = root->Children().At(1);
    EXPECT_EQ(root->Children().At(0)->Children().At(1)->NodeKey(), banded.reportHeader.Node()->OwnParent()->NodeKey());
    std::shared_ptr<CFieldNode> copy;
    std::vector<CDefinitionNode*> pending{imported.get()};
    while (!pending.empty() && !copy) {
        auto* node = pending.back();
        pending.pop_back();
        if (node->ExistingFields() && node->ExistingFields()->Count() > 0) copy = node->ExistingFields()->Fields().At(0);
        for (const auto& child : node->Children().Items()) pending.push_back(child.get());
    }
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->Key(), text->Key());
    EXPECT_EQ(copy->Text(), "Total");
    EXPECT_NE(copy->OwnFormat(), text->OwnFormat());
    EXPECT_EQ(banded.definition->OwnDatasets()->Item(1)->Report(), report);
    EXPECT_EQ(source.definition->Root(kTreeContent)->Children().Size(), 3u);  // the source is untouched
}

// Every structural change answers how to take itself back: a cancel leaves the server exactly as
// it was.
TEST_F(Manipulator, ACancelTakesBackEveryKindOfChange) {
    const std::string before = State();
    auto report = builder.AddReport("Report");
    auto units = Units(1);
    auto imported = builder.AddBandedDefinition("Other");
    const std::string stateWithReport = State();
    auto manipulator = NewManipulator();
    auto own = std::static_pointer_cast<CDocumentManipulator>(manipulator);
    const std::string level = manipulator->InsertGroupBy(kTreeContent, units, 0, 0, "")->NodeKey();
    own->AddLayout(0);
    const std::string control = manipulator->AddNode(kTreeContent, kNodeControl, 0, banded.detail.Key(), 0, 0, nullptr);
    manipulator->AddControl(kTreeContent, control, 1, -1, nullptr, Variant(), "", "", 0);
    manipulator->AddControlGroupBySection(kTreeContent, control, 2, nullptr, 0);
    manipulator->AddDataset(report, 0);
    manipulator->AddDerivedMetric(report, Variant("[A]"), "A", 0);
    manipulator->SetDefaultDataset(report);
    manipulator->HideThresholds(0, true);
    std::shared_ptr<IServerObject> source = report;
    own->AddLinkTemplateNodeToDataset(kTreeContent, banded.detail.Key(), Variant(), Variant(), source);
    manipulator->SetPageByStyle(kTreeContent, level, 2);
    manipulator->MoveGroupBy(kTreeContent, level, 1);
    manipulator->RemoveGroupBy(kTreeContent, level);
    std::static_pointer_cast<CDocumentManipulator>(manipulator)->ImportDocument(imported.definition, 1);
    manipulator->RemoveNode(kTreeContent, banded.reportHeader.Key());
    EXPECT_NE(State(), stateWithReport);
    manipulator->Cancel();
    EXPECT_EQ(State(), stateWithReport);
    EXPECT_NE(State(), before);
}

// Many children taken out of one parent in one batch, with an insertion and a move among them:
// positions and order hold afterwards, and a cancel puts every child back where it was.
TEST_F(Manipulator, ABatchRemovingManyChildrenKeepsTheOthersInOrder) {
    const std::string section = banded.reportFooter.Node()->OwnParent()->NodeKey();
    auto parent = banded.reportFooter.Node()->OwnParent();
    CNodeBuilder band(banded.definition, parent, builder.Server()->Formats());
    for (int i = 0; i < 40; ++i) band.Subsection();
    const std::vector<std::string> all = ChildKeys(section);
    const std::string before = State();
    const auto removeEveryThird = [&](IDocumentManipulator4& manipulator) {
        for (std::size_t i = 0; i < all.size(); i += 3) manipulator.RemoveNode(kTreeContent, all[i]);
    };

    auto cancelled = NewManipulator();
    removeEveryThird(*cancelled);
    cancelled->Cancel();
    EXPECT_EQ(State(), before);
    EXPECT_EQ(ChildKeys(section), all);

    auto manipulator = NewManipulator();
    removeEveryThird(*manipulator);
    const std::string added = manipulator->AddNode(kTreeContent, kNodeSection, kSectionSubsection, section, 3, 0, nullptr);
    manipulator->MoveNode(kTreeContent, all[1], section, 0);  // last
    manipulator->Commit();
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i % 3 != 0 && i != 1) expected.push_back(all[i]);
    }
    expected.insert(expected.begin() + 1, added);  // third when added, before all[1] moved away
    expected.push_back(all[1]);
    EXPECT_EQ(ChildKeys(section), expected);
    const auto node = banded.definition->FindNode(kTreeContent, section);
    ASSERT_EQ(node->ChildCount(), static_cast<int32_t>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(node->Child(static_cast<int32_t>(i + 1))->NodeKey(), expected[i]);
    }
}

// The nodes a batch takes out, and what lies below them, live until its commit has ended: a
// cancel puts back every one, a commit lets them all go by its end.
TEST_F(Manipulator, ABatchLetsTheNodesItRemovedGoOnlyOnceItIsCommitted) {
    auto parent = banded.reportFooter.Node()->OwnParent();
    CNodeBuilder band(banded.definition, parent, builder.Server()->Formats());
    std::vector<std::weak_ptr<CDefinitionNode>> removed;
    std::vector<std::string> keys;
    for (int i = 0; i < 20; ++i) {
        auto subsection = band.Subsection();
        if (i % 2 == 1) subsection.Subsection();  // one below it, which goes with it
        removed.push_back(subsection.Node());
        if (i % 2 == 1) removed.push_back(subsection.Node()->Children().At(0));
        keys.push_back(subsection.Key());
    }
    const auto removeAll = [&](IDocumentManipulator4& manipulator) {
        for (const auto& key : keys) manipulator.RemoveNode(kTreeContent, key);
    };
    const auto expired = [&] {
        return std::count_if(removed.begin(), removed.end(), [](const auto& node) { return node.expired(); });
    };

    auto cancelled = NewManipulator();
    removeAll(*cancelled);
    cancelled->Cancel();
    EXPECT_EQ(expired(), 0);

    auto manipulator = NewManipulator();
    removeAll(*manipulator);
    EXPECT_EQ(expired(), 0);
    manipulator->Commit();
    EXPECT_EQ(expired(), static_cast<std::ptrdiff_t>(removed.size()));
}

// A cancelled batch puts back the very nodes it took out, each with what lay below it; once a
// committed batch has let them go, nodes made under the same parent keep the others' order.
TEST_F(Manipulator, ACancelledBatchPutsBackTheVeryNodesItTookOut) {
    CNodeBuilder band(banded.definition, banded.reportFooter.Node()->OwnParent(), builder.Server()->Formats());
    std::vector<std::shared_ptr<IDefinitionNode>> nodes;
    for (int i = 0; i < 12; ++i) {
        auto subsection = band.Subsection();
        subsection.Subsection();
        nodes.push_back(subsection.Node());
    }
    const auto removeAll = [&](IDocumentManipulator4& manipulator) {
        for (const auto& node : nodes) manipulator.RemoveNode(kTreeContent, node->NodeKey());
    };
    const std::string state = State();
    auto cancelled = NewManipulator();
    removeAll(*cancelled);
    cancelled->Cancel();
    EXPECT_EQ(State(), state);
    for (const auto& node : nodes) {
        EXPECT_EQ(banded.definition->FindNode(kTreeContent, node->NodeKey()), node);
        EXPECT_EQ(node->FirstChild()->Parent(), node);
    }

    auto manipulator = NewManipulator();
    removeAll(*manipulator);
    manipulator->Commit();
    std::vector<std::string> kept;
    for (auto& node : nodes) {
        kept.push_back(node->FirstChild()->NodeKey());
        node.reset();
    }
    const auto parent = banded.reportFooter.Node()->OwnParent();
    const int32_t before = parent->ChildCount();
    std::vector<std::string> made;
    for (int i = 0; i < 12; ++i) made.push_back(band.Subsection().Key());
    ASSERT_EQ(parent->ChildCount(), before + 12);
    for (int32_t i = 0; i < 12; ++i) {
        EXPECT_EQ(parent->Child(before + 1 + i)->NodeKey(), made[static_cast<std::size_t>(i)]);
    }
    for (const auto& key : kept) {
        EXPECT_EQ(FailureOf([&] { banded.definition->FindNode(kTreeContent, key); }), failures::ElementNotFound);
    }
}

// A removal whose node an earlier change of the batch took out finds nothing; a cancel then puts
// every node back under its parent and in the index.
TEST_F(Manipulator, ARemovalOfANodeTheBatchTookOutAlreadyFails) {
    const struct {
        const char* what;
        std::vector<std::string> keys;
    } cases[] = {
        {"the same node twice", {banded.reportFooter.Key(), banded.reportFooter.Key()}},
        {"a node below one taken out", {banded.body.Key(), banded.detail.Key()}},
    };
    const std::string before = State();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto manipulator = NewManipulator();
        manipulator->RemoveNode(kTreeContent, c.keys[0]);
        EXPECT_EQ(FailureOf([&] { manipulator->RemoveNode(kTreeContent, c.keys[1]); }), failures::ElementNotFound);
        manipulator->Cancel();
        EXPECT_EQ(State(), before);
        for (const auto& key : c.keys) EXPECT_NE(banded.definition->FindNode(kTreeContent, key)->Parent(), nullptr);
    }
}

// Many datasets added and some taken out in one batch: found by their report, in order, with
// the default following its entry; a report listed already is refused, and a cancel leaves the
// list as it was.
TEST_F(Manipulator, ABatchOfDatasetsKeepsOrderAndTheDefault) {
    std::vector<std::shared_ptr<IServerObject>> reports;
    for (int i = 0; i < 30; ++i) reports.push_back(builder.AddReport(std::string("Report ").append(std::to_string(i))));
    const std::string before = State();
    auto cancelled = NewManipulator();
    for (const auto& report : reports) cancelled->AddDataset(report, 0);
    EXPECT_EQ(FailureOf([&] { cancelled->AddDataset(reports[4], 0); }), failures::InvalidArgument);
    cancelled->Cancel();
    EXPECT_EQ(State(), before);

    auto manipulator = NewManipulator();
    for (const auto& report : reports) manipulator->AddDataset(report, 0);
    manipulator->SetDefaultDataset(reports[21]);
    for (int i = 0; i < 30; i += 5) manipulator->RemoveDataset(reports[static_cast<std::size_t>(i)]);
    manipulator->Commit();
    const auto datasets = banded.definition->OwnDatasets();
    std::vector<std::shared_ptr<IServerObject>> expected;
    for (int i = 0; i < 30; ++i) {
        if (i % 5 != 0) expected.push_back(reports[static_cast<std::size_t>(i)]);
    }
    ASSERT_EQ(datasets->Count(), static_cast<int32_t>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(datasets->Item(static_cast<int32_t>(i + 1))->Report(), expected[i]);
        EXPECT_EQ(datasets->IndexOf(expected[i]->ID()), i);
    }
    EXPECT_EQ(datasets->IndexOf(reports[5]->ID()), std::nullopt);
    ASSERT_TRUE(datasets->Default());
    EXPECT_EQ(datasets->Default()->Report(), reports[21]);
    EXPECT_EQ(datasets->DefaultPosition(), 17);  // 21 less the five taken out before it, 1-based

    auto removeDefault = NewManipulator();
    removeDefault->RemoveDataset(reports[21]);
    removeDefault->Commit();
    EXPECT_EQ(datasets->DefaultPosition(), 0);
    EXPECT_EQ(datasets->Default(), nullptr);
}

// A report that is a dataset already is refused when it is told; the rest of the batch keeps
// the order told.
TEST_F(Manipulator, ABatchOfDatasetsRefusesAReportListedAlready) {
    std::vector<std::shared_ptr<IServerObject>> reports;
    for (int i = 0; i < 20; ++i) reports.push_back(builder.AddReport(std::string("Report ").append(std::to_string(i))));
    const auto datasets = banded.definition->OwnDatasets();
    auto taken = NewManipulator();
    taken->AddDataset(reports[15], 0);
    taken->Commit();
    const std::size_t base = static_cast<std::size_t>(datasets->Count());

    auto batch = NewManipulator();
    for (const auto& report : reports) {
        EXPECT_EQ(FailureOf([&] { batch->AddDataset(report, 0); }), report == reports[15] ? failures::InvalidArgument : 0);
    }
    batch->Commit();
    ASSERT_EQ(static_cast<std::size_t>(datasets->Count()), base + reports.size() - 1);
    std::size_t at = base;
    for (const auto& report : reports) {
        if (report == reports[15]) continue;
        EXPECT_EQ(datasets->Item(static_cast<int32_t>(at + 1))->Report(), report);
        EXPECT_EQ(datasets->IndexOf(report->ID()), at);
        ++at;
    }
}

// A batch taking out several datasets, the default and one with a derived metric among them, then
// cancelled, puts every dataset back in its place, the metric and the default with it; told again
// and committed, it takes them out for good.
TEST_F(Manipulator, ACancelledBatchOfDatasetRemovalsPutsEveryDatasetBackInItsPlace) {
    std::vector<std::shared_ptr<IServerObject>> reports;
    for (int i = 0; i < 12; ++i) reports.push_back(builder.AddReport(std::string("Report ").append(std::to_string(i))));
    const auto latecomer = builder.AddReport("Latecomer");
    auto setUp = NewManipulator();
    for (const auto& report : reports) setUp->AddDataset(report, 0);
    setUp->SetDefaultDataset(reports[7]);
    setUp->AddDerivedMetric(reports[3], Variant("[A]"), "A", 0);
    setUp->Commit();
    const auto datasets = banded.definition->OwnDatasets();
    const auto objects = builder.Server()->Objects();
    const auto entries = datasets->Entries();
    const int32_t defaultPosition = datasets->DefaultPosition();
    const std::string metric = entries[*datasets->IndexOf(reports[3]->ID())]->Metrics().at(0)->ID();
    const std::string before = State();

    const std::vector<std::size_t> removed{9, 3, 7, 0, 11};
    auto batch = NewManipulator();
    const auto removeAll = [&] {
        for (const std::size_t i : removed) batch->RemoveDataset(reports[i]);
        EXPECT_EQ(FailureOf([&] { batch->RemoveDataset(latecomer); }), failures::InvalidArgument);  // no dataset
    };
    removeAll();
    EXPECT_EQ(objects->Find(metric), nullptr);
    batch->Cancel();
    EXPECT_EQ(State(), before);
    EXPECT_EQ(datasets->Entries(), entries);
    for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(datasets->IndexOf(entries[i]->ReportID()), i);
    EXPECT_EQ(datasets->DefaultPosition(), defaultPosition);
    EXPECT_NE(objects->Find(metric), nullptr);

    removeAll();
    batch->Commit();
    std::vector<std::shared_ptr<CDatasetDefinition>> kept;
    for (const auto& entry : entries) {
        const auto report = std::find(reports.begin(), reports.end(), entry->Report());
        const auto at = static_cast<std::size_t>(report - reports.begin());
        if (std::find(removed.begin(), removed.end(), at) == removed.end()) kept.push_back(entry);
    }
    EXPECT_EQ(datasets->Entries(), kept);
    EXPECT_EQ(datasets->Default(), nullptr);
    EXPECT_EQ(objects->Find(metric), nullptr);
}

// A report object of another class than the server's own: its ID is asked for the usual way.
class ForeignReport : public test::TestServerObject {
public:
    explicit ForeignReport(std::string id) : id_(std::move(id)) {}
    std::string ID() const override { return id_; }
    int32_t Type() const override { return kTypeReport; }

private:
    std::string id_;
};

// A batch longer than the distance at which the commit prepares additions ahead, mixing the
// server's reports with report objects of another class: every report becomes one entry, in
// the order told, found by its ID.
TEST_F(Manipulator, ABatchOfDatasetsTakesReportsOfEveryClass) {
    std::vector<std::shared_ptr<IServerObject>> reports;
    for (int i = 0; i < 60; ++i) {
        const std::string name = std::string("Report ").append(std::to_string(i));
        if (i % 7 == 3) reports.push_back(std::make_shared<ForeignReport>(name));
        else reports.push_back(builder.AddReport(name));
    }
    const auto datasets = banded.definition->OwnDatasets();
    const auto base = static_cast<std::size_t>(datasets->Count());
    auto manipulator = NewManipulator();
    for (const auto& report : reports) manipulator->AddDataset(report, 0);
    manipulator->Commit();

    ASSERT_EQ(static_cast<std::size_t>(datasets->Count()), base + reports.size());
    for (std::size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(datasets->Item(static_cast<int32_t>(base + i + 1))->Report(), reports[i]);
        EXPECT_EQ(datasets->IndexOf(reports[i]->ID()), base + i);
    }
}

// A report of another class whose ID, the first time it is asked for, runs the host code given.
class ReenteringReport : public ForeignReport {
public:
    using ForeignReport::ForeignReport;
    std::string ID() const override {
        if (auto code = std::exchange(onID, nullptr)) code();
        return ForeignReport::ID();
    }
    mutable std::function<void()> onID;
};

// A dataset of a report of another class added or taken out, the report's ID telling forty more
// changes of the same kind on the same manipulator while the change is told: those are made first,
// and the report's own change after them, so that a cancel takes every one back in turn.
TEST_F(Manipulator, ChangesAReportsIDTellsAreMadeBeforeItsOwn) {
    const struct {
        const char* name;
        bool removes;
        bool cancels;
    } cases[] = {
        {"addition committed", false, false},
        {"addition cancelled", false, true},
        {"removal committed", true, false},
        {"removal cancelled", true, true},
    };
    const auto datasets = banded.definition->OwnDatasets();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string prefix = std::string(c.name) + " ";
        auto reentering = std::make_shared<ReenteringReport>(prefix + "reentering");
        std::vector<std::shared_ptr<IServerObject>> others;
        for (int i = 0; i < 40; ++i) others.push_back(builder.AddReport(prefix + std::to_string(i)));
        if (c.removes) {
            auto setUp = NewManipulator();
            setUp->AddDataset(reentering, 0);
            for (const auto& other : others) setUp->AddDataset(other, 0);
            setUp->Commit();
        }
        const auto entries = datasets->Entries();
        const std::string before = State();

        auto batch = NewManipulator();
        reentering->onID = [&] {
            for (const auto& other : others) {
                if (c.removes) batch->RemoveDataset(other);
                else batch->AddDataset(other, 0);
            }
        };
        if (c.removes) batch->RemoveDataset(reentering);
        else batch->AddDataset(reentering, 0);
        EXPECT_EQ(std::static_pointer_cast<CDocumentManipulator>(batch)->PendingCount(), others.size() + 1);
        if (c.cancels) {
            batch->Cancel();
            EXPECT_EQ(datasets->Entries(), entries);
            EXPECT_EQ(State(), before);
            continue;
        }
        batch->Commit();
        EXPECT_EQ(datasets->IndexOf(reentering->ID()).has_value(), !c.removes);
        for (const auto& other : others) EXPECT_EQ(datasets->IndexOf(other->ID()).has_value(), !c.removes);
        if (!c.removes) {
            EXPECT_EQ(datasets->Entries().back()->Report(), reentering);
        }
    }
}

// A report's own code, while its change is told, commits or cancels what the manipulator held
// before: that commit or cancel is made, and the report's change is held after it, for the next.
TEST_F(Manipulator, ACommitOrCancelAReportsIDRunsEndsWhatWasToldBeforeIt) {
    const auto datasets = banded.definition->OwnDatasets();
    for (const bool cancels : {false, true}) {
        SCOPED_TRACE(cancels ? "cancel" : "commit");
        auto reentering = std::make_shared<ReenteringReport>(cancels ? "Cancelling" : "Committing");
        const auto earlier = builder.AddReport(cancels ? "Cancelled earlier" : "Committed earlier");
        auto batch = NewManipulator();
        const auto own = std::static_pointer_cast<CDocumentManipulator>(batch);
        batch->AddDataset(earlier, 0);
        std::string late;
        reentering->onID = [&] {
            if (cancels) batch->Cancel();
            else batch->Commit();
            late = batch->AddField(kTreeContent, group, kControlText, Variant("late"), 0, 0, 0);
        };
        batch->AddDataset(reentering, 0);
        EXPECT_EQ(own->PendingCount(), 2u);
        EXPECT_EQ(datasets->IndexOf(earlier->ID()).has_value(), !cancels);
        batch->Cancel();
        EXPECT_EQ(datasets->IndexOf(earlier->ID()).has_value(), !cancels);
        EXPECT_FALSE(datasets->IndexOf(reentering->ID()).has_value());
        EXPECT_EQ(fields->Count(), 0);
    }
}

// A rollback drops what was told since the mark, whatever its kind, and the keys those changes made
// known, so that nothing can name them any more; what was told before the mark commits as told.
TEST_F(Manipulator, ARollBackDropsTheChangesToldSinceTheMarkAndTheKeysTheyMadeKnown) {
    const auto earlier = builder.AddReport("Earlier");
    const auto later = builder.AddReport("Later");
    const std::string section = banded.detail.Node()->OwnParent()->NodeKey();
    auto manipulator = NewManipulator();
    auto& marks = *QueryInterface<IManipulatorMarks>(manipulator);
    const std::string kept = manipulator->AddField(kTreeContent, group, kControlText, Variant("kept"), 0, 0, 0);
    manipulator->AddDataset(earlier, 0);
    const std::size_t mark = marks.Mark();
    const std::string strip = manipulator->AddNode(kTreeContent, kNodeSection, kSectionSubsection, section, 0, 0, nullptr);
    const std::string stripGroup = manipulator->AddNode(kTreeContent, kNodeFieldGroup, 0, strip, 0, 0, nullptr);
    const std::string dropped = manipulator->AddField(kTreeContent, stripGroup, kControlText, Variant("dropped"), 0, 0, 0);
    manipulator->RemoveField(kTreeContent, group, kept);
    manipulator->RemoveNode(kTreeContent, banded.reportHeader.Key());
    manipulator->AddDataset(later, 0);
    manipulator->RemoveDataset(earlier);
    marks.RollBack(mark);
    EXPECT_EQ(std::static_pointer_cast<CDocumentManipulator>(manipulator)->PendingCount(), 2u);
    EXPECT_EQ(FailureOf([&] { manipulator->AddField(kTreeContent, stripGroup, kControlText, Variant(), 0, 0, 0); }),
              failures::ElementNotFound);
    EXPECT_EQ(FailureOf([&] { manipulator->RemoveNode(kTreeContent, strip); }), failures::ElementNotFound);
    marks.RollBack(mark);  // nothing more to drop
    marks.RollBack(marks.Mark() + 5);  // ahead of what is held

    // A removal told after the rollback takes the place of the one dropped.
    manipulator->RemoveNode(kTreeContent, banded.reportFooter.Key());
    manipulator->Commit();
    ASSERT_EQ(fields->Count(), 1);
    EXPECT_EQ(fields->Item(Variant(int32_t{1}))->Key(), kept);
    EXPECT_EQ(ChildKeys(section), (std::vector<std::string>{banded.detail.Key()}));
    EXPECT_EQ(FailureOf([&] { banded.definition->FindNode(kTreeContent, banded.reportHeader.Key()); }), 0);
    EXPECT_EQ(FailureOf([&] { banded.definition->FindNode(kTreeContent, banded.reportFooter.Key()); }),
              failures::ElementNotFound);
    const auto datasets = banded.definition->OwnDatasets();
    EXPECT_TRUE(datasets->IndexOf(earlier->ID()));
    EXPECT_FALSE(datasets->IndexOf(later->ID()));
}

// Places only grow: a mark taken before a commit or a cancel reaches none of the changes told
// after it; a rollback a report's ID asks for while its change is told takes back what was told
// since the mark, and the report's change is made after it.
TEST_F(Manipulator, AMarkReachesNoChangeACommitOrCancelTook) {
    auto manipulator = NewManipulator();
    auto& marks = *QueryInterface<IManipulatorMarks>(manipulator);
    const std::size_t beforeCommit = marks.Mark();
    manipulator->AddField(kTreeContent, group, kControlText, Variant("a"), 0, 0, 0);
    manipulator->Commit();
    const std::size_t beforeCancel = marks.Mark();
    EXPECT_GT(beforeCancel, beforeCommit);
    manipulator->AddField(kTreeContent, group, kControlText, Variant("cancelled"), 0, 0, 0);
    manipulator->Cancel();
    manipulator->AddField(kTreeContent, group, kControlText, Variant("b"), 0, 0, 0);
    marks.RollBack(beforeCommit);
    marks.RollBack(beforeCancel);
    manipulator->Commit();
    ASSERT_EQ(fields->Count(), 2);
    EXPECT_EQ(fields->Item(Variant(int32_t{2}))->Text(), "b");

    auto reentering = std::make_shared<ReenteringReport>("Reentering");
    const std::size_t mark = marks.Mark();
    manipulator->AddField(kTreeContent, group, kControlText, Variant("rolled back"), 0, 0, 0);
    reentering->onID = [&] { marks.RollBack(mark); };
    manipulator->AddDataset(reentering, 0);
    manipulator->Commit();
    EXPECT_EQ(fields->Count(), 2);
    EXPECT_TRUE(banded.definition->OwnDatasets()->IndexOf(reentering->ID()));
}

// A report that, as it goes, runs the host code given: it tells the manipulator a new change.
class DyingReport : public ForeignReport {
public:
    using ForeignReport::ForeignReport;
    ~DyingReport() override {
        if (onDeath) onDeath();
    }
    std::function<void()> onDeath;
};

// A report only a held change still holds goes when the manipulator lets go of what it held:
// when a batch is cancelled (a dataset's addition) and when a commit ends (a removed node's
// content). The changes it tells then, a removal among them, are made and held for the next
// commit.
TEST_F(Manipulator, AChangeToldByAReportGoingWithTheHeldListsIsHeldForTheNextCommit) {
    const auto datasets = banded.definition->OwnDatasets();
    for (const bool cancelled : {true, false}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "committed");
        const std::string name = cancelled ? "Cancelled" : "Committed";
        const auto other = builder.AddReport(name + " other");
        const std::string removed = (cancelled ? banded.reportHeader : banded.reportFooter).Key();
        auto batch = NewManipulator();
        const auto own = std::static_pointer_cast<CDocumentManipulator>(batch);
        auto dying = std::make_shared<DyingReport>(name);
        std::string told;
        dying->onDeath = [&] {
            batch->AddDataset(other, 0);
            told = batch->AddField(kTreeContent, group, kControlText, Variant(name), 0, 0, 0);
            batch->RemoveNode(kTreeContent, removed);
        };
        if (cancelled) {
            batch->AddDataset(dying, 0);
            dying.reset();
            batch->Cancel();
        } else {
            auto setUp = NewManipulator();
            const std::string node =
                setUp->AddNode(kTreeContent, kNodeControl, 0, banded.detail.Key(), 0, 0, dying);
            setUp->Commit();
            dying.reset();
            batch->RemoveNode(kTreeContent, node);
            batch->Commit();
        }
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(own->PendingCount(), 3u);

        batch->Commit();
        EXPECT_TRUE(datasets->IndexOf(other->ID()).has_value());
        EXPECT_EQ(fields->Item(Variant(told))->Text(), name);
        EXPECT_EQ(FailureOf([&] { banded.definition->FindNode(kTreeContent, removed); }), failures::ElementNotFound);
    }
}

// A template whose ID fails once armed: taking back the node made with it asks for it.
class ArmedTemplate : public CTemplate {
public:
    using CTemplate::CTemplate;
    std::string ID() const override {
        if (armed) Fail(failures::NoInterface, "The template's ID fails");
        return CTemplate::ID();
    }
    bool armed = false;
};

// A cancel whose undo of one change fails still takes back the changes before it.
TEST_F(Manipulator, AnUndoThatFailsDoesNotStopACancel) {
    const auto server = builder.Server();
    auto armed = std::make_shared<ArmedTemplate>(server, server->NewObjectID());
    const auto detail = ChildKeys(banded.detail.Key());
    auto batch = NewManipulator();
    batch->AddField(kTreeContent, group, kControlText, Variant("first"), 0, 0, 0);
    batch->AddTemplateNodeFromDataset(kTreeContent, banded.detail.Key(), Variant(), 0, armed,
                                      builder.AddReport("Source"));
    armed->armed = true;
    EXPECT_EQ(FailureOf([&] { batch->Cancel(); }), 0);
    armed->armed = false;
    EXPECT_EQ(fields->Count(), 0);
    EXPECT_EQ(ChildKeys(banded.detail.Key()), detail);
}

TEST_F(Manipulator, SessionsHandOutTheirServicesAndRefuseForeignObjects) {
    EXPECT_EQ(FailureOf([&] { session->GetService(7); }), failures::InvalidArgument);
    auto factory = QueryInterface<IManipulatorFactory>(session->GetService(kManipulatorFactory));
    class ForeignInstance : public IManipulableInstance {};
    EXPECT_EQ(FailureOf([&] { factory->CreateManipulator(std::make_shared<ForeignInstance>(), 1, nullptr); }),
              failures::NoInterface);
    auto instances = QueryInterface<IInstanceService>(session->GetService(kInstanceService));
    EXPECT_EQ(instances->CreateInstance(banded.definition, nullptr, 0, nullptr)->Definition(),
              std::static_pointer_cast<IDocumentDefinition>(banded.definition));
}

// A foreign report whose ID fails is refused when its addition is told, and holds nothing; told
// again once its ID answers, it is added.
TEST_F(Manipulator, AForeignReportWhoseIDFailsIsRefusedWhenTold) {
    auto failing = std::make_shared<ReenteringReport>("FailsOnce");
    failing->onID = [] { Fail(failures::ElementNotFound, "once"); };  // the first ID asked only
    const auto datasets = banded.definition->OwnDatasets();
    const int32_t base = datasets->Count();
    auto batch = NewManipulator();
    EXPECT_EQ(FailureOf([&] { batch->AddDataset(failing, 0); }), failures::ElementNotFound);
    EXPECT_EQ(datasets->Count(), base);
    EXPECT_EQ(std::static_pointer_cast<CDocumentManipulator>(batch)->PendingCount(), 0u);
    batch->AddDataset(failing, 0);
    batch->Commit();
    ASSERT_EQ(datasets->Count(), base + 1);
    EXPECT_EQ(datasets->Item(base + 1)->Report(), failing);
}

// An import whose source lists a report whose ID fails is refused before it copies anything; one
// that is made, split of the content into layouts included, is taken back whole by a cancel.
TEST_F(Manipulator, AnImportIsRefusedWholeOrTakenBackWhole) {
    auto source = builder.AddBandedDefinition("Costs");
    auto foreign = std::make_shared<ReenteringReport>("ForeignSource");
    source.definition->OwnDatasets()->Add(builder.AddReport("Listed"), false);
    source.definition->OwnDatasets()->Add(foreign, false);
    const auto root = banded.definition->Root(kTreeContent);
    const auto keys = [&] {
        std::vector<std::string> children;
        for (const auto& child : root->Children().Items()) children.push_back(child->NodeKey());
        return children;
    };
    const std::vector<std::string> before = keys();
    const auto datasets = banded.definition->OwnDatasets();
    const auto entries = datasets->Entries();
    foreign->onID = [] { Fail(failures::ElementNotFound, "The report fails"); };
    auto manipulator = NewManipulator();
    const auto own = std::static_pointer_cast<CDocumentManipulator>(manipulator);
    EXPECT_EQ(FailureOf([&] { own->ImportDocument(source.definition, 0); }), failures::ElementNotFound);
    EXPECT_EQ(keys(), before);
    EXPECT_EQ(own->PendingCount(), 0u);
    own->ImportDocument(source.definition, 0);
    EXPECT_NE(keys(), before);
    EXPECT_EQ(datasets->Count(), static_cast<int32_t>(entries.size()) + 2);
    manipulator->Cancel();
    EXPECT_EQ(keys(), before);
    EXPECT_EQ(datasets->Entries(), entries);
}

}  // namespace
}  // namespace rw::server
