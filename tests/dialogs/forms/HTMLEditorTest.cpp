/*
 * Tests the HTML editor dialog as the library runs it from the document's selection. The fixture
 * builds a layout with two HTML fields and a text field; a test selects fields, queues the
 * scripted user's steps, calls Show and then checks the status, the field's text and the property
 * records logged. Selecting comes before Show, because it also resets what the tests count as
 * logged and reported.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dialogs/forms/frmRWHTMLEditor.h"
#include "dialogs/modRWHTMLEditor.h"
#include "editing/CRWLayoutSelection.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "fields/simple/CRWFieldHTML.h"
#include "layout/CRWBody.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "layout/LayoutsFixture.h"
#include "platform/forms/CFormUser.h"
#include "platform/forms/CScriptedFormPresenter.h"
#include "platform/forms/CTextBox.h"
#include "platform/forms/FormListing.h"
#include "platform/forms/FormServices.h"
#include "tracking/CRWCommand.h"
#include "tracking/RWCommandRecords.h"

namespace rw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A layout with two HTML fields and a text field in its detail strip, the library's own HTML
// editor run by a scripted user; what setting the fields up logged is forgotten.
class HTMLEditor : public test::Layouts {
protected:
    HTMLEditor() {
        EXPECT_TRUE(Load(builder.AddBandedDefinition("Plain").definition));
        layout = LayoutAt(1);
        strip = layout->Body()->Detail()->Subsections()->ItemByIndex(1);
        first = AddHTML("<b>one</b>");
        second = AddHTML("<i>two</i>");
        int32_t row = -1;
        strip->Fields()->AddText("text", 0.5, 2, 1, 0.5, row, errorInfo);
        text = strip->Fields()->ItemByIndex(row);
    }
    std::shared_ptr<CRWFieldHTML> AddHTML(const std::string& html) {
        int32_t row = -1;
        // The server has no control of this kind, so the field is made in the strip's table alone.
        strip->Fields()->Data()->AddNew(RWFieldType::HTML, row, errorInfo, 0, status);
        EXPECT_EQ(status, RWStatus::Done);
        auto field = QueryInterface<CRWFieldHTML>(strip->Fields()->ItemByIndex(row));
        field->SetHTMLText(html);
        return field;
    }
    // Selects the fields together: the first with false for the flag that the later ones pass as
    // true. Afterwards the logged commands are dropped and the reports counted, so a test sees
    // only what the dialog itself adds.
    void Select(const std::vector<std::shared_ptr<IRWField>>& fields) {
        for (size_t at = 0; at < fields.size(); ++at) layout->Selection()->SelectField(fields[at], at > 0, errorInfo, status);
        services->manager->pushed.clear();
        reportedBefore = reporter->Records().size();
    }
    RWStatus Show() { return RWShowHTMLEditor(*document, errorInfo); }
    // The property records logged, as "property:new".
    std::vector<std::string> Logged() const {
        std::vector<std::string> records;
        for (const auto& command : services->manager->pushed)
            records.push_back(command->Params()->Item(kParamProperty).ToString() + ":" +
                              command->Params()->Item(kParamNewValue).ToString());
        return records;
    }

    std::shared_ptr<CScriptedFormPresenter> script = std::make_shared<CScriptedFormPresenter>();
    ScopedFormPresenter presenterScope{script};
    std::shared_ptr<CRWLayout> layout;
    std::shared_ptr<CRWSubsection> strip;
    std::shared_ptr<CRWFieldHTML> first, second;
    std::shared_ptr<IRWField> text;
    size_t reportedBefore = 0;
};

TEST_F(HTMLEditor, WithoutExactlyOneSelectedHTMLFieldNoDialogShowsAndTheAnswerIsThree) {
    const struct {
        const char* what;
        std::function<void()> select;
    } cases[] = {
        {"two HTML fields", [&] { Select({first, second}); }},
        {"a text field", [&] { Select({text}); }},
        {"a strip",
         [&] {
             layout->Selection()->SelectSubsection(strip, errorInfo, status);
             // This case selects a strip and so bypasses Select; it must take the count of reports
             // itself.
             reportedBefore = reporter->Records().size();
         }},
    };
    for (const auto& c : cases) {
        c.select();
        // Cleared for each case, or the error of the case before would satisfy the check below.
        errorInfo = nullptr;
        EXPECT_EQ(Show(), RWStatus::Failed) << c.what;
        ASSERT_NE(errorInfo, nullptr) << c.what;
        ASSERT_EQ(reporter->Records().size(), reportedBefore + 1) << c.what;
        const auto& reported = reporter->Records().back();
        EXPECT_EQ(reported.number, 0) << c.what;
        EXPECT_EQ(reported.className, "modRWHTMLEditor");
        EXPECT_EQ(reported.procedureName, "RWShowHTMLEditor");
    }
    // The refusal comes before the form is shown, in all three cases.
    EXPECT_THAT(script->Shown(), IsEmpty());
    EXPECT_EQ(first->HTMLText(), "<b>one</b>");
}

TEST_F(HTMLEditor, TheTypedTextIsStoredAsOneRecordAndLeavingOrKeepingItChangesNothing) {
    Select({second});
    std::string shown;
    script->Inspect([&](CForm& f) { shown = f.Get<CTextBox>("txtHTML").Text(); })
        .Type({"txtHTML", -1}, "  <p>new</p>\n ")
        .Click({"cmdAction", RWLibraryForm::kOK});
    EXPECT_EQ(Show(), RWStatus::Done);
    EXPECT_EQ(shown, "<i>two</i>");
    EXPECT_EQ(second->HTMLText(), "<p>new</p>\n");  // spaces go from both ends, the line break stays
    // Property 62 is the one the dialog logs for the text. The record holds the trimmed text, the
    // same that the field stores.
    EXPECT_THAT(Logged(), ElementsAre("62:<p>new</p>\n"));

    // Four ways to end without a change. Plain OK is one of them, since trimming the stored text
    // gives the same text again. The form has no key preview, so the Escape step first puts the
    // focus on the form itself, where the key is handled.
    const std::function<void(CScriptedFormPresenter&)> unchanged[] = {
        [](CScriptedFormPresenter& s) { s.Click({"cmdAction", RWLibraryForm::kOK}); },
        [](CScriptedFormPresenter& s) { s.Type({"txtHTML", -1}, "x").Click({"cmdAction", RWLibraryForm::kCancel}); },
        [](CScriptedFormPresenter& s) { s.Type({"txtHTML", -1}, "x").FocusForm().Key(CFormUser::KeyEscape); },
        [](CScriptedFormPresenter& s) { s.Close(); },
    };
    for (const auto& way : unchanged) {
        // The record of the edit above, still in the list at the first pass, would otherwise be
        // counted here.
        services->manager->pushed.clear();
        way(*script);
        EXPECT_EQ(Show(), RWStatus::NotApplicable);
        EXPECT_EQ(second->HTMLText(), "<p>new</p>\n");
        EXPECT_THAT(Logged(), IsEmpty());
    }
    EXPECT_THAT(script->Failures(), IsEmpty());
}

TEST_F(HTMLEditor, AStoredTextEndingInSpacesAcceptedUnchangedIsStoredTrimmed) {
    // The trimmed text is compared with the stored one as it stands. The three spaces at the end
    // make them differ, so pressing OK alone counts as a change.
    first->SetHTMLText("<b>one</b>   ");
    // Selected after the text is set, so that the setting leaves no record behind in the list.
    Select({first});
    script->Click({"cmdAction", RWLibraryForm::kOK});
    EXPECT_EQ(Show(), RWStatus::Done);
    EXPECT_EQ(first->HTMLText(), "<b>one</b>");
    EXPECT_THAT(Logged(), ElementsAre("62:<b>one</b>"));
}

TEST_F(HTMLEditor, TheFormIsListedWithItsCaptionsTabOrderAndBothScrollBars) {
    Select({first});
    std::string listing;
    // Both values start different from what is expected, so the checks fail if the inspection did
    // not run.
    bool multiLine = false;
    CTextBox::ScrollBars bars = CTextBox::NoScrollBars;
    script->Inspect([&](CForm& shown) {
              listing = ListForm(shown);
              multiLine = shown.Get<CTextBox>("txtHTML").MultiLine();
              bars = shown.Get<CTextBox>("txtHTML").Bars();
          }).Close();
    Show();
    EXPECT_TRUE(multiLine);
    EXPECT_EQ(bars, CTextBox::Both);
    // The text box and the last button both end at 5550, as 120 + 5430 and 4440 + 1110, which
    // leaves a margin of 120 within the width of 5670.
    EXPECT_EQ(listing,
              "form frmRWHTMLEditor \"HTML Text\", inner size 5670 x 6000, fixed border, no key preview\n"
              "control                kind               left     top   width  height  tab  text\n"
              "txtHTML                text box            120     120    5430    5295    0  \"<b>one</b>\"\n"
              "cmdAction(0)           button             2040    5550    1110     325    1  \"OK\"\n"
              "cmdAction(1)           button             3240    5550    1110     325    2  \"Cancel\"\n"
              "cmdAction(2)           button             4440    5550    1110     325    3  \"Help\"\n");
}

}  // namespace
}  // namespace rw
