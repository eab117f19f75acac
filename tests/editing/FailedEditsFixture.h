#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/CRWDocumentFace.h"
#include "core/modRWUserMessages.h"
#include "dialogs/modRWFormatDlg.h"
#include "dialogs/modRWPropertiesDlg.h"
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
#include "tracking/WholeEdit.h"
#include "tracking/modRWOutOfStep.h"

// Edits failed at each server call they make in turn, on their own and inside a batch the host
// accepts afterwards, each on a new document: the server ends up holding what the model kept, and
// the selection names no field that is gone.
namespace rw::test {

class FailedEdits : public Selecting {
protected:
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<RWStatus()> run;
        // The edit keeps, on both sides, what it made before the failure: a delete keeps the
        // removals made, a paste the copies made, a dialog the changes applied before one failed.
        bool keepsWhatItMade = false;
    };

    // The edit commands of the layout, and the properties dialog's panel list.
    static constexpr int32_t kCopy = 34, kCut = 35, kDelete = 40, kDuplicate = 47, kPaste = 140, kRemovePanel = 138;
    static constexpr int32_t kPanelList = 71;

    // The properties dialog's panel list as a user edits it: each entry a panel's ID ("" for a new
    // panel), whether it is current, and its name.
    struct PanelEntry {
        std::string id;
        const char* current;
        const char* name;
    };
    static Variant PanelList(const std::vector<PanelEntry>& entries) {
        std::string list = "<PANELS>";
        for (const auto& entry : entries)
            list += "<PANEL ID=\"" + entry.id + "\" ISCURRENT=\"" + entry.current + "\" NAME=\"" + entry.name + "\"/>";
        return Variant(list + "</PANELS>");
    }

    FailedEdits() { session = std::make_shared<RefusingSession>(builder.NewSession(), calls); }

