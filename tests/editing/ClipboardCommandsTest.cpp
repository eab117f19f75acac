/*
 * Runs the clipboard commands, and the move of fields between containers, on a real document and
 * compares its state before and after. A refused or interrupted command must leave the document's
 * XML and its number of undo steps unchanged, while a successful one is checked by the fields each
 * strip then holds and by undoing it. The fixture puts its own clipboard, message box and mouse
 * pointer in place, so tests can feed in payloads, answer questions and read what was shown. Most
 * tests select first, since the selection decides both what is copied and where a paste goes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CRWStringConcatenator.h"
#include "core/RWRuntime.h"
#include "core/modRWCommon.h"
#include "core/modRWUserMessages.h"
#include "editing/CRWLayoutCommands.h"
#include "editing/SelectionFixture.h"
#include "editing/modRWClipboard.h"
#include "fields/CRWFieldsData.h"
#include "fields/simple/CRWFieldText.h"
#include "formatting/CRWDocumentProperties.h"
#include "platform/desktop/CMessageBox.h"
#include "platform/desktop/CMousePointer.h"
#include "platform/messaging/CErrorHandler.h"
#include "reportwriting/IMessageBox.h"
#include "reportwriting/server/IServerObject.h"
#include "reportwriting/server/IThresholds.h"
#include "support/ScopedClipboard.h"
#include "support/ServerAgreement.h"
#include "tracking/CRWUndoStack.h"

namespace rw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int32_t kCopy = 34, kCut = 35, kDelete = 40, kDuplicate = 47, kPaste = 140;

class ClipboardCommands : public test::Selecting {
protected:
    void SetUp() override {
        // The base builds the document whose grid is set next, so it has to run first.
        test::Selecting::SetUp();
        // The two steps differ, so a mix-up of the axes shows up. Both are exact in binary, which
        // lets positions be compared with EXPECT_EQ: 0.5 + 0.25 is exactly 0.75, and 0.25 + 0.125
        // exactly 0.375.
        document->Properties()->SetGridX(0.25);
        document->Properties()->SetGridY(0.125);
    }

    // Runs the command's own operation, whatever its enabled flag says.
    RWStatus Paste(const std::string& payload) {
        // Replaces the clipboard's text directly, so a test can paste a payload that no copy would
        // have written.
        clipboard.PutPlainText(payload);
        return Run(kPaste);
    }
    // A snapshot of the whole document as text. Taken before and after a command, two equal
    // strings show that nothing which is saved has changed. A failed save fails the test and may
    // give an empty string.
    std::string DocumentXml() {
        std::shared_ptr<CRWStringConcatenator> buffer;
        document->SaveToXML(buffer, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        return buffer ? buffer->GetString() : "";
    }
    // The ID that a payload carries as aDID, by which a paste tells this document's fields from
    // those of another.
    std::string DefinitionID() {
        return QueryInterface<IServerObject>(document->VKBDocumentDefinition())->ID();
    }
    int32_t UndoSteps() { return document->UndoStack()->UndoCount(); }
    // Adds a strip to the section the header strip lies in, giving that section a second one.
    std::shared_ptr<CRWSubsection> SecondHeaderStrip() {
        std::shared_ptr<CRWSubsection> strip;
        header->Section()->Subsections()->Add(strip, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        return strip;
    }
    std::vector<std::string> FieldIDs(CRWFields& fields) {
        std::vector<std::string> ids;
        // Capacity also covers rows that hold no field any more, so dead rows must be skipped. The
        // IDs come in row order, which the tests rely on to find a copy after its original.
        for (int32_t row = 0; row < fields.Data()->Capacity(); ++row) {
            if (fields.Data()->IsLiveRow(row)) ids.push_back(fields.Data()->ID(row));
        }
        return ids;
    }
    // The ID must belong to a text field, since the result of the cast is used unchecked.
    std::string TextOf(const std::string& id) { return RWCastToFieldText(Field(id))->Text(); }

    test::ScopedClipboard clipboard;
    std::vector<std::string> shown;
    std::vector<int32_t> styles;
    // Read when a box is shown, not when the fixture is built, so a test can change it between two
    // commands.
    int32_t answer = msgbox::Ok;
    // Each box made notes its text and style and returns the current answer at once, so no test
    // waits for a user.
    ScopedComponent messageBox{clsid::MessageBox, [this] {
                                   return std::make_shared<CMessageBox>(
                                       [this](const std::string& text, int32_t style, const std::string&) {
                                           shown.push_back(text);
                                           styles.push_back(style);
                                           return answer;
                                       });
                               }};
    // Shared by the pointer objects made below, so one that restores a shape can see what another
    // had set.
    std::shared_ptr<int32_t> pointer = std::make_shared<int32_t>(mousepointer::Default);
    // The shapes in the order they were set; a test can check the hourglass and its removal as one
    // sequence.
    std::vector<int32_t> pointers;
    ScopedComponent pointerComponent{clsid::MousePointer, [this] {
                                         return std::make_shared<CMousePointer>(
                                             pointer, [this](int32_t shape) { pointers.push_back(shape); });
                                     }};
};

// ---- Enabled flags ----

TEST_F(ClipboardCommands, CopyCutDeleteAndDuplicateNeedFieldsAndPasteNeedsAPayloadAndASelection) {
    const std::string a = AddText(*detail);
    // A root element without fields is enough for the enabled flag, which does not depend on the
    // paste succeeding.
    clipboard.PutPlainText("<eO aRW=\"3\"/>");
    // Nothing is selected yet, so even paste is disabled although the clipboard has a payload.
    for (const int32_t command : {kCopy, kCut, kDelete, kDuplicate, kPaste}) EXPECT_FALSE(Enabled(command)) << command;
    Select({a});
    for (const int32_t command : {kCopy, kCut, kDelete, kDuplicate, kPaste}) EXPECT_TRUE(Enabled(command)) << command;
    // A selected layout contains no selected fields, so there is nothing to copy, but it still
    // gives a paste a place to go.
    selection->SelectLayout(errorInfo, status);
    EXPECT_FALSE(Enabled(kCopy));
    EXPECT_TRUE(Enabled(kPaste));
    clipboard.PutPlainText("plain words");
    EXPECT_FALSE(Enabled(kPaste));
}

// ---- Copy and cut ----

TEST_F(ClipboardCommands, CopyPutsThePayloadAndALoneTextFieldsText) {
    const std::string a = AddText(*detail), b = AddText(*detail, 2, 1);
    // Characters beyond ASCII show that the text survives both the payload and the plain text
    // format.
    RWCastToFieldText(Field(a))->SetText("日本 €");
    Select({a});
    ASSERT_EQ(Run(kCopy), RWStatus::Done);
    EXPECT_EQ(*RWGetClipboard(false), PayloadOf({a}));
    EXPECT_EQ(clipboard.TextOf(clipboardformat::Text), "日本 €");

    Select({a, b});
    ASSERT_EQ(Run(kCopy), RWStatus::Done);
    EXPECT_EQ(*RWGetClipboard(false), PayloadOf({a, b}));
    // Two fields give no plain text, and the text left by the first copy must be gone, or another
    // program would paste something stale.
    EXPECT_EQ(clipboard.TextOf(clipboardformat::Text), "<none>");
}

// Fields of one strip selected one after another share what their writing finds once; each is
// still written as its own writer writes it, the sets it has on the server included.
TEST_F(ClipboardCommands, ACopyWritesEachFieldAsItsOwnWriterWithTheSetsItHasOnTheServer) {
    // The order h1, d1, h2, h3, d2 changes strips several times and also has two neighbours from
    // one strip, so both the sharing and the change from one strip to the other are exercised.
    const std::string h1 = AddText(*header), d1 = AddText(*detail), h2 = AddText(*header, 2), h3 = AddText(*header, 3),
                      d2 = AddText(*detail, 2);
    const auto setsOf = [](CRWSubsection& strip, const std::string& id) {
        CRWFieldsData& data = *strip.Fields()->Data();
        return data.Thresholds(data.RowOf(id));
    };
    // Only h2 and d2 get a set, one in each strip, so a set written for the wrong field would be
    // noticed.
    ASSERT_TRUE(setsOf(*header, h2)->Add(0));
    ASSERT_TRUE(setsOf(*detail, d2)->Add(0));
    // The pool numbers each copy of a set anew, so the sets are compared by where they are.
    const auto withoutSets = [](std::string xml) {
        // Erases each block from its opening tag through its closing one, whose six characters are
        // the 6 added. The search goes on from the same position, because the text behind the
        // block has moved up to it.
        for (auto at = xml.find("<eTs>"); at != std::string::npos; at = xml.find("<eTs>", at))
            xml.erase(at, xml.find("</eTs>", at) + 6 - at);
        return xml;
    };
    const std::vector<std::string> order = {h1, d1, h2, h3, d2};
    const std::string payload = PayloadOf(order);

    // Builds the payload by hand: the root, each field as its own writer gives it, in the order of
    // selection, and the closing tag.
    std::string expected = "<eO aRW=\"3\" aDID=\"" + DefinitionID() + "\">";
    for (const auto& id : order) {
        CRWStringConcatenator own;
        ASSERT_EQ(Field(id)->SaveToXML(own, errorInfo), RWStatus::Done);
        expected += withoutSets(own.GetString());
        const auto start = payload.find("<eF aID=\"" + id + "\"");
        ASSERT_NE(start, std::string::npos) << id;
        // Cuts out one field's element up to its first closing tag, so a set can be matched to the
        // field it stands in.
        const std::string element = payload.substr(start, payload.find("</eF>", start) - start);
        // Must be true for h2 and d2 and false for the other three; this makes up for leaving the
        // sets out of the comparison below.
        EXPECT_EQ(element.find("<eTs><eT aIx=") != std::string::npos, id == h2 || id == d2) << id;
    }
    EXPECT_EQ(withoutSets(payload), expected + "</eO>");
}

TEST_F(ClipboardCommands, ACopyTheClipboardRefusesFailsAndItsCutRemovesNothing) {
    const std::string a = AddText(*detail);
    Select({a});
    const std::string before = DocumentXml();
    const auto other = clipboard.Holder();
    // While another holder has the clipboard open, the commands cannot write to it.
    ASSERT_TRUE(other->Open());
    EXPECT_EQ(Run(kCopy), RWStatus::Failed);
    // A cut may remove the fields only after the clipboard has taken them, otherwise they would be
    // lost altogether.
    EXPECT_EQ(Run(kCut), RWStatus::Failed);
    EXPECT_EQ(DocumentXml(), before);
    EXPECT_THAT(Selected(), ElementsAre(a));
    other->Close();

    // The same selection can be cut once the clipboard is free, so the refusal left nothing behind
    // that blocks a retry.
    ASSERT_EQ(Run(kCut), RWStatus::Done);
    EXPECT_THAT(FieldIDs(*detail->Fields()), IsEmpty());
    EXPECT_NE(RWGetClipboard(false)->find(a), std::string::npos);
}

// ---- Delete ----

TEST_F(ClipboardCommands, DeleteRemovesTheSelectedFieldsAsOneStepUnderTheWaitPointer) {
    const std::string a = AddText(*detail), b = AddText(*detail, 2, 1), c = AddText(*detail, 3, 1);
    // Not selected, so it must outlive the delete.
    const std::string kept = AddText(*detail, 4, 1);
    Select({a, b, c});
    const std::string before = DocumentXml();
    const int32_t steps = UndoSteps();
    ASSERT_EQ(Run(kDelete), RWStatus::Done);
    EXPECT_THAT(FieldIDs(*detail->Fields()), ElementsAre(kept));
    EXPECT_EQ(selection->Mode(), RWSelectionMode::None);
    // Three removals count as one step, so a single undo is enough to bring all of them back.
    EXPECT_EQ(UndoSteps(), steps + 1);
    // The pointer changes once for the whole command, not once for each field, and ends on the
    // default.
    EXPECT_THAT(pointers, ElementsAre(mousepointer::Hourglass, mousepointer::Default));

    document->UndoStack()->Undo(1);
    EXPECT_EQ(DocumentXml(), before);
}

// A paste by the duplicate route lands copies in the layout their originals lie in, and selects
// them in this one: deleting them takes them out of the selection that holds them, on both sides.
TEST_F(ClipboardCommands, DeleteOfFieldsOfAnotherLayoutRemovesThemOnBothSidesAndUndoGivesThemBack) {
    const std::string own = AddText(*detail);
    std::shared_ptr<CRWLayout> second;
    document->Layouts()->AddLayout("", second, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    const auto strip = second->Body()->Detail()->Subsections()->ItemByIndex(1);
    const std::string foreign = AddText(*strip), other = AddText(*strip, 2, 1);
    // The first field belongs to this layout and the other two to the second one, so the delete
    // has to work across layouts within one step.
    Select({own, foreign, other});
    const std::string before = DocumentXml();
    const int32_t steps = UndoSteps();

    ASSERT_EQ(Run(kDelete), RWStatus::Done) << (errorInfo ? errorInfo->Description() : "");
    EXPECT_THAT(Selected(), IsEmpty());
    EXPECT_EQ(selection->Mode(), RWSelectionMode::None);
    EXPECT_THAT(FieldIDs(*strip->Fields()), IsEmpty());
    EXPECT_EQ(UndoSteps(), steps + 1);
    // Compares the model with the server's definition; an empty answer means that the two agree.
    // It is asked again after the undo, which has to be carried out on both sides too.
    EXPECT_EQ(test::AnyDisagreement(*document, session, banded.definition), "");

    document->UndoStack()->Undo(1);
    EXPECT_EQ(DocumentXml(), before);
    EXPECT_EQ(test::AnyDisagreement(*document, session, banded.definition), "");
}

// A host that clears the selection while a delete runs stops it part-way with 3: the removals
// made before are taken back, on the server as in the model.
TEST_F(ClipboardCommands, ADeleteStoppedPartWayTakesBackWhatItRemovedOnBothSides) {
    const std::string a = AddText(*detail), b = AddText(*detail, 2, 1), c = AddText(*detail, 3, 1);
    Select({a, b, c});
    const std::string before = DocumentXml();
    const int32_t steps = UndoSteps();
    bool cleared = false;
    recorder->onNotify = [&] {
        // Clears the selection at the first notification only. The flag is raised before the
        // clearing starts, so a notification caused by the clearing itself does not clear again.
        if (!std::exchange(cleared, true)) selection->ClearSelection(errorInfo, status);
    };
    EXPECT_EQ(Run(kDelete), RWStatus::Failed);
    // The handler refers to a local variable, so it must be removed before the test ends.
    recorder->onNotify = nullptr;
    EXPECT_EQ(DocumentXml(), before);
    // Taking back the partial removals must not leave an undo step for a delete that did not
    // happen.
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(test::AnyDisagreement(*document, session, banded.definition), "");
}

TEST_F(ClipboardCommands, ASubsectionIsDeletedOnlyBesideAnotherAndAfterTheUsersOk) {
    // The header strip is the only one in its section here, and a section keeps at least one.
    selection->SelectSubsection(header, errorInfo, status);
    EXPECT_FALSE(Enabled(kDelete));
    const auto second = SecondHeaderStrip();
    selection->SelectSubsection(second, errorInfo, status);
    ASSERT_TRUE(Enabled(kDelete));
    const std::string before = DocumentXml();

    answer = msgbox::Cancel;
    // A user who declines has not caused an error: the command reports Done, and the document
    // stays as it was.
    EXPECT_EQ(Run(kDelete), RWStatus::Done);
    EXPECT_EQ(DocumentXml(), before);
    ASSERT_EQ(styles.size(), 1u);
    // The second button of an OK and Cancel box is Cancel, so pressing Enter without reading does
    // not delete the strip.
    EXPECT_EQ(styles[0], msgbox::OkCancel + msgbox::Information + msgbox::DefaultButton2);

    answer = msgbox::Ok;
    EXPECT_EQ(Run(kDelete), RWStatus::Done);
    EXPECT_EQ(header->Section()->Subsections()->Count(), 1);
    EXPECT_EQ(selection->Mode(), RWSelectionMode::None);
}

// ---- Duplicate and paste ----

TEST_F(ClipboardCommands, DuplicatePutsEachCopyInItsOwnStripOneGridStepOffAndSelectsOnlyTheCopies) {
    const std::string a = AddText(*detail, 0.5, 0.25), b = AddText(*header, 1, 0.5);
    // Fields from two strips are duplicated together; each copy must stay with its original and
    // not land in a common target.
    Select({a, b});
    ASSERT_EQ(Run(kDuplicate), RWStatus::Done);
    const auto copies = Selected();
    ASSERT_EQ(copies.size(), 2u);
    // The copies are selected in the order of their originals, so copies[0] belongs to a and
    // copies[1] to b.
    EXPECT_THAT(FieldIDs(*detail->Fields()), ElementsAre(a, copies[0]));
    EXPECT_THAT(FieldIDs(*header->Fields()), ElementsAre(b, copies[1]));
    // One grid step in each direction: 0.5 + 0.25 across and 0.25 + 0.125 down.
    EXPECT_EQ(Field(copies[0])->Left(), 0.75);
    EXPECT_EQ(Field(copies[0])->Top(), 0.375);
    EXPECT_EQ(Field(copies[1])->Left(), 1.25);
    // A copy gets a name of its own and does not repeat that of its original.
    EXPECT_NE(Field(copies[0])->Name(), Field(a)->Name());
    EXPECT_EQ(clipboard.store->texts.size(), 0u);  // the clipboard is not touched
}

TEST_F(ClipboardCommands, PasteIntoAnotherStripKeepsOffsetsAndIntoItsOwnDuplicates) {
    const std::string a = AddText(*detail, 0.5, 0.25), b = AddText(*detail, 2, 1);
    RWCastToFieldText(Field(a))->SetText("日本 €");
    Select({a, b});
    ASSERT_EQ(Run(kCopy), RWStatus::Done);

    selection->SelectSubsection(header, errorInfo, status);
    const int32_t steps = UndoSteps();
    ASSERT_EQ(Run(kPaste), RWStatus::Done);
    const auto pasted = Selected();
    EXPECT_THAT(FieldIDs(*header->Fields()), ElementsAre(pasted[0], pasted[1]));
    // Still at 0.5, without the grid step a duplicate would get, because the target is another
    // strip.
    EXPECT_EQ(Field(pasted[0])->Left(), 0.5);
    EXPECT_EQ(Field(pasted[1])->Top(), 1.0);
    EXPECT_EQ(TextOf(pasted[0]), "日本 €");
    EXPECT_EQ(UndoSteps(), steps + 2);  // the paste, then the strip grown to hold it
    EXPECT_THAT(shown, IsEmpty());

    Select({a});  // its own strip is the one selected: duplicated in place
    ASSERT_EQ(Run(kPaste), RWStatus::Done);
    // The clipboard still holds both fields from the first copy, so although only a is selected,
    // two copies join the two originals.
    EXPECT_EQ(FieldIDs(*detail->Fields()).size(), 4u);
    // The grid step applies here, since the fields went back into the strip they came from: 0.5 +
    // 0.25.
    EXPECT_EQ(Field(Selected()[0])->Left(), 0.75);
}

TEST_F(ClipboardCommands, FieldsOfTwoStripsTakeTheDuplicateRouteWhateverIsSelected) {
    const std::string a = AddText(*detail), b = AddText(*header);
    Select({a, b});
    ASSERT_EQ(Run(kCopy), RWStatus::Done);
    const auto second = SecondHeaderStrip();
    // The empty strip is selected as a possible target, to show that it is passed over when the
    // payload's fields come from two strips.
    selection->SelectSubsection(second, errorInfo, status);
    ASSERT_EQ(Run(kPaste), RWStatus::Done);
    // The original and one copy; the field of the header strip is matched in the same way.
    EXPECT_EQ(FieldIDs(*detail->Fields()).size(), 2u);
    EXPECT_EQ(FieldIDs(*header->Fields()).size(), 2u);
    EXPECT_THAT(FieldIDs(*second->Fields()), IsEmpty());

    selection->SelectLayout(errorInfo, status);  // layout mode: the duplicate route as well
    ASSERT_EQ(Run(kPaste), RWStatus::Done);
    EXPECT_EQ(FieldIDs(*detail->Fields()).size(), 3u);
}

TEST_F(ClipboardCommands, WhatTheTargetCannotHoldIsSkippedAndTheUserTold) {
    const auto stack = AddStack(*header);
    const std::string text = AddText(*header, 4, 1);
    // Holds a panel stack and a text field, of which the targets below can take just the text.
    const std::string payload = PayloadOf({stack->ID(), text});
    const auto panel = PanelOf(*stack);
    const auto second = SecondHeaderStrip();
    const std::string other = AddText(*second);

    // Into a panel: the stack is left out.
    Select({other});
    const std::string inPanel = AddText(*panel->Fields());
    Select({inPanel});
    ASSERT_EQ(Paste(payload), RWStatus::Done);
    // The field already in the panel and the pasted text. Leaving the stack out does not make the
    // paste fail; the user gets a message instead.
    EXPECT_EQ(FieldIDs(*panel->Fields()).size(), 2u);
    EXPECT_THAT(shown, ElementsAre(RWResourceText(10462)));

    // Into the detail section: the same.
    selection->SelectSubsection(detail, errorInfo, status);
    ASSERT_EQ(Paste(payload), RWStatus::Done);
    ASSERT_EQ(FieldIDs(*detail->Fields()).size(), 1u);
    EXPECT_EQ(Field(FieldIDs(*detail->Fields())[0])->FieldType(), RWFieldType::Text);
    // One more message, so the user is told once for each paste.
    EXPECT_EQ(shown.size(), 2u);
}

// A payload of another document names objects of that document: it goes into the selected
// container only, never to the containers its IDs would name here.
TEST_F(ClipboardCommands, FieldsOfAnotherDocumentGoOnlyIntoTheSelectedContainer) {
    const std::string a = AddText(*detail, 0.5, 0.25);
    std::string payload = PayloadOf({a});
    const std::string ownID = DefinitionID();
    // Only the document's ID is changed. The container ID stays in the payload and would still
    // find a strip in this document if it were looked up.
    payload.replace(payload.find(ownID), ownID.size(), "{another-document}");

    Select({a});  // the selected container is the very one its aPID names here
    ASSERT_EQ(Paste(payload), RWStatus::Done);
    EXPECT_EQ(Field(Selected()[0])->Left(), 0.5);  // pasted at its offsets, not duplicated

    // In layout mode no container is selected, and the duplicate route would have to trust IDs of
    // the other document, so this paste must fail.
    selection->SelectLayout(errorInfo, status);
    const std::string before = DocumentXml();
    const int32_t steps = UndoSteps();
    EXPECT_EQ(Paste(payload), RWStatus::Failed);
    EXPECT_EQ(DocumentXml(), before);
    EXPECT_EQ(UndoSteps(), steps);
}

TEST_F(ClipboardCommands, APayloadThatIsNotOneOfOursChangesNothing) {
    const std::string a = AddText(*detail);
    const std::string good = PayloadOf({a});
    const std::string id = DefinitionID();
    // Changes the first occurrence in a good payload. The text looked for must be there: if it
    // were not, replace would throw out_of_range and the test would stop.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    std::string deep = "<eO aRW=\"3\" aDID=\"" + id + "\">";
    // Well-formed but nested deeply enough that a reader which recursed without a limit could run
    // out of stack.
    for (int i = 0; i < 10000; ++i) deep += "<eF>";
    for (int i = 0; i < 10000; ++i) deep += "</eF>";
    deep += "</eO>";
    // Each case spoils the payload in one respect, so a failure points to the check that let it
    // through. The name is printed by the trace.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"not XML", "<eO aRW=\"3\""},
        {"another root", "<eOx aRW=\"3\" aDID=\"" + id + "\"/>"},
        {"a subsection", replaced("aRW=\"3\"", "aRW=\"16\"")},
        {"a kind with letters", replaced("aRW=\"3\"", "aRW=\"3x\"")},
        {"no document", replaced(" aDID=\"" + id + "\"", "")},
        {"a font child", replaced("<eF", "<font/><eF")},
        {"kind 12", replaced("aF=\"9\"", "aF=\"12\"")},
        {"letters in aL", replaced("aL=\"", "aL=\"x")},
        {"10,000 nested elements", deep},
        {"a section as container", replaced("aPID=\"" + detail->ID() + "\"", "aPID=\"" + detail->Section()->ID() + "\"")},
    };
    // Layout mode would let a good payload of this document be pasted as duplicates, so the
    // refusals below come from the spoiled parts and not from a missing target.
    selection->SelectLayout(errorInfo, status);
    const std::string before = DocumentXml();
    const int32_t steps = UndoSteps();
    for (const auto& [name, payload] : cases) {
        SCOPED_TRACE(name);
        // A text that does not even begin like a payload leaves paste disabled.
        const bool offered = payload.rfind("<eO", 0) == 0;
        EXPECT_EQ(Paste(payload), offered ? RWStatus::Failed : RWStatus::Done);
        EXPECT_EQ(DocumentXml(), before);
        EXPECT_EQ(UndoSteps(), steps);
    }
    // A refused payload shows no message; the one about skipped fields belongs to pastes that
    // succeed.
    EXPECT_THAT(shown, IsEmpty());
}

// ---- Moving fields across containers ----

TEST_F(ClipboardCommands, MovingAcrossRemakesTheFieldsShiftedAndOneUndoBringsThemBack) {
    const std::string a = AddText(*header, 0.5, 0.25), b = AddText(*header, 2, 1);
    Field(a)->SetName("日本 €");
    const auto stack = AddStack(*detail);
    const auto panel = PanelOf(*stack);
    Select({a, b});
    const std::string before = DocumentXml();
    const int32_t steps = UndoSteps();
    // Shifts by 0.5 across and -0.25 down: a goes from 0.5 and 0.25 to 1.0 and 0.0, and b from 2
    // to 2.5.
    selection->CutAndPaste(panel->ID(), 0.5, -0.25, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    const auto moved = Selected();
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_THAT(FieldIDs(*panel->Fields()), ElementsAre(moved[0], moved[1]));
    EXPECT_THAT(FieldIDs(*header->Fields()), IsEmpty());
    EXPECT_EQ(Field(moved[0])->Left(), 2.5);  // b first: the walk runs from the last selected
    EXPECT_EQ(Field(moved[1])->Left(), 1.0);
    EXPECT_EQ(Field(moved[1])->Top(), 0.0);
    // The name moves along, unlike with a duplicate, because the original is gone from its strip.
    EXPECT_EQ(Field(moved[1])->Name(), "日本 €");
    // Removing the fields from one container and making them in the other count as one step, so an
    // undo cannot stop halfway with the fields in neither or in both.
    EXPECT_EQ(UndoSteps(), steps + 1);

    document->UndoStack()->Undo(1);
    EXPECT_EQ(DocumentXml(), before);
    // The undo gives the fields back under their old IDs, so references to them hold again.
    EXPECT_TRUE(Field(a) && Field(b));
}

// A target the registry does not hold is the move's own refusal: the registry reports no lookup.
TEST_F(ClipboardCommands, AMoveThatCannotBeMadeChangesNothing) {
    const auto stack = AddStack(*detail);
    const std::string a = AddText(*detail);
    Select({stack->ID()});
    const std::string before = DocumentXml();
    const int32_t steps = UndoSteps();
    const auto reporter = std::dynamic_pointer_cast<CErrorHandler>(RWRuntime::Here().ErrorHandler());
    ASSERT_TRUE(reporter);
    // The targets are the stack's own panel, an ID nobody has, a text field, a section, and the
    // stack itself. A stack put inside itself would have no place in the document, and the others
    // are not containers for fields.
    for (const std::string& target :
         {PanelOf(*stack)->ID(), std::string("no such ID"), a, detail->Section()->ID(), stack->ID()}) {
        SCOPED_TRACE(target);
        // Notes how many errors were reported before, so that only those made by this move are
        // looked at.
        const std::size_t reported = reporter->Records().size();
        selection->CutAndPaste(target, 1, 1, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Failed);
        EXPECT_EQ(DocumentXml(), before);
        EXPECT_EQ(UndoSteps(), steps);
        for (std::size_t at = reported; at < reporter->Records().size(); ++at)
            EXPECT_NE(reporter->Records()[at].className, "CRWStorage") << reporter->Records()[at].description;
    }
}

}  // namespace
}  // namespace rw
