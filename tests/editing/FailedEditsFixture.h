#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/CRWDocumentFace.h"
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

    FailedEdits() { session = std::make_shared<RefusingSession>(builder.NewSession(), calls); }

    // Runs the edit once for each server call it makes, on a new document each time, with that
    // call refused, and once with none refused; `inBatch` runs it inside a batch that is accepted
    // afterwards. Each time the selection names no field that is gone and the server holds what
    // the model holds; with `whole`, an edit that fails leaves the document and the undo log as
    // they were unless it keeps what it made.
    void FailEachCall(const Case& edit, bool inBatch, bool whole) {
        for (int refuse = 1;; ++refuse) {
            SCOPED_TRACE(std::string(edit.name) + (inBatch ? " in a batch" : "") + ", call " + std::to_string(refuse) +
                         " refused");
            Fresh();
            edit.prepare();
            std::string why;
            const std::string before = XmlOfDocument(*document, why);
            const std::pair<int32_t, int32_t> steps = Steps();
            std::string batch;
            if (inBatch) Manipulator().EnableManipulator(batch, errorInfo, status);
            calls->Start(refuse);
            const RWStatus ran = edit.run();
            const bool refused = calls->made >= refuse;
            calls->Start(0);
            if (whole && !edit.keepsWhatItMade && ran != RWStatus::Done) {
                EXPECT_EQ(XmlOfDocument(*document, why), before);
                EXPECT_EQ(Steps(), steps);
            }
            if (inBatch) {
                Manipulator().AcceptPendingManipulations(batch, errorInfo, status);
                EXPECT_EQ(status, RWStatus::Done);
            }
            EXPECT_EQ(DeadSelected(), "");
            EXPECT_EQ(Disagreement(*document, session, banded.definition), "");
            if (!refused) return;
        }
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
    // The command, checked to answer a refusal with the server's error.
    std::function<RWStatus()> Refusable(int32_t command) {
        return [this, command] {
            errorInfo = nullptr;
            const RWStatus ran = Run(command);
            if (ran != RWStatus::Done) {
                EXPECT_EQ(errorInfo ? errorInfo->Description() : "", "refused on purpose");
            }
            return ran;
        };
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
