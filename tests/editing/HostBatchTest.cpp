#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/CRWDataset.h"
#include "data/CRWDatasetFace.h"
#include "data/CRWDatasets.h"
#include "editing/SelectionFixture.h"
#include "platform/host/CHostServices.h"
#include "platform/host/CUndoManager.h"
#include "core/CRWDocumentFace.h"
#include "core/RWRuntime.h"
#include "reportwriting/IHostApplication.h"
#include "layout/CRWSubsectionFace.h"
#include "reportwriting/IZEPRWFieldGridGraph.h"
#include "reportwriting/IZEPRWFields.h"
#include "reportwriting/IZEPRWObject.h"
#include "support/RefusingManipulator.h"
#include "support/ScopedClipboard.h"
#include "support/ServerAgreement.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/RecordingPaused.h"

// Edits a host makes inside a batch it opened work as they do outside one: what an edit sends is
// read back from the definition at once. A batch the host cancels takes the model's steps back
// with it, so that model and server agree and the document saves.
namespace rw {
namespace {

constexpr int32_t kCopy = 34, kDelete = 40, kDuplicate = 47, kPaste = 140;

class HostBatch : public test::Selecting {
protected:
    HostBatch() { session = std::make_shared<test::RefusingSession>(builder.NewSession(), calls); }
    void SetUp() override {
        sales->AddWorkingSetObject(region, "Region");
        banded.definition->OwnDatasets()->Add(sales, true);
        test::Selecting::SetUp();
    }

