/*
 * Checks that the fields of a report strip come out of a server definition tree correctly and go
 * back into it on save. A test builds nodes under a banded definition, loads the definition as a
 * document and inspects the strip's rows in CRWFieldsData; many then edit rows, save, and either
 * read the server nodes or reload the same definition and compare. Two orders matter throughout:
 * row order, which numbers the data, and z-order, which is the sibling order in the document's
 * storage tree. The document, session, errorInfo and status are fixture state that loads, saves
 * and helper calls overwrite, so a result has to be checked before the next call.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "core/CRWStorage.h"
#include "core/modRWCommon.h"
#include "core/CRWStringConcatenator.h"
#include "data/CRWDatasets.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "fields/CRWFieldsFace.h"
#include "fields/RWFieldFormatTables.h"
#include "fields/gridgraph/CRWFieldGridGraph.h"
#include "fields/panels/CRWFieldPanel.h"
#include "layout/CRWBody.h"
#include "layout/CRWLayout.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "layout/LayoutsFixture.h"
#include "platform/server/CControlList.h"
#include "platform/server/CDocumentManipulator.h"
#include "platform/server/CFieldNode.h"
#include "platform/server/CNodeBuilder.h"
#include "platform/server/CTemplate.h"
#include "properties/modRWPropSets.h"
#include "reportwriting/IZEPRWField.h"
#include "reportwriting/server/IPropertySets.h"
#include "support/FieldFormatValues.h"
#include "support/FieldKindEntry.h"
#include "support/HeardSession.h"
#include "support/PictureSamples.h"

namespace rw {
namespace {

using namespace server;

// A document loaded from a banded definition whose detail and report-header strips hold fields.
class FieldDefinitions : public test::Layouts {
protected:
    // The banded definition is declared at the end of the class but is already built when this
    // body runs. Its own datasets must hold the sales dataset before a load, because the
    // grid/graph test looks it up in the document by ID.
    FieldDefinitions() { banded.definition->OwnDatasets()->Add(sales, true); }

    // Tests see one strip per section: a node added to a further subsection would go unnoticed by
    // Detail and Header.
    static std::shared_ptr<CRWSubsection> StripOf(const std::shared_ptr<CRWSection>& section) {
        return section->Subsections()->ItemByIndex(1);
    }
    std::shared_ptr<CRWSubsection> Detail(CRWDocument& of) { return StripOf(LayoutAt(of, 1)->Body()->Detail()); }
    std::shared_ptr<CRWSubsection> Header(CRWDocument& of) { return StripOf(LayoutAt(of, 1)->ReportHeader()); }
    std::shared_ptr<CRWSubsection> Detail() { return Detail(*document); }
    CRWFieldsData& Data(CRWSubsection& strip) { return *strip.Fields()->Data(); }

    // The strip's live fields in z-order, each by the row member `member` answers.
    template <class Member>
    auto Ordered(CRWDocument& of, CRWSubsection& strip, Member member) {
        // The element type is whatever the callable returns for a row, so the same walk yields
        // names, XML elements or tuples.
        std::vector<std::invoke_result_t<Member, CRWFieldsData&, int32_t>> values;
        auto& storage = *of.Storage();
        // Follows first child and next siblings below the strip's fields container until an empty
        // key, so the result is z-order and not row order. Rows that never got a key are not
        // visited, and a strip without fields gives an empty vector.
        for (auto key = storage.GetFirstChildID(strip.Fields()->ID()); !key.empty(); key = storage.GetNextSiblingID(key)) {
            int32_t row = -1;
            // Storage knows only keys, so each one is turned into its row here. The lookup writes
            // to the fixture's errorInfo and status; check an earlier call's status before using
            // Names or Elements.
            Data(strip).GetIndex(key, row, errorInfo, status);
            values.push_back(member(Data(strip), row));
        }
        return values;
    }
    std::vector<std::string> Names(CRWDocument& of, CRWSubsection& strip) {
        return Ordered(of, strip, [](CRWFieldsData& data, int32_t row) { return data.Name(row); });
    }
    // Each field's element in z-order, without what names the document's own objects.
    std::vector<std::string> Elements(CRWDocument& of, CRWSubsection& strip) {
        return Ordered(of, strip, [&](CRWFieldsData& data, int32_t row) {
            CRWStringConcatenator buffer;
            data.SaveToXML(row, buffer, errorInfo, status);
            // Drops the aID and aPID attributes with their values. Keys belong to one loaded
            // document, so leaving them in would make equal fields of two documents compare as
            // different.
            return std::regex_replace(buffer.GetString(), std::regex(" aP?ID=\"[^\"]*\""), "");
        });
    }
    // Writes the z-index into the server-side format of the field, not into a loaded document, so
    // it has to run before Load to have an effect on the order.
    void SetZ(CFieldNode& field, int32_t z) {
        QueryInterface<IPropertyDefaults>(banded.detail.Format(field)->PropertySets())
            ->SetPropertyValue(propset::ZIndexId, 1, Variant(z));
    }
    // An ASSERT needs a function returning void and leaves only that function. After a failed save
    // the calling test is marked failed but carries on with its next statement.
    void Save() {
        document->Save(errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done) << (errorInfo ? errorInfo->Description() : "");
    }
    // Changes the sibling order in storage, which is the order that Names and Elements report.
    void Move(const std::string& key, const std::string& before) {
        document->Storage()->Move(key, before, TreeRelation::Before, -1, errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
    }

    BandedDefinition banded = builder.AddBandedDefinition("Fields");
};

using NameList = std::vector<std::string>;

// Fields are sorted by ascending z-index and ties stay in definition order: A 5, B 1, C 5 gives B,
// A, C. In the second case C has no z-index, yet it lands behind B and D, both at 1, and ahead of
// A at 2.
TEST_F(FieldDefinitions, FieldsTakeTheirPlaceByZIndexAndEqualValuesKeepTheirOrder) {
    struct Case {
        std::vector<std::pair<std::string, int32_t>> fields;  // z 0: a format without a z-index
        NameList order;
    };
    const Case cases[] = {
        {{{"A", 5}, {"B", 1}, {"C", 5}}, {"B", "A", "C"}},
        {{{"A", 2}, {"B", 1}, {"D", 1}, {"C", 0}}, {"B", "D", "C", "A"}},
        {{{"A", 3}, {"B", 2}, {"C", 1}}, {"C", "B", "A"}},
    };
    for (const Case& test : cases) {
        // A new definition for each case keeps the fields of earlier cases out of the expected
        // order.
        auto fresh = builder.AddBandedDefinition("Z");
        for (const auto& [name, z] : test.fields) {
            auto field = fresh.detail.Field(kControlText, "text", name);
            // The format is created even when z is 0, so that case covers a format that lacks a
            // z-index, not a field that lacks a format.
            auto defaults = QueryInterface<IPropertyDefaults>(fresh.detail.Format(*field)->PropertySets());
            if (z != 0) defaults->SetPropertyValue(propset::ZIndexId, 1, Variant(z));
        }
        auto loaded = Reloaded(fresh.definition);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(Names(*loaded, *Detail(*loaded)), test.order);
    }
}

// Rows follow the definition order straight through the wrapper section and the field group,
// neither of which takes a row. The shape, image, line and text give kinds 8, 3, 4 and 9, and the
// unknown section gives 0, which makes five rows.
TEST_F(FieldDefinitions, KindsComeFromControlTypesAndWrappersAreTransparent) {
    auto wrapper = banded.detail.Child(kNodeSection, kSectionControlGroupBy);
    auto group = wrapper.Child(kNodeFieldGroup, 0);
    group.Field(kControlShape, "", "Shape");
    group.Field(kControlImage, "missing.png", "Image");
    group.Field(kControlLine, "", "Line");
    // Control types and field kinds are numbered separately: control type 4 loads as kind 9 here,
    // while kind 4 is what the line in row 2 gets.
    group.Field(4, "hello", "Text");
    banded.detail.Child(kNodeSection, kSectionControlGroupBy);  // an empty wrapper gives nothing
    banded.detail.Child(kNodeSection, kSectionDetail);           // an unknown section: a zero row
    ASSERT_TRUE(Load(banded.definition)) << errorInfo->Description();
    auto& data = Data(*Detail());
    ASSERT_EQ(data.RecordCount(), 5);
    const int32_t kinds[] = {8, 3, 4, 9, 0};
    for (int32_t row = 0; row < 5; ++row) EXPECT_EQ(data.FieldType(row), kinds[row]) << row;
    EXPECT_EQ(data.ImageSource(1), "missing.png");
    // An image that yields no picture does not fail the load. The row keeps its source string, so
    // the reference is still there to be saved.
    EXPECT_FALSE(data.Picture(1));
    EXPECT_EQ(data.Text(3), "hello");
    EXPECT_EQ(data.ID(4), "");  // counted, never registered
    // The collection counts registered fields, so it is one short of RecordCount. The z-order walk
    // leaves the same row out.
    EXPECT_EQ(Detail()->FieldCollection()->Count(), 4);
    EXPECT_EQ(Names(*document, *Detail()), (NameList{"Shape", "Image", "Line", "Text"}));
}

TEST_F(FieldDefinitions, AContainerWithoutFieldsLoadsNothing) {
    // The load is checked with EXPECT because ASSERT cannot be used in a lambda that returns a
    // value. The reference outlives the returned pointer since the document still owns the strip.
    auto& data = Data(*[&] {
        EXPECT_TRUE(Load(banded.definition));
        return Detail();
    }());
    const int32_t before = data.RecordCount();
    // Covers both ways of having nothing to load, a null node and a real node without children.
    // Each must end in Done and leave the row count alone.
    for (const auto& node : {std::shared_ptr<IDefinitionNode>(), std::shared_ptr<IDefinitionNode>(banded.detail.Node())}) {
        data.LoadSubsectionFields(node, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        EXPECT_EQ(data.RecordCount(), before);
        EXPECT_TRUE(data.IsArrayEmpty());
    }
}

// Selectors come in through their kind's entry; the stand-in reads nothing of its own.
void ReadNothing(IRWObject&, const std::shared_ptr<IDefinitionNode>&, const std::shared_ptr<ISelectorDefinition>&,
                 ErrorInfoPtr&, RWStatus& status) {
    status = RWStatus::Done;
}
// Sets the status and the error together; the failing-load test expects this very description to
// reach the caller of Load.
void RefuseToRead(IRWObject&, const std::shared_ptr<IDefinitionNode>&, const std::shared_ptr<ISelectorDefinition>&,
                  ErrorInfoPtr& errorInfo, RWStatus& status) {
    errorInfo = std::make_shared<ErrorInfo>(5, "Refused", "test");
    status = RWStatus::Failed;
}

// Swaps the Selector kind's entry for the lifetime of the object. The entry table is reached
// through a free function and not through the fixture, so the old entry must be put back or later
// tests would load selectors with this loader. Declare it before Load and keep it in scope until
// the load is done.
class SelectorEntry {
public:
    explicit SelectorEntry(KindDefinitionLoader loader) {
        RWFieldKindEntry entry{test::MakeStandIn};
        entry.loadDefinition = loader;
        old_ = SetFieldKindEntry(RWFieldType::Selector, entry);
    }
    ~SelectorEntry() { SetFieldKindEntry(RWFieldType::Selector, old_); }

private:
    RWFieldKindEntry old_;
};

// Adds a single control node holding one control per mode and returns that node, so a test can
// compare its key with what the rows carry.
std::shared_ptr<CDefinitionNode> AddControls(CNodeBuilder& strip, std::initializer_list<int32_t> modes) {
    auto node = strip.Child(kNodeControl, 0).Node();
    for (const int32_t mode : modes) {
        auto control = std::make_shared<CControl>();
        // The count is read before the insert, so it rises with each control and keeps the keys
        // distinct: the node's key followed by -0, then -1.
        control->key = node->NodeKey() + "-" + std::to_string(node->Controls()->Count());
        control->elementMode = mode;
        node->Controls()->Insert(node->Controls()->Size(), control);
    }
    return node;
}

// Two controls on one node become two rows, and both carry the key of the node, not the key of
// their own control. Element mode 3 turns SelectorUseDesiredElement on and mode 2 leaves it off.
TEST_F(FieldDefinitions, EachControlIsASelectorCarryingItsNodesKey) {
    SelectorEntry selectors(ReadNothing);
    const auto node = AddControls(banded.detail, {3, 2});
    ASSERT_TRUE(Load(banded.definition)) << errorInfo->Description();
    auto& data = Data(*Detail());
    ASSERT_EQ(data.RecordCount(), 2);
    for (int32_t row : {0, 1}) {
        EXPECT_EQ(data.FieldType(row), 7);
        EXPECT_EQ(data.COMControlNodeKey(row), node->NodeKey());
        EXPECT_TRUE(data.IsLive(data.ID(row)));
    }
    EXPECT_TRUE(data.SelectorUseDesiredElement(0));
    EXPECT_FALSE(data.SelectorUseDesiredElement(1));
}

// Three fields in definition order: a text that loads, a selector whose loader refuses, and a text
// that is never reached. Load returns false, but the document remains available to show how far it
// got.
TEST_F(FieldDefinitions, AFailingFieldStopsTheLoadAndKeepsWhatCameBefore) {
    SelectorEntry selectors(RefuseToRead);
    banded.detail.Field(kControlText, "first", "First");
    AddControls(banded.detail, {2});
    banded.detail.Child(kNodeFieldGroup, 0).Field(kControlText, "after", "After");
    EXPECT_FALSE(Load(banded.definition));
    auto& data = Data(*Detail());
    // Rows are counted before any field is loaded, so the text behind the refusing selector has a
    // row as well. Code that walks the rows after a failed load must therefore test IsLiveRow
    // instead of relying on the count.
    EXPECT_EQ(data.RecordCount(), 3);
    EXPECT_TRUE(data.IsLive(data.ID(0)));
    EXPECT_NE(data.ID(1), "");           // registered before its own load refused
    EXPECT_FALSE(data.IsLive(data.ID(1)));  // but not in the key index
    EXPECT_TRUE(data.IsLiveRow(0));
    EXPECT_FALSE(data.IsLiveRow(1));
    EXPECT_EQ(data.ID(2), "");           // counted, never loaded
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(errorInfo->Description(), "Refused");
}

// Display modes are translated in both directions: the server's 7 loads as 2 and is saved as 7
// again, while 1 in the document is saved as 2.
TEST_F(FieldDefinitions, AGridGraphsViewModeAndDataSourceGoBothWays) {
    auto node = banded.detail.Child(kNodeTemplate, 0).Node();
    auto chosen = std::make_shared<CTemplate>(builder.Server(), "T1");
    TemplateState state;
    state.dataSource = sales;
    state.displayMode = 7;
    chosen->SetState(state);
    node->SetContent(chosen);
    ASSERT_TRUE(Load(banded.definition)) << errorInfo->Description();
    auto& data = Data(*Detail());
    ASSERT_EQ(data.RecordCount(), 1);
    EXPECT_EQ(data.FieldType(0), 1);
    EXPECT_EQ(data.GridDisplayMode(0), 2);
    EXPECT_EQ(data.COMKey(0), node->NodeKey());
    EXPECT_EQ(QueryInterface<IServerObject>(data.DataSource(0)), sales);

    // Blanking the template's state first means that whatever it holds after the save was written
    // by that save and is not left over from the setup.
    chosen->SetState(TemplateState{});
    Save();
    EXPECT_EQ(chosen->State().displayMode, 7);
    EXPECT_EQ(chosen->State().dataSource, sales);
    data.SetGridDisplayMode(0, 1);
    data.SetLinked(0, true);
    chosen->SetState(TemplateState{});
    Save();
    EXPECT_EQ(chosen->State().displayMode, 2);
    EXPECT_FALSE(chosen->State().dataSource);  // a linked grid/graph's source is the server's
}

// A server manipulator that refuses to bind data sources once told to.
struct DataSourceRefusal {
    // Shared by the test and the manipulator, so the test can switch refusal on after the session
    // has been set up. The flag is read on every EditDataSource call.
    bool refuse = false;
};
class RefusingDataSources : public CDocumentManipulator {
public:
    RefusingDataSources(std::shared_ptr<CDocumentDefinition> definition, std::shared_ptr<DataSourceRefusal> refusal)
        : CDocumentManipulator(std::move(definition)), refusal_(std::move(refusal)) {}
    void EditDataSource(int32_t tree, const std::string& key, const std::shared_ptr<IServerObject>& templateObject,
                        const std::shared_ptr<IServerObject>& dataSource) override {
        if (refusal_->refuse) Fail(failures::InvalidArgument, "refused on purpose");
        CDocumentManipulator::EditDataSource(tree, key, templateObject, dataSource);
    }

private:
    std::shared_ptr<DataSourceRefusal> refusal_;
};

// The first save succeeds with the refusal off, which shows that the setup is sound and that the
// later failure comes from the data source alone. The second calls document->Save directly because
// the Save helper asserts Done.
TEST_F(FieldDefinitions, ARefusedDataSourceFailsTheSave) {
    auto refusal = std::make_shared<DataSourceRefusal>();
    session = std::make_shared<test::HeardSessionOf<RefusingDataSources, DataSourceRefusal>>(session, refusal);
    auto chosen = std::make_shared<CTemplate>(builder.Server(), "T1");
    TemplateState state;
    state.dataSource = sales;
    chosen->SetState(state);
    banded.detail.Child(kNodeTemplate, 0).Node()->SetContent(chosen);
    ASSERT_TRUE(Load(banded.definition)) << errorInfo->Description();
    Save();
    refusal->refuse = true;
    document->Save(errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_NE(errorInfo->Description().find("refused on purpose"), std::string::npos);
}

// The two ways of adding a grid/graph are covered side by side: the first is linked, the second is
// made from the dataset and is not. Their names, source IDs, link flags and template IDs must be
// equal before the save and after the reload.
TEST_F(FieldDefinitions, GridGraphsMadeInAStripKeepTheirDataSourceLinkAndTemplateThroughSaveAndReload) {
    ASSERT_TRUE(Load(banded.definition)) << errorInfo->Description();
    const auto dataset = document->Datasets()->Item(sales->ID());
    ASSERT_TRUE(dataset);
    auto& fields = *Detail()->Fields();
    int32_t row = -1;
    ASSERT_EQ(fields.AddGridGraphLinked(dataset, 0.5, 0.25, 3, 2, row, errorInfo), RWStatus::Done);
    ASSERT_EQ(fields.AddGridGraphFromDataset(dataset, true, 0, 3, 2, 2, row, errorInfo), RWStatus::Done);
    // What a grid/graph shows, by name: its data source, whether it is linked and its template.
    using Shown = std::tuple<std::string, std::string, bool, std::string>;
    auto shown = [&](CRWDocument& of) {
        return Ordered(of, *Detail(of), [&](CRWFieldsData& data, int32_t at) {
            const auto field = std::dynamic_pointer_cast<CRWFieldGridGraph>(
                Detail(of)->Fields()->ItemByID(data.ID(at)));
            EXPECT_TRUE(field) << data.Name(at);
            // A failed cast is reported by the EXPECT above, and the blank tuple then avoids using
            // a null field while the rest of the strip is still compared.
            if (!field) return Shown{};
            const auto chosen = field->Template();
            return Shown{data.Name(at), field->DataSourceID(), field->Linked(), chosen ? chosen->ID() : ""};
        });
    };
    const auto before = shown(*document);
    ASSERT_EQ(before.size(), 2u);
    for (const auto& [name, source, linked, chosen] : before) {
        EXPECT_EQ(source, sales->ID()) << name;
        EXPECT_NE(chosen, "") << name;
    }
    // New fields go to the end of the z-order, so the linked one comes first. Both report the
    // sales dataset as their source, linked or not.
    EXPECT_TRUE(std::get<2>(before[0]));
    EXPECT_FALSE(std::get<2>(before[1]));

    Save();
    auto again = Reloaded(banded.definition);
    ASSERT_TRUE(again) << errorInfo->Description();
    EXPECT_EQ(shown(*again), before);
}

// What a save puts into a node's text depends on the field's kind: an image writes its source, a
// text field its text, and a line an empty string, which clears the "stale" it was defined with.
// Rows 0, 1 and 2 are the image, the line and the text.
TEST_F(FieldDefinitions, SavedContentIsTheImageSourceTheTextOrNothing) {
    auto image = banded.detail.Field(kControlImage, "old.png", "Image");
    auto line = banded.detail.Field(kControlLine, "stale", "Line");
    auto text = banded.detail.Field(kControlText, "old", "Text");
    banded.detail.Child(kNodeSection, kSectionDetail);  // a section of no field kind: left alone
    ASSERT_TRUE(Load(banded.definition));
    auto& data = Data(*Detail());
    data.SetImageSource(0, "new.png");
    data.SetText(2, "new");
    data.SetName(2, "Renamed");
    Save();
    EXPECT_EQ(image->Text(), "new.png");
    EXPECT_EQ(line->Text(), "");
    EXPECT_EQ(text->Text(), "new");
    EXPECT_EQ(text->Name(), "Renamed");
    // A second save without changes writes the same again; z-indexes stay as they were.
    const auto first = Elements(*document, *Detail());
    Save();
    EXPECT_EQ(Elements(*document, *Detail()), first);
    EXPECT_EQ(Names(*Reloaded(banded.definition), *Detail(*Reloaded(banded.definition))),
              (NameList{"Image", "Line", "Renamed"}));
}

// Three threshold sets cover the three outcomes. Style 0 puts the 3D top colour back to its
// default, discarding the 123 set here. With style 2 the border colours are derived from a base
// colour: fill style 1 takes the field's back colour, 0x00FF00, and fill style 0 takes the set's
// own fill colour, 0x0000FF.
TEST_F(FieldDefinitions, ThresholdSetsTakeTheir3DColoursFromTheFieldOrTheirFill) {
    auto field = banded.detail.Field(kControlText, "t", "Text");
    const auto sets = field->ThresholdSets();
    const auto noStyle = sets->Add(0);
    const auto fromField = sets->Add(0);
    const auto fromFill = sets->Add(0);
    auto border = [](const std::shared_ptr<IThresholdSet>& set) {
        return set->Format()->PropertySets()->Item("FormattingBorder");
    };
    auto patterns = [](const std::shared_ptr<IThresholdSet>& set) {
        return set->Format()->PropertySets()->Item("FormattingPatterns");
    };
    border(noStyle)->Item("Border3DTopColor")->SetValue(Variant(int32_t{123}));
    border(noStyle)->Item("Border3DStyle")->SetValue(Variant(int32_t{0}));
    border(fromField)->Item("Border3DStyle")->SetValue(Variant(int32_t{2}));
    patterns(fromField)->Item("FillStyle")->SetValue(Variant(int32_t{1}));
    border(fromFill)->Item("Border3DStyle")->SetValue(Variant(int32_t{2}));
    patterns(fromFill)->Item("FillStyle")->SetValue(Variant(int32_t{0}));
    patterns(fromFill)->Item("FillColor")->SetValue(Variant(int32_t{0x0000FF}));
    ASSERT_TRUE(Load(banded.definition));
    auto& data = Data(*Detail());
    // The back colour has to be set before UpdateThresholds, which derives the first styled set's
    // borders from it.
    data.SetBackColor(0, 0x00FF00);
    data.UpdateThresholds(0, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);

    EXPECT_TRUE(border(noStyle)->Item("Border3DTopColor")->UseDefault());
    auto expect = [&](const std::shared_ptr<IThresholdSet>& set, int32_t base) {
        int32_t bottom = 0, left = 0, right = 0, top = 0;
        // Expected colours come from the same border function, with the style 2 given to both
        // sets, so the test checks which base is chosen and not the shading arithmetic.
        RWGet3DBorders(base, 2, bottom, left, right, top);
        EXPECT_EQ(border(set)->Item("Border3DBottomColor")->Value().ToLong(), bottom);
        EXPECT_EQ(border(set)->Item("Border3DLeftColor")->Value().ToLong(), left);
        EXPECT_EQ(border(set)->Item("Border3DRightColor")->Value().ToLong(), right);
        EXPECT_EQ(border(set)->Item("Border3DTopColor")->Value().ToLong(), top);
        // Guards against a hollow pass in which all sides come out in one colour.
        EXPECT_NE(top, bottom);
    };
    expect(fromField, 0x00FF00);
    expect(fromFill, 0x0000FF);
}

// A property that is lost on the way would come back as its default, so it can only be noticed if
// it started out different. The tab in the text checks that whitespace survives too.
TEST_F(FieldDefinitions, ATextFieldWithEveryPropertyNonDefaultSurvivesSaveAndReload) {
    banded.detail.Field(kControlText, "t", "Text");
    ASSERT_TRUE(Load(banded.definition));
    auto& data = Data(*Detail());
    test::FillFormatting(data.Record(0));
    data.SetLeft(0, 1.5);
    data.SetTop(0, 0.25);
    data.SetText(0, "every\tproperty");
    const auto before = Elements(*document, *Detail());
    Save();
    auto again = Reloaded(banded.definition);
    ASSERT_TRUE(again);
    EXPECT_EQ(Elements(*again, *Detail(*again)), before);
}

// The panel takes one row in the strip, and its inner field lives in the panel's own
// CRWFieldsData. That is why the strip has two rows, the panel and Beside, and not three. Saving
// the document must also write the nested data, as the changed inner text shows.
TEST_F(FieldDefinitions, APanelLoadsItsOwnFieldsAndWritesThemBack) {
    auto panel = banded.detail.Child(kNodeSection, kSectionPanel);
    banded.detail.Format(*banded.detail.Field(kControlShape, "", "Beside"));
    auto group = panel.Child(kNodeFieldGroup, 0);
    group.Field(kControlText, "inside", "Inner");
    ASSERT_TRUE(Load(banded.definition)) << errorInfo->Description();
    auto& data = Data(*Detail());
    ASSERT_EQ(data.RecordCount(), 2);
    const auto lasting = std::dynamic_pointer_cast<CRWFieldPanel>(document->Storage()->GetObject(data.ID(0)));
    ASSERT_TRUE(lasting);
    const auto inner = lasting->Fields()->Data();
    ASSERT_EQ(inner->RecordCount(), 1);
    EXPECT_EQ(inner->Text(0), "inside");
    inner->SetText(0, "changed");

    Save();
    auto again = Reloaded(banded.definition);
    ASSERT_TRUE(again) << errorInfo->Description();
    auto& reloaded = Data(*Detail(*again));
    ASSERT_EQ(reloaded.RecordCount(), 2);
    const auto back = std::dynamic_pointer_cast<CRWFieldPanel>(again->Storage()->GetObject(reloaded.ID(0)));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Fields()->Data()->Text(0), "changed");
    EXPECT_EQ(reloaded.Name(1), "Beside");
}

TEST_F(FieldDefinitions, AnEditedDocumentSavesAndReloadsTheSameFieldsInTheSameOrder) {
    // The folder must last until the end of the test because the reload needs the picture file as
    // well.
    test::TempFolder folder;
    const std::string picture = folder.Write("logo.png", test::PngOf(48, 24));
    auto back = banded.detail.Field(kControlText, "back", "Back");
    SetZ(*back, 1);
    SetZ(*banded.detail.Field(kControlShape, "", "Box"), 3);
    SetZ(*banded.detail.Field(kControlImage, picture, "Logo"), 2);
    SetZ(*banded.detail.Field(kControlLine, "", "Rule"), 4);
    banded.reportHeader.Format(*banded.reportHeader.Field(kControlText, "title", "Title"));
    banded.reportHeader.Format(*banded.reportHeader.Field(kControlImage, picture, "Logo2"));
    ASSERT_TRUE(Load(banded.definition)) << errorInfo->Description();
    auto detail = Detail();
    // Z-order differs from row order here: the rows are Back, Box, Logo, Rule as defined, while
    // the z-indexes 1, 3, 2, 4 put Logo in front of Box. Below, row 1 is therefore Box and row 2
    // is Logo.
    EXPECT_EQ(Names(*document, *detail), (NameList{"Back", "Logo", "Box", "Rule"}));
    auto& data = Data(*detail);
    ASSERT_TRUE(data.Picture(2));
    // An image 48 wide gives a width of 0.5, which is 96 pixels to the unit.
    EXPECT_NEAR(data.PictureWidth(2), 0.5, 1e-6);

    // Move, reorder, remove and add.
    data.SetLeft(0, 2.0);
    Move(data.ID(3), data.ID(0));  // the rule to the back
    int32_t box = -1;
    // Remove takes a row number, so the box's row is looked up from its key after the move.
    data.GetIndex(data.ID(1), box, errorInfo, status);
    ASSERT_EQ(detail->Fields()->Remove(box, false, errorInfo), RWStatus::Done);
    auto face = std::make_shared<CRWFieldsFace>(document, detail->Fields());
    face->Add(static_cast<int32_t>(RWFieldType::Text), 0.5, 0.5, 1.0, 0.25)->SetName("Added");
    // Both snapshots are taken after the last edit and before the save. The edits so far lead from
    // Back, Logo, Box, Rule to Rule, Back, Logo, Box, then Box goes and Added joins at the end.
    const auto header = Elements(*document, *Header(*document));
    const auto fields = Elements(*document, *detail);
    EXPECT_EQ(Names(*document, *detail), (NameList{"Rule", "Back", "Logo", "Added"}));

    Save();
    auto again = Reloaded(banded.definition);
    ASSERT_TRUE(again) << errorInfo->Description();
    EXPECT_EQ(Names(*again, *Detail(*again)), (NameList{"Rule", "Back", "Logo", "Added"}));
    // A new field's members that its kind does not offer hold defaults until a load sets them
    // to zero; what it offers comes back.
    const auto reloaded = Elements(*again, *Detail(*again));
    ASSERT_EQ(reloaded.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(reloaded.begin(), reloaded.begin() + 3),
              std::vector<std::string>(fields.begin(), fields.begin() + 3));
    auto& added = Data(*Detail(*again));
    // The added field was last in z-order when it was saved, and it also comes back as the last
    // row.
    const int32_t last = added.RecordCount() - 1;
    EXPECT_EQ(added.Name(last), "Added");
    EXPECT_EQ(added.Left(last), 0.5);
    EXPECT_EQ(added.Top(last), 0.5);
    EXPECT_EQ(added.Width(last), 1.0);
    EXPECT_EQ(added.Height(last), 0.25);
    // The header was not edited, so its elements must match in full, which shows that saving the
    // detail strip's changes leaves the other strip alone.
    EXPECT_EQ(Elements(*again, *Header(*again)), header);
    EXPECT_TRUE(Data(*Header(*again)).Picture(1));
}

}  // namespace
}  // namespace rw
