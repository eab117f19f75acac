#include <string>
#include <vector>

#include "core/CRWStringConcatenator.h"
#include "editing/CRWLayoutCommands.h"
#include "editing/SelectionFixture.h"
#include "fields/simple/CRWFieldKind.h"
#include "formatting/CRWDocumentProperties.h"
#include "support/LayoutObjects.h"

namespace rw {
namespace {

using Values = std::vector<int32_t>;

class LayoutCommands : public test::Selecting {
protected:
    // The status is checked here, so a false result means the command is disabled and not that the
    // query failed. Whatever the query leaves in state is handed back to the caller.
    bool Enabled(int32_t command, Variant& state) {
        bool enabled = false;
        selection->QueryEditCmd2(command, enabled, state, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done) << command;
        return enabled;
    }
    bool Enabled(int32_t command) {
        Variant state;
        return Enabled(command, state);
    }
    // Returns the status unchecked, because some callers expect a failure.
    RWStatus Run(int32_t command, const Variant& argument = Variant()) {
        selection->ExecuteEditCmd(command, argument, errorInfo, status);
        return status;
    }
    std::string StripXml() {
        CRWStringConcatenator xml;
        detail->SaveToXML(xml, errorInfo, status);
        return xml.GetString();
    }
    bool AllowToggle() { return document->Properties()->AllowCondFormattingToggle(); }
};

TEST_F(LayoutCommands, TheTableHasOneRowPerCommandInAscendingOrder) {
    const auto rows = CRWLayoutCommands::CommandTable();
    EXPECT_EQ(rows.size(), 50u);
    // Starting at -1 admits command 0 as the first row, and the strict comparison rules out
    // duplicates as well as disorder.
    int32_t previous = -1;
    for (const auto& row : rows) {
        EXPECT_GT(row.command, previous);
        EXPECT_LE(row.command, 266);
        // Addresses are compared, not contents: the lookup must return the row inside the table
        // itself, not an equal copy.
        EXPECT_EQ(CRWLayoutCommands::FindCommand(row.command), &row);
        previous = row.command;
    }
    // -1 and 267 lie just outside the range of ids; 9, 32 and 69 lie inside it but have no row.
    for (const int32_t propertyCommand : {-1, 9, 32, 69, 267}) {
        EXPECT_EQ(CRWLayoutCommands::FindCommand(propertyCommand), nullptr) << propertyCommand;
    }
}

// The operations still to come stand in the table without handlers: asked, they are disabled,
// and run, they do nothing.
TEST_F(LayoutCommands, ARowWithoutAnOperationIsDisabledAndRunsNothing) {
    // Two fields are selected so that a command with any effect would have something to change.
    const std::string a = AddText(*detail), b = AddText(*detail, 2, 1);
    selection->SelectAll(errorInfo, status);
    const std::string before = StripXml();
    for (const auto& row : CRWLayoutCommands::CommandTable()) {
        if (row.query) continue;
        SCOPED_TRACE(row.name);
        // The 7 shows that a disabled query clears the state; an empty Variant would pass even if
        // the query never touched it.
        Variant state(7);
        EXPECT_FALSE(Enabled(row.command, state));
        EXPECT_TRUE(state.IsEmpty());
        EXPECT_EQ(Run(row.command, Variant(1)), RWStatus::Done);
    }
    // Compared once after the loop, so the rows together must have left both the strip and the
    // selection as they were.
    EXPECT_EQ(StripXml(), before);
    EXPECT_EQ(Selected(), (std::vector<std::string>{a, b}));
}

TEST_F(LayoutCommands, SelectAllNeedsAFieldOfASubsection) {
    Variant state(7);
    EXPECT_FALSE(Enabled(160, state));
    EXPECT_EQ(Run(160), RWStatus::Done);
    EXPECT_EQ(selection->Mode(), RWSelectionMode::None);  // disabled: not run

    // One field in the header is enough to enable the command, although the detail strip is still
    // empty.
    const auto stack = AddStack(*header);
    EXPECT_TRUE(Enabled(160, state));
    EXPECT_TRUE(state.IsEmpty());
    EXPECT_EQ(Run(160), RWStatus::Done);
    EXPECT_EQ(Selected(), (std::vector<std::string>{stack->ID()}));
}

// Ids without an operation change the property the catalogue maps them to; ids that are no
// command at all are disabled, where they would otherwise change property 0.
TEST_F(LayoutCommands, OtherIdsAreChangesOfTheirProperty) {
    constexpr int32_t kBackColor = 12;
    const std::string a = AddText(*detail);
    // A colour set beforehand shows that the query reads the field's own value.
    Field(a)->SetBackColor(77);
    selection->SelectField(Field(a), false, errorInfo, status);
    Variant state;
    EXPECT_TRUE(Enabled(kBackColor, state));
    EXPECT_EQ(state.ToLong(), 77);
    EXPECT_EQ(Run(kBackColor, Variant(99)), RWStatus::Done);
    EXPECT_EQ(Field(a)->BackColor(), 99);
    EXPECT_FALSE(Enabled(9));  // a text field has no property 0
    // The document selection answers property commands the same way.
    for (const int32_t command : {kBackColor, 9, 267}) {
        bool enabled = false;
        Variant own;
        document->Selection()->Query2(command, own, enabled, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        // Enabled refills state for the same command, so the next line compares two answers to one
        // question. The order matters: before this call, state still holds the answer to an
        // earlier query.
        EXPECT_EQ(enabled, Enabled(command, state)) << command;
        EXPECT_EQ(own, state) << command;
    }

    selection->SelectDocument(errorInfo, status);
    const bool allowed = AllowToggle();
    for (const int32_t command : {9, 32}) {  // 32 has no entry: property 0, as 9
        SCOPED_TRACE(command);
        EXPECT_TRUE(Enabled(command, state));
        EXPECT_EQ(state.ToBool(), AllowToggle());
        // Each pass writes the opposite of the current value. Id 9 flips it and id 32 flips it
        // back, which only works if both reach the same property.
        EXPECT_EQ(Run(command, Variant(!AllowToggle())), RWStatus::Done);
    }
    EXPECT_EQ(AllowToggle(), allowed);  // changed twice
    for (const int32_t command : {-1, 267, 100000}) {
        SCOPED_TRACE(command);
        state = Variant(7);
        EXPECT_FALSE(Enabled(command, state));
        EXPECT_TRUE(state.IsEmpty());
        // The argument differs from the current value, so a write that slipped through to property
        // 0 would show on the next line.
        EXPECT_EQ(Run(command, Variant(!allowed)), RWStatus::Done);
        EXPECT_EQ(AllowToggle(), allowed);
    }
}

// ---- With a stand-in layout ----

// A field whose kind offers `offer` for every property.
class OfferingField : public CRWFieldKind {
public:
    // Offer and support are set independently, so a field can offer values for a property it says
    // it does not support.
    OfferingField(std::vector<Variant> offer, bool supports) : offer_(std::move(offer)), supports_(supports) {}
    RWFieldType FieldType() override { return RWFieldType::Text; }
    std::string ID() override { return "offering"; }
    bool Supports(int32_t) override { return supports_; }
    void QuerySupportedValues(int32_t, std::vector<Variant>& values) override {
        // Appends and keeps what the list already holds, so one list can gather the offers of
        // several fields.
        values.insert(values.end(), offer_.begin(), offer_.end());
    }

protected:
    const char* ClassName() const override { return "OfferingField"; }
    void ChangeKindProperty(int32_t, const Variant&) override {}
    void LoadKindFromFormat(const std::shared_ptr<IFormatObject>&, int32_t) override {}
    void LoadKindFromXML(const XMLDOMElement&, int32_t, int32_t) override {}

private:
    std::vector<Variant> offer_;
    bool supports_;
};

// Counts the calls and selects nothing, which shows whether a command got as far as its operation.
class CountingSelection : public test::TestLayoutSelection {
public:
    void SelectAll(ErrorInfoPtr&, RWStatus& status) override {
        ++selectAll;
        status = RWStatus::Done;
    }
    int selectAll = 0;
};

class StandInCommands : public test::LoadedDocument {
protected:
    void SetUp() override {
        // The counting selection is in place before the commands are given the layout, so they
        // cannot pick up another one.
        layout->selection = selection;
        commands.Initialize(*document, *layout, errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
    }
    static std::vector<Variant> Longs(const Values& values) { return {values.begin(), values.end()}; }
    static Values LongsOf(const std::vector<Variant>& values) {
        Values longs;
        for (const auto& value : values) longs.push_back(value.ToLong());
        return longs;
    }
    // Rule 0 keeps the values common to the fields, rule 1 joins them and rule 2 gives nothing.
    // With the flag set, rule 0 passes over fields that do not support the property or offer no
    // values.
    Values Offered(int32_t rule, bool flag) {
        std::vector<Variant> values;
        commands.QuerySupportedValues(3, rule, flag, values, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        return LongsOf(values);
    }
    void Select(std::vector<std::shared_ptr<IRWField>> fields) {
        selection->mode = RWSelectionMode::Fields;
        selection->fields->fields = std::move(fields);
    }

    std::shared_ptr<test::TestLayout> layout = std::make_shared<test::TestLayout>("L1");
    std::shared_ptr<CountingSelection> selection = std::make_shared<CountingSelection>();
    CRWLayoutCommands commands;
};

TEST_F(StandInCommands, TheMergesOfOfferedValues) {
    const auto field = [](Values offer, bool supports) {
        return std::make_shared<OfferingField>(Longs(offer), supports);
    };
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<IRWField>> fields;
        Values intersectionOfSupporting, intersection, union_;
    };
    // In the second row the empty offer empties the plain intersection, but with the flag that
    // field is passed over and {0, 1} remains. In the last row the union of {2} and {1, 2, 0} is
    // {2, 1, 0}: values keep the order in which they are first met and are not sorted.
    const std::vector<Case> cases = {
        {"{0, 1} and {1, 2}", {field({0, 1}, true), field({1, 2}, true)}, {1}, {1}, {0, 1, 2}},
        {"the second supports nothing and offers nothing", {field({0, 1}, true), field({}, false)}, {0, 1}, {},
         {0, 1}},
        {"the second offers values it does not support", {field({0, 1}, true), field({5}, false)}, {0, 1}, {},
         {0, 1, 5}},
        {"a supporting field that offers nothing has no say", {field({}, true), field({2, 0}, true)}, {2, 0}, {},
         {2, 0}},
        {"order of first appearance", {field({2}, true), field({1, 2, 0}, true)}, {2}, {2}, {2, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.fields);
        EXPECT_EQ(Offered(0, true), c.intersectionOfSupporting);
        EXPECT_EQ(Offered(0, false), c.intersection);
        EXPECT_EQ(Offered(1, false), c.union_);
        EXPECT_EQ(Offered(2, false), Values{});
    }
}

TEST_F(StandInCommands, OfferedValuesOfASubsectionAndOfNothing) {
    selection->mode = RWSelectionMode::Subsection;
    selection->selectedSubsection = std::make_shared<test::TestSubsection>("S1");
    EXPECT_EQ(Offered(0, false), (Values{0, 1, 2}));

    selection->mode = RWSelectionMode::Document;
    std::vector<Variant> values{Variant(9)};
    // Cleared first, so the check below proves that this call fails without leaving an error
    // object.
    errorInfo = nullptr;
    commands.QuerySupportedValues(3, 1, false, values, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_FALSE(errorInfo);
    EXPECT_EQ(LongsOf(values), (Values{9}));  // nothing emptied, nothing added
}

TEST_F(StandInCommands, AQueryThatFailsStopsTheCommand) {
    layout->subsections->iteratorFails = true;
    // Starts as true to show that a failing query also resets the flag.
    bool enabled = true;
    commands.Query(160, 1, enabled, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_FALSE(enabled);
    // Running a command asks its query first; when that fails, its status is passed on and the
    // operation is not reached, so the count stays 0.
    commands.Execute(160, Variant(), errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(selection->selectAll, 0);

    // The same command object recovers once the iterator works and a subsection holds a field, so
    // the failure was not remembered.
    layout->subsections->iteratorFails = false;
    layout->subsections->subsections = {std::make_shared<test::TestSubsection>("S1")};
    auto& strip = static_cast<test::TestSubsection&>(*layout->subsections->subsections[0]);
    strip.fields->fields.push_back(std::make_shared<test::TestField>("F1"));
    commands.Execute(160, Variant(), errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(selection->selectAll, 1);
}

}  // namespace
}  // namespace rw
