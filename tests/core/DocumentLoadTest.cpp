/*
 * Loads, saves and reloads documents from a definition made by the server builder, and compares
 * what the document shows, stores and writes as XML. A test shapes the definition and the
 * preferences before the load, because the load reads them; loading the same document again is
 * refused, so a reload takes a new one. The later tests put control group-by sections around nodes
 * of the definition and check that the document reads the same before and after they are cleaned
 * up. That clean-up starts with the first DocumentManipulator(false) after a load or save, so the
 * order of these calls matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "fields/CRWFields.h"
#include "formatting/CRWDocumentProperties.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "platform/server/CControlList.h"
#include "platform/server/CTemplate.h"
#include "properties/modRWPropSets.h"
#include "reportwriting/server/ServerConstants.h"
#include "support/LayoutObjects.h"
#include "support/LoadedDocument.h"
#include "support/XmlOf.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/CRWUndoStack.h"

namespace rw {
namespace {

using namespace server;

constexpr std::string_view kBehaviourSet = "31FB047CF27543C3989AEB3543A0E18B";

using DocumentLoad = test::LoadedDocument;

// Reads entry 7 of the set straight from the definition, so a test sees what a save has stored
// there and not the version the loaded document keeps as a member.
Variant StoredVersion(const std::shared_ptr<IServerObject>& definition) {
    Variant version;
    RWGetPropertyValueByIndex(definition, kBehaviourSet, 7, Variant(int32_t{0}), version, false);
    return version;
}

// The element a part of the document writes on its own.
template <class Part>
std::string XMLOf(Part& part) {
    // The local error and status leave the fixture's own untouched. Expected texts are put
    // together from such pieces, so the tests check order and nesting rather than the contents of
    // each part.
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    return test::XmlOf(part, errorInfo, status);
}

std::string PropertiesXML(CRWDocument& document) { return XMLOf(*document.Properties()); }

Variant DefaultBorderColor(CDocumentDefinition& definition) {
    Variant value;
    RWGetPropertyValue(RWGetPropertySet(QueryInterface<IServerObject>(definition.DefaultFormat(4)), "FormattingBorder"),
                       "BottomColor", value);
    return value;
}

TEST_F(DocumentLoad, BuildsItsChildrenAfterR1AndEndsClean) {
    banded.definition->OwnDatasets()->Add(sales, true);
    // The text after << is evaluated only when the assertion fails, so errorInfo is not touched
    // after a good load.
    ASSERT_TRUE(LoadDocument()) << errorInfo->Description();

    EXPECT_EQ(face->ID(), "R1");
    // The numbers follow the order in which the parts are built: first the three children of R1,
    // then the layout inside R3. The dataset uses up none of them.
    EXPECT_EQ(document->PageHeader()->ID(), "R2");
    EXPECT_EQ(document->Layouts()->ID(), "R3");
    EXPECT_EQ(document->PageFooter()->ID(), "R4");
    EXPECT_EQ(document->Layouts()->ItemByIndex(1)->ID(), "R5");  // a dataset goes by its report's ID
    EXPECT_EQ(document->VKBSession(), session);
    EXPECT_EQ(document->VKBDocumentDefinition(), banded.definition);  // the instance's own
    ASSERT_TRUE(document->VKBDocumentInstance());
    EXPECT_FALSE(document->IsDirty());
    // A load alone does not prepare the manipulator; that is left to the first access for editing.
    EXPECT_FALSE(document->ManipulatorPrepared());
    EXPECT_EQ(document->UndoStack()->UndoCount(), 0);
    EXPECT_TRUE(reporter->Records().empty());
}

TEST_F(DocumentLoad, OnlyAVersionBelowOneGetsTheDefaultFormatting) {
    const Variant serverDefault = DefaultBorderColor(*banded.definition);
    RWSavePropertyValueByIndex(banded.definition, kBehaviourSet, 7, Variant(int32_t{0}), Variant(int32_t{1}));
    ASSERT_TRUE(LoadDocument());
    EXPECT_TRUE(VariantEquals(DefaultBorderColor(*banded.definition), serverDefault));

    // Nothing stores a version in this second definition, so it counts as 0, and its border colour
    // is replaced during the load.
    auto older = builder.AddBandedDefinition("Older", {});
    auto second = std::dynamic_pointer_cast<CRWDocumentFace>(ZEPRWFactory::Create()->NewZEPRWDocument());
    second->Load(session, older.definition, false, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_EQ(second->Document()->Properties()->DocumentVersion(), 0);
    EXPECT_EQ(DefaultBorderColor(*older.definition).ToLong(), 10987431);
    EXPECT_TRUE(reporter->Records().empty());
}

TEST_F(DocumentLoad, WithoutPreferencesTheDesignerSettingsKeepTheirStartingValues) {
    // A ruler unit of 1 would give ruler mode 1 if it were read, so the 0 below shows that a load
    // with false leaves the preferences alone.
    preferences->rulerUnit = 1;
    ASSERT_TRUE(LoadDocument(false));
    EXPECT_EQ(document->Properties()->RulerMode(), 0);
    EXPECT_EQ(document->Properties()->GridX(), 0);
    EXPECT_EQ(document->Properties()->GridY(), 0);
}

// The measurement decides only where rulerUnit is 2; 0 and 1 settle the ruler by themselves. It is
// optional so that a missing setting can be tested apart from a stored value.
struct PreferenceCase {
    int32_t rulerUnit;
    std::optional<std::string> measurement;
    int32_t gridSize;
    int32_t rulerMode;
    double step;
};

// Google Test finds this overload by the type's namespace and names the row in its messages
// instead of printing raw bytes.
void PrintTo(const PreferenceCase& row, std::ostream* out) {
    *out << "ruler " << row.rulerUnit << ", measurement " << row.measurement.value_or("none") << ", grid "
         << row.gridSize;
}

class Preferences : public DocumentLoad, public testing::WithParamInterface<PreferenceCase> {};

TEST_P(Preferences, GiveTheRulerAndTheGridStep) {
    const auto& row = GetParam();
    preferences->rulerUnit = row.rulerUnit;
    preferences->gridSize = row.gridSize;
    measurement->value = row.measurement;
    ASSERT_TRUE(LoadDocument(true));
    EXPECT_EQ(document->Properties()->RulerMode(), row.rulerMode);
    EXPECT_EQ(document->Properties()->GridX(), row.step);
    EXPECT_EQ(document->Properties()->GridY(), row.step);
    EXPECT_EQ(document->UndoStack()->UndoCount(), 0);  // the load's own changes are not undoable
    EXPECT_FALSE(document->IsDirty());
}

// One centimetre in inches, about 0.3937, since the grid step is kept in inches in either ruler
// mode. Half a centimetre is then about 0.1969.
const double kCentimetre = 1 / 2.54;

// Grid sizes 0, 1 and 2 give 1/4, 1/8 and 1/16 inch, or 1, 0.5 and 0.1 centimetres. Another size,
// here 7, gives the middle step of its ruler. The steps are compared exactly, without a tolerance.
INSTANTIATE_TEST_SUITE_P(
    Table, Preferences,
    testing::Values(PreferenceCase{0, "1", 0, 0, 0.25}, PreferenceCase{0, "1", 1, 0, 0.125},
                    PreferenceCase{0, "1", 2, 0, 0.0625}, PreferenceCase{0, "1", 7, 0, 0.125},
                    PreferenceCase{1, "1", 0, 1, kCentimetre * 1.0}, PreferenceCase{1, "1", 2, 1, kCentimetre * 0.1},
                    PreferenceCase{1, "1", 7, 1, kCentimetre * 0.5},
                    PreferenceCase{2, "1", 1, 0, 0.125},                      // US: inches
                    PreferenceCase{2, "0", 1, 1, kCentimetre * 0.5},          // metric
                    PreferenceCase{2, std::nullopt, 0, 1, kCentimetre * 1.0}, // no setting reads as metric
                    PreferenceCase{2, "5", 2, 0, 0.0625}));                   // unknown: ruler left alone

TEST_F(DocumentLoad, APreferenceThatCannotBeReadFailsTheLoad) {
    // Unit 2 makes the load ask for the measurement setting, and a text that is no number then
    // gives the type mismatch.
    preferences->rulerUnit = 2;
    measurement->value = "metric";
    EXPECT_FALSE(LoadDocument(true));
    EXPECT_EQ(errorInfo->Number(), errors::TypeMismatch);

    // A new document keeps the first failed load out of the second check.
    auto second = ZEPRWFactory::Create()->NewZEPRWDocument();
    preferences->fails = true;
    second->Load(session, banded.definition, true, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(errorInfo->Number(), 53);
}

TEST_F(DocumentLoad, ASecondLoadFailsAndChangesNothing) {
    ASSERT_TRUE(LoadDocument());
    const std::string before = face->SaveToXML();
    const auto instance = document->VKBDocumentInstance();
    // Set so that a load which cleared the flag before refusing would be noticed. The XML taken
    // above and the different session and definition passed below serve the same end for the other
    // parts.
    document->SetIsDirty(true);
    auto other = builder.AddBandedDefinition("Other", {});

    face->Load(builder.NewSession(), other.definition, true, errorInfo, status);

    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(errorInfo->Number(), errors::InvalidProcedureCall);
    EXPECT_EQ(face->SaveToXML(), before);
    EXPECT_EQ(document->Storage()->GetChildCount("R1"), 3);
    EXPECT_EQ(document->VKBSession(), session);
    EXPECT_EQ(document->VKBDocumentInstance(), instance);
    EXPECT_TRUE(document->IsDirty());
}

TEST_F(DocumentLoad, AnInstanceTheHostSetIsKept) {
    auto service = QueryInterface<IInstanceService>(session->GetService(32));
    auto instance = service->CreateInstance(banded.definition, nullptr, 0, nullptr);
    face->SetVKBDocumentInstance(instance);
    // With the instance set, the load needs no definition: it takes the instance's own.
    face->Load(session, nullptr, false, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_EQ(face->VKBDocumentInstance(), instance);
    EXPECT_EQ(face->VKBDocumentDefinition(), instance->Definition());
}

TEST_F(DocumentLoad, SavingTwiceLeavesBothFlagsClearAndStoresVersionOne) {
    ASSERT_TRUE(LoadDocument());
    // Each pass sets both flags anew: DocumentManipulator(false) prepares the manipulator, and
    // Save must clear that along with the dirty flag. The second pass shows that a document saved
    // before can be saved again.
    for (int time = 0; time < 2; ++time) {
        document->SetIsDirty(true);
        document->DocumentManipulator(false);
        ASSERT_TRUE(document->ManipulatorPrepared());
        EXPECT_EQ(face->Save(Variant()), 0);
        EXPECT_FALSE(document->IsDirty());
        EXPECT_FALSE(document->ManipulatorPrepared());
    }
    EXPECT_EQ(StoredVersion(banded.definition).ToLong(), 1);
    EXPECT_EQ(document->Properties()->DocumentVersion(), 0);  // the member is not changed by saving
}

TEST_F(DocumentLoad, TheWholeDocumentXMLHasItsPartsInOrder) {
    banded.definition->OwnDatasets()->Add(sales, true);
    ASSERT_TRUE(LoadDocument());
    auto layout = std::make_shared<test::TestLayout>("L1");
    layout->xml = "<eL aID=\"L1\"/>";
    // R3 is the layout list, so this layout is written after the document's own one and before the
    // page footer.
    document->Storage()->Add1(layout, "R3", errorInfo, status);

    EXPECT_EQ(face->SaveToXML(), "<eD aID=\"R1\">" + PropertiesXML(*document) + "<eDS aID=\"" + sales->ID() + "\" aOID=\"" +
                                     sales->ID() + "\" aJB=\"0\"/>" + XMLOf(*document->PageHeader()) +
                                     XMLOf(*document->Layouts()->ItemByIndex(1)) + "<eL aID=\"L1\"/>" +
                                     XMLOf(*document->PageFooter()) + "</eD>");
    EXPECT_EQ(face->LoadFromXML(face->SaveToXML(), Variant()), 0);
    face->Save(Variant());
    // The XML was written twice and read back once before this, yet only Save has saved the
    // layout.
    EXPECT_EQ(layout->saved, 1);
}

TEST_F(DocumentLoad, XMLIsAppendedToTheCallersBuilderAndStopsAtAFailingPart) {
    ASSERT_TRUE(LoadDocument());
    EXPECT_THAT(face->SaveToXML(), testing::Not(testing::HasSubstr("<eDS")));
    document->Storage()->Add1(std::make_shared<test::TestLayout>("L1"), "R3", errorInfo, status);  // writes nothing
    auto buffer = std::make_shared<CRWStringConcatenator>();
    // Text already in the builder must stay in front, as the document appends to it and does not
    // clear it.
    buffer->Append("before", errorInfo, status);
    document->SaveToXML(buffer, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    // Everything written before the failing layout stays in the buffer, without the page footer
    // and the closing tag, so a caller has to look at the status before using the text.
    EXPECT_EQ(buffer->GetString(), "before<eD aID=\"R1\">" + PropertiesXML(*document) + XMLOf(*document->PageHeader()) +
                                       XMLOf(*document->Layouts()->ItemByIndex(1)));
    EXPECT_THROW(face->SaveToXML(), ComError);
}

// The number of control group-by sections and of template controls in the three trees.
struct Controls {
    int sections = 0;
    int templateControls = 0;
};

// Adds to the counts it is given and descends through the children, so one Controls can gather
// several trees. ExistingControls() is tested for null before its size is read.
void Count(const CDefinitionNode& node, Controls& found) {
    if (node.NodeType() == kNodeSection && node.SectionType() == kSectionControlGroupBy) ++found.sections;
    if (node.NodeType() == kNodeTemplate && node.ExistingControls()) {
        found.templateControls += static_cast<int>(node.ExistingControls()->Size());
    }
    for (const auto& child : node.Children().Items()) Count(*child, found);
}

// A control's group-by section where a strip belongs stands for the strips it wraps: the clean-up
// before the first edit unwraps it, so a strip read from the wrapper would lose its node and the
// document would not save.
TEST_F(DocumentLoad, AControlGroupBySectionAmongStripsStandsForTheStripsItWraps) {
    // The parent of the report footer's strip is the section itself, so whatever is added here
    // becomes a sibling of that strip.
    CNodeBuilder footer(banded.definition, banded.reportFooter.Node()->OwnParent(), builder.Server()->Formats());
    // An empty wrapper first, then a strip inside three nested ones. The empty one must give no
    // strip and the nested ones just the strip they hold, which together with the footer's own
    // strip makes the two counted at the end.
    footer.Section(kSectionControlGroupBy);
    footer.Section(kSectionControlGroupBy).Section(kSectionControlGroupBy).Subsection().Field(kControlText, "Wrapped");
    ASSERT_TRUE(LoadDocument()) << errorInfo->Description();
    const std::string xml = face->SaveToXML();

    face->Save(Variant());
    auto again = ZEPRWFactory::Create()->NewZEPRWDocument();
    again->Load(session, banded.definition, false, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_EQ(again->SaveToXML(), xml);
    const auto strips = document->Layouts()->ItemByIndex(1)->ReportFooter()->Subsections();
    ASSERT_EQ(strips->Count(), 2);
    EXPECT_EQ(strips->ItemByIndex(2)->Fields()->Count(), 1);
}

int ControlGroupBySections(const CDocumentDefinition& definition) {
    Controls found;
    // Gathers the trees into one count and relies on their numbers running without a gap from the
    // content to the page footer.
    for (int32_t tree = kTreeContent; tree <= kTreePageFooter; ++tree) Count(*definition.Root(tree), found);
    return found.sections;
}

// A definition in which a control's group-by section wraps nodes of the document.
struct WrapperCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table may not capture anything. Both
    // arguments are references, which lets a row replace the whole definition before the load.
    void (*build)(server::CServerBuilder& builder, server::BandedDefinition& banded);
};

void PrintTo(const WrapperCase& row, std::ostream* out) { *out << row.name; }

// A new wrapper, the last child of `parent`, that holds `target` in its place.
void Wrap(server::BandedDefinition& banded, CNodeBuilder parent, std::shared_ptr<CDefinitionNode> target) {
    auto wrapper = parent.Section(kSectionControlGroupBy).Node();
    // Detaching comes first because the target still hangs in its old place; the shared pointer,
    // taken by value, keeps it alive in between.
    banded.definition->Detach(*target);
    banded.definition->Attach(*wrapper, 0, target);
}

CNodeBuilder ReportFooter(server::CServerBuilder& builder, server::BandedDefinition& banded) {
    return CNodeBuilder(banded.definition, banded.reportFooter.Node()->OwnParent(), builder.Server()->Formats());
}

// The content root's bands moved into one layout node.
std::shared_ptr<CDefinitionNode> InLayoutNode(server::BandedDefinition& banded) {
    // Copied before anything moves: detaching changes the list of children, and the layout node
    // added next must not be among the bands it takes in.
    const std::vector<std::shared_ptr<CDefinitionNode>> bands = banded.definition->Root(kTreeContent)->Children().Items();
    auto layout = banded.content.Section(kSectionContainer).Node();
    for (const auto& band : bands) {
        banded.definition->Detach(*band);
        // Attaching at the current size puts each band last, which keeps their order.
        banded.definition->Attach(*layout, layout->Children().Size(), band);
    }
    return layout;
}

class WrappedNodes : public DocumentLoad, public testing::WithParamInterface<WrapperCase> {
protected:
    // Saves the open document, loads the same definition into a new one and compares the texts, so
    // content written to a node outside the tree would show as a difference.
    void ExpectReloadGives(const std::string& xml) {
        EXPECT_EQ(face->Save(Variant()), 0);
        auto again = ZEPRWFactory::Create()->NewZEPRWDocument();
        again->Load(session, banded.definition, false, errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done) << errorInfo->Description();
        EXPECT_EQ(again->SaveToXML(), xml);
    }
};

// The clean-up before the first edit takes every control group-by section away, lifting what it
// wraps into its place (a group header or footer leaves with it). The document reads the tree as
// that clean-up leaves it, so the clean-up changes nothing it shows, and a save before or after it
// writes into the nodes that were read.
TEST_P(WrappedNodes, AreReadAsTheCleanUpLeavesThem) {
    GetParam().build(builder, banded);
    ASSERT_TRUE(LoadDocument()) << errorInfo->Description();
    const std::string xml = face->SaveToXML();
    ExpectReloadGives(xml);

    // The round above saved without an access for editing; this one repeats it after the wrappers
    // are gone. Both must give the text read at the start.
    document->DocumentManipulator(false);
    EXPECT_EQ(ControlGroupBySections(*banded.definition), 0);
    EXPECT_EQ(face->SaveToXML(), xml);
    ExpectReloadGives(xml);
}

// The rows wrap different kinds of nodes: fields, strips, sections, the body, a group level and a
// layout node. Fields named "Goes" lie in a group header or footer and leave with it, while the
// others move up into the wrapper's place.
INSTANTIATE_TEST_SUITE_P(
    Table, WrappedNodes,
    testing::Values(
        WrapperCase{"a strip's field group",
                    [](server::CServerBuilder& builder, server::BandedDefinition& banded) {
                        ReportFooter(builder, banded).Subsection().Section(kSectionControlGroupBy).Field(kControlText, "F");
                    }},
        WrapperCase{"a strip's field group in nested wrappers",
                    [](server::CServerBuilder& builder, server::BandedDefinition& banded) {
                        ReportFooter(builder, banded).Subsection().Section(kSectionControlGroupBy)
                            .Section(kSectionControlGroupBy).Field(kControlText, "F");
                    }},
        WrapperCase{"a strip's field group after an empty wrapper",
                    [](server::CServerBuilder& builder, server::BandedDefinition& banded) {
                        auto wrapper = ReportFooter(builder, banded).Subsection().Section(kSectionControlGroupBy);
                        // The empty wrapper comes first, so removing it must not disturb the field
                        // that follows.
                        wrapper.Section(kSectionControlGroupBy);
                        wrapper.Field(kControlText, "F");
                    }},
        WrapperCase{"a strip's field group after a group header",
                    [](server::CServerBuilder& builder, server::BandedDefinition& banded) {
                        auto wrapper = ReportFooter(builder, banded).Subsection().Section(kSectionControlGroupBy);
                        wrapper.Section(kSectionGroupHeader);
                        wrapper.Field(kControlText, "F");
                    }},
        WrapperCase{"strips around a group footer",
                    [](server::CServerBuilder& builder, server::BandedDefinition& banded) {
                        auto wrapper = ReportFooter(builder, banded).Section(kSectionControlGroupBy);
                        wrapper.Subsection().Field(kControlText, "S1");
                        // The footer stands between two strips, so taking it out has to close the
                        // gap and keep S1 before S2.
                        wrapper.Section(kSectionGroupFooter).Subsection().Field(kControlText, "Goes");
                        wrapper.Subsection().Field(kControlText, "S2");
                    }},
        WrapperCase{"a group header among strips",
                    [](server::CServerBuilder& builder, server::BandedDefinition& banded) {
                        ReportFooter(builder, banded).Section(kSectionControlGroupBy).Section(kSectionGroupHeader)
                            .Subsection().Field(kControlText, "Goes");
                    }},
        WrapperCase{"a report footer",
                    [](server::CServerBuilder&, server::BandedDefinition& banded) {
                        Wrap(banded, banded.content, banded.reportFooter.Node()->OwnParent());
                    }},
        WrapperCase{"a new report footer with a field",
                    [](server::CServerBuilder&, server::BandedDefinition& banded) {
                        banded.content.Section(kSectionControlGroupBy).Section(kSectionReportFooter).Subsection()
                            .Field(kControlText, "F");
                    }},
        WrapperCase{"the body",
                    [](server::CServerBuilder&, server::BandedDefinition& banded) {
                        Wrap(banded, banded.content, banded.body.Node());
                    }},
        WrapperCase{"the detail section",
                    [](server::CServerBuilder&, server::BandedDefinition& banded) {
                        Wrap(banded, banded.body, banded.detail.Node()->OwnParent());
                    }},
        WrapperCase{"a group-by level",
                    [](server::CServerBuilder& builder, server::BandedDefinition& banded) {
                        // Swaps in a definition that has a group level to wrap. The test then
                        // loads this one, because banded is passed by reference.
                        banded = builder.AddBandedDefinition("Levels", {{builder.AddAttribute("Year")}});
                        Wrap(banded, banded.content, banded.levels[0].Node());
                    }},
        WrapperCase{"a layout node",
                    [](server::CServerBuilder&, server::BandedDefinition& banded) {
                        Wrap(banded, banded.content, InLayoutNode(banded));
                    }},
        WrapperCase{"nothing, beside a layout node",
                    [](server::CServerBuilder&, server::BandedDefinition& banded) {
                        // The bands already lie in the layout node, so the wrapper beside it is
                        // empty and leaves nothing behind when it is removed.
                        InLayoutNode(banded);
                        banded.content.Section(kSectionControlGroupBy);
                    }}));

class ControlCleanUp : public DocumentLoad {
protected:
    // ASSERT macros return from the function and cannot be used in a constructor, hence EXPECT.
    // The member templateNode_ is initialised before this body, so the template node is already in
    // the definition when it is loaded.
    ControlCleanUp() { EXPECT_TRUE(LoadDocument()); }

    // A selector's control node with its group-by section, and a control on a template node, added
    // without starting the clean-up.
    void AddControls() {
        // With true the manipulator comes without the clean-up, which would otherwise take away
        // what an earlier call has added.
        auto manipulator = document->DocumentManipulator(true);
        std::string node, control;
        UnknownPtr section;
        manipulator->ManipAddControlNode(banded.detail.Key(), node, errorInfo, status);
        manipulator->ManipAddControl(node, 1, -1, nullptr, Variant(), "", control, errorInfo, status);
        manipulator->ManipAddControlGroupBySection(node, 1, region, section, errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
        auto templateControl = std::make_shared<server::CControl>();
        templateControl->key = "T" + std::to_string(++added_);
        templateNode_->Controls()->Insert(0, templateControl);
    }
    Controls Found() const {
        Controls found;
        for (int32_t tree = kTreeContent; tree <= kTreePageFooter; ++tree) Count(*banded.definition->Root(tree), found);
        return found;
    }

private:
    std::shared_ptr<CDefinitionNode> templateNode_ = TemplateNode();
    // A template node as the server keeps one: holding its template, which a save writes into.
    std::shared_ptr<CDefinitionNode> TemplateNode() {
        auto node = banded.pageFooter.Child(kNodeTemplate, 0).Node();
        node->SetContent(std::make_shared<CTemplate>(builder.Server(), "T"));
        return node;
    }
    int added_ = 0;
};

TEST_F(ControlCleanUp, RunsOnTheFirstAccessAfterLoadAndAgainAfterSave) {
    AddControls();
    AddControls();
    ASSERT_EQ(Found().sections, 2);
    document->DocumentManipulator(true);
    EXPECT_EQ(Found().sections, 2);  // never with skipClear

    document->DocumentManipulator(false);
    EXPECT_EQ(Found().sections, 0);
    EXPECT_EQ(Found().templateControls, 0);

    // Added after the clean-up has run, so the next access leaves this section in place, and it
    // remains until the access that follows the save.
    AddControls();
    document->DocumentManipulator(false);
    EXPECT_EQ(Found().sections, 1);  // once per load or save

    face->Save(Variant());
    document->DocumentManipulator(false);
    EXPECT_EQ(Found().sections, 0);
    EXPECT_EQ(Found().templateControls, 0);
    EXPECT_TRUE(reporter->Records().empty());
}

}  // namespace
}  // namespace rw
