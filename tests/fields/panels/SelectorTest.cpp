/*
 * Drives a field selector through its setters, ChangeProperty, format and XML loading and reading
 * by id, and checks what it stores, logs and announces. Tests usually write a starting state
 * straight into the record, call Forget to drop earlier traces, make one change, then compare the
 * log with the notifications. The two are checked apart because their order and content can differ
 * for the same change. Captions from the service manager show how many undo groups a change
 * opened. Properties are addressed by numeric id throughout, so expected strings such as "124:0>2"
 * mean id, old value, new value.
 */
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "core/modRWErrorTrap.h"
#include "fields/panels/CRWFieldSelector.h"
#include "fields/panels/SelectorTargetsFixture.h"
#include "support/DocumentParts.h"
#include "formatting/CRWDocumentProperties.h"
#include "platform/xml/XMLDOMDocument.h"
#include "properties/modRWProperties.h"
#include "support/SparseFormat.h"

namespace rw {
namespace {

using Strings = std::vector<std::string>;
using Longs = std::vector<int32_t>;

// The selector of the targets fixture, next to its grid/graph records and panel-stack stand-ins.
class Selector : public test::SelectorTargetsFixture {
protected:
    // Captions are emptied last, so a test that counts undo groups starts from zero whatever the
    // setup opened.
    Selector() {
        test::GiveSelectorWidgets(*document, 2);
        services->manager->captions.clear();
    }

    // Every record logged since the last Forget: "property:old>new" or "type:target".
    Strings Log() const {
        // Commands come in two shapes. One carrying a property parameter gives "124:0>2"; one
        // without it makes the lookup fail, which TrapSilently turns into an empty string, and the
        // command type and target id are used instead, as in "24:" plus the id of a removed
        // target.
        Strings records;
        for (const auto& command : services->manager->pushed) {
            auto& params = *command->Params();
            const std::string property =
                TrapSilently(std::string(), [&] { return params.Item(kParamProperty).ToString(); });
            records.push_back(!property.empty() ? property + ":" + params.Item(kParamOldValue).ToString() + ">" +
                                                      params.Item(kParamNewValue).ToString()
                                                : std::to_string(command->CommandType()) + ":" +
                                                      params.Item(kParamTargetId).ToString());
        }
        return records;
    }
    // Entries arrive as "property@id". The id is cut off because a single selector is under test,
    // which leaves the property ids in the order they were announced.
    Strings Heard() const {
        Strings heard;
        for (const auto& entry : Notified()) heard.push_back(entry.substr(0, entry.find('@')));
        return heard;
    }
    const Strings& Captions() const { return services->manager->captions; }
    RWStatus Change(int32_t property, const Variant& value) { return real->ChangeProperty(property, value, errorInfo); }
    Longs Offered(int32_t property) { return SharedFields::Offered(*real, property); }
    // Reads the offers as display text, where value and label are joined by a star as in
    // "1*Selector 1"; Offered gives the bare numbers.
    Strings OfferedTexts(int32_t property) {
        std::vector<Variant> values;
        real->QuerySupportedValues(property, values);
        Strings texts;
        for (const auto& value : values) texts.push_back(value.ToString());
        return texts;
    }
    // Sets values straight into the record, as a load does.
    void Quietly(int32_t actionType, int32_t style, bool multiselect, bool showAll = false) {
        // Writing to the data skips the setters, so no rule adjusts one value because of another
        // and nothing is logged. That is how a test can start from an action type such as 7, for
        // which no styles are offered.
        data->SetSelectorActionType(real->RowIndex(), actionType);
        data->SetSelectorDHTMLStyle(real->RowIndex(), style);
        data->SetSelectorMultiselect(real->RowIndex(), multiselect);
        data->SetSelectorShowOptionAll(real->RowIndex(), showAll);
    }
    // Wraps the given attributes in a minimal field element: position and size sit in eC, and the
    // formatting under test sits in eS. An empty argument gives an eS without attributes, which
    // tests what happens to absent values.
    std::string Attributes(const std::string& style) {
        return "<eF aF=\"7\"><eC aL=\"1\" aT=\"1\" aW=\"2\" aH=\"1\"/><eS " + style + "/></eF>";
    }