    // Runs the edit once for each server call it makes, on a new document each time, with that
    // call refused, and once with none refused; `inBatch` runs it inside a batch that is accepted
    // afterwards. Each time the selection names no field that is gone and the server holds what
    // the model holds; with `whole`, an edit that fails leaves the document, the undo log and the
    // selection as they were unless it keeps what it made. A single refusal leaves the take-back
    // answered: outside a batch the edit never tells the host to reload.
    void FailEachCall(const Case& edit, bool inBatch, bool whole) {
        for (int refuse = 1;; ++refuse) {
            SCOPED_TRACE(std::string(edit.name) + (inBatch ? " in a batch" : "") + ", call " + std::to_string(refuse) +
                         " refused");
            Fresh();
            edit.prepare();
            std::string why;
            const std::string before = XmlOfDocument(*document, why);
            const std::pair<int32_t, int32_t> steps = Steps();
            const std::vector<std::string> selected = SelectionNow();
            std::string batch;
            if (inBatch) Manipulator().EnableManipulator(batch, errorInfo, status);
            errorInfo = nullptr;
            calls->Start(refuse);
            const RWStatus ran = edit.run();
            const bool refused = calls->made >= refuse;
            calls->Start(0);
            const std::string answered = errorInfo ? errorInfo->Description() : "";
            if (!inBatch) {
                EXPECT_EQ(answered.find(OutOfStepText()), std::string::npos) << answered;
            }
            if (whole && !edit.keepsWhatItMade && ran != RWStatus::Done) {
                EXPECT_EQ(XmlOfDocument(*document, why), before);
                EXPECT_EQ(Steps(), steps);
                EXPECT_EQ(SelectionNow(), selected);
            }
            if (inBatch) {
                Manipulator().AcceptPendingManipulations(batch, errorInfo, status);
                EXPECT_EQ(status, RWStatus::Done);
            }
            EXPECT_EQ(DeadSelected(), "");
            EXPECT_EQ(AnyDisagreement(*document, session, banded.definition), "");
            if (!refused) return;
        }
    }
    // Runs the edit once for each server call it makes, on a new document each time, with every
    // call from that one on refused until the edit ends, and once with none refused; `inBatch` runs
    // it inside a batch the host accepts once the server answers again. Each time either model and
    // server agree, an edit that failed having left the document, its undo log and its selection
    // as they were, or the edit failed saying that the two may now differ, the server holding, when
    // the edit had a batch of its own, what it held before, and the two then differing indeed.
    void FailFromEachCallOn(const Case& edit, bool inBatch) {
        for (int refuse = 1;; ++refuse) {
            SCOPED_TRACE(std::string(edit.name) + (inBatch ? " in a batch" : "") + ", calls from " +
                         std::to_string(refuse) + " on refused");
            Fresh();
            edit.prepare();
            std::string why;
            const std::string before = XmlOfDocument(*document, why);
            const std::string served = ServerCopy(session, banded.definition, why);
            const std::pair<int32_t, int32_t> steps = Steps();
            const std::vector<std::string> selected = SelectionNow();
            std::string batch;
            if (inBatch) Manipulator().EnableManipulator(batch, errorInfo, status);
            errorInfo = nullptr;
            calls->Start(refuse, ServerCalls::Refusing::Onward);
            const RWStatus ran = edit.run();
            const bool refused = calls->made >= refuse;
            const std::string sent = calls->Trace();
            const bool fateUnknown = calls->fateUnknown;
            calls->Start(0);
            SCOPED_TRACE("calls: " + sent);
            const std::string answered = errorInfo ? errorInfo->Description() : "";
            const bool outOfStep = answered.find(OutOfStepText()) != std::string::npos;
            if (inBatch) {
                Manipulator().AcceptPendingManipulations(batch, errorInfo, status);
                EXPECT_EQ(status, RWStatus::Done);
            }
            // A server that refused to cancel changes it held may keep them or drop them: one of the
            // two parts the sides, so the host is owed the message either way.
            EXPECT_TRUE(outOfStep || !fateUnknown) << "not told, though the server refused to cancel what it held";
            if (outOfStep) {
                EXPECT_EQ(ran, RWStatus::Failed);
                // Outside a batch the edit knows whether its take-back stood, so the message is
                // owed exactly where the two sides differ, or where nobody can tell: a host told
                // to reload needlessly is told something untrue. Inside a host's batch the two
                // "may" differ.
                if (!inBatch && !fateUnknown) {
                    EXPECT_EQ(ServerCopy(session, banded.definition, why), served);
                    EXPECT_NE(Disagreement(*document, session, banded.definition), "")
                        << "told to reload while the document and the server agree";
                }
            } else {
                EXPECT_EQ(AnyDisagreement(*document, session, banded.definition), "") << answered;
                if (ran != RWStatus::Done) {
                    EXPECT_EQ(XmlOfDocument(*document, why), before) << answered;
                    EXPECT_EQ(Steps(), steps);
                    EXPECT_EQ(SelectionNow(), selected);
                }
            }
            if (!refused) return;
        }
    }
    // What an edit says when the server refused to take it back as well.
    static std::string OutOfStepText() { return RWResourceText(kOutOfStepMessage); }
    // The edits of several steps that stand whole or not at all, each answering a refusal with the
    // server's error.
    std::vector<Case> WholeEdits() {
        return {
            {"delete", [this] { Select({AddText(*detail), AddText(*header)}); }, Refusable(kDelete)},
            {"delete three texts of a strip",
             [this] { Select({AddText(*detail), AddText(*detail, 2), AddText(*detail, 3)}); }, Refusable(kDelete)},
            {"delete across layouts",
             [this] {
                 const auto strip = StripOfASecondLayout();
                 Select({AddText(*detail), AddText(*strip), AddText(*strip, 2)});
             },
             Refusable(kDelete)},
            {"cut", [this] { Select({AddText(*detail), AddText(*header)}); }, Refusable(kCut)},
            {"delete a strip",
             [this] {
                 std::shared_ptr<CRWSubsection> strip;
                 header->Section()->Subsections()->Add(strip, errorInfo, status);
                 AddText(*strip);
                 selection->SelectSubsection(strip, errorInfo, status);
             },
             Refusable(kDelete)},
            {"paste into a strip without fields",
             [this] {
                 Select({AddText(*detail), AddText(*detail, 2)});
                 EXPECT_EQ(Run(kCopy), RWStatus::Done);
                 selection->SelectSubsection(header, errorInfo, status);
             },
             Refusable(kPaste)},
            {"duplicate", [this] { Select({AddText(*detail), AddText(*header)}); }, Refusable(kDuplicate)},
            {"duplicate across layouts",
             [this] {
                 const auto strip = StripOfASecondLayout();
                 Select({AddText(*detail), AddText(*strip)});
             },
             Refusable(kDuplicate)},
            {"move across into an empty panel",
             [this] {
                 stackID = AddStack(*detail)->ID();
                 Select({AddText(*header), AddText(*header, 2)});
             },
             Refusable([this] { return MoveAcross(PanelOf(*Stack(stackID))->ID()); })},
            {"move across into a panel with fields",
             [this] {
                 const auto panel = PanelOf(*AddStack(*detail));
                 AddText(*panel->Fields());
                 panelID = panel->ID();
                 Select({AddText(*header), AddText(*header, 2)});
             },
             Refusable([this] { return MoveAcross(panelID); })},
            {"move across into another strip",
             [this] { Select({AddText(*header), AddText(*header, 2)}); },
             Refusable([this] { return MoveAcross(detail->ID()); })},
            {"remove a panel",
             [this] {
                 stackID = AddStack(*detail, 2)->ID();
                 Select({stackID});
             },
             Refusable(kRemovePanel)},
            {"properties dialog: the panel list",
             [this] {
                 stackID = AddStack(*detail, 3)->ID();
                 Select({stackID});
             },
             Refusable([this] {
                 // C first, a new panel, then A; B goes.
                 const auto stack = Stack(stackID);
                 chosen = {{kPanelList, PanelList({{PanelOf(*stack, 3)->ID(), "False", "C"},
                                                   {"", "True", "New"},
                                                   {PanelOf(*stack, 1)->ID(), "False", "A"}})}};
                 return RWShowPropertiesDialog(*document, "Change", RWPropertiesDialogMode::Selection, errorInfo);
             })},
        };
    }
    // A new document on a new definition, nothing selected.
    void Fresh() {
        banded = builder.AddBandedDefinition("Edited");
        face = ZEPRWFactory::Create()->NewZEPRWDocument();
        document = std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();
        Selecting::SetUp();
    }
    CRWDocumentManipulator& Manipulator() { return *document->DocumentManipulator(false); }
    // The steps to undo and to redo.
    std::pair<int32_t, int32_t> Steps() { return {document->UndoStack()->UndoCount(), document->UndoStack()->RedoCount()}; }
    // Undoes (redoes) one step: status 3 when the step stayed where it was.
    RWStatus Replayed(void (CRWUndoStack::*replay)(int32_t)) {
        const std::pair<int32_t, int32_t> before = Steps();
        (*document->UndoStack().*replay)(1);
        return Steps() == before ? RWStatus::Failed : RWStatus::Done;
    }
    // What the layout's selection holds: its mode, then its fields' IDs in order, or its strip's.
    std::vector<std::string> SelectionNow() {
        std::vector<std::string> held{std::to_string(static_cast<int32_t>(selection->Mode()))};
        for (std::string& id : Selected()) held.push_back(std::move(id));
        if (const auto strip = selection->SelectedSubsection()) held.push_back(strip->ID());
        return held;
    }
    // A selected ID whose field is gone; empty when there is none.
    std::string DeadSelected() {
        for (const std::string& id : Selected()) {
            try {
                if (!document->Storage()->GetObject(id)) return id;
            } catch (const RWError&) {
                return id;
            }
        }
        return {};
    }
    // A host-facing call: status 3 when it raised.
    static RWStatus HostStep(const std::function<void()>& call) {
        try {
            call();
            return RWStatus::Done;
        } catch (const RWError&) {
            return RWStatus::Failed;
        }
    }
    // The edit, checked to answer a refusal with the server's error.
    std::function<RWStatus()> Refusable(std::function<RWStatus()> run) {
        return [this, run = std::move(run)] {
            errorInfo = nullptr;
            const RWStatus ran = run();
            const std::string said = errorInfo ? errorInfo->Description() : "";
            // A server that keeps refusing refuses the take-back too, which the edit says after the
            // server's reason.
            if (ran != RWStatus::Done && said != "refused on purpose") {
                EXPECT_EQ(said, "refused on purpose\n" + OutOfStepText());
            }
            return ran;
        };
    }
    std::function<RWStatus()> Refusable(int32_t command) {
        return Refusable([this, command] { return Run(command); });
    }
    // Moves the selected fields across into the strip or panel.
    RWStatus MoveAcross(const std::string& containerID) {
        selection->CutAndPaste(containerID, 0.5, 0.25, errorInfo, status);
        return status;
    }
    std::shared_ptr<CRWFieldPanelStack> Stack(const std::string& id) {
        return std::dynamic_pointer_cast<CRWFieldPanelStack>(Field(id));
    }
    RWStatus RunWith(int32_t command, const Variant& argument) {
        selection->ExecuteEditCmd(command, argument, errorInfo, status);
        return status;
    }
    std::shared_ptr<CRWSubsection> StripOfASecondLayout() {
        std::shared_ptr<CRWLayout> second;
        document->Layouts()->AddLayout("", second, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        return second ? second->Body()->Detail()->Subsections()->ItemByIndex(1) : nullptr;
    }

    std::shared_ptr<ServerCalls> calls = std::make_shared<ServerCalls>();
    // The panel stack, or the panel, an edit works on.
    std::string stackID;
    std::string panelID;
    ScopedClipboard clipboard;
    ScopedComponent messageBox{clsid::MessageBox, [] {
                                   return std::make_shared<CMessageBox>(
                                       [](const std::string&, int32_t, const std::string&) { return msgbox::Ok; });
                               }};
    // What the user of either dialog chooses before accepting: (item, value).
    using Choices = std::vector<std::pair<int32_t, Variant>>;
    Choices chosen;
    ScopedComponent propertiesDialog{clsid::PropertiesDialog, [this] {
                                         return std::make_shared<CPropertiesDialog>(
                                             [this](CPropertiesDialog& dialog, int32_t&, std::shared_ptr<ICallContext>&) {
                                                 for (const auto& [item, value] : chosen)
                                                     dialog.Shown(item)->Choose(propertiesitemstate::Value, value);
                                                 return 1;
                                             });
                                     }};
    ScopedComponent formatDialog{clsid::FormatDialog, [this] {
                                     return std::make_shared<CFormatDialog>(
                                         [this](CFormatDialog& dialog, int32_t, std::shared_ptr<ICallContext>&) {
                                             for (const auto& [item, value] : chosen)
                                                 dialog.ShownTarget(1)->Shown(item)->Choose(formatitemstate::Value,
                                                                                            value);
                                             return 1;
                                         });
                                 }};
};

}  // namespace rw::test
