/*
 * Loads fields from XML elements and from format objects and compares their values before and
 * after. The fixture first writes values unlike the readers' defaults into the field's data row,
 * so a value that was read, defaulted or left alone can be told apart. A load then goes through
 * the field itself, and each test looks at the resulting values, and in places at the records and
 * notifications the load left. The XML tests come first and choose groups of values with two bit
 * masks; the format tests follow and choose with a mode number.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "fields/SharedFieldFixture.h"
#include "fields/simple/CRWFieldLine.h"
#include "platform/xml/XMLDOMDocument.h"
#include "reportwriting/RWError.h"
#include "support/SparseFormat.h"

namespace rw {
namespace {

using test::SparseFormat;

// Adds three things to the shared fixture: a field filled with telling values, a text snapshot of
// a field, and a loader for XML given as a string.
class CommonFieldLoading : public test::SharedFields {
protected:
    // The values the loaders can touch, by name, to compare a field before and after.
    static std::map<std::string, std::string> Snapshot(IRWField& f) {
        // Every value becomes text so that one map can hold them all and two snapshots compare
        // with a single ==. A property left out here can change without any snapshot test
        // noticing, so a newly loadable property needs a line of its own.
        return {{"BackColor", std::to_string(f.BackColor())},
                {"BackStyle", std::to_string(f.BackStyle())},
                {"Border3DColorTop", std::to_string(f.Border3DColorTop())},
                {"Border3DWeight", std::to_string(f.Border3DWeight())},
                {"BorderTopStyle", std::to_string(f.BorderTopStyle())},
                {"DropShadow", std::to_string(f.DropShadow())},
                {"DropShadowDepth", std::to_string(f.DropShadowDepth())},
                {"Height", Variant(f.Height()).ToString()},
                {"HeightMode", std::to_string(f.HeightMode())},
                {"Left", Variant(f.Left()).ToString()},
                {"LightDirection", std::to_string(f.LightDirection())},
                {"Name", f.Name()},
                {"Tooltip", f.Tooltip()},
                {"Top", Variant(f.Top()).ToString()},
                {"Visible", std::to_string(f.Visible())},
                {"Width", Variant(f.Width()).ToString()},
                {"WidthMode", std::to_string(f.WidthMode())}};
    }
    // A text field away from every default the element readers fall back on; another kind through
    // its real class `Handle`.
    template <class Handle = test::SharedFieldHandle>
    std::shared_ptr<Handle> Busy(RWFieldType kind = RWFieldType::Text) {
        std::shared_ptr<Handle> field;
        // The test must be made at compile time: Add() is used for the shared handle and AddKind()
        // for a real class, and the branch not taken is discarded for the given Handle, so its
        // assignment need not fit that type.
        if constexpr (std::is_same_v<Handle, test::SharedFieldHandle>) {
            field = Add(kind);
        } else {
            field = AddKind<Handle>(kind);
        }
        // The values go straight into the data row, not through the field, so they are in place
        // whatever the kind supports. That is how a line can start with a back colour of 255 and
        // later prove that loading did not touch it.
        const int32_t row = RowOf(*field);
        data->SetBackColor(row, 255);
        data->SetBackStyle(row, 0);
        data->SetBorder3DWeight(row, 4);
        data->SetBorderTopStyle(row, 2);
        data->SetDropShadowDepth(row, 5);
        data->SetHeight(row, 2.0);
        data->SetHeightMode(row, 1);
        data->SetLeft(row, 1.0);
        data->SetLightDirection(row, 45);
        data->SetName(row, "Kept");
        data->SetTooltip(row, "tip");
        data->SetTop(row, 1.25);
        data->SetVisible(row, false);
        data->SetWidth(row, 3.0);
        data->SetWidthMode(row, 1);
        // Comes after the last setter, so that the records a test reads later stem from the load
        // and not from this preparation.
        Forget();
        return field;
    }
    int32_t RowOf(IRWField& field) {
        int32_t row = -1;
        data->GetIndex(field.ID(), row, errorInfo, status);
        return row;
    }
    // Parses into the member document, which outlives the call, and hands the resulting element to
    // the field. The bits of `what` pick the groups to load and the bits of `except` take groups
    // out again.
    RWStatus Load(IRWField& field, const std::string& xml, int32_t what, int32_t except) {
        const XMLDOMElement element = Parse(parsed, xml);
        return field.LoadFromXML(element, what, except, errorInfo);
    }

    XMLDOMDocument parsed;
};

// Mask 4 asks for formatting alone, so aL="5" is ignored and Left stays 1.0. Of the formatting
// only the top border style is given and becomes 3; the absent values do not keep what the field
// had but fall to defaults, as the back colour goes from 255 to 16777215 and the shadow depth from
// 5 to 2.
TEST_F(CommonFieldLoading, FormattingFromAnElementAppliesDefaultsForWhatIsAbsentThroughTheFace) {
    auto field = Busy();
    ASSERT_EQ(Load(*field, R"(<eF><eC aL="5"/><eS aBTS="3"/></eF>)", 4, 0), RWStatus::Done);
    EXPECT_EQ(field->shared.BackColor(), 16777215);
    EXPECT_EQ(field->shared.BackStyle(), 1);
    EXPECT_EQ(field->shared.BorderTopStyle(), 3);
    EXPECT_EQ(field->shared.DropShadowDepth(), 2);
    EXPECT_EQ(field->shared.Border3DWeight(), 1);  // "absent" 0 passes the let's lower limit
    EXPECT_EQ(field->shared.Left(), 1.0);
    EXPECT_EQ(field->faceLets.front(), "BackColor");
    EXPECT_FALSE(Records().empty());
}

// Bit 1 is the name, bit 2 the position, bit 4 the formatting, and -1 asks for everything. The
// second mask is subtracted: 6 except 2 leaves 4, formatting alone, while -1 except 7 leaves just
// the values that belong to none of the three groups.
TEST_F(CommonFieldLoading, TheMasksChooseTheGroups) {
    // Each value given here differs from the one the field starts with, and so do the defaults for
    // absent ones such as the shadow depth. A group that was loaded therefore shows up as a
    // change.
    const std::string xml =
        R"(<eF><eC aN="New" aL="4" aT="5" aH="6" aW="7" aTT="t" aV="True"/>)"
        R"(<eS aBC="65280" aHM="2" aWM="2"/></eF>)";
    struct Case {
        int32_t what;
        int32_t except;
        std::vector<std::string> changed;
    };
    const std::vector<Case> cases{
        {6, 2, {"BackColor", "BackStyle", "Border3DWeight", "BorderTopStyle", "DropShadowDepth"}},
        {1, 0, {"Name"}},
        {2, 0, {"Left", "Top"}},
        {7, 0, {"BackColor", "BackStyle", "Border3DWeight", "BorderTopStyle", "DropShadowDepth", "Left", "Name",
                "Top"}},
        {-1, 0, {"BackColor", "BackStyle", "Border3DWeight", "BorderTopStyle", "DropShadowDepth", "Height",
                 "HeightMode", "Left", "Name", "Tooltip", "Top", "Visible", "Width"}},
        // A text field has no width mode: only the kinds that support a property read it.
        {-1, 7, {"Height", "HeightMode", "Tooltip", "Visible", "Width"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.what) + " except " + std::to_string(c.except));
        // A new field for every case, since a value loaded by one case would hide the same change
        // in the next.
        auto field = Busy();
        const auto before = Snapshot(*field);
        ASSERT_EQ(Load(*field, xml, c.what, c.except), RWStatus::Done);
        const auto after = Snapshot(*field);
        std::vector<std::string> changed;
        // The map runs in the order of its keys, so the names are collected alphabetically; the
        // expected lists above have to be written in that order too.
        for (const auto& [name, value] : after) {
            if (before.at(name) != value) changed.push_back(name);
        }
        EXPECT_EQ(changed, c.changed);
    }
}

// An absent name keeps the old one, unlike absent formatting. In the second element the parser
// turns &#38; into an ampersand, which leaves the text a&#60;b c. The loader must not decode that
// again, or the name would become a<b c.
TEST_F(CommonFieldLoading, TheNameIsTakenAsTheParserGivesItAndOnlyWhenPresent) {
    auto field = Busy();
    ASSERT_EQ(Load(*field, R"(<eF><eC/><eS/></eF>)", 1, 0), RWStatus::Done);
    EXPECT_EQ(field->shared.Name(), "Kept");
    ASSERT_EQ(Load(*field, R"(<eF><eC aN="a&#38;#60;b&#32;c"/><eS/></eF>)", 1, 0), RWStatus::Done);
    EXPECT_EQ(field->shared.Name(), "a&#60;b c");
}

// The line ignores both the back colour and the bevel colour in its element, while a text field
// takes the bevel colours 77 and 78 but writes no record for them.
TEST_F(CommonFieldLoading, AKindLoadsOnlyWhatItSupportsAndTheBevelColoursLeaveNoTrace) {
    auto line = Busy<CRWFieldLine>(RWFieldType::Line);
    const auto before = Snapshot(*line);
    ASSERT_EQ(Load(*line, R"(<eF><eC/><eS aBC="65280" aB3DCT="77"/></eF>)", 4, 0), RWStatus::Done);
    EXPECT_EQ(line->BackColor(), std::stoi(before.at("BackColor")));
    EXPECT_EQ(line->Border3DColorTop(), 0);

    auto text = Busy();
    ASSERT_EQ(Load(*text, R"(<eF><eC/><eS aB3DCT="77" aB3DCB="78"/></eF>)", 4, 0), RWStatus::Done);
    EXPECT_EQ(text->shared.Border3DColorTop(), 77);
    EXPECT_EQ(text->shared.Border3DColorBottom(), 78);
    for (const std::string& record : Records()) {
        // A record starts with the property's number up to the colon, as in "27:False>True", which
        // gives 27 here.
        const int32_t property = std::stoi(record.substr(0, record.find(':')));
        EXPECT_FALSE(property >= 5 && property <= 8) << record;
    }
}

// In the first element a good back colour stands before the bad border style, so the unchanged
// snapshot shows that nothing is applied until all is read. An empty aDrSD counts as an error and
// not as absent, and the third element lacks the "eS" that mask 4 needs.
TEST_F(CommonFieldLoading, ABadElementFailsWithTheFieldAsItWas) {
    for (const char* xml : {R"(<eF><eC/><eS aBC="12" aBTS="wide"/></eF>)", R"(<eF><eC/><eS aDrSD=""/></eF>)",
                            R"(<eF><eC aL="1"/></eF>)"}) {
        SCOPED_TRACE(xml);
        auto field = Busy();
        const auto before = Snapshot(*field);
        EXPECT_EQ(Load(*field, xml, 4, 0), RWStatus::Failed);
        ASSERT_TRUE(errorInfo);
        EXPECT_EQ(Snapshot(*field), before);
        EXPECT_TRUE(Records().empty());
    }
    // The name and position groups need no "eS".
    auto field = Busy();
    EXPECT_EQ(Load(*field, R"(<eF><eC aL="1.5"/></eF>)", 3, 0), RWStatus::Done);
    EXPECT_EQ(field->shared.Left(), 1.5);
}

// Mode 1 passes over name, tooltip, visibility and position although the format holds them all.
// Sizes and formatting are taken within limits: a width of -1 becomes 0, and a shadow depth of 25
// becomes 20.
TEST_F(CommonFieldLoading, Mode1LoadsSizeAndFormattingButNotIdentityOrPlace) {
    auto format = std::make_shared<SparseFormat>();
    format->Put("FormattingAppearance", "Name", Variant("Other"));
    format->Put("FormattingAppearance", "TooltipText", Variant("other tip"));
    format->Put("FormattingAppearance", "Visible", Variant(true));
    format->Put("FormattingPosition", "Left", Variant(9.0));
    format->Put("FormattingPosition", "Top", Variant(9.0));
    format->Put("FormattingSize", "Height", Variant(0.5));
    format->Put("FormattingSize", "Width", Variant(-1.0));
    format->Put("FormattingAppearance", "DropShadowDepth", Variant(int32_t{25}));
    auto field = Busy();
    ASSERT_EQ(field->LoadFromFormat(format, 1, errorInfo), RWStatus::Done);
    EXPECT_EQ(field->shared.Name(), "Kept");
    EXPECT_EQ(field->shared.Tooltip(), "tip");
    EXPECT_FALSE(field->shared.Visible());
    EXPECT_EQ(field->shared.Left(), 1.0);
    EXPECT_EQ(field->shared.Top(), 1.25);
    EXPECT_EQ(field->shared.Height(), 0.5);
    EXPECT_EQ(field->shared.Width(), 0.0);
    EXPECT_EQ(field->shared.DropShadowDepth(), 20);

    // The same format in mode 0 brings in what mode 1 held back, which proves that the mode and
    // not the format kept those values out.
    ASSERT_EQ(field->LoadFromFormat(format, 0, errorInfo), RWStatus::Done);
    EXPECT_EQ(field->shared.Name(), "Other");
    EXPECT_EQ(field->shared.Left(), 9.0);
    EXPECT_TRUE(field->shared.Visible());
}

// An effect of 5 just switches the shadow on; with no depth in the format and 0 in the field the
// depth becomes 3. The records read property:old>new. The top bevel colour changes to 77 and yet
// has no entry among them.
TEST_F(CommonFieldLoading, FormatValuesWithRulesOfTheirOwn) {
    auto format = std::make_shared<SparseFormat>();
    format->Put("FormattingAppearance", "DropShadowEffect", Variant(int32_t{5}));
    format->Put("FormattingBorder", "Border3DTopColor", Variant(int32_t{77}));
    format->Put("FormattingSize", "HeightMode", Variant(int32_t{2}));
    format->Put("FormattingSize", "WidthMode", Variant(int32_t{2}));
    auto field = Add(RWFieldType::Text);
    Forget();
    ASSERT_EQ(field->LoadFromFormat(format, 2, errorInfo), RWStatus::Done);
    EXPECT_TRUE(field->shared.DropShadow());
    EXPECT_EQ(field->shared.DropShadowDepth(), 3);  // none in the format, none before
    EXPECT_EQ(field->shared.Border3DColorTop(), 77);
    // The gradient variant is always applied, and like every gradient let it is recorded even
    // when equal.
    EXPECT_EQ(Records(), (std::vector<std::string>{"27:False>True", "28:0>3", "45:0>0", "58:0>2", "215:0>2"}));
    EXPECT_EQ(Notified().size(), 5u);

    // A depth that is present but 0 is raised to 1, in contrast to the absent depth above, which
    // gave 3. The effect of 0 turns the shadow off again in the same load.
    format->Put("FormattingAppearance", "DropShadowDepth", Variant(int32_t{0}));
    format->sets->Named("FormattingAppearance")->Item("DropShadowEffect")->SetValue(Variant(int32_t{0}));
    ASSERT_EQ(field->LoadFromFormat(format, 2, errorInfo), RWStatus::Done);
    EXPECT_FALSE(field->shared.DropShadow());
    EXPECT_EQ(field->shared.DropShadowDepth(), 1);

    // The modes reach a line, which has no such properties; a missing set leaves it alone.
    auto line = Busy<CRWFieldLine>(RWFieldType::Line);
    // This format has no name and the line has no bevel colour, so those two stay, while both
    // modes move from the prepared 1 to 2.
    const auto before = Snapshot(*line);
    ASSERT_EQ(line->LoadFromFormat(format, 0, errorInfo), RWStatus::Done);
    EXPECT_EQ(line->HeightMode(), 2);
    EXPECT_EQ(line->WidthMode(), 2);
    EXPECT_EQ(line->Name(), before.at("Name"));
    EXPECT_EQ(line->Border3DColorTop(), 0);
}

}  // namespace
}  // namespace rw
