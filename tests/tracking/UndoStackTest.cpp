/*
 * Follows a change through the undo log: a setter logs a command, the log pushes it to the
 * manager, and undo or redo replays it onto the box and notifies the observers again. The
 * fixture's fakes for the manager, replay, parameter lists and reporter can be inspected or made
 * to fail at each stage. Recording is one flag on the log, and much of the file checks that
 * pauses, replays and failures put it back as they found it. Held records and groups add a stage
 * before the manager, where changes can be joined into a step or taken back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fields/CRWFieldsCollection.h"
#include "reportwriting/IZEPRWUndoStack.h"
#include "support/AnnouncedObjects.h"
#include "support/ErrorOf.h"
#include "support/TrackedDocument.h"
#include "tracking/HeldRecords.h"
#include "tracking/RecordingPaused.h"
#include "tracking/UndoGroup.h"

namespace rw {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using T = RWCommandType;

// One member of the log: how to call it, and the command it must push.
struct LogCase {
    // Used only to label a failure with the table row it came from.
    const char* member;
    std::function<void(CRWUndoStack&)> log;
    T type;
    // Listed in the order the command must hold them; values runs parallel to it, so both need the
    // same length.
    std::vector<std::string> names;
    std::vector<Variant> values;
    std::string caption;
};

const std::vector<LogCase>& AllLogMembers() {
    using L = CRWUndoStack;
    // The lambdas that use these capture by copy. The table is static and outlives this call, so a
    // capture by reference would dangle once the function returned.
    const Variant one(int32_t{1}), two(int32_t{2});
    // Built once and shared by the tests that walk it. For property commands the expected caption
    // comes from the property number, not the kind of command: 2 gives "Back Color" for a group,
    // layout, section or subsection, 214 gives "Width" for a field and 70 gives "Left" for the
    // document. Adding a group-by level is the row whose caption includes an argument, "Region".
    static const std::vector<LogCase> cases = {
        {"LogCmdAddField", [](L& l) { l.LogCmdAddField("R4", "R5", "<eF/>"); }, T::AddField,
         {"PARAM_FIELDCONTAINERID", "PARAM_FIELDID", "PARAM_FIELDDATA"}, {"R4", "R5", "<eF/>"},
         "Add field"},
        {"LogCmdAddGroupBy", [](L& l) { l.LogCmdAddGroupBy("R2", "R3", "Region", "<eG/>"); },
         T::AddGroupBy,
         {"PARAM_LAYOUTID", "PARAM_GROUPID", "PARAM_GROUPCAPTION", "PARAM_GROUPBYDATA"},
         {"R2", "R3", "Region", "<eG/>"}, "Group by Region"},
        {"LogCmdAddSubsection", [](L& l) { l.LogCmdAddSubsection("R6", "R4", "<eSu/>"); },
         T::AddSubsection, {"PARAM_SECTIONID", "PARAM_SUBSECTIONID", "PARAM_SUBSECTIONDATA"},
         {"R6", "R4", "<eSu/>"}, "Add subsection"},
        {"LogCmdAddTarget", [](L& l) { l.LogCmdAddTarget("R5", "R9"); }, T::AddTarget,
         {"PARAM_FIELDID", "PARAM_TARGETID"}, {"R5", "R9"}, "Add selector target"},
        {"LogCmdChangeCurrentPanel", [](L& l) { l.LogCmdChangeCurrentPanel("R8", "R9", "R10"); },
         T::ChangeCurrentPanel, {"PARAM_PANELSID", "PARAM_OLDVALUE", "PARAM_NEWVALUE"},
         {"R8", "R9", "R10"}, "Scroll panels"},
        {"LogCmdChangeDefaultDataset",
         [](L& l) { l.LogCmdChangeDefaultDataset("R2", "R7", "R8"); }, T::ChangeDefaultDataset,
         {"PARAM_LAYOUTID", "PARAM_OLDVALUE", "PARAM_NEWVALUE"}, {"R2", "R7", "R8"},
         "Change default dataset"},
        {"LogCmdChangeDetailSorts", [](L& l) { l.LogCmdChangeDetailSorts("R11", "", "<eSs/>"); },
         T::ChangeDetailSorts, {"PARAM_BODYID", "PARAM_OLDVALUE", "PARAM_NEWVALUE"},
         {"R11", "", "<eSs/>"}, "Sort details"},
        {"LogCmdGroupProperty", [=](L& l) { l.LogCmdGroupProperty("R3", 2, one, two); },
         T::GroupProperty, {"PARAM_GROUPID", "PARAM_PROPERTY", "PARAM_OLDVALUE", "PARAM_NEWVALUE"},
         {"R3", 2, one, two}, "Back Color"},
        {"LogCmdDocumentProperty", [=](L& l) { l.LogCmdDocumentProperty(70, one, two); },
         T::DocumentProperty, {"PARAM_PROPERTY", "PARAM_OLDVALUE", "PARAM_NEWVALUE"},
         {70, one, two}, "Left"},
        {"LogCmdFieldProperty", [=](L& l) { l.LogCmdFieldProperty("R5", 214, one, two); },
         T::FieldProperty, {"PARAM_FIELDID", "PARAM_PROPERTY", "PARAM_OLDVALUE", "PARAM_NEWVALUE"},
         {"R5", 214, one, two}, "Width"},
        {"LogCmdLayoutProperty", [=](L& l) { l.LogCmdLayoutProperty("R2", 2, one, two); },
         T::LayoutProperty,
         {"PARAM_LAYOUTID", "PARAM_PROPERTY", "PARAM_OLDVALUE", "PARAM_NEWVALUE"},
         {"R2", 2, one, two}, "Back Color"},
        {"LogCmdRemoveField", [](L& l) { l.LogCmdRemoveField("R4", "R5", "<eF/>"); },
         T::RemoveField, {"PARAM_FIELDCONTAINERID", "PARAM_FIELDID", "PARAM_FIELDDATA"},
         {"R4", "R5", "<eF/>"}, "Remove field"},
        {"LogCmdRemoveGroupBy", [](L& l) { l.LogCmdRemoveGroupBy("R2", "R3", "<eG/>"); },
         T::RemoveGroupBy, {"PARAM_LAYOUTID", "PARAM_GROUPID", "PARAM_GROUPBYDATA"},
         {"R2", "R3", "<eG/>"}, "Remove group-by level"},
        {"LogCmdRemoveSubsection", [](L& l) { l.LogCmdRemoveSubsection("R6", "R4", "<eSu/>"); },
         T::RemoveSubsection, {"PARAM_SECTIONID", "PARAM_SUBSECTIONID", "PARAM_SUBSECTIONDATA"},
         {"R6", "R4", "<eSu/>"}, "Remove subsection"},
        {"LogCmdRemoveTarget", [](L& l) { l.LogCmdRemoveTarget("R5", "R9"); }, T::RemoveTarget,
         {"PARAM_FIELDID", "PARAM_TARGETID"}, {"R5", "R9"}, "Remove selector target"},
        {"LogCmdSectionProperty", [=](L& l) { l.LogCmdSectionProperty("R6", 2, one, two); },
         T::SectionProperty,
         {"PARAM_SECTIONID", "PARAM_PROPERTY", "PARAM_OLDVALUE", "PARAM_NEWVALUE"},
         {"R6", 2, one, two}, "Back Color"},
        {"LogCmdSelectLayout", [](L& l) { l.LogCmdSelectLayout("R2", "R12"); }, T::SelectLayout,
         {"PARAM_OLDVALUE", "PARAM_NEWVALUE"}, {"R2", "R12"}, "Activate layout"},
        {"LogCmdSubsectionProperty", [=](L& l) { l.LogCmdSubsectionProperty("R4", 2, one, two); },
         T::SubsectionProperty,
         {"PARAM_SUBSECTIONID", "PARAM_PROPERTY", "PARAM_OLDVALUE", "PARAM_NEWVALUE"},
         {"R4", 2, one, two}, "Back Color"},
    };
    return cases;
}

class UndoStack : public test::TrackedDocument {
protected:
    // Replay finds its target by ID in this map. The box starts at width 10, the value that full
    // undos in these tests return to.
    UndoStack() { replay->boxes[box.ID()] = &box; }

    test::TestBox box{*document, "R5"};
};

TEST_F(UndoStack, EveryLogMemberPushesOneCommandOfItsKindForTheDocument) {
    for (const auto& logged : AllLogMembers()) {
        SCOPED_TRACE(logged.member);
        // The manager keeps all earlier pushes, so each row is checked as a growth of exactly one.
        const size_t before = services->manager->pushed.size();
        logged.log(UndoLog());
        ASSERT_EQ(services->manager->pushed.size(), before + 1);
        const auto command = LastLogged();
        EXPECT_EQ(command->CommandType(), static_cast<int32_t>(logged.type));
        // Compares the whole list of names, so an extra, missing or reordered parameter fails here
        // before the values are looked up by name.
        EXPECT_EQ(test::NamesOf(command->Params()), logged.names);
        for (size_t i = 0; i < logged.names.size(); ++i) {
            EXPECT_EQ(command->Params()->Item(logged.names[i]), logged.values[i]) << i;
        }
        EXPECT_EQ(command->Caption(), logged.caption);
    }
    // Outside a group each command is a step of its own, so the count equals the number of rows.
    EXPECT_EQ(UndoLog().UndoCount(), int32_t(AllLogMembers().size()));
    EXPECT_THAT(reporter->Records(), IsEmpty());
}

TEST_F(UndoStack, WithRecordingOffTheLogBuildsAndPushesNothing) {
    EXPECT_TRUE(UndoLog().SetRecording(false));
    // The counter tells how often a parameter list was requested. If it stays put, the log tested
    // the recording flag before building anything, not just before pushing.
    const int listsAsked = lists->asked;
    for (const auto& logged : AllLogMembers()) logged.log(UndoLog());
    EXPECT_THAT(services->manager->pushed, IsEmpty());
    EXPECT_EQ(lists->asked, listsAsked);
    EXPECT_EQ(UndoLog().UndoCount(), 0);
}

TEST_F(UndoStack, PausesNestAndPutBackTheOuterStateOnEveryPath) {
    EXPECT_TRUE(UndoLog().Recording());
    // SetRecording returns the state it replaced: true here, then false for the nested call. A
    // caller that hands that answer back on leaving therefore restores the outer state.
    EXPECT_TRUE(UndoLog().SetRecording(false));
    EXPECT_FALSE(UndoLog().SetRecording(false));
    UndoLog().SetRecording(false);  // the inner one's answer goes back first
    UndoLog().SetRecording(true);
    EXPECT_TRUE(UndoLog().Recording());

    EXPECT_EQ(test::ErrorOf([&] {
                  RecordingPaused outer(document->UndoStack());
                  {
                      // The inner pause finds recording already off and must put back off. If it
                      // simply switched recording on, the rest of the outer pause would be logged.
                      RecordingPaused inner(UndoLog());
                      EXPECT_FALSE(UndoLog().Recording());
                  }
                  EXPECT_FALSE(UndoLog().Recording());  // still the outer pause
                  throw RWError(1001, "the edit broke");
              }),
              1001);
    EXPECT_TRUE(UndoLog().Recording());
    // A pause without a log raises at construction, so the code it was meant to cover never runs.
    EXPECT_EQ(test::ErrorOf([] { RecordingPaused none(std::shared_ptr<CRWUndoStack>{}); }),
              errors::ObjectRequired);
}

TEST_F(UndoStack, APropertyChangeLogsOneCommandAndFiresOneEvent) {
    // The setter returns true only when the value changed; the repeat of 20 below returns false.
    EXPECT_TRUE(box.SetWidth(20));
    ASSERT_EQ(services->manager->pushed.size(), 1u);
    const auto command = LastLogged();
    EXPECT_EQ(command->CommandType(), static_cast<int32_t>(T::FieldProperty));
    EXPECT_EQ(command->Params()->Item("PARAM_OLDVALUE"), Variant(int32_t{10}));
    EXPECT_EQ(command->Params()->Item("PARAM_NEWVALUE"), Variant(int32_t{20}));
    ASSERT_EQ(Heard().size(), 1u);
    EXPECT_EQ(Heard()[0].id, 9);
    EXPECT_TRUE(document->IsDirty());

    // The same value again is no change: nothing logged, nothing sent.
    EXPECT_FALSE(box.SetWidth(20));
    EXPECT_EQ(services->manager->pushed.size(), 1u);
    EXPECT_EQ(Heard().size(), 1u);
}

TEST_F(UndoStack, EachKindOfOwnerLogsItsRecordAndSendsItsEvent) {
    struct Case {
        RWPropertyOwner owner;
        T type;
        int32_t eventId;
        // Null for the document, whose record carries no owner ID.
        const char* idParam;  // where the record keeps the owner's ID
    };
    const Case cases[] = {
        {RWPropertyOwner::Document, T::DocumentProperty, 8, nullptr},
        {RWPropertyOwner::Field, T::FieldProperty, 9, "PARAM_FIELDID"},
        {RWPropertyOwner::GroupLevel, T::GroupProperty, 10, "PARAM_GROUPID"},
        {RWPropertyOwner::Layout, T::LayoutProperty, 11, "PARAM_LAYOUTID"},
        {RWPropertyOwner::Section, T::SectionProperty, 12, "PARAM_SECTIONID"},
        {RWPropertyOwner::Subsection, T::SubsectionProperty, 14, "PARAM_SUBSECTIONID"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Declared inside the loop so that every owner starts from 1 and setting 2 is a real
        // change. In the call below the first 2 is the property and the last is the new value.
        int32_t backColor = 1;
        EXPECT_TRUE(SetTrackedProperty(*document, c.owner, "R7", 2, backColor, 2));
        const auto params = LastLogged()->Params();
        EXPECT_EQ(LastLogged()->CommandType(), static_cast<int32_t>(c.type));
        if (c.idParam) {
            EXPECT_EQ(params->Item(c.idParam), Variant("R7"));
        }
        EXPECT_EQ(params->Item("PARAM_PROPERTY"), Variant(int32_t{2}));
        // Events pile up across the rows, so the newest one belongs to this owner.
        const auto& event = Heard().back();
        EXPECT_EQ(event.id, c.eventId);
        EXPECT_EQ(QueryInterface<IPropertyIdList>(event.params->Item("Props").ToObject())->Item(1),
                  2);
        // A field's event names its owner through a list of fields, while the other owners with an
        // ID use a plain "ID" entry.
        if (c.owner == RWPropertyOwner::Field) {
            const auto fields = test::HeardFields(event.params);
            ASSERT_TRUE(fields);
            EXPECT_EQ(fields->Item(1), Variant("R7"));
        } else if (c.idParam) {
            EXPECT_EQ(event.params->Item("ID"), Variant("R7"));
        }
    }
    EXPECT_EQ(Heard().size(), std::size(cases));
}

TEST_F(UndoStack, UndoAndRedoAlternatelyPushNothingNewAndPutRecordingBack) {
    box.SetWidth(20);
    // Going round more than once would expose a replay that logs itself: the undo count would grow
    // or the redo step would vanish.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        UndoLog().Undo(1);
        EXPECT_EQ(box.Width(), 10);
        EXPECT_EQ(UndoLog().UndoCount(), 0);
        EXPECT_EQ(UndoLog().RedoCount(), 1);
        EXPECT_TRUE(UndoLog().Recording());
        UndoLog().Redo(1);
        EXPECT_EQ(box.Width(), 20);
        EXPECT_EQ(UndoLog().UndoCount(), 1);
        EXPECT_EQ(UndoLog().RedoCount(), 0);
        EXPECT_TRUE(UndoLog().Recording());
    }
    // Still the single push from the first edit, since replay moves the existing step between the
    // two lists.
    EXPECT_EQ(services->manager->pushed.size(), 1u);
    // Each replay still told the observers.
    EXPECT_EQ(Heard().size(), 7u);
    EXPECT_THAT(reporter->Records(), IsEmpty());
}

// What an edit logs while it holds its records reaches the manager only when kept: one step under
// a caption, or into an outer hold; taken back, or dropped with the edit's hold, it is undone
// through the replay, the latest first, and the undo and redo lists stay as they were.
TEST_F(UndoStack, HeldRecordsReachTheManagerOnlyWhenKept) {
    box.SetWidth(20);
    // A waiting redo step is a sensitive witness, because a new command reaching the manager would
    // normally discard it.
    UndoLog().Undo(1);  // one step waits to be redone
    const auto undoLog = document->UndoStack();
    {
        HeldRecords held(undoLog);
        box.SetWidth(30);
        box.SetWidth(40);
        // The one push dates from the edit before the hold; the changes to 30 and 40 are still
        // with the hold.
        EXPECT_EQ(services->manager->pushed.size(), 1u);
        // Replays 40 to 30 and then 30 to 10. The reverse order matters, since undoing the older
        // change first would end at 30.
        EXPECT_TRUE(held.TakeBack());
    }
    EXPECT_EQ(box.Width(), 10);
    EXPECT_EQ(UndoLog().UndoCount(), 0);
    EXPECT_EQ(UndoLog().RedoCount(), 1);
    {
        HeldRecords held(undoLog);
        box.SetWidth(50);
    }  // neither kept nor dropped: taken back
    EXPECT_EQ(box.Width(), 10);
    EXPECT_EQ(UndoLog().RedoCount(), 1);
    {
        HeldRecords outer(undoLog);
        {
            HeldRecords inner(undoLog);
            box.SetWidth(60);
            // Kept without a caption inside another hold, the change to 60 passes to the outer
            // hold and not to the manager.
            inner.Keep();
        }
        box.SetWidth(70);
        // Joins the record handed up by the inner hold with the change to 70, so the single undo
        // below goes from 70 through 60 back to 10.
        outer.Keep("Widen twice");
    }
    EXPECT_EQ(UndoLog().UndoCount(), 1);
    EXPECT_EQ(services->manager->captions.back(), "Widen twice");
    UndoLog().Undo(1);
    EXPECT_EQ(box.Width(), 10);
    EXPECT_THAT(reporter->Records(), IsEmpty());
}

// A group opened while records are held becomes a step when it closes, with what was logged in
// it: a clear of the log while it is open leaves it open for what follows, and records kept while
// it is still open go on without it.
TEST_F(UndoStack, AGroupOpenInAHoldIsAStepOnlyOnceItCloses) {
    const auto undoLog = document->UndoStack();
    {
        HeldRecords held(undoLog);
        box.SetWidth(20);
        UndoGroup group(*undoLog, "Resize");
        box.SetWidth(30);
        // Drops the records for 20 and 30 but not the open group. Only the changes to 40 and 50
        // are left in it, so undoing the resulting step stops at 30, the width at the moment of
        // the clear.
        UndoLog().Clear();
        box.SetWidth(40);
        box.SetWidth(50);
        group.Close();
        // The closed group is already a step with its own caption, so keeping the hold adds no
        // second caption.
        held.Keep();
    }
    EXPECT_EQ(UndoLog().UndoCount(), 1);
    EXPECT_EQ(services->manager->captions, std::vector<std::string>{"Resize"});
    UndoLog().Undo(1);
    EXPECT_EQ(box.Width(), 30);

    HeldRecords held(undoLog);
    int32_t group = 0;
    // Opened without a guard so that it can still be open when the hold is kept.
    UndoLog().StartRecording(group, "Narrow");
    box.SetWidth(10);
    // The change from 30 to 10 reaches the manager as an ordinary step: the undo count rises to 1,
    // yet "Narrow" never appears among the captions.
    held.Keep();
    EXPECT_EQ(services->manager->captions, std::vector<std::string>{"Resize"});
    EXPECT_EQ(UndoLog().UndoCount(), 1);
    UndoLog().Undo(1);
    EXPECT_EQ(box.Width(), 30);
}

TEST_F(UndoStack, AnObserverMayTearTheDocumentDownWhileAnUndoRuns) {
    box.SetWidth(20);
    // From here on the undo log is the manager's only owner, as with a host that makes a manager
    // per document.
    std::weak_ptr<IUndoManager> manager = services->manager;
    // With this reference gone, tearing the document down releases the manager's last lasting
    // owner while its own undo is still running. The call must therefore keep the manager alive
    // until it returns.
    services->manager.reset();
    recorder->onNotify = [&] { document->Terminate(); };
    UndoLog().Undo(1);  // the replay notifies, the observer tears down, the manager returns
    // Expired shows that whatever kept the manager alive during the call let go afterwards and did
    // not leak it.
    EXPECT_TRUE(manager.expired());
    EXPECT_EQ(document->UndoStack(), nullptr);
}

TEST_F(UndoStack, AFailingManagerStillGetsRecordingBack) {
    box.SetWidth(20);
    services->manager->raises = true;
    // An error raised by the manager passes through to the caller, and the flag must be restored
    // on that path too.
    EXPECT_EQ(test::ErrorOf([&] { UndoLog().Undo(1); }), 1002);
    EXPECT_TRUE(UndoLog().Recording());
    EXPECT_EQ(test::ErrorOf([&] { UndoLog().Redo(1); }), 1002);
    EXPECT_TRUE(UndoLog().Recording());

    // The host receives the failure as a COM error.
    const auto host = UndoLog().Face();
    EXPECT_THROW(host->Undo(1), ComError);
    EXPECT_TRUE(UndoLog().Recording());
    // Switched off beforehand so that restoring the flag and merely turning it on give different
    // results.
    UndoLog().SetRecording(false);
    EXPECT_THROW(host->Redo(1), ComError);
    EXPECT_FALSE(UndoLog().Recording());  // what it was before, not simply on
}

TEST_F(UndoStack, AReplayThatFailsLeavesItsStepWhereItWas) {
    box.SetWidth(20);
    replay->fails = true;
    // Unlike a raising manager, a failed replay does not throw here; the caller can tell only from
    // the counts and the unchanged width.
    UndoLog().Undo(1);
    EXPECT_EQ(box.Width(), 20);
    EXPECT_EQ(UndoLog().UndoCount(), 1);
    EXPECT_EQ(UndoLog().RedoCount(), 0);
    EXPECT_TRUE(UndoLog().Recording());

    replay->fails = false;
    // The step was neither lost nor moved to the redo list, so the same call succeeds once replay
    // works.
    UndoLog().Undo(1);
    EXPECT_EQ(box.Width(), 10);
}

// Several steps are replayed one at a time: the first that fails stays where it was and ends the
// call, and a count beyond the history replays what there is.
TEST_F(UndoStack, SeveralStepsStopAtTheFirstThatFails) {
    for (const int32_t width : {20, 30, 40}) box.SetWidth(width);
    replay->fails = true;
    UndoLog().Undo(3);
    // One attempt out of three requested. Going on past a failure would apply older changes on top
    // of a newer one that was never undone.
    EXPECT_EQ(replay->replayed.size(), 1u);
    EXPECT_EQ(UndoLog().UndoCount(), 3);
    replay->fails = false;
    // Asks for five with three steps in the history; the surplus is ignored and raises nothing.
    UndoLog().Undo(5);
    EXPECT_EQ(box.Width(), 10);
    EXPECT_EQ(UndoLog().RedoCount(), 3);
    // From 10 this replays 20 and then 30, leaving the change to 40 as the one step still to redo.
    UndoLog().Redo(2);
    EXPECT_EQ(box.Width(), 30);
    EXPECT_EQ(UndoLog().UndoCount(), 2);
    EXPECT_TRUE(UndoLog().Recording());
}

TEST_F(UndoStack, GroupsReachTheManagerWhetherOrNotRecordingIsOn) {
    UndoLog().SetRecording(false);
    int32_t group = 0;
    UndoLog().StartRecording(group, "Resize");
    // The variable began at zero, so a nonzero value shows that a group was opened although
    // recording was off.
    EXPECT_NE(group, 0);
    UndoLog().SetRecording(true);
    box.SetWidth(20);
    box.SetWidth(30);
    UndoLog().StopRecording(group, "");
    // The two changes made after recording came back on still fall into the group opened before,
    // so they form one step.
    EXPECT_EQ(UndoLog().UndoCount(), 1);
    UndoLog().Undo(1);
    EXPECT_EQ(box.Width(), 10);
    // The identifier is spent once its group has closed, and using it again raises an error.
    EXPECT_EQ(test::ErrorOf([&] { UndoLog().StopRecording(group, ""); }),
              errors::InvalidProcedureCall);
}

TEST_F(UndoStack, ClearKeepsTheFlagAndLaterCommandsStartANewHistory) {
    box.SetWidth(20);
    UndoLog().Undo(1);
    box.SetWidth(30);
    // Off before the clear, so a clear that reset the flag to its starting state would be noticed.
    UndoLog().SetRecording(false);
    UndoLog().Clear();
    EXPECT_FALSE(UndoLog().Recording());
    EXPECT_EQ(UndoLog().UndoCount(), 0);
    EXPECT_EQ(UndoLog().RedoCount(), 0);
    UndoLog().SetRecording(true);
    box.SetWidth(40);
    // One and not two: the step for width 30 did not survive the clear.
    EXPECT_EQ(UndoLog().UndoCount(), 1);
}

TEST_F(UndoStack, ACommandThatCannotBeBuiltIsReportedAndTheChangeStands) {
    // Makes parameter lists fail, so the command cannot be completed. Logging must not undo or
    // block the edit, so the setter still returns true and the error goes to the reporter.
    lists->fails = true;
    EXPECT_TRUE(box.SetWidth(20));
    EXPECT_EQ(box.Width(), 20);
    EXPECT_THAT(services->manager->pushed, IsEmpty());
    // Asserted, not just expected, because the next lines index the first record.
    ASSERT_FALSE(reporter->Records().empty());
    EXPECT_EQ(reporter->Records()[0].className, "CRWUndoStack");
    EXPECT_EQ(reporter->Records()[0].procedureName, "LogCmdFieldProperty");
}

TEST_F(UndoStack, TheHostsFaceForwardsAndFailsCleanlyOnceTheDocumentIsGone) {
    const auto host = UndoLog().Face();
    // Asking again yields the same object, so a host can compare the interfaces it receives.
    EXPECT_EQ(UndoLog().Face(), host);
    box.SetWidth(20);
    EXPECT_EQ(host->UndoCount(), 1);
    host->Undo(1);
    EXPECT_EQ(box.Width(), 10);
    EXPECT_EQ(host->RedoCount(), 1);
    EXPECT_TRUE(host->GetRedoIterator()->MoveNext());
    EXPECT_FALSE(host->GetUndoIterator()->MoveNext());
    int32_t group = 0;
    // An empty group: nothing is logged in it, so it must leave the waiting redo step alone, as
    // the count after teardown confirms.
    host->StartRecording(group, "Edit");
    host->StopRecording(group, "");

    // Teardown leaves the manager's history as it was.
    face->Terminate();
    EXPECT_EQ(services->manager->RedoCount(), 1);
    // Caught by hand because the error's number is checked as well as its type.
    try {
        host->Redo(1);
        FAIL() << "a torn-down document has no undo log";
    } catch (const ComError& error) {
        EXPECT_EQ(error.Number(), errors::ObjectRequired);
    }
    // The host's pointer now outlives the document itself. A call through it must find the
    // document gone and raise, not reach into freed memory.
    face.reset();
    document.reset();
    EXPECT_THROW(host->UndoCount(), ComError);
}

}  // namespace
}  // namespace rw