    CRWDocumentManipulator& Manipulator() { return *document->DocumentManipulator(false); }
    std::string Open() {
        std::string id;
        Manipulator().EnableManipulator(id, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        return id;
    }
    void Accept(const std::string& id) {
        Manipulator().AcceptPendingManipulations(id, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
    }
    void Cancel() {
        Manipulator().CancelPendingManipulations(errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        EXPECT_TRUE(Manipulator().PendingID().empty());
    }
    std::shared_ptr<IZEPRWFields> FieldsOf(CRWSubsection& strip) {
        return QueryInterface<IZEPRWFields>(strip.Face()->Fields());
    }
    // A grid/graph made from the document's dataset; answers its ID.
    std::string AddGridGraph(CRWSubsection& strip) {
        const auto dataset = document->Datasets()->Item(sales->ID());
        const auto made = FieldsOf(strip)->AddGridGraphFromDataset(dataset->Face(), false, 0.5, 0.25, 3, 2);
        return QueryInterface<IZEPRWObject>(made)->ID();
    }
    // The template node keys of the strip's grid/graphs, in order.
    std::vector<std::string> TemplateKeys(CRWSubsection& strip) {
        std::vector<std::string> keys;
        auto& data = *strip.Fields()->Data();
        for (int32_t row = 0; row < data.RecordCount(); ++row) {
            if (data.IsLiveRow(row) && !data.COMKey(row).empty()) keys.push_back(data.COMKey(row));
        }
        return keys;
    }
    std::string Xml() {
        std::string why;
        return test::XmlOfDocument(*document, why);
    }
    std::string Disagreement() { return test::AnyDisagreement(*document, session, banded.definition); }
    CRWUndoStack& Log() { return *document->UndoStack(); }
    // The steps to undo and to redo, by identity.
    std::pair<std::vector<UnknownPtr>, std::vector<UnknownPtr>> Steps() {
        const auto items = [](const std::shared_ptr<IZEPIterator>& steps) {
            std::vector<UnknownPtr> all;
            while (steps->MoveNext()) all.push_back(steps->Current());
            return all;
        };
        return {items(Log().GetUndoIterator()), items(Log().GetRedoIterator())};
    }
    // A second layout and a strip of it, made outside the undo log.
    std::shared_ptr<CRWSubsection> StripOfASecondLayout(std::shared_ptr<CRWLayout>& second) {
        RecordingPaused quiet(Log());
        document->Layouts()->AddLayout("", second, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        return second ? second->Body()->Detail()->Subsections()->ItemByIndex(1) : nullptr;
    }
    void RemoveLayout(CRWLayout& second) {
        document->Layouts()->Remove(second.ID(), errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
    }

    std::shared_ptr<test::ServerCalls> calls = std::make_shared<test::ServerCalls>();
    test::ScopedClipboard clipboard;
};

// A copy of a grid/graph, by duplicate or by a paste into a strip whose last node is another
// grid/graph, gets a template node of its own inside the batch as outside it: undoing it leaves
// the original's node, and the document saves.
TEST_F(HostBatch, ACopiedGridGraphGetsATemplateNodeOfItsOwn) {
    for (const bool paste : {false, true}) {
        SCOPED_TRACE(paste ? "paste" : "duplicate");
        const std::string original = AddGridGraph(*detail);
        if (paste) {
            AddGridGraph(*header);
            Select({original});
            ASSERT_EQ(Run(kCopy), RWStatus::Done);
            selection->SelectSubsection(header, errorInfo, status);
        } else {
            Select({original});
        }
        auto& strip = paste ? *header : *detail;
        const std::string id = Open();
        ASSERT_EQ(Run(paste ? kPaste : kDuplicate), RWStatus::Done);
        Accept(id);
        const auto keys = TemplateKeys(strip);
        ASSERT_EQ(keys.size(), 2u);
        EXPECT_NE(keys[0], keys[1]);
        EXPECT_EQ(Disagreement(), "");
        const int32_t count = strip.Fields()->Count();
        document->UndoStack()->Undo(2);  // the strip grown to fit, and the copy
        EXPECT_EQ(strip.Fields()->Count(), count - 1);
        EXPECT_EQ(TemplateKeys(strip), std::vector<std::string>{keys[0]});
        EXPECT_EQ(Disagreement(), "");
    }
}

// A selector, and a field in a strip that holds none yet, are made inside the batch: both need a
// node the batch made a moment before.
TEST_F(HostBatch, FieldsThatNeedANodeMadeInTheBatchAreMade) {
    std::shared_ptr<CRWSubsection> empty;
    header->Section()->Subsections()->Add(empty, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    const std::string id = Open();
    try {
        FieldsOf(*detail)->AddSelector(1, 1, 3, 0.5);
        FieldsOf(*empty)->AddText("first", 0.5, 0.25, 1, 0.5);
    } catch (const ComError& error) {
        ADD_FAILURE() << error.Description();
    }
    EXPECT_EQ(detail->Fields()->Count(), 1);
    EXPECT_EQ(empty->Fields()->Count(), 1);
    Accept(id);
    EXPECT_EQ(Disagreement(), "");
}

// The host cancels its batch after edits: the model's steps made since the batch opened are taken
// back with it and leave the undo log, steps made before stay; model and server agree, and the
// document saves and takes edits again.
TEST_F(HostBatch, ACancelledBatchTakesTheModelsStepsBack) {
    const std::string kept = AddText(*detail);
    const int32_t steps = document->UndoStack()->UndoCount();
    const std::string start = Xml();
    Open();
    AddText(*header);
    AddGridGraph(*detail);
    Select({kept});
    ASSERT_EQ(Run(kDuplicate), RWStatus::Done);
    std::shared_ptr<CRWSubsection> strip;
    header->Section()->Subsections()->Add(strip, errorInfo, status);
    AddText(*strip);
    Cancel();
    EXPECT_EQ(Xml(), start);
    EXPECT_EQ(document->UndoStack()->UndoCount(), steps);
    EXPECT_EQ(document->UndoStack()->RedoCount(), 0);
    EXPECT_EQ(Disagreement(), "");
    AddText(*header);
    EXPECT_EQ(Disagreement(), "");
    document->UndoStack()->Undo(2);
    EXPECT_EQ(detail->Fields()->Count(), 0);
    EXPECT_EQ(Disagreement(), "");
}

// Edits that need nothing the batch made: a field deleted and one added to a strip that holds
// fields. The cancel gives the deleted field back and takes the added one away on both sides.
TEST_F(HostBatch, ACancelledDeleteAndAddLeaveBothSidesAsTheyWere) {
    AddText(*detail);
    const std::string removed = AddText(*detail);
    const std::string start = Xml();
    const int32_t steps = document->UndoStack()->UndoCount();
    Open();
    Select({removed});
    ASSERT_EQ(Run(kDelete), RWStatus::Done);
    AddText(*detail);
    Cancel();
    EXPECT_EQ(Xml(), start);
    EXPECT_EQ(document->UndoStack()->UndoCount(), steps);
    EXPECT_EQ(Disagreement(), "");
}

// A cancel whose take-back or commit the server refuses answers 3 and leaves the batch open, the
// two sides agreeing on what was taken back; the next cancel ends it.
TEST_F(HostBatch, ACancelTheServerRefusesLeavesTheBatchOpen) {
    const std::string start = Xml();
    for (const int refused : {1, 2}) {  // the undo's removal, the commit
        SCOPED_TRACE(refused == 1 ? "removal refused" : "commit refused");
        const std::string id = Open();
        AddText(*header);
        calls->Start(refused);
        Manipulator().CancelPendingManipulations(errorInfo, status);
        calls->Start(0);
        EXPECT_EQ(status, RWStatus::Failed);
        EXPECT_EQ(Manipulator().PendingID(), id);
        EXPECT_EQ(header->Fields()->Count(), refused == 1 ? 1 : 0);
        Cancel();
        EXPECT_EQ(Xml(), start);
        EXPECT_EQ(Disagreement(), "");
    }
}

// Edits that clear the log (a dataset added) or log nothing (a layout added) stay in the model and
// on the server; the steps logged after the clear are taken back.
TEST_F(HostBatch, ACancelKeepsWhatTheLogCannotTakeBackOnBothSides) {
    const auto stock = builder.AddReport("Stock");
    Open();
    std::shared_ptr<CRWDataset> added;
    document->Datasets()->Add(0, stock, nullptr, added, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    std::shared_ptr<CRWLayout> second;
    document->Layouts()->AddLayout("", second, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    AddText(*detail);
    Cancel();
    EXPECT_EQ(detail->Fields()->Count(), 0);
    EXPECT_TRUE(document->Datasets()->Exists(stock->ID()));
    EXPECT_EQ(document->Layouts()->Count(), 2);
    EXPECT_EQ(document->UndoStack()->UndoCount(), 0);
    EXPECT_EQ(Disagreement(), "");
}

// The host undoes and redoes inside its batch, and opens undo groups around it: the cancel gives
// the undo log back as it stood when the batch opened, by identity, with the model and the server
// as they were then.
TEST_F(HostBatch, ACancelGivesTheUndoLogBackAsItStoodWhenTheBatchOpened) {
    struct Case {
        const char* name;
        std::function<void()> before;
        std::function<void()> inside;
    };
    int32_t group = 0;
    const Case cases[] = {
        {"a step made before undone in the batch", [&] { AddText(*detail); },
         [&] { Log().Undo(1); AddText(*header); }},
        {"the redo list of before the batch", [&] { AddText(*detail); AddText(*detail); Log().Undo(1); },
         [&] { AddText(*header); }},
        {"a step redone in the batch", [&] { AddText(*detail); Log().Undo(1); },
         [&] { Log().Redo(1); AddText(*header); }},
        {"an undo group opened before the batch", [&] { Log().StartRecording(group, "Host"); AddText(*detail); },
         [&] { AddText(*header); }},
        {"an undo group opened in the batch", [&] { AddText(*detail); },
         [&] { Log().StartRecording(group, "Host"); AddText(*header); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        group = 0;
        c.before();
        const std::string start = Xml();
        const auto steps = Steps();
        Open();
        c.inside();
        Cancel();
        EXPECT_EQ(Xml(), start);
        EXPECT_EQ(Steps(), steps);
        EXPECT_EQ(Disagreement(), "");
        if (group != 0) Log().StopRecording(group, "");
        Log().Undo(Log().UndoCount());
        EXPECT_EQ(detail->Fields()->Count(), 0);
        EXPECT_EQ(header->Fields()->Count(), 0);
        Log().Clear();
    }
}

// A field added to a layout that is then removed (which logs nothing): its step has nothing left
// to take back and leaves the log, reported once. The cancel ends the batch, a new batch opens,
// and outside a batch undo goes on past it.
TEST_F(HostBatch, AStepWhoseObjectsAreGoneLeavesTheLog) {
    for (const bool inBatch : {true, false}) {
        SCOPED_TRACE(inBatch ? "in a batch" : "outside a batch");
        const int32_t fields = detail->Fields()->Count();
        AddText(*detail);
        std::shared_ptr<CRWLayout> second;
        const auto strip = StripOfASecondLayout(second);
        ASSERT_TRUE(strip);
        const int32_t steps = Log().UndoCount();
        const std::size_t reports = reporter->Records().size();
        if (inBatch) Open();
        AddText(*strip);
        RemoveLayout(*second);
        if (inBatch) {
            Cancel();
            Accept(Open());
            EXPECT_EQ(Log().UndoCount(), steps);
        } else {
            Log().Undo(2);
            EXPECT_EQ(detail->Fields()->Count(), fields);  // undo went on past the step that left
            EXPECT_EQ(Log().UndoCount(), steps - 1);
            EXPECT_EQ(Log().RedoCount(), 1);
        }
        EXPECT_EQ(reporter->Records().size(), reports + 1);
        EXPECT_EQ(Disagreement(), "");
    }
}

// What the host's own undo manager offers, without marks of its own.
class ForeignUndoManager : public IUndoManager {
public:
    void Clear() override { inner_.Clear(); }
    std::shared_ptr<IZEPIterator> GetUndoIterator() override { return inner_.GetUndoIterator(); }
    std::shared_ptr<IZEPIterator> GetRedoIterator() override { return inner_.GetRedoIterator(); }
    void Push(const std::shared_ptr<IZEPUndoCommand>& command) override { inner_.Push(command); }
    void Undo(int32_t count) override { inner_.Undo(count); }
    void Redo(int32_t count) override { inner_.Redo(count); }
    void ClearRedo() override { inner_.ClearRedo(); }
    int32_t UndoCount() override { return inner_.UndoCount(); }
    int32_t RedoCount() override { return inner_.RedoCount(); }
    void StartRecording(int32_t& group, const std::string& caption) override { inner_.StartRecording(group, caption); }
    void StopRecording(int32_t group, const std::string& text) override { inner_.StopRecording(group, text); }

private:
    CUndoManager inner_;
};

class ForeignServices : public CHostServices {
public:
    std::shared_ptr<IUndoManager> UndoManager() override { return std::make_shared<ForeignUndoManager>(); }
};

class ForeignHost : public IHostApplication {
public:
    std::shared_ptr<IHostServices> Services() override { return services_; }

private:
    std::shared_ptr<IHostServices> services_ = std::make_shared<ForeignServices>();
};

class HostBatchOnTheHostsUndoManager : public HostBatch {
protected:
    // The error of a cancel that cannot give the batch back: 3, and the batch stays open.
    std::string RefusedCancel(const std::string& id) {
        Manipulator().CancelPendingManipulations(errorInfo, status);
        EXPECT_EQ(status, RWStatus::Failed);
        EXPECT_EQ(Manipulator().PendingID(), id);
        return errorInfo ? errorInfo->Description() : std::string();
    }

    // The document is made anew on a runtime that serves the host's own manager.
    void SetUp() override {
        RWRuntime::Current()->HostApplication() = std::make_shared<ForeignHost>();
        face = ZEPRWFactory::Create()->NewZEPRWDocument();
        document = std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();
        HostBatch::SetUp();
    }
};

// A manager without marks gives back the steps made in the batch; what it cannot give back (a step
// of before undone in the batch, what an open group holds) the cancel says stays, and the batch
// stays open until the host closes its group or accepts.
TEST_F(HostBatchOnTheHostsUndoManager, ACancelGivesBackWhatTheManagerCanAndSaysWhatStays) {
    AddText(*detail);
    std::string start = Xml();
    Open();
    AddText(*header);
    AddText(*header);
    Cancel();
    EXPECT_EQ(Xml(), start);

    std::string id = Open();
    Log().Undo(1);
    AddText(*header);
    EXPECT_THAT(RefusedCancel(id), testing::HasSubstr("stay undone"));
    Accept(id);
    EXPECT_EQ(detail->Fields()->Count(), 0);
    EXPECT_EQ(header->Fields()->Count(), 1);
    EXPECT_EQ(Disagreement(), "");

    start = Xml();
    int32_t group = 0;
    id = Open();
    Log().StartRecording(group, "Host");
    AddText(*detail);
    EXPECT_THAT(RefusedCancel(id), testing::HasSubstr("1 change made in the batch still stands"));
    Log().StopRecording(group, "");
    Cancel();
    EXPECT_EQ(Xml(), start);
    EXPECT_EQ(Disagreement(), "");
}

// Steps of the redo list of before the batch that the host redid in it go back on that list with
// the cancel: the whole list when nothing was pushed in the batch; after a push, which drops the
// rest for good, the steps redone before it. What the batch made is not offered for redo.
TEST_F(HostBatchOnTheHostsUndoManager, ACancelPutsBackTheRedoListOfBeforeAsFarAsNoPushDroppedIt) {
    struct Case {
        const char* name;
        std::function<void()> inside;
        std::size_t redoKept;  // how many steps of the redo list of before, from its first
    };
    const Case cases[] = {
        {"nothing", [] {}, 2},
        {"a redo", [&] { Log().Redo(1); }, 2},
        {"two redos", [&] { Log().Redo(2); }, 2},
        {"two redos, one undone again", [&] { Log().Redo(2); Log().Undo(1); }, 2},
        {"a redo, then an edit", [&] { Log().Redo(1); AddText(*header); }, 1},
        {"an edit", [&] { AddText(*header); }, 0},
        {"an edit undone again", [&] { AddText(*header); Log().Undo(1); }, 0},
        // The redone step, undone since the push, is on the redo list in front of the edit.
        {"a redo, then an edit, both undone again", [&] { Log().Redo(1); AddText(*header); Log().Undo(2); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int made = 0; made < 3; ++made) AddText(*detail);
        Log().Undo(2);
        const std::string start = Xml();
        const auto [undo, redo] = Steps();
        ASSERT_EQ(redo.size(), 2u);
        Open();
        c.inside();
        Cancel();
        EXPECT_EQ(Xml(), start);
        EXPECT_EQ(Steps().first, undo);
        EXPECT_EQ(Steps().second, std::vector<UnknownPtr>(redo.begin(), redo.begin() + c.redoKept));
        EXPECT_EQ(Disagreement(), "");
        Log().Redo(Log().RedoCount());  // what is offered for redo is made again on both sides
        EXPECT_EQ(detail->Fields()->Count(), 1 + static_cast<int32_t>(c.redoKept));
        EXPECT_EQ(header->Fields()->Count(), 0);
        EXPECT_EQ(Disagreement(), "");
        Log().Undo(Log().UndoCount());
        Log().Clear();
    }
}

}  // namespace
}  // namespace rw