    // A reference to the fixture's own pointer, not a second owner, so it follows that pointer if
    // it is ever set to another selector.
    std::shared_ptr<CRWFieldSelector>& real = selector;
};

// ---- The action type and the rules tied to it ----

TEST_F(Selector, SwitchingToPanelsResetsTheDisplayAndKeepsOnlyOneStack) {
    const auto grid1 = Grid("Sales");
    const auto grid2 = Grid("Costs");
    const auto stack = Stack("Pages");
    // Each value that the switch to 2 should reset starts out different from its reset value;
    // otherwise the checks below would pass without any reset.
    Quietly(0, 4, true, true);
    data->SetSelectorCurrentElement(real->RowIndex(), "E1");
    // The stack goes in between the two grids, so keeping simply the first or the last target
    // would not give the expected result.
    for (const auto& target : {grid1, stack, grid2}) {
        real->SelectorTargets()->Add(target, false, errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
    }
    Forget();

    real->SetSelectorActionType(2);
    EXPECT_EQ(real->SelectorActionType(), 2);
    EXPECT_EQ(real->SelectorDHTMLStyle(), 0);
    EXPECT_FALSE(real->SelectorMultiselect());
    EXPECT_FALSE(real->SelectorShowOptionAll());
    EXPECT_EQ(real->SelectorCurrentElement(), "");
    EXPECT_EQ(real->SelectorTargetIDs(), stack);
    // The log starts with 124, the cause, while listeners hear 124 last, after the dependent
    // values have settled. Targets also differ: listeners get a single 135, but the log holds one
    // type 24 command for each removed grid. The cleared current element shows up in neither.
    EXPECT_EQ(Heard(), (Strings{"126", "131", "133", "135", "124"}));
    // One outer group; the style opens its own inside it.
    EXPECT_EQ(Captions().size(), 2U);
    EXPECT_EQ(Log(), (Strings{"124:0>2", "126:4>0", "131:True>False", "133:True>False", "24:" + grid1,
                              "24:" + grid2}));

    // Setting the value already held must stop before any of the resets, leaving no record and no
    // notification.
    Forget();
    real->SetSelectorActionType(2);
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(Heard().empty());

    // One undo step brings the whole change back, the dropped grid/graphs included.
    services->manager->Undo(1);
    EXPECT_EQ(real->SelectorActionType(), 0);
    EXPECT_EQ(real->SelectorDHTMLStyle(), 4);
    EXPECT_TRUE(real->SelectorMultiselect());
    EXPECT_EQ(real->SelectorTargets()->Count(), 3);
    for (const auto& target : {grid1, grid2, stack}) EXPECT_TRUE(real->SelectorTargets()->Exists(target));
}

TEST_F(Selector, SwitchingToPanelsDropsEveryStackWhenThereAreTwo) {
    const auto stack1 = Stack("Pages");
    const auto stack2 = Stack("Tabs");
    // With one stack the switch keeps it, as the test above shows. With two there is no single one
    // to keep, so the target list ends up empty.
    real->SetSelectorTargetIDs(stack1 + "," + stack2);
    real->SetSelectorActionType(2);
    EXPECT_EQ(real->SelectorTargetIDs(), "");
    // Back to 0 keeps what there is.
    real->SetSelectorTargetIDs(stack1);
    real->SetSelectorActionType(0);
    EXPECT_EQ(real->SelectorTargetIDs(), stack1);
}

TEST_F(Selector, TheStyleSetsMultiselectionByItsRule) {
    struct Case {
        int32_t actionType;
        int32_t styleBefore;
        bool multiselectBefore;
        int32_t style;
        bool multiselect;
        Strings heard;
    };
    const Case cases[] = {
        {0, 1, true, 3, false, {"131", "126"}},
        {0, 1, false, 4, true, {"131", "126"}},
        {1, 1, true, 5, true, {"126"}},
        {2, 1, false, 4, false, {"126"}},  // not offered under 2, stored all the same
        {2, 1, true, 0, true, {"126"}},
    };
    // Under action type 0 the style decides multiselection: going to 3 turns true into false,
    // going to 4 turns false into true, and 131 is heard before 126. Under 1 and 2 the flag stays
    // as it was and only 126 is heard. Either way a single undo group is opened.
    for (const Case& c : cases) {
        Quietly(c.actionType, c.styleBefore, c.multiselectBefore);
        Forget();
        services->manager->captions.clear();
        real->SetSelectorDHTMLStyle(c.style);
        EXPECT_EQ(real->SelectorDHTMLStyle(), c.style);
        EXPECT_EQ(real->SelectorMultiselect(), c.multiselect) << c.style;
        EXPECT_EQ(Heard(), c.heard) << c.style;
        EXPECT_EQ(Captions().size(), 1U);
    }
}

TEST_F(Selector, TheAliasIsTrimmedAndCutToWholeCharacters) {
    real->SetSelectorAliasForAll("  All regions  ");
    EXPECT_EQ(real->SelectorAliasForAll(), "All regions");
    real->SetSelectorAliasForAll(std::string(300, 'x'));
    EXPECT_EQ(real->SelectorAliasForAll(), std::string(250, 'x'));
    // A character outside the basic plane takes two units: it does not fit in the last one.
    const std::string wide = "\xF0\x9F\x98\x80";
    // The limit is 250 units. 249 letters plus this two-unit character make 251, and cutting at
    // 250 would split the character, so it is dropped whole and 249 letters remain.
    real->SetSelectorAliasForAll(std::string(249, 'y') + wide);
    EXPECT_EQ(real->SelectorAliasForAll(), std::string(249, 'y'));
    Forget();
    // Trimming comes before the comparison with the stored alias. The padded text shrinks to the
    // same 249 letters, so it counts as no change and leaves the log empty.
    real->SetSelectorAliasForAll(" " + std::string(249, 'y') + " ");
    EXPECT_TRUE(Log().empty());
}

TEST_F(Selector, TheSourceAndTheFlashStyleForgetOrGroupAsTheirRulesSay) {
    data->SetSelectorCurrentElement(real->RowIndex(), "E1");
    // A new source clears the current element, yet only the source change is logged. It opens no
    // undo group of its own, unlike the flash style below, which opens one.
    real->SetSelectorSourceID("UNIT");
    EXPECT_EQ(real->SelectorCurrentElement(), "");
    EXPECT_EQ(Log(), (Strings{"134:>UNIT"}));
    EXPECT_TRUE(Captions().empty());
    Forget();
    real->SetSelectorFlashStyle(2);
    EXPECT_EQ(Log(), (Strings{"127:0>2"}));
    EXPECT_EQ(Captions().size(), 1U);
    // The current element is never logged or heard.
    Forget();
    real->SetSelectorCurrentElement("E2");
    EXPECT_EQ(real->SelectorCurrentElement(), "E2");
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(Heard().empty());
    // No dataset holds the unit.
    EXPECT_EQ(real->SelectorSource(), nullptr);
}

TEST_F(Selector, SupportNarrowsByActionTypeStyleAndViewModes) {
    struct Case {
        int32_t actionType;
        int32_t style;
        bool showAll;
        int32_t property;
        bool supported;
    };
    // Read the rows in pairs that differ in one input. 134 needs action type 0; 125 needs the
    // show-all flag and is refused under 2 even with it; 131 is supported with style 1 but not
    // with 3, and only under action type 0 here; 132 is supported with style 3 but not with 2.
    const Case cases[] = {
        {0, 0, false, 134, true},  {1, 0, false, 134, false}, {2, 0, false, 134, false},
        {0, 0, true, 125, true},   {0, 0, false, 125, false}, {2, 0, true, 125, false},
        {0, 1, false, 131, true},  {0, 3, false, 131, false}, {2, 1, false, 131, false},
        {0, 3, false, 132, true},  {0, 2, false, 132, false}, {2, 0, false, 133, false},
        {0, 0, false, 212, false},
    };
    for (const Case& c : cases) {
        Quietly(c.actionType, c.style, false, c.showAll);
        EXPECT_EQ(real->Supports(c.property), c.supported) << c.property << " under " << c.actionType;
    }
    auto& properties = *document->Properties();
    // Modes are bits: 8 | 1 gives 9, which contains bit 8 and supports 128. With 1 alone that bit
    // is missing and support ends.
    properties.SetEnabledViewModes(8 | 1);
    EXPECT_TRUE(real->Supports(128));
    properties.SetEnabledViewModes(1);
    EXPECT_FALSE(real->Supports(128));
}

// ---- Offered values ----

TEST_F(Selector, TheOfferedValuesFollowTheActionType) {
    Quietly(0, 0, false);
    // The order is part of the expectation, with 2 ahead of 1. Action type 2 loses only style 4,
    // and an unknown action type such as 7 gets no styles at all, while 58 is still offered its
    // two values.
    EXPECT_EQ(Offered(126), (Longs{0, 2, 1, 3, 4, 5, 6}));
    Quietly(2, 0, false);
    EXPECT_EQ(Offered(126), (Longs{0, 2, 1, 3, 5, 6}));
    Quietly(7, 0, false);
    EXPECT_TRUE(Offered(126).empty());
    EXPECT_EQ(Offered(58), (Longs{0, 2}));
    EXPECT_TRUE(Offered(131).empty());
    EXPECT_EQ(OfferedTexts(127), (Strings{"0*Automatic", "1*Selector 1", "2*Selector 2"}));
    EXPECT_TRUE(OfferedTexts(134).empty());
}

// ---- Changes by id ----

TEST_F(Selector, ChangePropertyDispatchesByIdAndFailsWholeOnBadTargets) {
    const auto grid1 = Grid("Sales");
    const auto grid2 = Grid("Costs");
    // Changing 212 reports Done but stores nothing, so a caller cannot tell an ignored id from an
    // applied one by the status alone.
    EXPECT_EQ(Change(212, Variant(int32_t{3})), RWStatus::Done);
    EXPECT_EQ(real->WidgetID(), 0);
    EXPECT_EQ(Change(135, Variant(grid1 + "," + grid2)), RWStatus::Done);
    EXPECT_EQ(real->SelectorTargetIDs(), grid1 + "," + grid2);
    Quietly(1, 0, false);
    EXPECT_EQ(Change(134, Variant("UNIT")), RWStatus::Done);  // although not supported under 1
    EXPECT_EQ(real->SelectorSourceID(), "UNIT");
    EXPECT_EQ(Change(38, Variant("12")), RWStatus::Done);
    EXPECT_EQ(real->FontSize(), 12);
    Forget();
    // Four lists that must be refused: the same id twice, an empty entry between two commas, an
    // empty entry after a trailing comma, and an id repeated in upper case. The substr(0, 0) call
    // yields the empty middle entry. Each begins with a valid target, so applying entries one at a
    // time would alter the list before the failure.
    const Strings bad = {grid1 + "," + grid1, grid1 + "," + Grid("X").substr(0, 0) + "," + grid2,
                         grid2 + ",", grid1 + "," + [&] {
                             std::string upper = grid1;
                             for (auto& c : upper) c = static_cast<char>(std::toupper(c));
                             return upper;
                         }()};
    for (const auto& text : bad) {
        EXPECT_EQ(Change(135, Variant(text)), RWStatus::Failed) << text;
        EXPECT_EQ(real->SelectorTargetIDs(), grid1 + "," + grid2) << text;
    }
    // Text is converted before it is stored: "12" became 12 above, while "big" fails and leaves 12
    // in place without a record.
    EXPECT_EQ(Change(38, Variant("big")), RWStatus::Failed);
    EXPECT_EQ(real->FontSize(), 12);
    EXPECT_TRUE(Log().empty());
    // An empty string is a valid list of no targets, not an empty entry, so it clears the
    // selection.
    EXPECT_EQ(Change(135, Variant("")), RWStatus::Done);
    EXPECT_EQ(real->SelectorTargetIDs(), "");
}

// ---- Formatting from a format and from XML ----

TEST_F(Selector, TheFontOfAFormatGoesByPosition) {
    auto format = std::make_shared<test::SparseFormat>();
    const std::pair<const char*, Variant> font[] = {
        {"Name", Variant("Serif")}, {"Bold", Variant(true)},          {"Italic", Variant(true)},
        {"Size", Variant(int32_t{14})}, {"Strikeout", Variant(true)}, {"Underline", Variant(true)},
        {"Color", Variant(int32_t{255})}, {"Script", Variant(int32_t{2})}, {"Extra", Variant(int32_t{9})},
    };
    for (const auto& [name, value] : font) format->Put("FormattingFont", name, value);
    ASSERT_EQ(real->LoadFromFormat(format, 0, errorInfo), RWStatus::Done);
    // Eight entries reach the font values, and the one named Script ends up as FontCharset. The
    // ninth has no counterpart among the values checked.
    EXPECT_EQ(real->FontName(), "Serif");
    EXPECT_TRUE(real->FontBold() && real->FontItalic() && real->FontStrikethru() && real->FontUnderline());
    EXPECT_EQ(real->FontSize(), 14);
    EXPECT_EQ(real->ForeColor(), 255);
    EXPECT_EQ(real->FontCharset(), 2);
    EXPECT_TRUE(real->PropagatePropertyChanges());

    // A format without a FormattingFont part fails. Propagation must still be on afterwards, as it
    // is after a good load, or later changes would go unannounced.
    auto without = std::make_shared<test::SparseFormat>();
    without->Put("FormattingView", "Other", Variant(1));
    EXPECT_EQ(real->LoadFromFormat(without, 0, errorInfo), RWStatus::Failed);
    EXPECT_TRUE(real->PropagatePropertyChanges());
}

TEST_F(Selector, PastedFormattingRestoresDefaultsAndRefusesABadValueWhole) {
    real->SetFontSize(14);
    real->SetFontName("Serif");
    real->SetVerticalAlignment(2);
    XMLDOMDocument xml;
    // The mask 4 takes in the font. Size and vertical alignment are missing from the XML and fall
    // back to 10 and 1, whereas a missing name keeps "Serif".
    ASSERT_EQ(real->LoadFromXML(Parse(xml, Attributes("aFB=\"True\"")), 4, 0, errorInfo), RWStatus::Done);
    EXPECT_EQ(real->FontSize(), 10);
    EXPECT_EQ(real->FontName(), "Serif");  // kept when absent
    EXPECT_EQ(real->VerticalAlignment(), 1);
    EXPECT_TRUE(real->FontBold());

    real->SetFontSize(14);
    ASSERT_EQ(real->LoadFromXML(Parse(xml, Attributes("")), 1, 0, errorInfo), RWStatus::Done);
    EXPECT_EQ(real->FontSize(), 14);  // no font bit, nothing of the selector's own

    // The valid aFB stands before the bad aFS. Bold staying true shows that nothing is written
    // until the values have converted.
    ASSERT_EQ(real->LoadFromXML(Parse(xml, Attributes("aFB=\"False\" aFS=\"big\"")), 4, 0, errorInfo),
              RWStatus::Failed);
    EXPECT_TRUE(real->FontBold());
    EXPECT_EQ(real->FontSize(), 14);
}

// ---- Reading by id ----

// The value of a property in round `round`: any two ids differ in some round, whatever the type.
template <class Type>
Type Distinct(int32_t id, int32_t round) {
    // A bool can hold only one bit of the id in each round, so eight rounds tell apart ids up to
    // 255. Numbers carry the round as their last digit: id 126 in round 3 gives 1263, which no
    // other id reaches while rounds stay below 10. Strings contain the whole id and need no round.
    if constexpr (std::is_same_v<Type, bool>) {
        return ((id >> round) & 1) != 0;
    } else if constexpr (std::is_same_v<Type, std::string>) {
        return "v" + std::to_string(id);
    } else {
        return id * 10 + round;
    }
}

TEST_F(Selector, EachPropertyReadsByIdFromItsOwnValue) {
    const int32_t at = real->RowIndex();
    for (int32_t round = 0; round < 8; ++round) {
// The property list is expanded twice: first to write every value, then to read every value.
// Writing them all first matters, because a reader wired to a neighbour's value then finds that
// neighbour's number rather than its own.
#define RW_TEST_SET(Type, Name, Id, Rule) data->Set##Name(at, Distinct<Type>(Id, round));
        RW_SELECTOR_PROPERTIES(RW_TEST_SET)
#undef RW_TEST_SET
// The widget values (212, 213) are the host face's only: no reader answers them.
#define RW_TEST_READ(Type, Name, Id, Rule)                                                             \
    EXPECT_EQ(GetFieldPropValue(real, Id), Id < 212 ? Variant(Distinct<Type>(Id, round)) : Variant()) \
        << #Name << " " << round;
        RW_SELECTOR_PROPERTIES(RW_TEST_READ)
#undef RW_TEST_READ
    }
    // Ids without a reader answer with an empty Variant and must not report an error either.
    EXPECT_TRUE(reporter->Records().empty());
}

}  // namespace
}  // namespace rw
