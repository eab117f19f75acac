#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/CRWDocumentFace.h"
#include "platform/server/ServerCommon.h"
#include "reportwriting/IZEPRWDocumentProperties.h"
#include "reportwriting/RWPropertyID.h"
#include "reportwriting/ZEPRWFactory.h"
#include "support/HostDocument.h"
#include "support/RefusingManipulator.h"
#include "support/ServerAgreement.h"
#include "support/StoreText.h"
#include "support/TrackedDocument.h"

namespace rw {
namespace {

using ::testing::HasSubstr;

// A document of every kind of field and its second layout, added through the host's faces and never
// saved, and texts beside them: a save writes every one of them, and a failure part way leaves the
// server as it was.
class WholeSave : public test::HostDocument {
protected:
    WholeSave() { session = std::make_shared<test::RefusingSession>(builder.NewSession(), calls); }

    void AddTexts(int count) {
        for (int at = 0; at < count; ++at) fields->AddText("Text " + std::to_string(at), 0.1, 0.01 * at, 1.0, 0.2);
    }

    // What a save that fails must leave as it was.
    struct Held {
        std::string store;
        std::string xml;
        bool dirty = false;
    };
    Held Now() {
        std::string why;
        return {test::StoreTextWithoutCounters(*builder.Server()), test::XmlOfDocument(*document, why), face->IsDirty()};
    }

    // What `call` raises, "" when it raises nothing.
    static std::string Raised(const std::function<void()>& call) {
        try {
            call();
            return {};
        } catch (const RWError& error) {
            return error.Description();
        }
    }
    // Saves through the host's face.
    std::string SaveRaises() {
        return Raised([&] { face->Save(Variant()); });
    }

    // The server holds what it held and the document is what it was: since every edit reached the
    // server as it ended, a document loaded from the server agrees with it as before.
    void ExpectAsBefore(const Held& before) {
        const Held now = Now();
        EXPECT_EQ(now.store, before.store);
        EXPECT_EQ(now.xml, before.xml);
        EXPECT_EQ(now.dirty, before.dirty);
    }

    std::string Disagreement() { return test::UnsavedDisagreement(*document, session, grouped.definition); }

    // Saves with each server call refused in turn (`how`) until a save stands: each one refused
    // raises the server's reason and changes nothing. Nothing is refused after.
    void RefuseEachCall(test::ServerCalls::Refusing how) {
        for (int refuse = 1;; ++refuse) {
            SCOPED_TRACE("call " + std::to_string(refuse) + " refused");
            const Held before = Now();
            calls->Start(refuse, how);
            const std::string raised = SaveRaises();
            // The commit, the save's last call, is asked once more when refused: the save stands.
            if (calls->made < refuse || calls->sent[static_cast<std::size_t>(refuse - 1)].starts_with("Commit")) {
                EXPECT_EQ(raised, "");
                break;
            }
            EXPECT_EQ(raised, "refused on purpose");
            ExpectAsBefore(before);
            EXPECT_EQ(Disagreement(), "");
        }
        calls->Start(0);
    }

    // The counters near their end are set after the agreement is seen: a document loaded once no
    // object id is left cannot give its new texts the formats a load gives them.
    void ExpectFallsWhole(const std::function<void()>& nearTheEnd, const std::string& reason) {
        EXPECT_EQ(Disagreement(), "");
        nearTheEnd();
        const Held before = Now();
        EXPECT_THAT(SaveRaises(), HasSubstr(reason));
        ExpectAsBefore(before);
        EXPECT_TRUE(face->IsDirty());
    }

    // The document's back colour, which only a save writes into the definition, in place.
    void ChangeBackColor() {
        QueryInterface<IZEPRWDocumentProperties>(face->Properties())
            ->ChangeProperty(static_cast<int32_t>(RWPropertyID::BackColor), Variant(int32_t{255}));
    }
    // What the server holds against the document, without a save.
    std::string AsSaved() {
        return test::AgainstServerCopy(*document, session, grouped.definition, [](const std::string& xml) { return xml; });
    }

