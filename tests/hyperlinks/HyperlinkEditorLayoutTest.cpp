/*
 * Checks the geometry the hyperlink editor works out from the widths of its button captions. A
 * scripted measurer takes the place of real font metrics, so a test picks the width of the button
 * column: the widest measured side caption plus 300. From it follow the left edge of the side
 * buttons and the width of the list of links beside them, in a form 6405 wide. The tests arrange
 * an editor without loading it, except for the last, which goes through LoadForm and a scripted
 * presenter.
 */
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "hyperlinks/HyperlinkFixture.h"
#include "hyperlinks/frmRWHyperlinkEditor.h"
#include "platform/forms/CScriptedFormPresenter.h"
#include "platform/forms/CListView.h"
#include "platform/forms/FormServices.h"
#include "reportwriting/ITextMeasurer.h"
#include "reportwriting/RWError.h"

namespace rw {
namespace {

// Widths chosen by the test per text; every text is 195 high.
class ScriptedMeasurer : public ITextMeasurer {
public:
    // Takes the rule that gives a text its width, so one class serves both the table of Arranged
    // and the constant 9000 of the last test.
    explicit ScriptedMeasurer(std::function<float(const std::string&)> width) : width_(std::move(width)) {}
    float TextWidth(const std::string& text) override { return width_(text); }
    float TextHeight(const std::string&) override { return 195; }

private:
    std::function<float(const std::string&)> width_;
};

// In the order the buttons stand from top to bottom, which is not numeric: 5 comes last.
constexpr int16_t kSideButtons[] = {3, 4, 9, 10, 11, 5};

// An editor whose six side buttons are captioned "b3", "b4", ... and measured `widths` (by
// button index, 300 for the others), arranged once.
class HyperlinkEditorLayout : public ::testing::Test {
protected:
    using Geometry = std::tuple<float, float, float, float>;

