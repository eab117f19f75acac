#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/ServiceCall.h"
#include "support/ErrorOf.h"
#include "support/TrackedDocument.h"

namespace rw {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using T = RWCommandType;

class Command : public test::TrackedDocument {
protected:
    // A command of `type` for the document, its parameters given as alternating names and values.
    std::shared_ptr<CRWCommand> Make(T type, const std::vector<Variant>& nameValues) {
        return UndoLog().NewCommand(type, nameValues);
    }
    static int32_t Code(T type) { return static_cast<int32_t>(type); }
};

TEST_F(Command, ACaptionComesFromItsKind) {
    struct Case {
        T type;
        std::vector<Variant> params;
        std::string caption;
    };
    const std::vector<Case> cases = {
        {T::AddField, {}, "Add field"},
        {T::AddGroupBy, {"PARAM_GROUPCAPTION", "Region"}, "Group by Region"},
        {T::SelectLayout, {}, "Activate layout"},
        {T::ChangeCurrentPanel, {}, "Scroll panels"},
        {T::FieldProperty, {"PARAM_PROPERTY", 2}, "Back Color"},
        {T::DocumentProperty, {"PARAM_PROPERTY", "70"}, "Left"},  // converted to a number
        {T::ChangeDetailSorts, {}, "Sort details"},
        {T::RemoveTarget, {}, "Remove selector target"},
        {T::ChangeGroupSort, {}, "Sort group-by levels"},
        {T::MoveGroupBy, {}, ""},  // a kind no operation logs
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Code(c.type));
        const auto command = Make(c.type, c.params);
        EXPECT_EQ(command->Caption(), c.caption);
        EXPECT_EQ(static_cast<IZEPCommand&>(*command).Caption(), c.caption);
        EXPECT_EQ(command->CommandType(), Code(c.type));
    }
}

