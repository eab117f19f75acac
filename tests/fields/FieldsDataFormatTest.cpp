/*
 * Checks how CRWFieldsData moves a field's formatting, and its title's, between a table row and a
 * server format object. The fixture FieldFormat builds a small document with two tables, one for
 * the fields of a subsection and one for those of a panel inside it. A test typically fills a row,
 * saves it into a new format, then reads the format by set id and number or loads it into a second
 * row. The mode passed along decides what is moved: 0 is the field of the definition itself, 1 the
 * defaults of a kind, 2 an autostyle, which can be loaded but not saved. The calls share the
 * fixture's status and errorInfo, so a result has to be checked before the next call replaces it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <variant>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "fields/CRWFieldsData.h"
#include "fields/RWFieldFormatTables.h"
#include "fields/gridgraph/CRWWidgets.h"
#include "layout/BandsFixture.h"
#include "platform/server/CDocumentDefinition.h"
#include "platform/server/CFormatFactory.h"
#include "platform/server/CServer.h"
#include "platform/server/CServerBuilder.h"
#include "properties/modRWPropSets.h"
#include "support/DocumentParts.h"
#include "support/FieldFormatValues.h"
#include "support/FieldKindEntry.h"
#include "support/LayoutObjects.h"
#include "support/RegistryObjects.h"
#include "support/ReportingRuntime.h"
#include "support/ServerDocument.h"

namespace rw {
namespace {

using test::KindEntry;
using test::MakeStandIn;
using test::FillFormatting;
using test::Get;
using test::Put;

// The kinds that the round trip runs through. A kind added here also needs enough rows in the
// format table to pass the lower bound on compared rows in that test.
constexpr RWFieldType kAllKinds[] = {RWFieldType::GridGraph, RWFieldType::HTML,       RWFieldType::Image,
                                     RWFieldType::Line,      RWFieldType::Panel,      RWFieldType::PanelStack,
                                     RWFieldType::Selector,  RWFieldType::Shape,      RWFieldType::Text};

// Values that no format holds; flags all `flag`.
void FillSentinels(FieldRecord& row, bool flag = false) {
    // Put picks the value that suits the member's type: a whole number becomes 7 and a text
    // "kept", the values the tests later look for to show that a load left a member alone. Flags
    // have just two values, so a caller that must tell a loaded flag from a leftover one runs once
    // with each.
    for (const auto& entry : FieldFormatRows()) Put(row, entry.member, 7, flag, 7.25, "kept");
    for (const auto& entry : TitleFormatRows()) Put(row, entry.member, 7, flag, 7.25, "kept");
}

// The document's widget catalogue, as the test gives it.
class Catalogue : public CRWWidgets {
public:
    // Both lookups go straight to the public member below, so a test changes the catalogue by
    // editing the lists and needs no further override.
    int32_t Count(int32_t list) const override { return widgets.Count(list); }
    std::shared_ptr<IRWWidget> Item(int32_t list, int32_t position) const override {
        return widgets.Item(list, position);
    }
    // Public so that the fixture can fill it: list 0 gets the widgets that grid/graphs use, list 1
    // those of selectors.
    test::TestWidgets widgets;
};

// A panel holding fields, of its own size.
class SizedContainer : public test::TestContainer {
public:
    explicit SizedContainer(std::string id) : TestContainer(std::move(id), RWObjectType::Field) {}
    // Height and width differ from each other and from the subsection's 5.0 by 7.5, so a maximised
    // field that took the wrong container or swapped the two sides would be noticed.
    double Height() override { return 3.0; }
    double Width() override { return 4.0; }
};

// A format object whose sets of the given ids cannot be reached; every other set answers from a
// real format object.
class PartialFormat : public IServerObject,
                      public IPropertySets,
                      public IPropertyDefaults,
                      public std::enable_shared_from_this<PartialFormat> {
public:
    // Wraps an existing format rather than building one, so a test can first store values in the
    // inner object and then hide some of its sets.
    PartialFormat(std::shared_ptr<IServerObject> inner, std::set<std::string_view> hidden)
        : inner_(std::move(inner)), hidden_(std::move(hidden)) {}
    std::string ID() const override { return inner_->ID(); }
    std::string Name() const override { return inner_->Name(); }
    int32_t Type() const override { return inner_->Type(); }
    int32_t Subtype() const override { return 0; }
    int32_t Flags() const override { return 0; }
    int32_t ExtendedFlags() const override { return 0; }
    // The object hands itself out as its own property sets, which is what routes reads and writes
    // by number through Check. shared_from_this needs an owning shared_ptr, so an instance has to
    // be made with make_shared, not on the stack.
    std::shared_ptr<IPropertySets> PropertySets() override { return shared_from_this(); }
    std::shared_ptr<IFormatFactory> FormatFactory() override { return nullptr; }
    std::shared_ptr<IObjectSource> ObjectSource() override { return nullptr; }
    // A set asked for by name is passed on without a check; hiding covers just the access by set
    // id and number.
    std::shared_ptr<IPropertySet> Item(std::string_view setName) override {
        return inner_->PropertySets()->Item(setName);
    }
    // Check comes first, so for a hidden set the inner format is not asked at all and the caller
    // sees the exception instead of an empty value.
    Variant PropertyValue(std::string_view setId, int32_t number) const override {
        Check(setId);
        return Numbered()->PropertyValue(setId, number);
    }
    void SetPropertyValue(std::string_view setId, int32_t number, const Variant& value) override {
        Check(setId);
        Numbered()->SetPropertyValue(setId, number, value);
    }

private:
    // Throws rather than answering empty, because the two mean different things to a load: an
    // empty value stands for the default, while a set that cannot be reached leaves the member as
    // it was.
    void Check(std::string_view setId) const {
        if (hidden_.contains(setId)) throw RWError(-2147352565, "No such property set");
    }
    // The inner format offers access by number through a second interface of its property sets, so
    // it is queried for on each call instead of being stored.
    std::shared_ptr<IPropertyDefaults> Numbered() const {
        return QueryInterface<IPropertyDefaults>(inner_->PropertySets());
    }
    std::shared_ptr<IServerObject> inner_;
    // Holds views, not copies: the characters of the ids must outlive this object. The propset
    // constants passed in by the test do.
    std::set<std::string_view> hidden_;
};

// A constructed document whose layout L holds the subsection SS (height 5.0, printable width 7.5)
// with the fields F, and in it the panel P (3.0 by 4.0) with the fields PF.
class FieldFormat : public test::ReportingRuntime {
protected:
    // Builds the object tree from the top down, each object registered under a parent that is
    // already there: L in the document, SS in L, F and P in SS, PF in P. The tables come last,
    // since they are constructed for the ids F and PF.
    FieldFormat() {
        document->Construct(nullptr, errorInfo, status);
        // Version 1 keeps the ordinary tests away from the look of the first version, which a
        // grid/graph takes at version 0. The legacy test sets this back to 0.
        properties->stub.Set("DocumentVersion", Variant(int32_t{1}));
        test::DocumentPeer::SetProperties(*document, properties);
        test::DocumentPeer::SetWidgets(*document, catalogue);
        // The project's font, script, currency position and currency symbol, in that order. A
        // saved value equal to its project default is written empty: "Tahoma" as a font or "EUR"
        // as a symbol leaves no value in the format. Loading an empty script gives 1, and an empty
        // currency position gives 2.
        test::DocumentPeer::SetProjectDefaults(*document, {"Tahoma", "1", "2", "EUR"});
        // Both lists must exist before the loop below pushes into them.
        catalogue->widgets.lists[0] = std::vector<std::shared_ptr<IRWWidget>>{};
        catalogue->widgets.lists[1] = std::vector<std::shared_ptr<IRWWidget>>{};
        // Widget numbers count from 1, so the widget pushed as n is the one a field names with
        // WidgetID n. The path "sel/4" therefore resolves to 4.
        for (int n = 1; n <= 5; ++n) {
            const std::string tag = std::to_string(n);
            // The last argument is true for widget 5 alone, which makes it the application that
            // the widget test looks for in property 6.
            catalogue->widgets.lists[0]->push_back(
                std::make_shared<test::TestWidget>("Grid" + tag, "grid/" + tag, n == 5));
            catalogue->widgets.lists[1]->push_back(std::make_shared<test::TestWidget>("Sel" + tag, "sel/" + tag));
        }
        // A maximised field directly in the subsection is saved with this as its width and with
        // the subsection's height of 5.0, set next.
        layout->properties->printableWidth = 7.5;
        subsection->stub.Set("Height", Variant(5.0));
        subsection->Construct(*document, "SS", errorInfo, status);
        Register(layout, document->ID());
        Register(subsection, "L");
        Register(std::make_shared<test::TestFields>("F"), "SS");
        Register(std::make_shared<SizedContainer>("P"), "SS");
        Register(std::make_shared<test::TestFields>("PF"), "P");
        table.Construct(*document, "F", errorInfo, status);
        panelTable.Construct(*document, "PF", errorInfo, status);
        // EXPECT and not ASSERT, because the fatal assertions of GoogleTest return from the
        // function and cannot be used in a constructor.
        EXPECT_EQ(status, RWStatus::Done);
    }

    // Kept as a void function of its own so that ASSERT_EQ can be used. A failure leaves this
    // helper only; the constructor carries on with its next step.
    void Register(const std::shared_ptr<IRWObject>& object, const std::string& parent) {
        document->Storage()->Add1(object, parent, errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
    }
    // Adds a row of the given kind to the fixture's main table, or to another one if given, and
    // returns its index. If AddNew fails, the failure is recorded and the test goes on with
    // whatever index holds then, -1 if it was not set.
    int32_t Add(RWFieldType type, CRWFieldsData* data = nullptr) {
        int32_t index = -1;
        (data ? *data : table).AddNew(type, index, errorInfo, 0, status);
        EXPECT_EQ(status, RWStatus::Done);
        return index;
    }
    // Gives access to the row itself, so tests can set members without going through the table's
    // setters. Tests that keep the reference take it after their last Add; take a copy where the
    // old values are needed later.
    FieldRecord& Row(int32_t index) { return table.Record(index); }
    std::shared_ptr<IServerObject> NewFormat() { return builder.Server()->Formats()->NewFormat(); }
    // Returns the status and also leaves it in the fixture, with errorInfo beside it, so a test
    // can assert on the call and then look at the error.
    RWStatus Load(int32_t index, const std::shared_ptr<IServerObject>& format, int32_t mode) {
        table.LoadFromFormat(index, format, mode, errorInfo, status);
        return status;
    }
    // The table used here must be the one that the index came from: a row of the panel's table has
    // to be saved with that table passed in.
    RWStatus Save(int32_t index, const std::shared_ptr<IServerObject>& format, int32_t mode,
                  CRWFieldsData* data = nullptr) {
        (data ? *data : table).SaveToFormat(index, format, mode, errorInfo, status);
        return status;
    }
    // Reads the format directly and not through the table, so a mistake made alike in saving and
    // loading cannot hide. A property without a value comes back as an empty Variant.
    static Variant Numbered(const std::shared_ptr<IServerObject>& format, std::string_view set, int32_t number) {
        return QueryInterface<IPropertyDefaults>(format->PropertySets())->PropertyValue(set, number);
    }
    // Used to store values for a load, and also to plant a marker before a save, which then tells
    // a property that was written empty from one that was not written.
    static void SetNumbered(const std::shared_ptr<IServerObject>& format, std::string_view set, int32_t number,
                            const Variant& value) {
        QueryInterface<IPropertyDefaults>(format->PropertySets())->SetPropertyValue(set, number, value);
    }
    // A format holding what save mode 0 writes of a field of `type` with FillFormatting values.
    std::shared_ptr<IServerObject> FilledFormat(RWFieldType type) {
        // Adds a source row to the main table as a side effect, so a later Add in the same test
        // gets a later index and position.
        const int32_t source = Add(type);
        FillFormatting(Row(source));
        auto format = NewFormat();
        EXPECT_EQ(Save(source, format, 0), RWStatus::Done);
        return format;
    }

    // Members, so that these three entries last as long as the test. The strip test at the end has
    // another fixture and makes the entry it needs itself.
    KindEntry panels{RWFieldType::Panel, MakeStandIn};
    KindEntry stacks{RWFieldType::PanelStack, MakeStandIn};
    KindEntry selectors{RWFieldType::Selector, MakeStandIn};
    std::shared_ptr<CRWDocument> document = CRWDocument::Create();
    std::shared_ptr<test::TestDocumentProperties> properties = std::make_shared<test::TestDocumentProperties>();
    std::shared_ptr<Catalogue> catalogue = std::make_shared<Catalogue>();
    std::shared_ptr<test::TestLayout> layout = std::make_shared<test::TestLayout>("L");
    std::shared_ptr<test::TestSubsection> subsection = std::make_shared<test::TestSubsection>("SS");
    CRWFieldsData table;
    CRWFieldsData panelTable;
    server::CServerBuilder builder;
    ErrorInfoPtr errorInfo;
    // Starts as Failed, so the first check in the constructor cannot pass on the initial value:
    // some call must have set it to Done.
    RWStatus status = RWStatus::Failed;
};

// Fills a row, saves it, loads the format into a fresh row of the same kind and compares the two
// member by member, led by the same table of format rows that describes what is read and written.
// A new entry in that table is thus covered without a change here.
TEST_F(FieldFormat, EveryRowOfEveryKindComesBackFromWhatSaveWrote) {
    for (const RWFieldType type : kAllKinds) {
        SCOPED_TRACE(static_cast<int>(type));
        const int32_t source = Add(type);
        FillFormatting(Row(source));
        // Set and checked apart from the loop over the table rows, and compared for a grid/graph
        // alone.
        Row(source).WidgetNonFlashRendering = 2;
        auto format = NewFormat();
        ASSERT_EQ(Save(source, format, 0), RWStatus::Done);
        const int32_t loaded = Add(type);
        ASSERT_EQ(Load(loaded, format, 0), RWStatus::Done);
        int compared = 0;
        for (const auto& entry : FieldFormatRows()) {
            // A row that mode 0 does not both write and read for this kind cannot come back, so it
            // is left out of the comparison.
            if (!FormatApplies(entry.read, type, 0) || !FormatApplies(entry.write, type, 0)) continue;
            // An entry without a member has nothing in the record to compare.
            if (std::holds_alternative<std::monostate>(entry.member)) continue;
            Variant expected = Get(Row(source), entry.member);
            // The position saved is the one the storage gives for the field, not the ZIndex that
            // FillFormatting put in the row.
            if (entry.rule == FormatRule::ZOrder) expected = Variant(document->Storage()->GetIndex(table.ID(source)));
            // A panel stack is saved with back style 1 whatever its row says, so that is what
            // returns.
            if (entry.rule == FormatRule::BackStyle && type == RWFieldType::PanelStack) expected = Variant(int32_t{1});
            EXPECT_EQ(Get(Row(loaded), entry.member), expected) << entry.set << " " << entry.number;
            ++compared;
        }
        // Guards the filters above: if they skipped nearly everything, the loop would pass without
        // having compared anything of note.
        EXPECT_GE(compared, 10);  // a panel has the fewest rows
        if (type == RWFieldType::GridGraph) {
            EXPECT_EQ(Row(loaded).WidgetNonFlashRendering, 2);
        }
    }
}

// Loads one filled format in modes 1 and 2 over a row of sentinels and checks whether a chosen
// member changed. Height shows the difference between the modes: defaults replace it, an autostyle
// leaves it, while the font name is replaced by both.
TEST_F(FieldFormat, DefaultsAndAutostylesLeaveWhatTheirModeDoesNotRead) {
    struct Case {
        RWFieldType type;
        FieldMember member;
        bool storedInMode1;
        bool storedInMode2;
    };
    const Case cases[] = {
        {RWFieldType::GridGraph, &FieldRecord::Name, false, false},
        {RWFieldType::Text, &FieldRecord::Tooltip, false, false},
        {RWFieldType::Text, &FieldRecord::Visible, false, false},
        {RWFieldType::Text, &FieldRecord::NFCategory, false, false},
        {RWFieldType::Text, &FieldRecord::NFFormat, false, false},
        {RWFieldType::Text, &FieldRecord::Hyperlink, false, false},
        {RWFieldType::Text, &FieldRecord::Hyperlinks, false, false},
        {RWFieldType::Text, &FieldRecord::ZIndex, false, false},
        {RWFieldType::Text, &FieldRecord::Left, false, false},
        {RWFieldType::Text, &FieldRecord::Top, false, false},
        {RWFieldType::GridGraph, &FieldRecord::GridAreaPercent, true, false},
        {RWFieldType::Text, &FieldRecord::Height, true, false},
        {RWFieldType::Text, &FieldRecord::WidthMode, true, false},
        {RWFieldType::Line, &FieldRecord::LineOrientation, true, false},
        {RWFieldType::Image, &FieldRecord::LockAspectRatio, true, true},
        {RWFieldType::Text, &FieldRecord::FontName, true, true},
        {RWFieldType::Text, &FieldRecord::BackColor, true, true},
        {RWFieldType::GridGraph, &FieldRecord::WindowState, true, true},
    };
    // The format is made once per case, but each mode gets a fresh target row, so what mode 1
    // loaded cannot affect the check of mode 2.
    for (const Case& c : cases) {
        const auto format = FilledFormat(c.type);
        for (const int32_t mode : {1, 2}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " mode " + std::to_string(mode));
            const int32_t target = Add(c.type);
            FillSentinels(Row(target));
            // Read after the sentinels are in place, since these and not the values of a new row
            // are what an unread member must keep.
            const Variant before = Get(Row(target), c.member);
            ASSERT_EQ(Load(target, format, mode), RWStatus::Done);
            const bool stored = mode == 1 ? c.storedInMode1 : c.storedInMode2;
            if (stored) {
                // A difference is enough here; the exact values that come back are the business of
                // the round trip above.
                EXPECT_NE(Get(Row(target), c.member), before);
            } else {
                EXPECT_EQ(Get(Row(target), c.member), before);
            }
        }
    }
}

// Checks the position from both sides: a save as defaults does not store it, and a load as
// defaults or autostyle does not take it even from a format that has it.
TEST_F(FieldFormat, OnlyAFieldOfTheDefinitionTakesTheFormatsPosition) {
    const int32_t source = Add(RWFieldType::Shape);
    Row(source).Left = 5.0;
    Row(source).Top = 6.0;
    const auto format = NewFormat();
    ASSERT_EQ(Save(source, format, 0), RWStatus::Done);
    const auto defaults = NewFormat();
    ASSERT_EQ(Save(source, defaults, 1), RWStatus::Done);
    EXPECT_TRUE(Numbered(defaults, propset::PositionId, 2).IsEmpty());

    const int32_t field = Add(RWFieldType::Shape);
    for (const int32_t mode : {1, 2}) {
        // Put back for each mode, with values other than the stored 5.0 and 6.0, so a position
        // taken from the format would show.
        Row(field).Left = 2.0;
        Row(field).Top = 3.0;
        ASSERT_EQ(Load(field, format, mode), RWStatus::Done);
        EXPECT_EQ(Row(field).Left, 2.0);
        EXPECT_EQ(Row(field).Top, 3.0);
    }
    // The same format and row in mode 0 take the position, which proves that the values were there
    // to be read in the two loads before.
    ASSERT_EQ(Load(field, format, 0), RWStatus::Done);
    EXPECT_EQ(Row(field).Left, 5.0);
    EXPECT_EQ(Row(field).Top, 6.0);
}

// Saves a filled field as the defaults of its kind and checks that what belongs to the one field,
// such as its name, links or position, does not get in.
TEST_F(FieldFormat, TheDefaultsOfAKindKeepNoFieldsOwnValues) {
    struct Case {
        RWFieldType type;
        std::string_view set;
        int32_t number;
    };
    const Case cases[] = {
        {RWFieldType::GridGraph, propset::AppearanceId, 1},  // Name
        {RWFieldType::Text, propset::AppearanceId, 6},       // Tooltip
        {RWFieldType::Text, propset::AppearanceId, 2},       // Visible
        {RWFieldType::Text, propset::PositionId, 1},
        {RWFieldType::Text, propset::PositionId, 2},
        {RWFieldType::Text, propset::NavigationId, 2},       // Hyperlink
        {RWFieldType::Text, propset::NumberId, 1},
        {RWFieldType::Text, propset::NumberId, 6},
        {RWFieldType::GridGraph, propset::ViewId, 3},        // Title
        {RWFieldType::GridGraph, propset::ViewId, 2},        // WindowState
        {RWFieldType::Text, propset::ZIndexId, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.number));
        const int32_t field = Add(c.type);
        FillFormatting(Row(field));
        const auto defaults = NewFormat();
        // The marker makes the check strict: a save that merely cleared the property would fail as
        // well, which a new, empty format could not show.
        SetNumbered(defaults, c.set, c.number, Variant("untouched"));
        ASSERT_EQ(Save(field, defaults, 1), RWStatus::Done);
        EXPECT_EQ(Numbered(defaults, c.set, c.number), Variant("untouched"));
    }
}

// The first position is the default and is written empty, the others as numbers: the three fields
// give empty, 2 and 3. Loading turns the empty value back into 1, so ZIndex matches the position
// in each case.
TEST_F(FieldFormat, SaveWritesEachFieldsZOrderAndLoadKeepsReadingIt) {
    const int32_t fields[] = {Add(RWFieldType::Text), Add(RWFieldType::Image), Add(RWFieldType::Text)};
    for (int32_t position = 1; position <= 3; ++position) {
        const auto format = NewFormat();
        ASSERT_EQ(Save(fields[position - 1], format, 0), RWStatus::Done);
        const Variant written = Numbered(format, propset::ZIndexId, 1);
        EXPECT_EQ(written, position == 1 ? Variant() : Variant(position));
        // Rows added in the loop come after the three source fields, whose positions therefore
        // stay 1 to 3.
        const int32_t loaded = Add(RWFieldType::Text);
        ASSERT_EQ(Load(loaded, format, 0), RWStatus::Done);
        EXPECT_EQ(Row(loaded).ZIndex, position);

        const auto defaults = NewFormat();
        // A save as defaults must leave the 9 alone, even for the first field, whose position
        // would be written empty in mode 0.
        SetNumbered(defaults, propset::ZIndexId, 1, Variant(int32_t{9}));
        ASSERT_EQ(Save(fields[position - 1], defaults, 1), RWStatus::Done);
        EXPECT_EQ(Numbered(defaults, propset::ZIndexId, 1), Variant(int32_t{9}));
    }
}

// The list is carried as one text and must come back unchanged. It is looked up by its name in the
// navigation set below, not by a number as most properties in these tests are.
TEST_F(FieldFormat, ATextFieldsHyperlinkListSurvivesSaveAndLoad) {
    const std::string list = "<Hyperlinks><Hyperlink aURL=\"http://a\"/></Hyperlinks>";
    const int32_t field = Add(RWFieldType::Text);
    Row(field).Hyperlinks = list;
    const auto format = NewFormat();
    ASSERT_EQ(Save(field, format, 0), RWStatus::Done);
    const int32_t loaded = Add(RWFieldType::Text);
    ASSERT_EQ(Load(loaded, format, 0), RWStatus::Done);
    EXPECT_EQ(Row(loaded).Hyperlinks, list);

    const auto defaults = NewFormat();
    ASSERT_EQ(Save(field, defaults, 1), RWStatus::Done);
    Variant written;
    ASSERT_TRUE(RWGetPropertyValue(RWGetPropertySet(defaults, propset::FormattingNavigation), "Hyperlinks", written));
    EXPECT_EQ(written, Variant(""));
}

// A format without a category loads as -1, and a field with -1 must save no number format at all,
// even if its other number members still hold values.
TEST_F(FieldFormat, ACategoryOfMinusOneWritesEveryNumberFormatPropertyEmpty) {
    const int32_t field = Add(RWFieldType::Text);
    const auto format = NewFormat();
    ASSERT_EQ(Load(field, format, 0), RWStatus::Done);
    EXPECT_EQ(Row(field).NFCategory, -1);  // a category without value

    // Leftovers that would be written if the category were not looked at first.
    Row(field).NFDecimalPlaces = 4;
    Row(field).NFFormat = "0.0000";
    Row(field).NFThousandSeparator = false;
    // Fills all seven number properties, so the empty values found after the save were written by
    // it and were not there from the start.
    for (int32_t number = 1; number <= 7; ++number) SetNumbered(format, propset::NumberId, number, Variant(int32_t{5}));
    ASSERT_EQ(Save(field, format, 0), RWStatus::Done);
    for (int32_t number = 1; number <= 7; ++number) {
        EXPECT_TRUE(Numbered(format, propset::NumberId, number).IsEmpty()) << number;
    }
    // With a real category the same leftovers count again: 4 decimal places go to property 2 and
    // the format text to property 6.
    Row(field).NFCategory = 4;
    ASSERT_EQ(Save(field, format, 0), RWStatus::Done);
    EXPECT_EQ(Numbered(format, propset::NumberId, 1), Variant(int32_t{4}));
    EXPECT_EQ(Numbered(format, propset::NumberId, 2), Variant(int32_t{4}));
    EXPECT_EQ(Numbered(format, propset::NumberId, 6), Variant("0.0000"));
}

// Each case sets one or a few members of a new row, saves it in mode 0 and looks at one property.
// Three outcomes must be told apart: a value, an empty Variant for a default that was written as
// such, and "untouched" where the save wrote nothing.
TEST_F(FieldFormat, SavedValuesTakeTheServersForm) {
    struct Case {
        const char* what;
        RWFieldType type;
        std::function<void(FieldRecord&)> set;
        std::string_view propertySet;
        int32_t number;
        Variant written;
    };
    // For a field with a window state, the size needs care. In state 1 the shown height is 20.0 /
    // 96.0, about 0.208, and the field's own 2.0 goes to property 14 to be restored later. State 2
    // takes the container's size, and state 3 writes no shown size. Rounded corners on top only
    // are marked by 0 in properties 14 and 15, while 12 and 13 hold the radius.
    const Case cases[] = {
        {"alignment 1 is the default", RWFieldType::Text, [](FieldRecord& r) { r.HorizontalAlignment = 1; },
         propset::AlignmentId, 1, Variant()},
        {"alignment 2", RWFieldType::Text, [](FieldRecord& r) { r.HorizontalAlignment = 2; }, propset::AlignmentId, 1,
         Variant(int32_t{2})},
        {"drop shadow as a number", RWFieldType::Shape, [](FieldRecord& r) { r.DropShadow = true; },
         propset::AppearanceId, 8, Variant(int32_t{1})},
        {"top only: 14", RWFieldType::PanelStack,
         [](FieldRecord& r) { r.RoundedCorners = true, r.RoundedCornersOnTopOnly = true, r.RoundedCornerRadius = 8; },
         propset::AppearanceId, 14, Variant(int32_t{0})},
        {"top only: 15", RWFieldType::PanelStack,
         [](FieldRecord& r) { r.RoundedCornersOnTopOnly = true, r.RoundedCornerRadius = 8; }, propset::AppearanceId,
         15, Variant(int32_t{0})},
        {"top only: 12", RWFieldType::PanelStack,
         [](FieldRecord& r) { r.RoundedCornersOnTopOnly = true, r.RoundedCornerRadius = 8; }, propset::AppearanceId,
         12, Variant(int32_t{8})},
        {"top only: 13", RWFieldType::Shape,
         [](FieldRecord& r) { r.RoundedCornersOnTopOnly = true, r.RoundedCornerRadius = 8; }, propset::AppearanceId,
         13, Variant(int32_t{8})},
        {"all corners: 14", RWFieldType::Shape, [](FieldRecord& r) { r.RoundedCornerRadius = 8; },
         propset::AppearanceId, 14, Variant(int32_t{8})},
        {"item width mode", RWFieldType::Selector, [](FieldRecord& r) { r.SelectorItemWidthMode = true; },
         propset::SelectorId, 5, Variant(int32_t{0})},
        {"minimised height", RWFieldType::GridGraph, [](FieldRecord& r) { r.WindowState = 1, r.Height = 2.0; },
         propset::SizeId, 2, Variant(20.0 / 96.0)},
        {"restored height", RWFieldType::GridGraph, [](FieldRecord& r) { r.WindowState = 1, r.Height = 2.0; },
         propset::SizeId, 14, Variant(2.0)},
        {"no restored size in state 0", RWFieldType::GridGraph, [](FieldRecord& r) { r.Height = 2.0; },
         propset::SizeId, 14, Variant()},
        {"maximised height: the subsection's", RWFieldType::GridGraph, [](FieldRecord& r) { r.WindowState = 2; },
         propset::SizeId, 2, Variant(5.0)},
        {"maximised width: the printable width", RWFieldType::GridGraph, [](FieldRecord& r) { r.WindowState = 2; },
         propset::SizeId, 1, Variant(7.5)},
        {"another state: no size", RWFieldType::GridGraph, [](FieldRecord& r) { r.WindowState = 3; },
         propset::SizeId, 2, Variant("untouched")},
        {"duration code 9", RWFieldType::GridGraph, [](FieldRecord& r) { r.TransitionDuration = 9; },
         propset::TransitionsId, 3, Variant(int32_t{0})},
        {"effect code 99", RWFieldType::GridGraph, [](FieldRecord& r) { r.TransitionType = 99; },
         propset::TransitionsId, 2, Variant()},
        {"transitions on", RWFieldType::PanelStack, [](FieldRecord& r) { r.TransitionType = 10; },
         propset::TransitionsId, 2, Variant("Fade")},
        {"a panel stack's back style", RWFieldType::PanelStack, [](FieldRecord& r) { r.BackStyle = 0; },
         propset::PatternsId, 4, Variant(int32_t{1})},
        {"a gradient's angle", RWFieldType::Text, [](FieldRecord& r) { r.GradientVariant = 5; }, propset::PatternsId,
         7, Variant(int32_t{90})},
        {"the project's font", RWFieldType::Text, [](FieldRecord& r) { r.FontName = "Tahoma"; }, propset::FontId, 1,
         Variant()},
        {"the project's script", RWFieldType::Text, [](FieldRecord& r) { r.FontCharset = 1; }, propset::FontId, 8,
         Variant()},
        {"the project's currency", RWFieldType::Text, [](FieldRecord& r) { r.NFCategory = 2, r.NFCurrencySymbol = "EUR"; },
         propset::NumberId, 4, Variant()},
        {"a shape's line", RWFieldType::Shape, [](FieldRecord& r) { r.LineWeight = 3; }, propset::LineId, 4,
         Variant(int32_t{3})},
        {"no borders on a line", RWFieldType::Line, [](FieldRecord& r) { r.BorderTopStyle = 3; }, propset::BorderId,
         3, Variant("untouched")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t field = Add(c.type);
        c.set(Row(field));
        const auto format = NewFormat();
        // Planted before the save, so that an expected empty value proves a write and an expected
        // "untouched" proves that there was none.
        SetNumbered(format, c.propertySet, c.number, Variant("untouched"));
        ASSERT_EQ(Save(field, format, 0), RWStatus::Done);
        EXPECT_EQ(Numbered(format, c.propertySet, c.number), c.written);
    }
}

// The counterpart of the test before: stores a few properties in an otherwise empty format, loads
// it in mode 0 over sentinels and checks one member. An empty list of stored values checks what
// the member becomes when the format says nothing.
TEST_F(FieldFormat, StoredValuesLoadInTheModelsForm) {
    struct Case {
        const char* what;
        RWFieldType type;
        std::vector<std::tuple<std::string_view, int32_t, Variant>> stored;
        FieldMember member;
        Variant loaded;
    };
    const std::string_view appearance = propset::AppearanceId;
    const std::string_view transitions = propset::TransitionsId;
    // Some values depend on two properties. "Fade" loads as effect 10 if property 1 is on and as 0
    // if it is off. A height comes from property 14 in window state 1, giving 2.0, but from
    // property 2 in state 0, giving 0.2. Durations are turned from milliseconds into codes: 700
    // gives 4 and 800 gives 3.
    const Case cases[] = {
        {"depth 0", RWFieldType::Text, {{appearance, 9, Variant(int32_t{0})}}, &FieldRecord::DropShadowDepth,
         Variant(int32_t{3})},
        {"depth 4", RWFieldType::Text, {{appearance, 9, Variant(int32_t{4})}}, &FieldRecord::DropShadowDepth,
         Variant(int32_t{4})},
        {"radius 0", RWFieldType::Shape, {{appearance, 12, Variant(int32_t{0})}}, &FieldRecord::RoundedCornerRadius,
         Variant(int32_t{5})},
        {"radius 9", RWFieldType::Shape, {{appearance, 12, Variant(int32_t{9})}}, &FieldRecord::RoundedCornerRadius,
         Variant(int32_t{9})},
        {"top only", RWFieldType::PanelStack, {{appearance, 14, Variant(int32_t{0})}},
         &FieldRecord::RoundedCornersOnTopOnly, Variant(true)},
        {"all corners", RWFieldType::PanelStack, {{appearance, 14, Variant(int32_t{8})}},
         &FieldRecord::RoundedCornersOnTopOnly, Variant(false)},
        {"no item width mode", RWFieldType::Selector, {}, &FieldRecord::SelectorItemWidthMode, Variant(false)},
        {"700 ms", RWFieldType::GridGraph, {{transitions, 3, Variant(int32_t{700})}}, &FieldRecord::TransitionDuration,
         Variant(int32_t{4})},
        {"800 ms", RWFieldType::GridGraph, {{transitions, 3, Variant(int32_t{800})}}, &FieldRecord::TransitionDuration,
         Variant(int32_t{3})},
        {"Fade, on", RWFieldType::GridGraph, {{transitions, 1, Variant(true)}, {transitions, 2, Variant("Fade")}},
         &FieldRecord::TransitionType, Variant(int32_t{10})},
        {"Fade, off", RWFieldType::GridGraph, {{transitions, 1, Variant(false)}, {transitions, 2, Variant("Fade")}},
         &FieldRecord::TransitionType, Variant(int32_t{0})},
        {"a kind without back colour", RWFieldType::Image, {{propset::PatternsId, 1, Variant(int32_t{255})}},
         &FieldRecord::BackColor, Variant(int32_t{16777215})},
        {"the project's script", RWFieldType::Text, {}, &FieldRecord::FontCharset, Variant(int32_t{1})},
        {"the project's currency position", RWFieldType::Text, {}, &FieldRecord::NFCurrencyPosition,
         Variant(int32_t{2})},
        {"restored height", RWFieldType::GridGraph,
         {{propset::ViewId, 2, Variant(int32_t{1})}, {propset::SizeId, 2, Variant(0.2)}, {propset::SizeId, 14, Variant(2.0)}},
         &FieldRecord::Height, Variant(2.0)},
        {"shown height in state 0", RWFieldType::GridGraph,
         {{propset::SizeId, 2, Variant(0.2)}, {propset::SizeId, 14, Variant(2.0)}}, &FieldRecord::Height, Variant(0.2)},
        {"selector widget by its trimmed path", RWFieldType::Selector, {{propset::WidgetId, 1, Variant(" sel/4 ")}},
         &FieldRecord::SelectorFlashStyle, Variant(int32_t{4})},
    };
    for (const Case& c : cases) {
        // Run with flags preset to false and then to true, so an expected flag cannot be met by a
        // value that the load never set.
        for (const bool flag : {false, true}) {
            SCOPED_TRACE(c.what);
            const int32_t field = Add(c.type);
            FillSentinels(Row(field), flag);
            const auto format = NewFormat();
            for (const auto& [set, number, value] : c.stored) SetNumbered(format, set, number, value);
            ASSERT_EQ(Load(field, format, 0), RWStatus::Done);
            EXPECT_EQ(Get(Row(field), c.member), c.loaded);
        }
    }
}

// The field lies in the panel's table, so the size written is the panel's 3.0 by 4.0 and not the
// subsection's 5.0 by 7.5 that encloses it.
TEST_F(FieldFormat, AWindowStateOfMaximisedWritesItsPanelsSize) {
    const int32_t field = Add(RWFieldType::GridGraph, &panelTable);
    panelTable.SetWindowState(field, 2);
    const auto format = NewFormat();
    ASSERT_EQ(Save(field, format, 0, &panelTable), RWStatus::Done);
    EXPECT_EQ(Numbered(format, propset::SizeId, 2), Variant(3.0));
    EXPECT_EQ(Numbered(format, propset::SizeId, 1), Variant(4.0));
}

// Property 4 holds the widget's own settings, which make no sense to another widget. The save
// compares the widget already in the format with the one in the row: 3 to 5 asks for a reset, 3 to
// 3 keeps the settings, 3 to 0 clears them. From 0 to 5 they stay, as no other widget had them.
TEST_F(FieldFormat, ChangingTheWidgetResetsItsPropertiesOnlyWhenAnotherWidgetHadThem) {
    const std::string_view set = propset::WidgetId;
    const Variant own("<widgetProps><fmt>blue</fmt></widgetProps>");
    const int32_t field = Add(RWFieldType::GridGraph);
    struct Case {
        int32_t before;
        int32_t after;
        Variant number4;
    };
    const Case cases[] = {
        {3, 5, Variant(kResetWidgetProperties)},
        {3, 3, own},
        {3, 0, Variant()},
        {0, 5, own},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " to " + std::to_string(c.after));
        const auto format = NewFormat();
        Row(field).WidgetID = c.before;
        // The first save puts the earlier widget into the format, which the second save needs to
        // notice a change.
        ASSERT_EQ(Save(field, format, 0), RWStatus::Done);
        // Stored between the two saves, so that what is found afterwards is the work of the second
        // one alone.
        SetNumbered(format, set, 4, own);
        Row(field).WidgetID = c.after;
        ASSERT_EQ(Save(field, format, 0), RWStatus::Done);
        EXPECT_EQ(Numbered(format, set, 4), c.number4);
        EXPECT_EQ(Numbered(format, set, 3), c.after > 0 ? Variant(true) : Variant());
        EXPECT_EQ(Numbered(format, set, 6), c.after == 5 ? Variant(true) : Variant());  // widget 5 is an application
        EXPECT_EQ(Numbered(format, set, 2), c.after > 0 ? Variant("Grid" + std::to_string(c.after)) : Variant());
    }
    // A widget the catalogue lacks fails the save.
    Row(field).WidgetID = 9;
    // The catalogue has five widgets, so number 9 finds none. A new format is used, which keeps
    // the values of the last case out of it.
    EXPECT_EQ(Save(field, NewFormat(), 0), RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(errorInfo->Number(), 9);
}

// Loads one format into a grid/graph and a panel stack of a document of version 0. The stored
// borders of 2 and back style of 0 reach the panel stack, while the grid/graph gets borders of 0
// and back style 1 in their place.
TEST_F(FieldFormat, ALegacyGridAndItsTitleLoadTheFirstVersionsLook) {
    properties->stub.Set("DocumentVersion", Variant(int32_t{0}));
    const auto format = NewFormat();
    for (const int32_t number : {3, 4, 5, 6}) SetNumbered(format, propset::BorderId, number, Variant(int32_t{2}));
    SetNumbered(format, propset::PatternsId, 4, Variant(int32_t{0}));
    const int32_t grid = Add(RWFieldType::GridGraph);
    const int32_t stack = Add(RWFieldType::PanelStack);
    for (const int32_t field : {grid, stack}) {
        ASSERT_EQ(Load(field, format, 0), RWStatus::Done);
        table.LoadFromFormatTitle(field, format, 0, errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
    }
    // A reference and not a copy: the checks at the end of the test see through it what the loads
    // in mode 1 change.
    const FieldRecord& g = Row(grid);
    EXPECT_EQ(std::make_tuple(g.BorderTopStyle, g.BorderLeftStyle, g.BorderBottomStyle, g.BorderRightStyle, g.BackStyle),
              std::make_tuple(0, 0, 0, 0, 1));
    EXPECT_EQ(std::make_tuple(g.TitleHorizontalAlignment, g.TitleVerticalAlignment, g.TitleBorderTopStyle,
                              g.TitleBorderBottomStyle, g.TitleBackColor, g.TitleBackStyle, g.TitleGradientColor,
                              g.TitleGradientVariant, g.TitleHeight, g.TitleFontName, g.TitleFontSize),
              std::make_tuple(0, 0, 0, 0, 11776947, 2, 15395562, 3, 0.2, std::string("Arial"), 8));
    // Only a grid/graph takes the legacy values of the field itself; a panel stack's title has its own.
    const FieldRecord& s = Row(stack);
    EXPECT_EQ(std::make_tuple(s.BorderTopStyle, s.BackStyle, s.TitleHorizontalAlignment, s.TitleVerticalAlignment),
              std::make_tuple(2, 0, 2, 1));

    // The same format applied as defaults keeps what it holds.
    ASSERT_EQ(Load(grid, format, 1), RWStatus::Done);
    table.LoadFromFormatTitle(grid, format, 1, errorInfo, status);
    // Mode 1 reads the stored values after all, borders of 2 and back style 0, and the title's
    // back colour and height are no longer the legacy 11776947 and 0.2.
    EXPECT_EQ(std::make_tuple(g.BorderTopStyle, g.BackStyle, g.TitleBorderTopStyle, g.TitleBackColor, g.TitleHeight),
              std::make_tuple(2, 0, 2, 16777215, 0.5));
}

// The title has its own table of rows and its own pair of calls, of which the save takes no mode.
// Every title row must both be written and be read back for a panel stack, as no row is filtered
// out here.
TEST_F(FieldFormat, EveryTitleRowComesBackFromWhatSaveWrote) {
    const int32_t source = Add(RWFieldType::PanelStack);
    for (const auto& entry : TitleFormatRows()) Put(Row(source), entry.member, 2, true, 2.5, "x");
    const auto format = NewFormat();
    table.SaveToFormatTitle(source, format, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    const int32_t loaded = Add(RWFieldType::PanelStack);
    table.LoadFromFormatTitle(loaded, format, 0, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    for (const auto& entry : TitleFormatRows()) {
        EXPECT_EQ(Get(Row(loaded), entry.member), Get(Row(source), entry.member)) << entry.set << " " << entry.number;
    }
    // The title size is written against 10, though it is read against the legacy text.
    Row(source).TitleFontSize = 10;
    table.SaveToFormatTitle(source, format, errorInfo, status);
    EXPECT_TRUE(Numbered(format, propset::FontId, 4).IsEmpty());
}

// Passes null for the format to each of the four calls. The answers differ by call: a field load
// succeeds, a title save does nothing, a field save fails, and a title load falls back on a
// default format if the kind has one.
TEST_F(FieldFormat, WithoutAFormatLoadsChangeOnlyADepthOrRadiusOfNothingAndSavesWriteNothing) {
    const int32_t field = Add(RWFieldType::Text);
    FillSentinels(Row(field));
    // A copy, since Row returns the live record and would compare the row with itself.
    const FieldRecord before = Row(field);
    EXPECT_EQ(Load(field, nullptr, 0), RWStatus::Done);
    EXPECT_EQ(Row(field).FontName, before.FontName);
    EXPECT_EQ(Row(field).BackColor, before.BackColor);
    // A depth of 0 reads as 3, as a stored 0 does: a field read without a format saves what it
    // reads back.
    Row(field).DropShadowDepth = 0;
    EXPECT_EQ(Load(field, nullptr, 0), RWStatus::Done);
    EXPECT_EQ(Row(field).DropShadowDepth, 3);
    // So does a radius of 0 as 5, in every mode: saved as 0 it would read back as corners on top
    // only. A kind without corners keeps its 0.
    const int32_t shape = Add(RWFieldType::Shape);
    for (const int32_t mode : {0, 1, 2}) {
        // Set again for each mode, because the load before has already turned the shape's radius
        // into 5.
        Row(shape).RoundedCornerRadius = 0;
        Row(field).RoundedCornerRadius = 0;
        EXPECT_EQ(Load(shape, nullptr, mode), RWStatus::Done);
        EXPECT_EQ(Load(field, nullptr, mode), RWStatus::Done);
        EXPECT_EQ(Row(shape).RoundedCornerRadius, 5) << mode;
        EXPECT_EQ(Row(field).RoundedCornerRadius, 0) << mode;
    }
    table.SaveToFormatTitle(field, nullptr, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    // Checked before the failing save below, so that the single record found there must come from
    // that save.
    EXPECT_TRUE(reporter->Records().empty());

    // Saving a field into no format is an error, not a success that wrote nothing.
    EXPECT_EQ(Save(field, nullptr, 0), RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(errorInfo->Number(), 91);
    ASSERT_EQ(reporter->Records().size(), 1u);
    EXPECT_EQ(reporter->Records()[0].procedureName, "SaveToFormat");

    // A text field has no default title format: its title is left alone.
    table.LoadFromFormatTitle(field, nullptr, 0, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(Row(field).TitleFontName, "kept");
    // A grid/graph's default title format is the definition's, which an unloaded document lacks.
    const int32_t grid = Add(RWFieldType::GridGraph);
    // Unlike the text field above, this kind does ask for a default format, so having none to ask
    // makes the load fail.
    table.LoadFromFormatTitle(grid, nullptr, 0, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
}

// A set that throws and a value of the wrong type each cost just the members they concern: the
// load still ends as Done and goes on to the rows that follow.
TEST_F(FieldFormat, UnreachableSetsAndWrongValuesLeaveTheirMembers) {
    const int32_t field = Add(RWFieldType::Text);
    const int32_t expected = Add(RWFieldType::Text);
    FillSentinels(Row(field));
    // Replaces the sentinel with an effect that Update3DBorderColors can be asked for again below.
    Row(field).Border3DEffect = 1;
    const auto inner = NewFormat();
    SetNumbered(inner, propset::PatternsId, 1, Variant(int32_t{0x336699}));
    SetNumbered(inner, propset::AlignmentId, 1, Variant("centre"));  // text where a number belongs
    // The font and border sets throw on access, while the patterns and alignment sets still answer
    // from the inner format.
    const auto format = std::make_shared<PartialFormat>(inner, std::set<std::string_view>{propset::FontId, propset::BorderId});
    ASSERT_EQ(Load(field, format, 0), RWStatus::Done);
    const FieldRecord& row = Row(field);
    EXPECT_EQ(std::make_tuple(row.FontName, row.FontSize, row.BorderTopStyle, row.HorizontalAlignment),
              std::make_tuple(std::string("kept"), 7, 7, 7));
    EXPECT_EQ(row.BackColor, 0x336699);
    EXPECT_EQ(row.TextDirection, 0);  // the rows after the wrong value are read
    // None of the 3-D colours could be read, so they follow the effect and the back colour that
    // the field had when the border rows were done.
    Row(expected).BackColor = 7;
    // The expected colours are worked out from a back colour of 7, the sentinel, and not from the
    // 0x336699 that the row ends up with: the border colours are settled before the patterns are
    // read. Changing that order would change the result here.
    Row(expected).Border3DEffect = 1;
    table.Update3DBorderColors(expected);
    EXPECT_EQ(std::make_tuple(row.Border3DColorBottom, row.Border3DColorTop),
              std::make_tuple(Row(expected).Border3DColorBottom, Row(expected).Border3DColorTop));
    // Shows that the sentinel in the colour was really replaced, and that the match above is not
    // one of two rows left alone.
    EXPECT_NE(row.Border3DColorBottom, 7);
    EXPECT_TRUE(reporter->Records().empty());
}

// Runs each call with a row or a mode it cannot accept. Row 99 gives error 9; mode 3 for a load
// and mode 2 for a save give error 5. Each failure must be reported once, under the name of the
// member called.
TEST_F(FieldFormat, RunTimeFailuresAnswerThreeUnderTheMembersName) {
    struct Case {
        const char* procedure;
        std::function<void()> call;
        int32_t number;
    };
    const auto format = NewFormat();
    // The calls are stored as lambdas and run in the loop below, after the row has been added.
    // They refer to the fixture's status and errorInfo, so the loop can reset both before a call
    // and read them after it.
    const Case cases[] = {
        {"LoadFromFormat", [&] { table.LoadFromFormat(99, format, 0, errorInfo, status); }, 9},
        {"LoadFromFormat", [&] { table.LoadFromFormat(0, format, 3, errorInfo, status); }, 5},
        {"SaveToFormat", [&] { table.SaveToFormat(99, format, 0, errorInfo, status); }, 9},
        {"SaveToFormat", [&] { table.SaveToFormat(0, format, 2, errorInfo, status); }, 5},
        {"LoadFromFormatTitle", [&] { table.LoadFromFormatTitle(99, format, 0, errorInfo, status); }, 9},
        {"SaveToFormatTitle", [&] { table.SaveToFormatTitle(99, format, errorInfo, status); }, 9},
    };
    // Makes row 0 exist, so that the cases with a wrong mode fail for the mode and not for the
    // row.
    Add(RWFieldType::Text);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.procedure);
        // Error and status are cleared first; otherwise those of the previous case could pass for
        // the result of this one.
        errorInfo.reset();
        status = RWStatus::Done;
        // Reports pile up over the cases, so the count is compared with the one before the call,
        // not with 1.
        const size_t reported = reporter->Records().size();
        c.call();
        EXPECT_EQ(status, RWStatus::Failed);
        ASSERT_TRUE(errorInfo);
        EXPECT_EQ(errorInfo->Number(), c.number);
        ASSERT_EQ(reporter->Records().size(), reported + 1);
        EXPECT_EQ(reporter->Records().back().procedureName, c.procedure);
        EXPECT_EQ(reporter->Records().back().className, "CRWFieldsData");
    }
}

// The record table of a real strip of a loaded document, for the definition's default formats.
class FieldFormatInStrip : public test::Bands {};

// Loads a title from null in a document that does have a definition, unlike the other fixture's,
// and expects the height that the default format for the kind was given beforehand.
TEST_F(FieldFormatInStrip, AnEmptyTitleFormatIsTheDefinitionsDefaultForTheKind) {
    auto node = banded.content.Section(server::kSectionDetail);
    node.Subsection();
    auto section = AddSection(RWSectionType::Detail, body->ID(), node.Node());
    // The table is taken from a strip that the document built itself, so that the way from the
    // table to the definition is the real one.
    const auto data = Strip(*section, 1)->Fields()->Data();
    KindEntry stacks{RWFieldType::PanelStack, MakeStandIn};
    auto properties = std::make_shared<test::TestDocumentProperties>();
    properties->stub.Set("DocumentVersion", Variant(int32_t{1}));
    test::DocumentPeer::SetProperties(*document, properties);

    const auto definition = document->VKBDocumentDefinition();
    // Default format 15 serves the grid/graph and 16 the panel stack. They get different heights,
    // 0.75 and 0.4, so a mix-up of the two kinds would show.
    QueryInterface<IPropertyDefaults>(definition->DefaultFormat(15)->PropertySets())
        ->SetPropertyValue(propset::SizeId, 2, Variant(0.75));
    QueryInterface<IPropertyDefaults>(definition->DefaultFormat(16)->PropertySets())
        ->SetPropertyValue(propset::SizeId, 2, Variant(0.4));
    for (const auto& [type, height] : {std::pair{RWFieldType::GridGraph, 0.75}, std::pair{RWFieldType::PanelStack, 0.4}}) {
        int32_t row = -1;
        data->AddNew(type, row, errorInfo, 0, status);
        ASSERT_EQ(status, RWStatus::Done);
        data->LoadFromFormatTitle(row, nullptr, 1, errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
        EXPECT_EQ(data->TitleHeight(row), height);
    }
}

}  // namespace
}  // namespace rw
