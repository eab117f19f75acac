/*
 * Tests how CRWDocumentCreator builds an empty document and fills in its default formats. Creation
 * asks the session's object source for a new definition, then has that definition make three trees
 * and the section nodes under them. The wrappers below stand in that path and forward to the real
 * server, except at one chosen step, where they throw or return null. The fixture keeps one
 * creator per test, and outcomes arrive in the shared errorInfo and status.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formatting/CRWDocumentCreator.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutSections.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsections.h"
#include "platform/server/CDocumentDefinition.h"
#include "platform/server/CObjectSource.h"
#include "platform/server/CServer.h"
#include "platform/server/CServerStore.h"
#include "reportwriting/server/IPropertySets.h"
#include "reportwriting/server/ServerConstants.h"
#include "support/LoadedDocument.h"

namespace rw {
namespace {

// A new definition of the server whose section building fails at the n-th call (1-based) of
// CreateTree or AddSectionNode; everything else goes to the server's own definition.
class FailingDefinition : public IServerObject, public IDocumentDefinition2, public IDefinitionSource {
public:
    FailingDefinition(std::shared_ptr<server::CDocumentDefinition> inner, int failAt)
        : inner_(std::move(inner)), failAt_(failAt) {}

    std::string ID() const override { return inner_->ID(); }
    std::string Name() const override { return inner_->Name(); }
    int32_t Type() const override { return inner_->Type(); }
    int32_t Subtype() const override { return inner_->Subtype(); }
    int32_t Flags() const override { return inner_->Flags(); }
    int32_t ExtendedFlags() const override { return inner_->ExtendedFlags(); }
    std::shared_ptr<IPropertySets> PropertySets() override { return inner_->PropertySets(); }
    std::shared_ptr<IFormatFactory> FormatFactory() override { return inner_->FormatFactory(); }
    std::shared_ptr<IObjectSource> ObjectSource() override { return inner_->ObjectSource(); }

    std::shared_ptr<IDefinitionNode> FindNode(int32_t tree, const std::string& key) override {
        return inner_->FindNode(tree, key);
    }
    std::shared_ptr<IDefinitionNode> GetTree(int32_t tree) override { return inner_->GetTree(tree); }
    std::shared_ptr<IDatasetCollection> Datasets() override { return inner_->Datasets(); }
    std::shared_ptr<IFormatObject> DefaultFormat(int32_t kind) override { return inner_->DefaultFormat(kind); }
    // Counting comes before forwarding, so the call that fails leaves the wrapped definition as it
    // was. AddSectionNode uses the same counter, which makes failAt a step in the whole build and
    // not in one method.
    std::shared_ptr<IDefinitionNode> CreateTree(int32_t tree, int32_t sectionType) override {
        Count();
        return inner_->CreateTree(tree, sectionType);
    }
    std::shared_ptr<IDefinitionNode> AddSectionNode(const std::shared_ptr<ISectionNodeList>& parent,
                                                    int32_t sectionType) override {
        Count();
        return inner_->AddSectionNode(parent, sectionType);
    }
    std::shared_ptr<IServerObject> ServerObject() override { return inner_->ServerObject(); }
    void Prepare(int32_t mode) override { inner_->Prepare(mode); }

    int calls = 0;

private:
    void Count() {
        // The increment comes first and the test is for equality, so exactly one call throws: with
        // failAt 1 the first, with failAt 3 the third while the fourth would pass again. A number
        // beyond the last call never fails.
        if (++calls == failAt_) throw RWError(-2147024809, "The server refused the node");
    }

    std::shared_ptr<server::CDocumentDefinition> inner_;
    int failAt_;
};

// A session whose object source hands out new definitions that fail as FailingDefinition does.
class FailingSession : public IServerSession, public IObjectSource {
public:
    FailingSession(std::shared_ptr<IServerSession> inner, int failAt) : inner_(std::move(inner)), failAt_(failAt) {}

    UnknownPtr GetService(int32_t kind) override { return inner_->GetService(kind); }
    // Returns the session itself, so that new definitions come from NewObject below. That needs
    // self to be set once the shared pointer exists; before that, lock() gives null and so does
    // this method.
    std::shared_ptr<IObjectSource> ObjectSource() override { return std::dynamic_pointer_cast<IObjectSource>(self.lock()); }
    std::shared_ptr<IReportDefinition> ReportDefinitionService() override { return inner_->ReportDefinitionService(); }

    std::shared_ptr<IServerObject> FindObject(const std::string& id, int32_t type, int32_t flags,
                                              const std::shared_ptr<IFolder>& folder, int32_t r1, int32_t r2) override {
        return inner_->ObjectSource()->FindObject(id, type, flags, folder, r1, r2);
    }
    std::shared_ptr<IServerObject> NewObject(int32_t type, int32_t flags, const std::shared_ptr<IFolder>& folder) override {
        // The real server makes the object first, and only then is it wrapped. Anything that is
        // not a CDocumentDefinition comes back as null. FindObject hands out existing objects
        // unwrapped, so failures touch new definitions only.
        auto made = std::dynamic_pointer_cast<server::CDocumentDefinition>(inner_->ObjectSource()->NewObject(type, flags, folder));
        return made ? std::make_shared<FailingDefinition>(made, failAt_) : nullptr;
    }
    std::shared_ptr<IProjectServices> ProjectServices() override { return inner_->ObjectSource()->ProjectServices(); }

    // Weak because a shared pointer to itself would keep the session alive for good.
    std::weak_ptr<FailingSession> self;

private:
    std::shared_ptr<IServerSession> inner_;
    int failAt_;
};

// A definition whose default format of one kind has no property sets.
class BrokenDefaults : public IDocumentDefinition {
public:
    BrokenDefaults(std::shared_ptr<IDocumentDefinition> inner, int32_t brokenKind)
        : inner_(std::move(inner)), brokenKind_(brokenKind) {}
    std::shared_ptr<IDefinitionNode> FindNode(int32_t tree, const std::string& key) override {
        return inner_->FindNode(tree, key);
    }
    std::shared_ptr<IDefinitionNode> GetTree(int32_t tree) override { return inner_->GetTree(tree); }
    std::shared_ptr<IDatasetCollection> Datasets() override { return inner_->Datasets(); }
    // The broken kind yields null in place of a format object. Other kinds reach the wrapped
    // definition, so what was written before the failure can be read there afterwards.
    std::shared_ptr<IFormatObject> DefaultFormat(int32_t kind) override {
        return kind == brokenKind_ ? nullptr : inner_->DefaultFormat(kind);
    }

private:
    std::shared_ptr<IDocumentDefinition> inner_;
    int32_t brokenKind_;
};

class DocumentCreator : public test::LoadedDocument {
protected:
    // Starts from null, since a definition already in the variable would be kept and nothing
    // built. On failure the caller gets null and finds the reason in errorInfo and status.
    std::shared_ptr<IDocumentDefinition2> Create(const std::shared_ptr<IServerSession>& on) {
        std::shared_ptr<IDocumentDefinition2> made;
        creator.CreateEmptyDocument(on, made, errorInfo, status);
        return made;
    }

    // The tree as "type[children]", a subsection as 13 followed by + when expanded, - when not.
    static std::string Shape(const std::shared_ptr<IDefinitionNode>& node) {
        // Walks the tree depth first. A page header with one collapsed subsection gives "4[13-]":
        // type 4 has a child, so brackets open, and the child adds 13 and, from the Expanded
        // property of its format, the minus.
        const int32_t type = QueryInterface<ISectionNode>(node)->SectionType();
        std::string shape = std::to_string(type);
        if (type == server::kSectionSubsection) {
            const auto sets = QueryInterface<IServerObject>(node->Format())->PropertySets();
            shape += sets->Item("FormattingSection")->Item("Expanded")->Value().ToBool() ? "+" : "-";
        }
        if (node->ChildCount() == 0) return shape;
        shape += "[";
        for (auto child = node->FirstChild(); child; child = child->NextSibling()) {
            // The space is added only when a sibling follows, so a list never ends in one and the
            // texts can be compared exactly.
            shape += Shape(child) + (child->NextSibling() ? " " : "");
        }
        return shape + "]";
    }

    // Hands out the property and not its value, because the tests also ask whether it still uses
    // its default.
    std::shared_ptr<IProperty> PropertyOf(IDocumentDefinition& definition, int32_t kind, const char* set,
                                          const char* name) {
        return QueryInterface<IServerObject>(definition.DefaultFormat(kind))->PropertySets()->Item(set)->Item(name);
    }

    CRWDocumentCreator creator;
};

TEST_F(DocumentCreator, InitializeAndAGivenDefinitionDoNothing) {
    creator.Initialize(errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    // Taken after Initialize, so the comparison covers only CreateEmptyDocument with a definition
    // already given.
    const std::string before = server::CServerStore::SaveToText(*builder.Server());
    std::shared_ptr<IDocumentDefinition2> given = banded.definition;
    creator.CreateEmptyDocument(session, given, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(given, banded.definition);
    EXPECT_EQ(server::CServerStore::SaveToText(*builder.Server()), before);
    creator.Terminate();
}

TEST_F(DocumentCreator, ANewDefinitionHasOneSubsectionInEachSectionPageAndReportOnesCollapsed) {
    const size_t objects = builder.Server()->Objects()->Objects().size();
    const auto made = Create(session);
    ASSERT_EQ(status, RWStatus::Done);
    ASSERT_TRUE(made);
    const auto own = std::dynamic_pointer_cast<server::CDocumentDefinition>(made);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->Type(), server::kTypeDocument);
    EXPECT_EQ(own->PreparedMode(), 3);
    // One more object in all: trees and sections do not count as server objects, and no spare
    // definition is left beside the one returned.
    EXPECT_EQ(builder.Server()->Objects()->Objects().size(), objects + 1);
    EXPECT_EQ(builder.Server()->Objects()->Find(own->ID()), own);
    EXPECT_EQ(Shape(made->GetTree(server::kTreePageHeader)), "4[13-]");
    // The root 1 holds the report header 2, the body 9 and the report footer 3. Only the three
    // bands inside the body have expanded subsections; those of the report and page sections are
    // collapsed.
    EXPECT_EQ(Shape(made->GetTree(server::kTreeContent)), "1[2[13-] 9[10[13+] 11[13+] 12[13+]] 3[13-]]");
    EXPECT_EQ(Shape(made->GetTree(server::kTreePageFooter)), "5[13-]");
}

TEST_F(DocumentCreator, TheLibraryLoadsANewDefinitionWithItsSections) {
    const auto made = Create(session);
    ASSERT_EQ(status, RWStatus::Done);
    face->Load(session, made, false, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done) << (errorInfo ? errorInfo->Description() : "");
    ASSERT_EQ(document->Layouts()->Count(), 1);
    const auto sections = document->Layouts()->ItemByIndex(1)->Sections();
    std::vector<RWSectionType> types;
    for (int32_t index = 1; index <= sections->Count(); ++index) {
        const auto section = sections->ItemByIndex(index);
        types.push_back(section->SectionType());
        EXPECT_EQ(section->Subsections()->Count(), 1) << index;
    }
    // The body node is no section of its own here. Its three bands stand in its place between
    // report header and report footer, and with the page header first and the page footer last
    // that makes seven.
    EXPECT_EQ(types, (std::vector<RWSectionType>{RWSectionType::PageHeader, RWSectionType::ReportHeader,
                                                 RWSectionType::DetailHeader, RWSectionType::Detail,
                                                 RWSectionType::DetailFooter, RWSectionType::ReportFooter,
                                                 RWSectionType::PageFooter}));
    face->Terminate();
}

// Whatever step of the building fails, no definition comes back and the failure is reported.
TEST_F(DocumentCreator, AFailureWhileBuildingHandsBackNoDefinition) {
    // The page header and page footer trees take one section node each. The content tree takes
    // eleven: five bands with a subsection apiece, and the body. With the three CreateTree calls
    // that is 16.
    constexpr int kSteps = 16;  // three trees and thirteen sections
    // One pass beyond the last step is deliberate. At 17 nothing throws and the build has to
    // succeed, which confirms 16; a creator that made more calls would fail there and show that
    // kSteps needs raising.
    for (int failAt = 1; failAt <= kSteps + 1; ++failAt) {
        SCOPED_TRACE(failAt);
        auto failing = std::make_shared<FailingSession>(session, failAt);
        failing->self = failing;
        errorInfo = nullptr;
        // The reporter keeps its records from pass to pass, so the count is taken anew each time.
        // One more afterwards means the error was reported once, however deep in the build it
        // arose.
        const size_t reports = reporter->Records().size();
        const auto made = Create(failing);
        if (failAt > kSteps) {
            EXPECT_EQ(status, RWStatus::Done);
            EXPECT_TRUE(made);
            continue;
        }
        EXPECT_EQ(status, RWStatus::Failed);
        EXPECT_FALSE(made);
        ASSERT_TRUE(errorInfo);
        EXPECT_EQ(errorInfo->Description(), "The server refused the node");
        ASSERT_EQ(reporter->Records().size(), reports + 1);
        EXPECT_EQ(reporter->Records().back().className, "CRWDocumentCreator");
    }
}

TEST_F(DocumentCreator, MissingArgumentsFailWithErrorInformation) {
    EXPECT_FALSE(Create(nullptr));
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_TRUE(errorInfo);

    const auto made = Create(session);
    const auto group = banded.detail.FieldGroup().Node();
    // Taken after Create, which adds an object itself. The comparison further down then covers
    // both refused CreateLeafNode calls, neither of which may leave a node behind.
    const std::string before = server::CServerStore::SaveToText(*builder.Server());
    errorInfo = nullptr;
    creator.CreateLeafNode(made, nullptr, server::kSectionReportHeader, true, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(reporter->Records().back().procedureName, "CreateLeafNode");
    // A field group is no section to hang a band under.
    creator.CreateLeafNode(banded.definition, group, server::kSectionReportHeader, true, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(server::CServerStore::SaveToText(*builder.Server()), before);

    creator.PopulateDefaults(nullptr, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
}

TEST_F(DocumentCreator, CreateLeafNodeAddsASectionWithOneSubsectionLast) {
    const auto made = Create(session);
    // Child counts from 1: in "1[2 9 3]" the second child is the body 9.
    const auto body = made->GetTree(server::kTreeContent)->Child(2);
    creator.CreateLeafNode(made, QueryInterface<ISectionNodeList>(body), server::kSectionDetail, false, errorInfo,
                           status);
    EXPECT_EQ(status, RWStatus::Done);
    // The body already has a band of type 11, and the new one is still added, after the footer
    // band 12. Passing false for the last flag gives its subsection the minus.
    EXPECT_EQ(Shape(body), "9[10[13+] 11[13+] 12[13+] 11[13-]]");
}

TEST_F(DocumentCreator, PopulateDefaultsWritesTheDefaultFormats) {
    const auto made = Create(session);
    creator.PopulateDefaults(made, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    const struct {
        int32_t kind;
        const char* set;
        const char* property;
        Variant value;
    } written[] = {
        {4, "FormattingPatterns", "GradientColor", Variant(16777215)},
        {4, "FormattingSize", "Height", Variant(0.5)},
        {4, "FormattingSize", "WidthMode", Variant(2)},
        {3, "FormattingSize", "Width", Variant(0.5)},
        {3, "FormattingPatterns", "FillStyle", Variant(1)},
        {5, "FormattingSize", "Width", Variant(1.0)},
        {5, "FormattingSize", "LineOrientation", Variant(0)},
        {6, "FormattingSize", "Height", Variant(0.5)},
        {2, "FormattingAppearance", "HideDuplicates", Variant(false)},
        {2, "FormattingAlignment", "TextWrap", Variant(true)},
        {2, "FormattingFont", "Name", Variant("Arial")},
        {2, "FormattingFont", "Size", Variant("8")},
        {2, "FormattingSize", "Height", Variant(0.2)},
        {2, "FormattingBorder", "RightStyle", Variant(0)},
        {7, "FormattingPatterns", "FillStyle", Variant(1)},
        {7, "FormattingSection", "HideIfEmpty", Variant(true)},
    };
    for (const auto& row : written) {
        SCOPED_TRACE(std::to_string(row.kind) + " " + row.set + "." + row.property);
        const auto property = PropertyOf(*made, row.kind, row.set, row.property);
        // Shows that the value was set explicitly, which comparing values alone could not tell
        // wherever the default happens to be the same.
        EXPECT_FALSE(property->UseDefault());
        // The type is part of what is written: the font size has to be the text "8" and not a
        // number, and WidthMode an integer and not 2.0.
        EXPECT_EQ(property->Value().Type(), row.value.Type());
        EXPECT_EQ(property->Value(), row.value);
    }
    // Reset to their defaults rather than written.
    EXPECT_TRUE(PropertyOf(*made, 2, "FormattingNumber", "Category")->UseDefault());
    EXPECT_TRUE(PropertyOf(*made, 7, "FormattingSize", "CanShrink")->UseDefault());
}

TEST_F(DocumentCreator, PopulateDefaultsStopsAtTheFirstFailingWrite) {
    const auto made = Create(session);
    // The wrapper shares its format objects with made, so the results can be read from made
    // directly. Kind 5 was chosen because other kinds are written both before and after it.
    creator.PopulateDefaults(std::make_shared<BrokenDefaults>(made, 5), errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_TRUE(errorInfo);
    EXPECT_EQ(reporter->Records().back().procedureName, "PopulateDefaults");
    EXPECT_EQ(PropertyOf(*made, 3, "FormattingSize", "Width")->Value(), Variant(0.5));  // before the failure
    // These expectations rest on the order in which PopulateDefaults works: kind 3 before 5, kinds
    // 6 and 7 after. Writes already done are not rolled back, so changing that order means
    // changing this test.
    EXPECT_TRUE(PropertyOf(*made, 6, "FormattingSize", "Height")->UseDefault());      // after it
    EXPECT_TRUE(PropertyOf(*made, 7, "FormattingSection", "HideIfEmpty")->UseDefault());
}

}  // namespace
}  // namespace rw