    // The captions must be set before ArrangeControls, because the measurer recognises a button by
    // its text alone. The measurer is in force only while the local scope object lives.
    std::shared_ptr<frmRWHyperlinkEditor> Arranged(std::map<int16_t, float> widths) {
        auto editor = std::make_shared<frmRWHyperlinkEditor>();
        for (const int16_t index : kSideButtons) editor->Control("cmdAction", index).SetCaption("b" + std::to_string(index));
        ScopedTextMeasurer measurer(std::make_shared<ScriptedMeasurer>([widths](const std::string& text) {
            for (const auto& [index, width] : widths) {
                if (text != "b" + std::to_string(index)) continue;
                // A negative width in the map stands for a caption whose measuring fails.
                if (width < 0) throw RWError(5, "no font");
                return width;
            }
            return 300.0f;
        }));
        editor->ArrangeControls();
        return editor;
    }
    static Geometry Of(const CControl& control) {
        return {control.Left(), control.Top(), control.Width(), control.Height()};
    }
    static float Column(CForm& form, int16_t list) { return form.Get<CListView>("lvwItems", list).ColumnWidth(1); }
    // Keyed by reference, such as "cmdAction(3)", so that two arrangements can be compared as
    // whole maps and a control that moved unexpectedly makes them differ.
    static std::map<std::string, Geometry> Everything(CForm& form) {
        std::map<std::string, Geometry> all;
        for (const auto& control : form.Controls()) all[control->Reference()] = Of(*control);
        return all;
    }
};

TEST_F(HyperlinkEditorLayout, AButtonColumnOf1500PlacesEveryControlAsDesigned) {
    // The widest caption is neither first nor last and its width + 300 rounds to 1500.
    auto editor = Arranged({{3, 900}, {9, 1199.6f}, {5, 1000}});
    // A width or height left empty is not checked: the loop below then compares the control's
    // value with itself.
    struct Row {
        const char* name;
        int16_t index;
        float left, top;
        std::optional<float> width, height;
    };
    // The side buttons start at 6405 - 120 - 1500 = 4785, and each stands 330 below the one
    // before: 315 for its height and a gap of 15.
    const Row rows[] = {
        {"cmdAction", 3, 4785, 120, 1500, 315},  {"cmdAction", 4, 4785, 450, 1500, 315},
        {"cmdAction", 9, 4785, 780, 1500, 315},  {"cmdAction", 10, 4785, 1110, 1500, 315},
        {"cmdAction", 11, 4785, 1440, 1500, 315}, {"cmdAction", 5, 4785, 1770, 1500, 315},
        {"lvwItems", 0, 105, 105, 4545, 1995},   {"fraProperties", -1, 120, 2190, 6165, 4920},
        {"optHyperlinkType", 0, 210, 300, {}, {}}, {"txtInput", 0, 420, 570, 5505, {}},
        {"optHyperlinkType", 1, 210, 945, {}, {}}, {"cmdAction", 8, 5640, 1215, 285, 285},
        {"txtInput", 1, 420, 1215, 5220, {}},    {"lblDesc", 0, 420, 1590, {}, {}},
        {"fraPromptAnswers", -1, 630, 1875, 5295, 795},
        {"optPrompt", 0, 0, 0, 5295, {}},        {"optPrompt", 1, 0, 270, 5295, {}},
        {"optPrompt", 2, 0, 540, 5295, {}},      {"lblDesc", 1, 420, 2760, {}, {}},
        {"lblDesc", 2, 630, 3045, {}, {}},       {"lvwItems", 1, 630, 3255, 2460, 1110},
        {"cmdAction", 6, 3120, 3487.5f, 315, 315}, {"cmdAction", 7, 3120, 3817, 315, 315},
        {"lblDesc", 3, 3465, 3045, {}, {}},      {"lvwItems", 2, 3465, 3255, 2460, 1110},
        {"chkOpenInNewWindow", -1, 210, 4455, 5715, {}},
        {"cmdAction", 2, 5175, 7245, 1110, 315}, {"cmdAction", 1, 3945, 7245, 1110, 315},
        {"cmdAction", 0, 2715, 7245, 1110, 315},
    };
    for (const auto& row : rows) {
        const auto& control = editor->Control(row.name, row.index);
        SCOPED_TRACE(control.Reference());
        EXPECT_EQ(control.Left(), row.left);
        EXPECT_EQ(control.Top(), row.top);
        EXPECT_EQ(control.Width(), row.width.value_or(control.Width()));
        EXPECT_EQ(control.Height(), row.height.value_or(control.Height()));
    }
    // The column is 300 narrower than its list: 4545 - 300 = 4245 and 2460 - 300 = 2160.
    EXPECT_EQ(Column(*editor, 0), 4245);
    EXPECT_EQ(Column(*editor, 1), 2160);
    EXPECT_EQ(Column(*editor, 2), 2160);
    EXPECT_EQ(editor->Height(), 7245 + 315 + 495);
    EXPECT_EQ(editor->ScaleWidth(), 6405);
    EXPECT_EQ(editor->BackColor(), editor->Control("fraProperties").BackColor());
    EXPECT_EQ(editor->BackColor(), editor->Control("fraPromptAnswers").BackColor());
}

TEST_F(HyperlinkEditorLayout, SumsRoundHalfToEvenWhileTheArrowButtonKeepsItsHalfTwip) {
    auto editor = Arranged({{3, 1200}});
    auto& arrow = editor->Control("cmdAction", 6);
    EXPECT_EQ(arrow.Top(), 3487.5f);
    // 3487.5 + 315 lies halfway between two integers and goes to the even one; rounding half up
    // would give 3803.
    EXPECT_EQ(editor->GetBottom(arrow), 3802);  // 3802.5
    auto& probe = editor->Control("lblResize");
    struct Case {
        float start, size;
        int32_t sum;
    };
    // Three of the sums are ties: 1.5 and 2.5 both give 2, and -2.5 gives -2. The fourth, 10.25,
    // is ordinary rounding.
    for (const auto& c : {Case{0.5f, 1, 2}, Case{1.5f, 1, 2}, Case{10.25f, 0, 10}, Case{-2.5f, 0, -2}}) {
        probe.Move(c.start, c.start, c.size, c.size);
        EXPECT_EQ(editor->GetBottom(probe), c.sum) << c.start;
        EXPECT_EQ(editor->GetRight(probe), c.sum) << c.start;
    }
    // Beyond 2147483647, the largest int32_t, so the sum has no valid answer and must throw.
    probe.SetTop(3e9f);
    EXPECT_THROW(editor->GetBottom(probe), RWError);
}

TEST_F(HyperlinkEditorLayout, WiderCaptionsWidenTheButtonColumnAndNarrowOnlyTheListOfLinks) {
    auto narrow = Everything(*Arranged({{11, 1200}}));
    auto editor = Arranged({{11, 1700}});
    auto wide = Everything(*editor);
    for (const int16_t index : kSideButtons) {
        auto& [left, top, width, height] = wide.at("cmdAction(" + std::to_string(index) + ")");
        EXPECT_EQ(left, 4285);
        EXPECT_EQ(width, 2000);
        // Copies the wide geometry over the narrow one, and the list's expected loss of 500 is
        // taken off further down. What remains in the comparison of the two maps is every control
        // that must not have changed.
        auto& before = narrow.at("cmdAction(" + std::to_string(index) + ")");
        before = {left, top, width, height};
    }
    EXPECT_EQ(std::get<2>(wide.at("lvwItems(0)")), 4545 - 500);
    EXPECT_EQ(Column(*editor, 0), 4245 - 500);
    std::get<2>(narrow.at("lvwItems(0)")) -= 500;
    EXPECT_EQ(wide, narrow);
    EXPECT_EQ(editor->Width(), Arranged({{11, 1200}})->Width());
}

TEST_F(HyperlinkEditorLayout, AListOfLinksTooNarrowKeepsItsWidthAndEveryOtherSettingIsMade) {
    auto editor = Arranged({{4, 6000}});  // W 6300: the buttons start at -15, the list would be -255 wide
    EXPECT_EQ(Of(editor->Control("cmdAction", 3)), std::make_tuple(-15.0f, 120.0f, 6300.0f, 315.0f));
    // The negative width is not applied, so the list stays at 3975, and its column follows that
    // actual width rather than the computed one.
    EXPECT_EQ(Of(editor->Control("lvwItems", 0)), std::make_tuple(105.0f, 105.0f, 3975.0f, 1995.0f));
    EXPECT_EQ(Column(*editor, 0), 3975 - 300);
    EXPECT_EQ(Of(editor->Control("fraProperties")), std::make_tuple(120.0f, 2190.0f, 6165.0f, 4920.0f));
    EXPECT_EQ(editor->Control("cmdAction", 0).Left(), 2715);
    EXPECT_EQ(editor->Height(), 8055);
}

TEST_F(HyperlinkEditorLayout, ACaptionThatCannotBeMeasuredIsLeftOutOfTheButtonColumn) {
    // Without the failing caption the widest is 1000, so the column is 1300. The list gains the
    // 200 saved against a column of 1500: 4545 + 200 = 4745.
    auto editor = Arranged({{9, -1}, {10, 1000}});
    EXPECT_EQ(editor->Control("cmdAction", 3).Width(), 1300);
    EXPECT_EQ(editor->Control("lvwItems", 0).Width(), 6405 - 1420 - 240);
}

class HyperlinkEditorLayoutWhenLoaded : public test::HyperlinkDocument {};

TEST_F(HyperlinkEditorLayoutWhenLoaded, CaptionsTooWideForTheListOfLinksStillOpenTheEditorLaidOut) {
    auto record = RWHyperlinkProperties{};
    auto script = std::make_shared<CScriptedFormPresenter>();
    ScopedFormPresenter presenter(script);
    // Makes a column of 9300, for which the list would have to be 4545 - 7800 = -3255 wide. The
    // editor must open all the same.
    ScopedTextMeasurer measurer(std::make_shared<ScriptedMeasurer>([](const std::string&) { return 9000.0f; }));
    script
        ->Inspect([](CForm& form) {
            EXPECT_EQ(form.Control("lvwItems", 0).Width(), 3975);
            EXPECT_EQ(form.Control("cmdAction", 3).Width(), 9300);
            EXPECT_EQ(form.Control("cmdAction", 2).Top(), 7245);
        })
        .Click({"cmdAction", 1});
    auto editor = std::make_shared<frmRWHyperlinkEditor>();
    ErrorInfoPtr error;
    RWStatus status = RWStatus::Failed;
    // The steps above were only recorded; they are played during this call, and the click on
    // button 1 ends it with NotApplicable.
    editor->LoadForm(*document, record, error, status);
    EXPECT_TRUE(script->Failures().empty());
    EXPECT_EQ(status, RWStatus::NotApplicable);
}

}  // namespace
}  // namespace rw
