/*
 * Drives ShowHyperlinkEditor from a selected field through to the undo stack, with a scripted form
 * in place of the dialog. The fixture puts EditorDialogs in scope as the dialogs, so the editor
 * that opens is a ScriptedEditor. A test selects a field and calls Edit, which stores the edit and
 * the answer in the shared script; the form then reads the field's list, runs the edit, writes the
 * list and applies it to the record. The checks compare the field's values, the undo count and
 * errorInfo.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CRWStringConcatenator.h"
#include "editing/SelectionFixture.h"
#include "fields/simple/CRWFieldImage.h"
#include "fields/simple/CRWFieldText.h"
#include "hyperlinks/RWHyperlinkList.h"
#include "hyperlinks/modRWHyperlink.h"
#include "tracking/CRWUndoStack.h"

namespace rw {
namespace {

// The editor as a user drives it: it loads the field's list, lets `edit` change the links and,
// on OK, saves them into the record. It remembers the record it was shown.
class ScriptedEditor : public frmRWHyperlinkEditor {
public:
    // The dialogs object owns the script and a form only refers to it, so the shown records can
    // still be checked once the form is gone. They pile up over the Edit calls of one test.
    struct Script {
        RWStatus answer = RWStatus::Done;
        std::function<void(RWHyperlinkList&)> edit;
        std::vector<RWHyperlinkProperties> shown;
    };
    explicit ScriptedEditor(Script& script) : script_(script) {}

    void LoadForm(CRWDocument& document, RWHyperlinkProperties& record, ErrorInfoPtr& errorInfo,
                  RWStatus& status) override {
        // Recorded before the read, so an opened form leaves a trace even when its list cannot be
        // read.
        script_.shown.push_back(record);
        RWHyperlinkList links;
        bool rename = false;
        status = ReadHyperlinkList(document, record, links, rename, errorInfo);
        // A failed read keeps its own status. After a good read, an answer other than Done is
        // passed back before the edit runs, so the record stays as it came.
        if (status != RWStatus::Done || script_.answer != RWStatus::Done) {
            if (status == RWStatus::Done) status = script_.answer;
            return;
        }
        if (script_.edit) script_.edit(links);
        // The write comes first because applying needs its buffer. The buffer stays null for one
        // plain address link, and the record then ends up without a list.
        std::shared_ptr<CRWStringConcatenator> buffer;
        status = WriteHyperlinkList(links, buffer, errorInfo);
        if (status == RWStatus::Done) status = ApplyHyperlinkList(document, links, buffer, record, errorInfo);
    }

private:
    Script& script_;
};

class EditorDialogs : public test::ScriptedDialogs {
public:
    std::shared_ptr<frmRWHyperlinkEditor> NewHyperlinkEditor() override {
        auto form = std::make_shared<ScriptedEditor>(script);
        // Held weakly, so that this pointer does not keep the form alive and Edit can tell whether
        // ShowHyperlinkEditor let go of it.
        made = form;
        return form;
    }
    ScriptedEditor::Script script;
    std::weak_ptr<frmRWHyperlinkEditor> made;  // the last form made
};

class HyperlinkEntry : public test::Selecting {
protected:
    // Null when the field is not a text field; the tests use the result unchecked, so pass IDs
    // from AddText.
    std::shared_ptr<CRWFieldText> Text(const std::string& id) { return std::dynamic_pointer_cast<CRWFieldText>(Field(id)); }
    std::string AddImage() {
        int32_t row = -1;
        EXPECT_EQ(detail->Fields()->AddImage("", 2, 0.25, 1, 1, row, errorInfo), RWStatus::Done);
        return detail->Fields()->Data()->ID(row);
    }
    void Select(const std::string& id) {
        // A failed ASSERT_EQ leaves this helper alone: the calling test still goes on.
        selection->SelectField(Field(id), false, errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
    }
    RWStatus Edit(std::function<void(RWHyperlinkList&)> edit, RWStatus answer = RWStatus::Done) {
        editor->script.edit = std::move(edit);
        editor->script.answer = answer;
        // Cleared so that an error found afterwards comes from this call.
        errorInfo.reset();
        const RWStatus result = ShowHyperlinkEditor(*document, *layout, errorInfo);
        // Also holds when no form was made, since an empty weak pointer counts as expired.
        EXPECT_TRUE(editor->made.expired()) << "the form is released";
        return result;
    }
    // The field's element as it is saved.
    std::string Element(CRWFieldImage& image) {
        CRWStringConcatenator buffer;
        image.SaveToXML(buffer, errorInfo);
        return buffer.GetString();
    }
    int32_t UndoSteps() { return document->UndoStack()->UndoCount(); }
    std::string LastUndoCaption() {
        // The iterator's first step is taken as the latest one.
        const auto steps = document->UndoStack()->GetUndoIterator();
        return steps->MoveNext() ? QueryInterface<IUndoStep>(steps->Current())->Caption() : "";
    }
    // The values of a text field, in the record's order.
    std::string Values(const std::string& id) {
        const auto text = Text(id);
        return text->Hyperlink() + "|" + text->Hyperlinks() + "|" + (text->IsHyperlink() ? "1" : "0") + "|" +
               (text->OpenInNewWindow() ? "1" : "0") + "|" + text->Text();
    }

    // Must stay above editorScope, which is initialised from it: members are set up in the order
    // they are declared.
    std::shared_ptr<EditorDialogs> editor = std::make_shared<EditorDialogs>();
    ScopedDialogs editorScope{editor};
};

std::shared_ptr<CRWHyperlink> Link(const std::string& name, const std::string& url) {
    auto link = std::make_shared<CRWHyperlink>();
    link->DisplayText = name;
    link->URL = url;
    return link;
}

TEST_F(HyperlinkEntry, NothingChangedRecordsNoStep) {
    const std::string id = AddText(*detail);
    Text(id)->SetHyperlink("http://before.test/");
    Select(id);
    const std::string before = Values(id);
    const int32_t steps = UndoSteps();
    // Not run in the two cases that use it, because the form returns on an answer other than Done.
    const auto newAddress = [](RWHyperlinkList& links) { links[0]->URL = "http://after.test/"; };
    const struct {
        std::function<void(RWHyperlinkList&)> edit;
        RWStatus answer, expected;
    } cases[] = {
        {newAddress, RWStatus::NotApplicable, RWStatus::NotApplicable},  // Cancel
        {newAddress, RWStatus::Failed, RWStatus::Failed},
        {nullptr, RWStatus::Done, RWStatus::NotApplicable},  // OK with nothing changed
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Edit(c.edit, c.answer), c.expected);
        EXPECT_EQ(Values(id), before);
        EXPECT_EQ(UndoSteps(), steps);
    }
    ASSERT_EQ(editor->script.shown.size(), 3u);
    EXPECT_EQ(editor->script.shown[0].Hyperlink, "http://before.test/");
    EXPECT_TRUE(editor->script.shown[0].IsHyperlink);
    EXPECT_EQ(editor->script.shown[0].Text, "text");
}

TEST_F(HyperlinkEntry, TheChangedValuesAreOneUndoStep) {
    const std::string id = AddText(*detail);
    Select(id);
    const std::string before = Values(id);
    const int32_t steps = UndoSteps();
    EXPECT_EQ(Edit([](RWHyperlinkList& links) { links[0]->URL = "http://after.test/"; }), RWStatus::Done);
    // One plain link needs no list, so the second value is empty; the link took its name from the
    // field's text and gives it back unchanged.
    EXPECT_EQ(Values(id), "http://after.test/||1|0|text");
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(LastUndoCaption(), "Modify hyperlink");

    // A second link makes a list; taking it away again leaves the simple values alone.
    EXPECT_EQ(Edit([](RWHyperlinkList& links) { links.push_back(Link("Second", "http://second.test/")); }),
              RWStatus::Done);
    // Searching back from position 0 asks whether the text starts this way: the link made from the
    // simple values stays first and default.
    EXPECT_EQ(Text(id)->Hyperlinks().rfind("<Hyperlinks><Hyperlink IsDefault=\"True\" DisplayText=\"text\"", 0), 0u)
        << Text(id)->Hyperlinks();
    EXPECT_EQ(Edit([](RWHyperlinkList& links) { links.pop_back(); }), RWStatus::Done);
    EXPECT_EQ(Values(id), "http://after.test/||1|0|text");
    // One step for each of the three edits: address changed, link added, link removed.
    EXPECT_EQ(UndoSteps(), steps + 3);

    document->UndoStack()->Undo(3);
    EXPECT_EQ(Values(id), before);
}

TEST_F(HyperlinkEntry, AnImageFieldIsGivenTheLinksNameAndIgnoresIt) {
    const std::string id = AddImage();
    Select(id);
    const auto image = std::dynamic_pointer_cast<CRWFieldImage>(Field(id));
    // The whole saved element is kept, so the last check also notices a change in a value that is
    // not looked at by name.
    const std::string element = Element(*image);
    EXPECT_EQ(Edit([](RWHyperlinkList& links) {
                  links[0]->URL = "http://picture.test/";
                  links[0]->DisplayText = "Snapshot";
              }),
              RWStatus::Done)
        << (errorInfo ? errorInfo->Description() : "");
    ASSERT_EQ(editor->script.shown.size(), 1u);
    EXPECT_EQ(editor->script.shown[0].Text, "");
    EXPECT_EQ(image->Hyperlink(), "http://picture.test/");
    EXPECT_TRUE(image->IsHyperlink());
    EXPECT_EQ(Element(*image).find("Snapshot"), std::string::npos) << "the image keeps no name: " << Element(*image);
    EXPECT_EQ(LastUndoCaption(), "Modify hyperlink");
    document->UndoStack()->Undo(1);
    EXPECT_EQ(Element(*image), element);
}

TEST_F(HyperlinkEntry, WithoutOneSelectedFieldTheEditorDoesNotOpen) {
    const std::string a = AddText(*detail), b = AddText(*detail, 2, 1);
    // The test has selected nothing yet; SelectAll then takes both fields. Either way the call
    // fails, and the empty shown list proves that it fails before a form loads.
    EXPECT_EQ(Edit(nullptr), RWStatus::Failed);
    ASSERT_NE(errorInfo, nullptr);
    selection->SelectAll(errorInfo, status);
    EXPECT_EQ(Edit(nullptr), RWStatus::Failed);
    EXPECT_TRUE(editor->script.shown.empty());
}

TEST_F(HyperlinkEntry, AStoredListThatCannotBeReadChangesNothing) {
    const std::string id = AddText(*detail);
    Text(id)->SetHyperlinks("<Hyperlinks><Hyperlink IsDefault=\"perhaps\"/></Hyperlinks>");
    Select(id);
    const std::string before = Values(id);
    const int32_t steps = UndoSteps();
    // The edit would empty the list, but the failed read returns before it runs.
    EXPECT_EQ(Edit([](RWHyperlinkList& links) { links.clear(); }), RWStatus::Failed);
    ASSERT_NE(errorInfo, nullptr);
    EXPECT_NE(errorInfo->Description().find("IsDefault"), std::string::npos) << errorInfo->Description();
    EXPECT_EQ(Values(id), before);
    EXPECT_EQ(UndoSteps(), steps);
}

}  // namespace
}  // namespace rw
