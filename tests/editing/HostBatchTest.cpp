#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/CRWDataset.h"
#include "data/CRWDatasetFace.h"
#include "data/CRWDatasets.h"
#include "editing/SelectionFixture.h"
#include "layout/CRWSubsectionFace.h"
#include "reportwriting/IZEPRWFieldGridGraph.h"
#include "reportwriting/IZEPRWFields.h"
#include "reportwriting/IZEPRWObject.h"
#include "support/RefusingManipulator.h"
#include "support/ScopedClipboard.h"
#include "support/ServerAgreement.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/CRWUndoStack.h"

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
    std::string Disagreement() { return test::Disagreement(*document, session, banded.definition); }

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

}  // namespace
}  // namespace rw
