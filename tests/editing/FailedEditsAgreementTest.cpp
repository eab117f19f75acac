#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/CRWDocumentFace.h"
#include "dialogs/modRWFormatDlg.h"
#include "dialogs/modRWPropertiesDlg.h"
#include "editing/FailedEditsFixture.h"
#include "editing/SelectionFixture.h"
#include "layout/CRWSubsectionFace.h"
#include "platform/desktop/CMessageBox.h"
#include "platform/dialogs/CFormatDialog.h"
#include "platform/dialogs/CPropertiesDialog.h"
#include "reportwriting/IMessageBox.h"
#include "reportwriting/IZEPRWFields.h"
#include "reportwriting/IZEPRWLayouts.h"
#include "support/RefusingManipulator.h"
#include "support/ScopedClipboard.h"
#include "support/ServerAgreement.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/CRWUndoStack.h"

// Edits failed at each server call they make in turn, on their own and inside a batch the host
// accepts afterwards: the server ends up holding what the model kept, and the selection names no
// field that is gone.
namespace rw {
namespace {

using test::FailedEdits;

constexpr int32_t kPasteFormatting = 141;
constexpr int32_t kApplyDefaults = 10, kAutoText = 86, kPanelStackSelector = 88;
constexpr int32_t kLeftItem = 47, kWidthItem = 150, kHeightItem = 35;  // the properties dialog's items
constexpr int32_t kFontSizeItem = 21, kBackColorItem = 41;  // the formatting dialog's

// A step the host takes inside its batch that fails changes nothing, in the model or in the batch:
// the batch's accept then commits only what the steps that stood sent.
TEST_F(FailedEdits, AFailedStepInsideABatchLeavesNothingForItsAccept) {
    const auto fields = [&] { return QueryInterface<IZEPRWFields>(detail->Face()->Fields()); };
    const Case steps[] = {
        {"add a layout", [] {}, [&] { return HostStep([&] { QueryInterface<IZEPRWLayouts>(face->Layouts())->Add(); }); }},
        {"add a panel stack", [] {}, [&] { return HostStep([&] { fields()->AddPanelStack(1, 1, 3, 2); }); }},
        {"add a grid/graph", [] {}, [&] { return HostStep([&] { fields()->Add(1, 1, 1, 3, 2); }); }},
        {"add a selector", [] {}, [&] { return HostStep([&] { fields()->AddSelector(1, 1, 3, 0.5); }); }},
        {"add a text", [] {}, [&] { return HostStep([&] { fields()->AddText("text", 1, 1, 3, 0.5); }); }},
    };
    for (const Case& step : steps) {
        for (const bool inBatch : {false, true}) FailEachCall(step, inBatch, true);
    }
}

// Every command and dialog apply that sends the server something, failed after its first change:
// whatever it kept, the server keeps, and what it took back, the server never gets.
TEST_F(FailedEdits, TheServerKeepsWhatTheModelKeptWhereverTheEditFails) {
    const auto stackSelected = [&] {
        stackID = AddStack(*detail, 2)->ID();
        Select({stackID});
    };
    const auto properties = [&] {
        return RWShowPropertiesDialog(*document, "Change", RWPropertiesDialogMode::Selection, errorInfo);
    };
    const auto formatting = [&] { return RWShowFormattingDialog(*document, formattab::All, "Format", errorInfo); };
    std::vector<Case> cases = WholeEdits();
    const Case others[] = {
        {"paste formatting",
         [&] {
             Select({AddText(*detail)});
             EXPECT_EQ(Run(kCopy), RWStatus::Done);
             Select({AddText(*header), AddText(*header, 2)});
         },
         [&] { return Run(kPasteFormatting); }},
        {"apply defaults", [&] { Select({AddText(*detail), AddText(*header)}); }, [&] { return Run(kApplyDefaults); }},
        {"insert auto text", [&] { Select({AddText(*detail)}); }, [&] { return RunWith(kAutoText, Variant(int32_t{1})); }},
        {"insert panel-stack selector", stackSelected, [&] { return Run(kPanelStackSelector); }},
        {"insert a panel", stackSelected, [&] { return Run(130); }},
        {"move a panel", stackSelected, [&] { return Run(135); }},
        {"properties dialog: place and size of fields",
         [&] {
             chosen = {{kLeftItem, Variant(1.5)}, {kWidthItem, Variant(2.5)}};
             Select({AddText(*detail), AddText(*header)});
         },
         properties},
        {"properties dialog: place and size of a field",
         [&] {
             chosen = {{kLeftItem, Variant(1.5)}, {kWidthItem, Variant(2.5)}};
             Select({AddText(*detail)});
         },
         properties},
        {"properties dialog: a strip's height",
         [&] {
             chosen = {{kHeightItem, Variant(2.0)}};
             selection->SelectSubsection(header, errorInfo, status);
         },
         properties},
        {"formatting dialog on fields",
         [&] {
             chosen = {{kFontSizeItem, Variant(int32_t{14})}, {kBackColorItem, Variant(int32_t{255})}};
             Select({AddText(*detail), AddText(*header)});
         },
         formatting},
        {"save after the formatting dialog",
         [&] {
             chosen = {{kFontSizeItem, Variant(int32_t{14})}, {kBackColorItem, Variant(int32_t{255})}};
             Select({AddText(*detail), AddText(*header)});
             EXPECT_EQ(formatting(), RWStatus::Done);
         },
         [&] {
             document->Save(errorInfo, status);
             return status;
         }},
        {"formatting dialog on a strip",
         [&] {
             chosen = {{kBackColorItem, Variant(int32_t{255})}};
             selection->SelectSubsection(header, errorInfo, status);
         },
         formatting},
    };
    cases.insert(cases.end(), std::begin(others), std::end(others));
    for (const Case& edit : cases) {
        for (const bool inBatch : {false, true}) FailEachCall(edit, inBatch, true);
    }
}

// A server that keeps refusing from some call on refuses the edit's take-back too: the edit then
// either leaves model and server agreeing, as it found them, or says that they may now differ and
// that the document is to be reloaded from the server, which holds what it held before the edit.
TEST_F(FailedEdits, AServerThatKeepsRefusingNeverPartsTheTwoSidesSilently) {
    for (const Case& edit : WholeEdits()) {
        for (const bool inBatch : {false, true}) FailFromEachCallOn(edit, inBatch);
    }
}

// Grid/graphs and selectors, alone and among texts, in the edits that make or remove several
// fields: a refusal at any server call, commits and rollbacks included, leaves the document, the
// undo log and the server as they were, inside a host's batch as outside one, and answers with
// the server's error; a server that keeps refusing from that call on leaves them so too, or the
// edit says that the two may differ.
TEST_F(FailedEdits, EditsOfGridGraphsAndSelectorsStandWholeOrNotAtAll) {
    const auto gridGraph = [&](CRWSubsection& strip) {
        int32_t row = -1;
        EXPECT_EQ(strip.Fields()->AddGridGraph(1, 1, 3, 2, row, errorInfo), RWStatus::Done);
        return strip.Fields()->Data()->ID(row);
    };
    const auto selector = [&](CRWSubsection& strip) {
        int32_t row = -1;
        EXPECT_EQ(strip.Fields()->AddSelector(1, 1, 3, 0.5, 0, 0, 0, row, errorInfo), RWStatus::Done);
        return strip.Fields()->Data()->ID(row);
    };
    const auto copied = [&](const std::vector<std::string>& ids) {
        Select(ids);
        EXPECT_EQ(Run(kCopy), RWStatus::Done);
        selection->SelectSubsection(header, errorInfo, status);
    };
    const Case cases[] = {
        {"duplicate a grid/graph", [&] { Select({gridGraph(*detail)}); }, Refusable(kDuplicate)},
        {"duplicate a selector", [&] { Select({selector(*header)}); }, Refusable(kDuplicate)},
        {"duplicate a grid/graph among texts",
         [&] { Select({AddText(*detail), gridGraph(*detail), AddText(*detail, 2)}); }, Refusable(kDuplicate)},
        {"paste a grid/graph", [&] { copied({gridGraph(*detail)}); }, Refusable(kPaste)},
        {"paste a selector", [&] { copied({selector(*header)}); }, Refusable(kPaste)},
        {"paste a grid/graph among texts", [&] { copied({AddText(*detail), gridGraph(*detail), AddText(*detail, 2)}); },
         Refusable(kPaste)},
        {"delete a grid/graph among texts", [&] { Select({AddText(*detail), gridGraph(*detail), AddText(*detail, 2)}); },
         Refusable(kDelete)},
        {"delete a selector among texts", [&] { Select({AddText(*header), selector(*header)}); },
         Refusable(kDelete)},
        {"cut grid/graphs and a text", [&] { Select({gridGraph(*detail), AddText(*detail), gridGraph(*detail)}); },
         Refusable(kCut)},
    };
    for (const Case& edit : cases) {
        for (const bool inBatch : {false, true}) {
            FailEachCall(edit, inBatch, true);
            FailFromEachCallOn(edit, inBatch);
        }
    }
}

// A grid/graph's template and a selector's control node leave the server before the field leaves
// the model: a removal refused there, in a delete, a cut, the redo of a delete or the undo of a
// paste, leaves the field where it was, the server holding what mirrors it, and the undo log as
// it was, so the step refused can be tried again. An undo refused part-way (that of a move across)
// leaves the moved fields selected as they were.
TEST_F(FailedEdits, ARefusedRemovalLeavesTheFieldWithTheServerAgreeing) {
    const auto gridGraph = [&] {
        int32_t row = -1;
        EXPECT_EQ(detail->Fields()->AddGridGraph(1, 1, 3, 2, row, errorInfo), RWStatus::Done);
        return detail->Fields()->Data()->ID(row);
    };
    const auto selector = [&] {
        int32_t row = -1;
        EXPECT_EQ(detail->Fields()->AddSelector(1, 1, 3, 0.5, 0, 0, 0, row, errorInfo), RWStatus::Done);
        return detail->Fields()->Data()->ID(row);
    };
    const auto deleted = [&](const std::vector<std::string>& ids) {
        Select(ids);
        EXPECT_EQ(Run(kDelete), RWStatus::Done);
        EXPECT_EQ(Replayed(&CRWUndoStack::Undo), RWStatus::Done);
    };
    const auto pasted = [&](const std::vector<std::string>& ids) {
        Select(ids);
        EXPECT_EQ(Run(kCopy), RWStatus::Done);
        selection->SelectSubsection(header, errorInfo, status);
        EXPECT_EQ(Run(kPaste), RWStatus::Done);
    };
    const auto movedAcross = [&] {
        const auto panel = PanelOf(*AddStack(*detail));
        Select({AddText(*header), AddText(*header, 2)});
        EXPECT_EQ(MoveAcross(panel->ID()), RWStatus::Done);
    };
    const auto redo = [&] { return Replayed(&CRWUndoStack::Redo); };
    const auto undo = [&] { return Replayed(&CRWUndoStack::Undo); };
    const Case cases[] = {
        {"delete a grid/graph", [&] { Select({gridGraph()}); }, Refusable(kDelete)},
        {"delete a selector", [&] { Select({selector()}); }, Refusable(kDelete)},
        {"cut a grid/graph", [&] { Select({gridGraph()}); }, Refusable(kCut)},
        {"redo the delete of a grid/graph", [&] { deleted({gridGraph()}); }, redo},
        {"redo the delete of a grid/graph and a text", [&] { deleted({gridGraph(), AddText(*detail)}); }, redo},
        {"redo the delete of a selector", [&] { deleted({selector()}); }, redo},
        {"undo the paste of a grid/graph", [&] { pasted({gridGraph()}); }, undo},
        {"undo the paste of a grid/graph and a text", [&] { pasted({gridGraph(), AddText(*detail)}); }, undo},
        {"undo a move across into a panel", movedAcross, undo},
    };
    for (const Case& edit : cases) FailEachCall(edit, false, true);
}

}  // namespace
}  // namespace rw
