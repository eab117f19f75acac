/*
 * Exercises a form model with no window: controls held by a form, the events they raise, and a
 * simulated user. The sample form builds its controls from its design when they are first read and
 * lets them go on Unload. Code sets properties directly, while CFormUser is held to what a person
 * could do, so it refuses hidden, disabled or locked controls. Events are written in order to
 * form->heard, and property changes go to Listen callbacks. The last test covers forms that host
 * an outside control made by class id.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/forms/CCommandButton.h"
#include "platform/forms/CFixedTextMeasurer.h"
#include "platform/forms/CFormUser.h"
#include "platform/forms/CHostedControl.h"
#include "platform/forms/FormErrors.h"
#include "platform/forms/FormServices.h"
#include "platform/forms/SampleForm.h"
#include "reportwriting/ComponentRegistry.h"
#include "support/ErrorOf.h"

namespace rw {
namespace {

using test::SampleForm;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class FormModel : public ::testing::Test {
protected:
    // These helpers look the control up at every call and keep no reference, so they still work
    // after Unload has replaced the controls.
    CCheckBox& Open() { return form->Get<CCheckBox>("chkOpen"); }
    COptionButton& Kind(int16_t index) { return form->Get<COptionButton>("optKind", index); }
    COptionButton& Mode(int16_t index) { return form->Get<COptionButton>("optMode", index); }
    CListView& Items() { return form->Get<CListView>("lvwItems", 0); }
    // Fills the list with items keyed a, b, c… texted A, B, C…
    void FillItems(int count) {
        // Position 0 appends, so the items stand in the order of their letters. The letter
        // arithmetic holds for up to 26 items.
        for (int i = 0; i < count; ++i)
            Items().AddItem(0, std::string(1, char('a' + i)), std::string(1, char('A' + i)));
    }
    // Reads by position from 1 to the count, so the result shows the order as well as the texts.
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (int32_t position = 1; position <= Items().ItemCount(); ++position) texts.push_back(Items().Item(position).Text());
        return texts;
    }

    std::shared_ptr<SampleForm> form = std::make_shared<SampleForm>();
    // Declared after the form it refers to, so it is built later and destroyed first.
    CFormUser user{*form};
};

TEST_F(FormModel, ControlsAreFoundByNameAndIndexAndNothingElse) {
    // Names are found in any case, and Reference gives the spelling of the design.
    EXPECT_EQ(form->Control("CHKOPEN").Reference(), "chkOpen");
    EXPECT_EQ(form->Control("cmdAction", 1).Caption(), "Cancel");
    EXPECT_EQ(form->Control("optKind", 1).Container(), &form->Control("fraKind"));
    // An index of -1 means none. The rows are an unknown name, an index past the array, an array's
    // name without an index, a single control with one, and an empty name.
    const struct {
        std::string name;
        int16_t index;
    } missing[] = {{"chkClosed", -1}, {"cmdAction", 2}, {"cmdAction", -1}, {"chkOpen", 0}, {"", -1}};
    for (const auto& m : missing) {
        EXPECT_EQ(test::ErrorOf([&] { form->Control(m.name, m.index); }), errors::SubscriptOutOfRange) << m.name;
        EXPECT_FALSE(form->HasControl(m.name, m.index));
    }
    // This control exists but is not a check box, hence a type mismatch and not a failed lookup.
    EXPECT_EQ(test::ErrorOf([&] { form->Get<CCheckBox>("cmdAction", 0); }), errors::TypeMismatch);
    // A second control of a name and index, or a name both in an array and out of one.
    EXPECT_EQ(test::ErrorOf([&] { form->AddControl(std::make_shared<CCommandButton>("CMDACTION", 1)); }),
              formerrors::AlreadyLoaded);
    EXPECT_EQ(test::ErrorOf([&] { form->AddControl(std::make_shared<CCommandButton>("cmdAction")); }),
              formerrors::AlreadyLoaded);
    // Refused as well, which leaves the 13 controls of the design.
    EXPECT_EQ(test::ErrorOf([&] { form->AddControl(nullptr); }), errors::ObjectRequired);
    EXPECT_EQ(form->Controls().size(), 13u);
}

TEST_F(FormModel, ARefusedSettingKeepsWhatWasThere) {
    auto& label = form->Control("lblName");
    // Each row makes one setting that must be refused. The values are read only after all rows
    // have run, so a setter that stored first and raised later would show up below.
    const struct {
        const char* what;
        std::function<void()> set;
        int32_t error;
    } cases[] = {
        {"width", [&] { label.SetWidth(-1); }, formerrors::InvalidPropertyValue},
        {"height", [&] { label.SetHeight(-0.5f); }, formerrors::InvalidPropertyValue},
        {"move", [&] { label.Move(5, 5, 10, -1); }, formerrors::InvalidPropertyValue},
        {"tab index", [&] { label.SetTabIndex(-1); }, formerrors::InvalidPropertyValue},
        {"tab stop of a label", [&] { label.SetTabStop(true); }, errors::NotSupported},
        {"tab index of a timer", [&] { form->Control("tmrTick").SetTabIndex(0); }, errors::NotSupported},
        {"check box at 3", [&] { Open().SetValue(3); }, formerrors::InvalidPropertyValue},
        {"list entry", [&] { form->Get<CComboBox>("cboStyle").SetListIndex(0); }, formerrors::InvalidPropertyValue},
        {"interval", [&] { form->Get<CTimer>("tmrTick").SetInterval(-50); }, formerrors::InvalidPropertyValue},
        {"frame in itself", [&] { form->Control("fraKind").SetContainer(&form->Control("fraKind")); },
         errors::InvalidProcedureCall},
        {"container not a frame", [&] { label.SetContainer(&form->Control("txtName")); }, errors::TypeMismatch},
        {"window size", [&] { form->SetClientSize(-1, 10); }, formerrors::InvalidPropertyValue},
    };
    for (const auto& c : cases) EXPECT_EQ(test::ErrorOf(c.set), c.error) << c.what;
    // In the Move row only the height was bad, yet left, top and width are unchanged too: all four
    // are checked before one is stored.
    EXPECT_EQ(label.Left(), 120);
    EXPECT_EQ(label.Top(), 120);
    EXPECT_EQ(label.Width(), 1000);
    EXPECT_EQ(label.Height(), 195);
    EXPECT_EQ(label.TabIndex(), 0);
    EXPECT_FALSE(label.TabStop());
    EXPECT_EQ(Open().Value(), CCheckBox::Unchecked);
    EXPECT_EQ(form->ScaleWidth(), 4000);
    // Refused settings raise no events either.
    EXPECT_THAT(form->heard, IsEmpty());
}

TEST_F(FormModel, EachChangeTellsTheListenersOnceAndASameValueNobody) {
    std::vector<std::pair<std::string, FormProperty>> told;
    // Loads the controls before the listener is attached, so nothing from building the design can
    // enter the list.
    form->Controls();
    form->Listen([&](const FormChange& change) {
        // A change without a control is one of the form itself.
        told.emplace_back(change.control ? change.control->Reference() : "form", change.property);
    });
    auto& box = form->Get<CTextBox>("txtName");
    box.SetText("abc");
    box.SetText("abc");
    box.SetEnabled(false);
    box.SetEnabled(false);
    box.Move(1200, 120, 2500, 285);  // only the width differs
    Open().SetValue(CCheckBox::Grayed);
    form->SetCaption("Sample");
    form->SetCaption("Sample");
    form->Control("cmdAction", 0).SetBackColor(syscolor::WindowBackground);
    // Nine calls leave six entries: the three repeats change nothing, and Move reports the width
    // alone.
    EXPECT_THAT(told, ElementsAre(std::pair<std::string, FormProperty>{"txtName", FormProperty::Text},
                                  std::pair<std::string, FormProperty>{"txtName", FormProperty::Enabled},
                                  std::pair<std::string, FormProperty>{"txtName", FormProperty::Width},
                                  std::pair<std::string, FormProperty>{"chkOpen", FormProperty::Value},
                                  std::pair<std::string, FormProperty>{"form", FormProperty::Caption},
                                  std::pair<std::string, FormProperty>{"cmdAction(0)", FormProperty::BackColor}));
}

TEST_F(FormModel, AnOptionButtonClearsTheOthersOfItsContainerOnly) {
    // The Mode and Kind buttons have different containers and form separate groups, so this choice
    // outlasts both Kind selections.
    Mode(1).SetValue(true);
    Kind(0).SetValue(true);
    Kind(1).SetValue(true);
    Kind(1).SetValue(true);  // selected already: no click
    EXPECT_FALSE(Kind(0).Value());
    EXPECT_TRUE(Kind(1).Value());
    EXPECT_TRUE(Mode(1).Value());
    EXPECT_FALSE(Mode(0).Value());
    user.Click(Mode(0));
    EXPECT_FALSE(Mode(1).Value());
    EXPECT_TRUE(Kind(1).Value());
    // A click is heard for the button that becomes selected, not for the one this clears: Kind(1)
    // clears Kind(0) silently, and Mode(0) clears Mode(1).
    EXPECT_THAT(form->heard,
                ElementsAre("click optMode(1)", "click optKind(0)", "click optKind(1)", "click optMode(0)"));
}

TEST_F(FormModel, ACheckBoxClicksWhenItsValueChangesAndCountsCheckedOnlyAtOne) {
    Open().SetValue(CCheckBox::Checked);
    Open().SetValue(CCheckBox::Checked);
    EXPECT_TRUE(Open().IsChecked());
    Open().SetValue(CCheckBox::Grayed);
    EXPECT_FALSE(Open().IsChecked());
    user.Click(Open());  // greyed: the user's click checks it
    EXPECT_EQ(Open().Value(), CCheckBox::Checked);
    user.Click(Open());
    EXPECT_EQ(Open().Value(), CCheckBox::Unchecked);
    // Code may set Grayed, as above, but the user cannot pick it.
    EXPECT_EQ(test::ErrorOf([&] { user.Check(Open(), CCheckBox::Grayed); }), errors::InvalidProcedureCall);
    // The four are the change to Checked, the change to Grayed and the user's two clicks. The
    // repeated Checked and the refused choice add none.
    EXPECT_EQ(form->heard.size(), 4u);
}

TEST_F(FormModel, ADropDownListHoldsEntriesWithNumbersAndClicksOnAnotherChoice) {
    auto& list = form->Get<CComboBox>("cboStyle");
    // AddItem returns the new entry's position, counted from 0, and selects nothing, so ListIndex
    // stays at -1.
    EXPECT_EQ(list.AddItem("Page", 2), 0);
    EXPECT_EQ(list.AddItem("Section", 3), 1);
    EXPECT_EQ(list.ListIndex(), -1);
    list.SetListIndex(1);
    list.SetListIndex(1);
    EXPECT_EQ(list.ItemData(list.ListIndex()), 3);
    EXPECT_EQ(list.ShownText(), "Section");
    // Reading past the end and selecting past the end raise different errors.
    EXPECT_EQ(test::ErrorOf([&] { list.ItemData(2); }), formerrors::InvalidArrayIndex);
    EXPECT_EQ(test::ErrorOf([&] { list.SetListIndex(2); }), formerrors::InvalidPropertyValue);
    user.Choose(list, 0);
    EXPECT_EQ(list.ListIndex(), 0);
    list.Clear();
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.ListCount(), 0);
    // One click comes from the first SetListIndex(1) and one from the user's choice. The repeat,
    // the refused index and Clear, though it drops the selection, raise none.
    EXPECT_THAT(form->heard, ElementsAre("click cboStyle", "click cboStyle"));
}

TEST_F(FormModel, ATabIndexMovesTheControlAndTheOthersCloseUp) {
    auto& ok = form->Control("cmdAction", 0);
    auto& name = form->Control("txtName");
    EXPECT_EQ(ok.TabIndex(), 10);  // the tab order is the design order, past the timer outside it
    // The button goes from 10 to 0, and those it passes move up by one: lblName from 0 to 1,
    // txtName from 1 to 2.
    ok.SetTabIndex(0);
    EXPECT_EQ(ok.TabIndex(), 0);
    EXPECT_EQ(form->Control("lblName").TabIndex(), 1);
    EXPECT_EQ(name.TabIndex(), 2);
    // Twelve controls take part, the 13 less the timer, so the last index is 11. With txtName gone
    // from 2, cmdAction(1) closes up from 11 to 10.
    name.SetTabIndex(100);  // past the last: the last
    EXPECT_EQ(name.TabIndex(), 11);
    EXPECT_EQ(form->Control("cmdAction", 1).TabIndex(), 10);
    EXPECT_EQ(form->FirstFocusable(), &ok);
}

TEST_F(FormModel, AKeyReachesTheFormFirstOnlyWithKeyPreview) {
    // With preview the form hears the key first and may swallow it; consumed is the key it
    // swallows, and -1 swallows none. Without preview the form hears the key only when no control
    // has the focus. In the last row 65 is both pressed and swallowed, so the box hears nothing.
    const struct {
        bool preview;
        bool focusOnBox;
        int16_t consumed;
        std::vector<std::string> heard;
    } cases[] = {
        {false, true, -1, {"txtName key 65"}},
        {false, false, -1, {"form key 65"}},
        {true, true, -1, {"form key 65", "txtName key 65"}},
        {true, true, 65, {"form key 65"}},
    };
    for (const auto& c : cases) {
        form->heard.clear();
        form->SetKeyPreview(c.preview);
        form->consumed = c.consumed;
        if (c.focusOnBox) {
            user.Focus(form->Control("txtName"));
        } else {
            user.FocusForm();
        }
        user.Key(65);
        EXPECT_EQ(form->heard, c.heard) << c.preview << c.focusOnBox << c.consumed;
    }
    // A focused control that was hidden since takes no key.
    user.Focus(form->Control("txtName"));
    form->Control("txtName").SetVisible(false);
    form->heard.clear();
    // With preview off, the form can hear the key only because the box no longer takes it.
    form->SetKeyPreview(false);
    user.Key(66);
    EXPECT_THAT(form->heard, ElementsAre("form key 66"));
}

TEST_F(FormModel, TheUserCannotReachAHiddenOrDisabledControlOrWhatItsFrameHolds) {
    // Each row first puts something out of reach and then has the user try it. The last two need
    // no preparation: the design's window is not sizable, and a label takes no focus.
    const struct {
        const char* what;
        std::function<void(SampleForm&)> hide;
        std::function<void(SampleForm&, CFormUser&)> act;
    } cases[] = {
        {"disabled button", [](SampleForm& f) { f.Control("cmdAction", 0).SetEnabled(false); },
         [](SampleForm& f, CFormUser& u) { u.Click(f.Control("cmdAction", 0)); }},
        {"hidden box", [](SampleForm& f) { f.Control("chkOpen").SetVisible(false); },
         [](SampleForm& f, CFormUser& u) { u.Click(f.Control("chkOpen")); }},
        {"disabled frame", [](SampleForm& f) { f.Control("fraKind").SetEnabled(false); },
         [](SampleForm& f, CFormUser& u) { u.Click(f.Control("optKind", 1)); }},
        {"locked text", [](SampleForm& f) { f.Get<CTextBox>("txtName").SetLocked(true); },
         [](SampleForm& f, CFormUser& u) { u.Type(f.Control("txtName"), "x"); }},
        {"fixed window", [](SampleForm&) {}, [](SampleForm&, CFormUser& u) { u.Resize(5000, 5000); }},
        {"focus on a label", [](SampleForm&) {}, [](SampleForm& f, CFormUser& u) { u.Focus(f.Control("lblName")); }},
    };
    for (const auto& c : cases) {
        // A new form for each row, so that what one row hides cannot cause the refusal of the
        // next.
        SampleForm fresh;
        CFormUser acting(fresh);
        c.hide(fresh);
        EXPECT_EQ(test::ErrorOf([&] { c.act(fresh, acting); }), errors::InvalidProcedureCall) << c.what;
        // From here on the checks apply to every row: a refusal comes before any event, value,
        // text, size or focus changes.
        EXPECT_THAT(fresh.heard, IsEmpty()) << c.what;
        EXPECT_FALSE(fresh.Get<COptionButton>("optKind", 1).Value());
        EXPECT_EQ(fresh.Get<CTextBox>("txtName").Text(), "");
        EXPECT_EQ(fresh.ScaleWidth(), 4000);
        EXPECT_EQ(fresh.ActiveControl(), nullptr);
    }
}

TEST_F(FormModel, ASizableWindowResizesInOneStep) {
    // The design's border does not let the user resize, so it is changed first.
    form->SetBorder(FormBorder::Sizable);
    // Resize takes the outer size. Adding 100 and 200 to the present one grows the inner area by
    // the same amounts, 4000 to 4100 in width, however thick the frame is.
    user.Resize(form->Width() + 100, form->Height() + 200);
    EXPECT_EQ(form->ScaleWidth(), 4100);
    EXPECT_EQ(form->ScaleHeight(), 3200);
    // Both directions changed, but the form hears a single resize.
    EXPECT_THAT(form->heard, ElementsAre("resize"));
}

TEST_F(FormModel, UnloadingLetsTheControlsGoAndTheNextReadFindsTheDesign) {
    // Holding this control past Unload lets its link to the form be checked, and keeps its address
    // from being reused by the control that replaces it.
    std::shared_ptr<CControl> before;
    for (const auto& control : form->Controls())
        if (control.get() == &Open()) before = control;
    Open().SetValue(CCheckBox::Checked);
    user.Focus(Open());
    form->Unload();
    EXPECT_FALSE(form->Loaded());
    EXPECT_EQ(before->Form(), nullptr);
    EXPECT_EQ(form->ActiveControl(), nullptr);
    // This read loads the form again from the design, so the Checked set before the unload is
    // gone.
    EXPECT_EQ(Open().Value(), CCheckBox::Unchecked);
    EXPECT_NE(&Open(), before.get());
    EXPECT_TRUE(form->Loaded());
}

// Gives 100.5 per character and one fixed height, so expected sizes are plain arithmetic. The text
// "fail" raises, to show what a label does when measuring fails.
class FixedMeasurer : public ITextMeasurer {
public:
    float TextWidth(const std::string& text) override {
        if (text == "fail") throw RWError(5, "no font");
        return static_cast<float>(text.size()) * 100.5f;
    }
    float TextHeight(const std::string&) override { return 210; }
};

TEST_F(FormModel, ASelfSizingLabelTakesTheMeasuredSizeOfItsCaption) {
    ScopedTextMeasurer measurer(std::make_shared<FixedMeasurer>());
    auto& label = form->Get<CLabel>("lblName");
    label.SetCaption("Wide");
    EXPECT_EQ(label.Width(), 1000);  // not sizing itself yet
    label.SetAutoSize(true);
    // Switching self-sizing on measures the caption already there: 4 characters at 100.5 make 402.
    EXPECT_EQ(label.Width(), 402);
    EXPECT_EQ(label.Height(), 210);
    label.SetCaption("Wider");
    // Each later caption is measured as it is set: 5 times 100.5 is 502.5.
    EXPECT_EQ(label.Width(), 502.5f);
    // The measurer's error reaches the caller, and the label keeps the size it had.
    EXPECT_EQ(test::ErrorOf([&] { label.SetCaption("fail"); }), 5);
    EXPECT_EQ(label.Width(), 502.5f);
}

TEST_F(FormModel, TheDefaultMeasurerCountsUtf16UnitsOfTheLongestLine) {
    CFixedTextMeasurer fixed;
    EXPECT_EQ(fixed.TextWidth(""), 0);
    // Both kinds of line end split the text and count for nothing, which leaves lines of 2, 4 and
    // 1 units; the longest decides.
    EXPECT_EQ(fixed.TextWidth("ab\r\nabcd\nx"), 4 * CFixedTextMeasurer::kUnitWidth);
    // Six bytes but three units: the accented letter takes one UTF-16 unit and the emoji, a
    // surrogate pair, takes two.
    EXPECT_EQ(fixed.TextWidth("\xC3\xA9\xF0\x9F\x98\x80"), 3 * CFixedTextMeasurer::kUnitWidth);  // é and one emoji
    EXPECT_EQ(fixed.TextHeight("a\nb"), 2 * CFixedTextMeasurer::kLineHeight);
}

TEST_F(FormModel, AListViewKeepsItsItemsInPlaceAndHashedByKey) {
    FillItems(3);
    // The new item takes place 2, and B and C move to 3 and 4; their Index follows.
    auto& inserted = Items().AddItem(2, "Mid", "M", 2);
    EXPECT_THAT(Texts(), ElementsAre("A", "M", "B", "C"));
    EXPECT_EQ(inserted.Index(), 2);
    // Keys ignore case in lookups, and so "MID" is refused as a duplicate below.
    EXPECT_EQ(Items().ItemByKey("mid").Text(), "M");
    EXPECT_EQ(Items().Item(4).Index(), 4);
    EXPECT_EQ(test::ErrorOf([&] { Items().AddItem(0, "MID", "again"); }), formerrors::KeyNotUnique);
    // With four items, 6 lies beyond even the place after the last.
    EXPECT_EQ(test::ErrorOf([&] { Items().AddItem(6, "z", "Z"); }), formerrors::IndexOutOfBounds);
    EXPECT_EQ(test::ErrorOf([&] { Items().ItemByKey("none"); }), formerrors::ElementNotFound);
    // Position 0 means the end when adding, but names no item to remove.
    EXPECT_EQ(test::ErrorOf([&] { Items().RemoveItem(0); }), formerrors::IndexOutOfBounds);
    EXPECT_EQ(Items().ItemCount(), 4);
    // Items without a key do not clash with each other, and no lookup finds them.
    Items().AddItem(0, "", "no key");
    Items().AddItem(0, "", "no key either");
    EXPECT_EQ(Items().FindItem(""), nullptr);
}

TEST_F(FormModel, RemovingTheSelectedItemSelectsTheOneNowInItsPlaceOrTheNewLast) {
    FillItems(3);
    // Removing 1 or 2 selects the item that moves into the gap. Removing 3 leaves no item in that
    // place, so the new last one, B, is selected.
    const struct {
        int32_t removed;
        const char* selectedAfter;
    } cases[] = {{1, "B"}, {2, "C"}, {3, "B"}};
    for (const auto& c : cases) {
        // Emptied first, because filling again would repeat the keys a to c.
        Items().ClearItems();
        FillItems(3);
        Items().Item(c.removed).SetSelected(true);
        Items().RemoveItem(c.removed);
        ASSERT_NE(Items().SelectedItem(), nullptr);
        EXPECT_EQ(Items().SelectedItem()->Text(), c.selectedAfter) << c.removed;
    }
    // The last case left A and B. With nothing selected, removing A selects nothing, and its key
    // goes with it.
    Items().SelectItem(nullptr);
    Items().RemoveItem(1);
    EXPECT_EQ(Items().SelectedItem(), nullptr);  // an unselected removal selects nothing
    EXPECT_EQ(Items().FindItem("a"), nullptr);
}

TEST_F(FormModel, ItemEditingStartsByCodeAndTheHandlerMayRefuseTheUsersText) {
    FillItems(2);
    // Starting an edit needs an item chosen first, and ending one needs an edit under way.
    EXPECT_EQ(test::ErrorOf([&] { Items().StartLabelEdit(); }), errors::InvalidProcedureCall);
    EXPECT_EQ(test::ErrorOf([&] { user.EndLabelEdit(Items(), "x"); }), errors::InvalidProcedureCall);
    user.Choose(Items(), 2);
    Items().StartLabelEdit();
    EXPECT_EQ(Items().EditingItem(), &Items().Item(2));
    // The handler hears the new text but refuses it, so the item keeps B.
    user.EndLabelEdit(Items(), "");
    EXPECT_EQ(Items().Item(2).Text(), "B");
    Items().StartLabelEdit();
    // An accepted text is stored as typed, with its outer spaces.
    user.EndLabelEdit(Items(), " Bee ");
    EXPECT_EQ(Items().Item(2).Text(), " Bee ");
    EXPECT_EQ(Items().EditingItem(), nullptr);
    EXPECT_THAT(form->heard, ElementsAre("item B", "renamed to ", "renamed to  Bee "));
    // Choosing an item gave the list the focus, and the edits have left it there.
    EXPECT_EQ(form->ActiveControl(), &Items());
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

constexpr const char* kBrowserClass = "{0F0E0D0C-1111-4222-8333-944455556666}";

// Has nothing but its identity, which is all the hosting test compares.
class Browser : public virtual IUnknown {};

// A form holding an outside control of `classId`, after a label.
class HostingForm : public CForm {
public:
    explicit HostingForm(const char* classId) : CForm("frmHosting"), classId_(classId) {}

protected:
    // Runs when the controls are first read, not in the constructor, so a class id that cannot be
    // created fails at the first lookup.
    void Design() override {
        const ControlDesign rows[] = {
            {ControlKind::Label, "lblTitle", -1, 0, 0, 100, 100},
            {.kind = ControlKind::Hosted, .name = "ctlBrowser", .index = -1, .left = 0, .top = 200, .width = 900,
             .height = 900, .classId = classId_},
        };
        DesignControls(*this, rows);
    }

private:
    // Only the pointer is kept, and Design reads it later, so the text must live as long as the
    // form.
    const char* classId_;
};

TEST(FormModelHosting, AnOutsideControlIsMadeByItsClassIdAndWithoutItTheFormHasNoControls) {
    const auto browser = std::make_shared<Browser>();
    // The factory hands out the one object made above, so the hosted object can be compared with
    // it by pointer.
    ScopedComponent component(kBrowserClass, [&] { return browser; });
    HostingForm hosting(kBrowserClass);
    EXPECT_EQ(hosting.Get<CHostedControl>("ctlBrowser").Object(), browser);

    HostingForm missing("{00000000-0000-0000-0000-000000000000}");
    // Tried twice because a failed load must leave no half-built form. The label comes before the
    // hosted control in the design, yet the second lookup fails just as the first did.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(test::ErrorOf([&] { missing.Control("lblTitle"); }), errors::CannotCreateComponent);
        EXPECT_FALSE(missing.Loaded());
    }
}

}  // namespace
}  // namespace rw