TEST_F(Command, TheInverseUndoesTheRecordAndIsPushedNowhere) {
    struct Case {
        T type;
        T inverse;
        std::vector<Variant> params;  // as logged
        std::vector<Variant> inverseParams;
    };
    const std::vector<Case> cases = {
        {T::AddField, T::RemoveField,
         {"PARAM_FIELDCONTAINERID", "R4", "PARAM_FIELDID", "R5", "PARAM_FIELDDATA", "<eF/>"},
         {"PARAM_FIELDCONTAINERID", "R4", "PARAM_FIELDID", "R5", "PARAM_FIELDDATA", "<eF/>"}},
        {T::RemoveSubsection, T::AddSubsection,
         {"PARAM_SECTIONID", "R6", "PARAM_SUBSECTIONID", "R4", "PARAM_SUBSECTIONDATA", "<eSu/>"},
         {"PARAM_SECTIONID", "R6", "PARAM_SUBSECTIONID", "R4", "PARAM_SUBSECTIONDATA", "<eSu/>"}},
        {T::AddTarget, T::RemoveTarget, {"PARAM_FIELDID", "R5", "PARAM_TARGETID", "R9"},
         {"PARAM_FIELDID", "R5", "PARAM_TARGETID", "R9"}},
        {T::FieldProperty, T::FieldProperty,
         {"PARAM_FIELDID", "R5", "PARAM_PROPERTY", 214, "PARAM_OLDVALUE", 10, "PARAM_NEWVALUE", 20},
         {"PARAM_FIELDID", "R5", "PARAM_PROPERTY", 214, "PARAM_OLDVALUE", 20, "PARAM_NEWVALUE", 10}},
        {T::SelectLayout, T::SelectLayout, {"PARAM_OLDVALUE", "R2", "PARAM_NEWVALUE", "R12"},
         {"PARAM_OLDVALUE", "R12", "PARAM_NEWVALUE", "R2"}},
        {T::ChangeDetailSorts, T::ChangeDetailSorts,
         {"PARAM_BODYID", "R11", "PARAM_OLDVALUE", "", "PARAM_NEWVALUE", "<eSs/>"},
         {"PARAM_BODYID", "R11", "PARAM_OLDVALUE", "<eSs/>", "PARAM_NEWVALUE", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Code(c.type));
        const auto command = Make(c.type, c.params);
        const auto inverse = command->CreateInverse();
        EXPECT_EQ(inverse->CommandType(), Code(c.inverse));
        std::vector<Variant> inverseParams;
        for (const auto& name : test::NamesOf(inverse->Params())) {
            inverseParams.push_back(name);
            inverseParams.push_back(inverse->Params()->Item(name));
        }
        EXPECT_EQ(inverseParams, c.inverseParams);
        EXPECT_EQ(inverse->CreateInverse()->CommandType(), Code(c.type));
    }
    EXPECT_THAT(services->manager->pushed, IsEmpty());
}

TEST_F(Command, TheInverseOfARemovedGroupLevelBuildsWithoutTheCaptionItNeverHad) {
    const auto removal = Make(T::RemoveGroupBy, {"PARAM_LAYOUTID", "R2", "PARAM_GROUPID", "R3",
                                                 "PARAM_GROUPBYDATA", "<eG/>"});
    const auto add = removal->CreateInverse();
    EXPECT_EQ(add->CommandType(), Code(T::AddGroupBy));
    EXPECT_EQ(add->Caption(), "Group by ");
    EXPECT_THAT(test::NamesOf(add->Params()),
                ElementsAre("PARAM_LAYOUTID", "PARAM_GROUPID", "PARAM_GROUPBYDATA"));
}

TEST_F(Command, AKindNoOperationLogsHasNoInverse) {
    const auto command = Make(T::AddDataset, {});
    EXPECT_EQ(test::ErrorOf([&] { command->CreateInverse(); }), errors::InvalidProcedureCall);
    EXPECT_NE(command->Undo(), 0);
    EXPECT_THAT(replay->replayed, IsEmpty());
    ASSERT_EQ(reporter->Records().size(), 1u);
    EXPECT_EQ(reporter->Records()[0].procedureName, "Undo");
}

TEST_F(Command, UndoReplaysTheInverseRedoTheCommandAndExecuteTheInverse) {
    UndoLog().LogCmdAddField("R4", "R5", "<eF/>");
    const auto command = LastLogged();
    EXPECT_EQ(command->Undo(), 0);
    EXPECT_EQ(command->Redo(), 0);
    static_cast<IZEPCommand&>(*command).Execute();
    EXPECT_THAT(replay->replayed,
                ElementsAre(Code(T::RemoveField), Code(T::AddField), Code(T::RemoveField)));
    // Nothing about the command changed.
    EXPECT_EQ(command->CommandType(), Code(T::AddField));
    EXPECT_EQ(command->Params()->Item("PARAM_FIELDID"), Variant("R5"));
    EXPECT_EQ(services->manager->pushed.size(), 1u);
}

TEST_F(Command, AFailedReplayAnswersNonZeroAndIsNotRaised) {
    UndoLog().LogCmdSelectLayout("R2", "R12");
    replay->fails = true;
    EXPECT_EQ(LastLogged()->Undo(), 1005);
    EXPECT_EQ(LastLogged()->Redo(), 1005);
    EXPECT_NO_THROW(static_cast<IZEPCommand&>(*LastLogged()).Execute());
}

// The host's undo manager replaying a command from inside a service the library waits on (the
// clipboard in the middle of a cut) is answered 10 and replays nothing, reporting nothing; once
// the service has returned, the same command replays.
TEST_F(Command, AReplayAskedForFromInsideAServiceIsRefusedWith10) {
    UndoLog().LogCmdAddField("R4", "R5", "<eF/>");
    const auto command = LastLogged();
    {
        const ServiceCall clipboard(service::Clipboard);
        EXPECT_EQ(command->Undo(), errors::TemporarilyLocked);
        EXPECT_EQ(command->Redo(), errors::TemporarilyLocked);
    }
    EXPECT_THAT(replay->replayed, IsEmpty());
    EXPECT_TRUE(reporter->Records().empty());
    EXPECT_EQ(command->Undo(), 0);
    EXPECT_THAT(replay->replayed, ElementsAre(Code(T::RemoveField)));
}

TEST_F(Command, UndoAfterTheDocumentIsGoneFailsCleanly) {
    UndoLog().LogCmdRemoveField("R4", "R5", "<eF/>");
    const auto command = LastLogged();  // as the host's undo manager keeps it
    std::weak_ptr<CRWDocument> held = document;
    face.reset();
    document.reset();
    EXPECT_TRUE(held.expired());  // the command did not keep it alive

    EXPECT_EQ(command->Undo(), errors::ObjectRequired);
    EXPECT_EQ(command->Redo(), errors::ObjectRequired);
    EXPECT_THAT(replay->replayed, IsEmpty());
    ASSERT_EQ(reporter->Records().size(), 2u);
    EXPECT_EQ(reporter->Records()[0].className, "CRWCommand");
    EXPECT_EQ(reporter->Records()[0].procedureName, "Undo");
    EXPECT_EQ(reporter->Records()[1].procedureName, "Redo");
    // The manager, which outlived the document too, keeps the step where it was.
    services->manager->Undo(1);
    EXPECT_EQ(services->manager->UndoCount(), 1);
}

TEST_F(Command, WithoutAnInstalledReplayTheLibraryReplaysItself) {
    // A switch to a layout the document does not hold is done at once, with nothing reported.
    UndoLog().LogCmdSelectLayout("R2", "R12");
    ScopedUndoReplay none(nullptr);
    EXPECT_EQ(LastLogged()->Undo(), 0);
    EXPECT_TRUE(reporter->Records().empty());
}

// The library's replay of a change to a field removed since: nothing is left to change, so undo
// and redo both count as done, the command is gone and says so once, and the manager lets it go.
TEST_F(Command, TheLibrarysReplayOfAChangeToAFieldThatIsGoneDoesNothing) {
    UndoLog().LogCmdFieldProperty("R404", static_cast<int32_t>(RWPropertyID::Width), Variant(1.0), Variant(2.0));
    ScopedUndoReplay none(nullptr);
    const auto command = LastLogged();
    EXPECT_EQ(command->Undo(), 0);
    EXPECT_EQ(command->Redo(), 0);
    EXPECT_TRUE(command->Gone());
    ASSERT_EQ(reporter->Records().size(), 1u);
    EXPECT_EQ(reporter->Records()[0].className, "CRWCommand");
}

// What the library's replay answers for records it cannot or need not replay, on a document
// that holds none of the named objects. A failure is reported where the replay failed; a record
// with nothing to replay reports nothing of its own, and is gone when what it needs either way is.
TEST_F(Command, TheLibrarysReplayAnswersFailureOnlyWhenTheChangeCouldNotHappen) {
    struct Case {
        int32_t type;
        std::vector<Variant> params;
        RWStatus expected;
        bool gone = false;
    };
    const std::string width = std::to_string(static_cast<int32_t>(RWPropertyID::Width));
    const std::vector<Case> cases{
        // Types without a replay, and numbers outside the kinds.
        {3, {}, RWStatus::Done},
        {8, {}, RWStatus::Done},
        {13, {}, RWStatus::Done},
        {18, {}, RWStatus::Done},
        {22, {}, RWStatus::Done},
        {26, {}, RWStatus::Done},
        {-1, {}, RWStatus::Done},
        // A switch whose target was removed since: nothing left to do this way.
        {Code(T::SelectLayout), {"PARAM_NEWVALUE", "R77"}, RWStatus::Done},
        // What the change needs either way is gone: nothing left to do, ever.
        {Code(T::ChangeCurrentPanel), {"PARAM_PANELSID", "R77", "PARAM_NEWVALUE", "R78"}, RWStatus::Done, true},
        {Code(T::FieldProperty), {"PARAM_FIELDID", "R77", "PARAM_PROPERTY", width, "PARAM_NEWVALUE", 2.0},
         RWStatus::Done, true},
        {Code(T::GroupProperty), {"PARAM_GROUPID", "R77", "PARAM_PROPERTY", 1, "PARAM_NEWVALUE", 2}, RWStatus::Done,
         true},
        {Code(T::ChangeGroupSort), {"PARAM_GROUPID", "R77", "PARAM_NEWVALUE", "<eS aOID=\"1\"/>"}, RWStatus::Done,
         true},
        {Code(T::AddField), {"PARAM_FIELDCONTAINERID", "R77", "PARAM_FIELDDATA", "<eF ID=\"R78\"/>"},
         RWStatus::Done, true},
        {Code(T::RemoveField), {"PARAM_FIELDCONTAINERID", "R77", "PARAM_FIELDID", "R78"}, RWStatus::Done, true},
        {Code(T::SectionProperty), {"PARAM_SECTIONID", "R77", "PARAM_PROPERTY", 1, "PARAM_NEWVALUE", 2},
         RWStatus::Done, true},
        {Code(T::RemoveSubsection), {"PARAM_SECTIONID", "R77", "PARAM_SUBSECTIONID", "R78"}, RWStatus::Done, true},
        {Code(T::AddTarget), {"PARAM_FIELDID", "R77", "PARAM_TARGETID", "R78"}, RWStatus::Done, true},
        // The document was never loaded: it has no layouts to look in, and the change cannot happen.
        {Code(T::LayoutProperty), {"PARAM_LAYOUTID", "R77", "PARAM_PROPERTY", 1, "PARAM_NEWVALUE", 2},
         RWStatus::Failed},
        {Code(T::RemoveGroupBy), {"PARAM_LAYOUTID", "R77", "PARAM_GROUPID", "R78"}, RWStatus::Failed},
        // A parameter the type needs is missing.
        {Code(T::FieldProperty), {"PARAM_PROPERTY", width, "PARAM_NEWVALUE", 2.0}, RWStatus::Failed},
        {Code(T::FieldProperty), {"PARAM_FIELDID", "R77", "PARAM_NEWVALUE", 2.0}, RWStatus::Failed},
        {Code(T::SelectLayout), {}, RWStatus::Failed},
        {Code(T::ChangeGroupSort), {"PARAM_GROUPID", "R77", "PARAM_NEWVALUE", "<eSs/>"}, RWStatus::Failed},
    };
    ScopedUndoReplay none(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const size_t before = reporter->Records().size();
        const auto command = Make(static_cast<T>(c.type), c.params);
        Variant reserved;
        ErrorInfoPtr errorInfo;
        EXPECT_EQ(ExecuteUndoCommand(*document, *command, reserved, errorInfo), c.expected);
        bool replayReported = false;
        for (size_t at = before; at < reporter->Records().size(); ++at)
            replayReported |= reporter->Records()[at].className == "modRWExecuteCommand";
        EXPECT_EQ(replayReported, c.expected == RWStatus::Failed);
        EXPECT_EQ(errorInfo != nullptr, c.expected == RWStatus::Failed);
        EXPECT_EQ(command->Gone(), c.gone);
    }
}

}  // namespace
}  // namespace rw