    std::shared_ptr<test::ServerCalls> calls = std::make_shared<test::ServerCalls>();
};

// The save needs an object id for each new text's format and a key for the selector's group-by
// section, which it makes after most of what it writes.
TEST_F(WholeSave, NoObjectIdLeftPartWayChangesNothing) {
    AddTexts(60);
    ExpectFallsWhole([&] { builder.Server()->SetLastObjectNumber(server::kLastIssuedNumber - 40); },
                     "No object id is left: the server has issued its last");
}

TEST_F(WholeSave, NoKeyLeftPartWayChangesNothing) {
    AddTexts(60);
    ExpectFallsWhole([&] { grouped.definition->SetLastKeyNumber(server::kLastIssuedNumber); },
                     "No key is left: the document definition");
    EXPECT_EQ(Disagreement(), "");
}

// Each server call of the save refused in turn, alone, or with every rollback as well (a server
// that cancels a batch whole but takes none of it back part way): the save falls whole with the
// server's reason; once the server answers again it saves and a reload agrees. The first round
// saves a document never saved, the second one saved before and changed since.
TEST_F(WholeSave, ARefusalAtAnyCallChangesNothing) {
    AddTexts(2);
    for (const auto refusing : {test::ServerCalls::Refusing::Only, test::ServerCalls::Refusing::OnlyAndRollBacks}) {
        RefuseEachCall(refusing);
        EXPECT_FALSE(face->IsDirty());
        EXPECT_EQ(test::Disagreement(*document, session, grouped.definition), "");
        // What the first round saved changes in place: a text, a strip, a level's sort.
        text->SetText("Changed");
        strip->SetBackColor(255);
        unit->Sort()->SetAscending(!unit->Sort()->Ascending());
        fields->AddText("Added", 0.1, 0.1, 1.0, 0.2);
    }
}

// A save the host makes while another call runs, from a handler of its event, goes with that call
// when it falls (its commit refused twice): the server holds what it held and the document is still
// to be saved, with no word of reloading.
TEST_F(WholeSave, ASaveInsideACallThatFallsGoesWithIt) {
    AddTexts(2);
    ChangeBackColor();
    const auto observer = std::make_shared<test::EventRecorder>();
    bool saved = false;
    observer->onNotify = [&] {
        if (saved) return;
        saved = true;
        face->Save(Variant());
        EXPECT_FALSE(face->IsDirty());
    };
    face->Observable()->Register(observer, 1);
    const Held before = Now();
    calls->Start(1, test::ServerCalls::Refusing::Commits);
    EXPECT_EQ(Raised([&] { fields->AddText("Heard", 0.1, 0.1, 1.0, 0.2); }), "refused on purpose");
    calls->Start(0);
    face->Observable()->Unregister(1);
    EXPECT_TRUE(saved);
    ExpectAsBefore(before);
    EXPECT_EQ(Disagreement(), "");
    EXPECT_EQ(SaveRaises(), "");
    EXPECT_EQ(AsSaved(), "");
}

// A save that falls at its commit (refused twice) leaves the next save all it had to write: the
// document's back colour, written only where it changed since the last save that stood.
TEST_F(WholeSave, ASaveThatFallsLeavesTheNextItsWholeWork) {
    ChangeBackColor();
    const Held before = Now();
    calls->Start(1, test::ServerCalls::Refusing::Commits);
    EXPECT_EQ(SaveRaises(), "refused on purpose");
    calls->Start(0);
    ExpectAsBefore(before);
    EXPECT_EQ(SaveRaises(), "");
    EXPECT_EQ(AsSaved(), "");
}

// Two documents with a batch of the host's open each, the other's opened last: what a save writes
// in place goes with its own document's batch, so a save refused at any call changes nothing, and
// the one that stands stays when the other's batch is cancelled.
TEST_F(WholeSave, WhatASaveWritesInPlaceIsItsOwnBatchs) {
    // Asked for once: asked after a save, a manipulator first cleans the definition up.
    const auto mine = document->DocumentManipulator(false);
    std::string batch;
    mine->EnableManipulator(batch, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    const auto other = std::dynamic_pointer_cast<CRWDocumentFace>(ZEPRWFactory::Create()->NewZEPRWDocument())->Document();
    other->Load(session, banded.definition, false, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    const auto others = other->DocumentManipulator(false);
    std::string otherBatch;
    others->EnableManipulator(otherBatch, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    ChangeBackColor();
    RefuseEachCall(test::ServerCalls::Refusing::Only);
    mine->AcceptPendingManipulations(batch, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    others->CancelPendingManipulations(errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(AsSaved(), "");
    other->Terminate();
}

}  // namespace
}  // namespace rw
