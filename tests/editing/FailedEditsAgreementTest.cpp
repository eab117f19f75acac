#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CRWDocumentFace.h"
#include "editing/SelectionFixture.h"
#include "layout/CRWSubsectionFace.h"
#include "reportwriting/IZEPRWFields.h"
#include "reportwriting/IZEPRWLayouts.h"
#include "support/RefusingManipulator.h"
#include "support/ServerAgreement.h"
#include "tracking/CRWDocumentManipulator.h"

// Edits failed at each server call they make in turn inside a batch the host accepts afterwards:
// the server ends up holding what the model kept, and the selection names no field that is gone.
namespace rw {
namespace {

class FailedEdits : public test::Selecting {
protected:
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<RWStatus()> run;
    };

    FailedEdits() { session = std::make_shared<test::RefusingSession>(builder.NewSession(), calls); }

    // Runs the edit once for each server call it makes, on a new document each time, with that
    // call refused, and once with none refused; `inBatch` runs it inside a batch that is accepted
    // afterwards. Each time the selection names no field that is gone and the server holds what
    // the model holds; with `whole`, an edit that fails leaves the document as it was.
    void FailEachCall(const Case& edit, bool inBatch, bool whole) {
        for (int refuse = 1;; ++refuse) {
            SCOPED_TRACE(std::string(edit.name) + (inBatch ? " in a batch" : "") + ", call " + std::to_string(refuse) +
                         " refused");
            Fresh();
            edit.prepare();
            std::string why;
            const std::string before = test::XmlOfDocument(*document, why);
            std::string batch;
            if (inBatch) Manipulator().EnableManipulator(batch, errorInfo, status);
            calls->Start(refuse);
            const RWStatus ran = edit.run();
            const bool refused = calls->made >= refuse;
            calls->Start(0);
            if (whole && ran != RWStatus::Done) {
                EXPECT_EQ(test::XmlOfDocument(*document, why), before);
            }
            if (inBatch) {
                Manipulator().AcceptPendingManipulations(batch, errorInfo, status);
                EXPECT_EQ(status, RWStatus::Done);
            }
            EXPECT_EQ(DeadSelected(), "");
            EXPECT_EQ(test::Disagreement(*document, session, banded.definition), "");
            if (!refused) return;
        }
    }
    // A new document on a new definition, nothing selected.
    void Fresh() {
        banded = builder.AddBandedDefinition("Edited");
        face = ZEPRWFactory::Create()->NewZEPRWDocument();
        document = std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();
        test::Selecting::SetUp();
    }
    CRWDocumentManipulator& Manipulator() { return *document->DocumentManipulator(false); }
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

    std::shared_ptr<test::ServerCalls> calls = std::make_shared<test::ServerCalls>();
};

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
    for (const Case& step : steps) FailEachCall(step, true, true);
}

}  // namespace
}  // namespace rw
