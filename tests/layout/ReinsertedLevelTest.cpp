#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editing/modRWExecuteCommand.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroups.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "layout/LayoutsFixture.h"
#include "support/RefusingManipulator.h"
#include "support/ServerAgreement.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/CRWUndoStack.h"

// A group-by level put back from its record (the undo of its removal, or the cancel of the host's
// batch that removed it) comes back as it was, also when its header or footer had lost its only
// strip: the server's new level node keeps no strip the record does not hold.
namespace rw {
namespace {

using namespace server;

class ReinsertedLevel : public test::Layouts {
protected:
    ReinsertedLevel() {
        session = std::make_shared<test::RefusingSession>(builder.NewSession(), calls);
        for (const auto& object : {region, city}) sales->AddWorkingSetObject(object, object->Name());
    }

    struct Bands {
        const char* name;
        bool header;  // the inner level's header has lost its only strip
        bool footer;
    };

    // A new document grouped by region, then city, on sales; the inner level's bands lose their
    // only strip as `bare` says.
    void Fresh(const Bands& bare) {
        auto banded = builder.AddBandedDefinition("Reinserted", {{region}, {city}});
        banded.definition->OwnDatasets()->Add(sales, true);
        definition = banded.definition;
        edited = Reloaded(definition);
        ASSERT_TRUE(edited);
        level = LayoutAt(*edited, 1)->Groups()->GetChild()->Child();
        ASSERT_TRUE(level);
        for (const auto& [section, loses] : {std::pair{level->GroupHeader(), bare.header}, {level->GroupFooter(), bare.footer}}) {
            if (!loses) continue;
            const auto strips = section->Subsections();
            strips->Remove(strips->ItemByIndex(1)->ID(), errorInfo, status);
            ASSERT_EQ(status, RWStatus::Done);
            ASSERT_EQ(strips->Count(), 0);
        }
        ASSERT_EQ(Disagreement(), "");
    }
    void RemoveLevel() {
        level->Layout()->Groups()->Remove(level->ID(), Variant(), errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
    }
    CRWUndoStack& Log() { return *edited->UndoStack(); }
    CRWDocumentManipulator& Manipulator() { return *edited->DocumentManipulator(false); }
    std::string Disagreement() { return test::AnyDisagreement(*edited, session, definition); }

    static constexpr Bands kBands[] = {
        {"the footer", false, true},
        {"the header", true, false},
        {"both", true, true},
    };

    std::shared_ptr<test::ServerCalls> calls = std::make_shared<test::ServerCalls>();
    std::shared_ptr<CDocumentDefinition> definition;
    std::shared_ptr<CRWDocument> edited;
    std::shared_ptr<CRWGroup> level;
    ScopedUndoReplay modelReplay{nullptr};
};

TEST_F(ReinsertedLevel, ABandWithoutStripsComesBackWithout) {
    for (const Bands& bare : kBands) {
        for (const bool cancelled : {false, true}) {
            SCOPED_TRACE(std::string(bare.name) + (cancelled ? ", the batch cancelled" : ", undone"));
            Fresh(bare);
            const std::string before = DocumentXml(*edited);
            if (cancelled) {
                std::string batch;
                Manipulator().EnableManipulator(batch, errorInfo, status);
                ASSERT_EQ(status, RWStatus::Done);
                RemoveLevel();
                Manipulator().CancelPendingManipulations(errorInfo, status);
                EXPECT_EQ(status, RWStatus::Done);
            } else {
                RemoveLevel();
                Log().Undo(1);
                EXPECT_EQ(DocumentXml(*edited), before);
                Log().Redo(1);
                EXPECT_FALSE(LayoutAt(*edited, 1)->Groups()->GetChild()->Child());
                Log().Undo(1);
            }
            EXPECT_EQ(DocumentXml(*edited), before);
            // Last: its reload clears the undo history of the manager the documents share.
            EXPECT_EQ(Disagreement(), "");
        }
    }
}

// Taking the server's strip back is a call of its own: refused, the undo puts nothing back, on
// either side, and its step stays to be tried again.
TEST_F(ReinsertedLevel, AnUndoRefusedAtAnyCallPutsNothingBack) {
    constexpr Bands bare = kBands[0];
    for (int refuse = 1;; ++refuse) {
        SCOPED_TRACE("call " + std::to_string(refuse) + " refused");
        Fresh(bare);
        const std::string before = DocumentXml(*edited);
        RemoveLevel();
        const std::string removed = DocumentXml(*edited);
        const int32_t steps = Log().UndoCount();
        calls->Start(refuse);
        Log().Undo(1);
        const bool refused = calls->made >= refuse;
        calls->Start(0);
        // A refused commit of the step's batch is tried once more, and the step then stands.
        const bool undone = Log().UndoCount() == steps - 1;
        EXPECT_TRUE(undone || refused);
        EXPECT_EQ(DocumentXml(*edited), undone ? before : removed);
        EXPECT_EQ(Log().UndoCount(), undone ? steps - 1 : steps);
        EXPECT_EQ(Disagreement(), "");
        if (!refused) break;
    }
}

}  // namespace
}  // namespace rw
