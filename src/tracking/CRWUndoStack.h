#pragma once

#include <cstdint>
#include <functional>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/TerminateMode.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/INameValueList.h"
#include "reportwriting/IUndoManager.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/Variant.h"
#include "tracking/RWCommandType.h"
#include "tracking/RWEditOrigin.h"

namespace rw {

class CRWCommand;
class CRWDocument;
class CRWDocumentManipulator;
class CRWUndoStackFace;
class HeldWork;
class UndoHistoryMark;
class IZEPRWUndoStack;

// The document's undo log: turns each change the model reports into one undo command in the
// host's undo manager, which keeps the history. Commands are logged only while recording is on;
// it is off while the manager undoes or redoes, so that the replay is not logged again.
//
// The members that reach the manager (Undo, Redo, the counts, the iterators, the groups) raise
// what the manager raises, and 91 before Initialize or after Terminate.
class CRWUndoStack : public std::enable_shared_from_this<CRWUndoStack> {
public:
    bool Recording() const { return recording_; }
    // Answers the previous value, so that nested pauses restore the outer state.
    bool SetRecording(bool value);
    // How many edits under way say that a record they log covers what they tell the server now
    // (RecordingPaused::Then::Logged, LoggedSends). Only they know: recording being on says
    // nothing of whether the change made now is one a record takes back.
    int32_t SendsCovered() const { return loggedAfter_; }
    // Told by such an edit as it begins and ends.
    void LoggedAfter(bool begins) { loggedAfter_ += begins ? 1 : -1; }
    // Drops the whole undo and redo history, and what the holds hold so far (it would have gone
    // with the history); recording stays as it is. A failure is reported.
    void Clear();
    std::shared_ptr<IZEPIterator> GetRedoIterator();
    std::shared_ptr<IZEPIterator> GetUndoIterator();
    // Keeps the document, obtains the document's undo manager and turns recording on. Status 3
    // with `errorInfo` when the manager cannot be obtained.
    void Initialize(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status);

    // One member per kind of change, each logging one command while recording is on and doing
    // nothing at all otherwise. A command that cannot be built or pushed is reported; the change
    // it stands for is then not undoable, and nothing is raised.
    void LogCmdAddField(const std::string& containerId, const std::string& fieldId,
                        const std::string& fieldXml);
    void LogCmdAddGroupBy(const std::string& layoutId, const std::string& groupId,
                          const std::string& groupCaption, const std::string& groupXml);
    void LogCmdAddSubsection(const std::string& sectionId, const std::string& subsectionId,
                             const std::string& subsectionXml);
    void LogCmdAddTarget(const std::string& selectorId, const std::string& targetId);
    void LogCmdChangeCurrentPanel(const std::string& panelsId, const std::string& oldPanelId,
                                  const std::string& newPanelId);
    void LogCmdChangeDefaultDataset(const std::string& layoutId, const std::string& oldDatasetId,
                                    const std::string& newDatasetId);
    void LogCmdChangeDetailSorts(const std::string& bodyId, const std::string& oldSortsXml,
                                 const std::string& newSortsXml);
    // A group-by level's sort, as the "eS" element of its first unit's sort before and after.
    void LogCmdChangeGroupSort(const std::string& groupId, const std::string& oldSortXml,
                               const std::string& newSortXml);
    void LogCmdGroupProperty(const std::string& groupId, int32_t propertyId,
                             const Variant& oldValue, const Variant& newValue);
    void LogCmdDocumentProperty(int32_t propertyId, const Variant& oldValue,
                                const Variant& newValue);
    void LogCmdFieldProperty(const std::string& fieldId, int32_t propertyId,
                             const Variant& oldValue, const Variant& newValue);
    void LogCmdLayoutProperty(const std::string& layoutId, int32_t propertyId,
                              const Variant& oldValue, const Variant& newValue);
    void LogCmdRemoveField(const std::string& containerId, const std::string& fieldId,
                           const std::string& fieldXml);
    void LogCmdRemoveGroupBy(const std::string& layoutId, const std::string& groupId,
                             const std::string& groupXml);
    void LogCmdRemoveSubsection(const std::string& sectionId, const std::string& subsectionId,
                                const std::string& subsectionXml);
    void LogCmdRemoveTarget(const std::string& selectorId, const std::string& targetId);
    void LogCmdSectionProperty(const std::string& sectionId, int32_t propertyId,
                               const Variant& oldValue, const Variant& newValue);
    void LogCmdSelectLayout(const std::string& oldLayoutId, const std::string& newLayoutId);
    void LogCmdSubsectionProperty(const std::string& subsectionId, int32_t propertyId,
                                  const Variant& oldValue, const Variant& newValue);

    // Redoes (undoes) `count` steps with recording off; recording is back as it was afterwards,
    // also when the manager fails, whose error is then raised. The manager is asked for one step at
    // a time, and what each step's records held back is done at that step's end, on every path:
    // n steps tell the host what n calls of one step tell it. A step the manager keeps where it was
    // ends the call.
    // Asked for by a host's handler while a host call or another replay runs (an error reporter,
    // an observer), they wait for it to end, and run then, in the order asked, before it returns:
    // what the call is working on is never undone under it.
    void Redo(int32_t count);
    int32_t RedoCount();
    void Undo(int32_t count);
    int32_t UndoCount();
    // Runs the undos and redos that waited, once no host call or replay runs. Raises nothing: a
    // failure is reported.
    void RunWaiting();
    // Where the log stands, by identity, for a batch of the host's to come back to. While the mark
    // is held, and no later one made, it notes each command the log hands on or replays.
    std::shared_ptr<UndoHistoryMark> MarkHistory();
    // Gives the log back as it stood at `mark`, with recording off, as one undo run: the steps
    // made since taken back and not offered for redo, those undone since made again, every step
    // when the model cleared the log since. Raises 5 saying what stays when a step fails, when the
    // manager cannot make again what was undone since, or when a change noted since still stands
    // otherwise than at the mark (an undo group left open); a later call goes on from there.
    void ReturnTo(UndoHistoryMark& mark);
    // Told by a command about to be replayed: the latest mark notes it.
    void Noting(CRWCommand& command);
    // Open and close an undo group, whether or not recording is on. The manager writes the new
    // group's id into `group`. While records are held, the group goes to the hold instead, which
    // notes the step an outermost one makes of them, to be made when they are kept.
    // A group of the manager's closed while records are held closes when they are kept (or taken
    // back), after the records logged before the close. Raises 5 for a held group not open.
    void StartRecording(int32_t& group, const std::string& caption);
    void StopRecording(int32_t group, const std::string& text);
    // A group the host opens: the manager's, at once, held or not, for the host may close it after
    // the call under way ends. Records the call holds join it when they are kept, those logged
    // before the host opened it too.
    void StartHostGroup(int32_t& group, const std::string& caption);
    // Releases the document and the manager; the history stays in the manager. Never raises.
    void Terminate(TerminateMode mode);

    // While Undo or Redo runs: where the replayed records hold back what they may do once for a
    // run of them (a layout's rebuild, their notifications); null otherwise.
    HeldWork* ReplayHeld() const;
    // Does now what the replayed records held back, so that a record that holds nothing finds
    // every layout whole and sends its notification after theirs. Nothing outside Undo and Redo.
    // Failures are reported, never raised.
    void EndReplayRun();
    // Told by each record as it is undone (`undoing`) or redone, and whether that makes something
    // anew on the server: a record replayed the other way than the one before it is the manager
    // taking back a step one of whose commands failed, and what the step replayed so far is done
    // first. Nothing outside Undo and Redo; never raises.
    void ReplayingRecord(bool undoing, bool makesAnew);
    // Told by each record whose replay failed, `undoing` or redoing. A failure while the manager
    // takes back a step of Undo or Redo that failed leaves part of the step replayed: the host is
    // then told to reload. Nothing outside Undo and Redo; never raises.
    void ReplayFailed(bool undoing);
    // What puts back a change that a replayed record makes and that is logged nowhere (which fields
    // are selected), so that it does not go back with the records of its step.
    using GiveBack = std::function<void()>;
    // While a step replays in Undo or Redo: the give-back `make` answers runs should the manager keep
    // the step where it was, once the manager has taken back what the step replayed. `make` is
    // asked once per `owner` and step, before the owner's first change, and never outside Undo and
    // Redo, so that what it keeps costs nothing then.
    void OnStepKept(const void* owner, const std::function<GiveBack()>& make);

    // What a hold keeps back: the records in the order logged, and the steps the outermost undo
    // groups opened while it held would have made of them, so that keeping them makes the same steps.
    struct Held {
        struct Step {
            std::size_t first = 0;
            std::size_t end = 0;
            std::string caption;
        };
        // A group of the manager's closed while holding: closed once the records before it went.
        struct Close {
            std::size_t at = 0;  // the records logged before it
            int32_t group = 0;
            std::string text;
        };
        std::vector<std::shared_ptr<CRWCommand>> records;
        // Made where the outermost group opens, so that its caption is copied once; while a
        // group is open (depth above 0) the last one is the open group's, its end not yet known.
        std::vector<Step> steps;
        std::vector<Close> closes;
        int32_t depth = 0;  // the groups open that were opened while holding
        Held* outer = nullptr;  // the hold it hands its records on to
        bool cleared = false;   // the log was cleared while it held

        // The steps whose groups have closed.
        std::size_t ClosedSteps() const { return steps.size() - (depth > 0 ? 1 : 0); }
    };
    // Whose records are logged from now on: a host call, or an edit of the host's own inside one,
    // under a serial of its own (BeginEdit); a host's handler of the edit under way, under that
    // edit's (BeginHandlersEdit). Each answers what was logged before, for EndEdit to give back.
    RWEditOrigin BeginEdit() { return std::exchange(origin_, RWEditOrigin{++edits_, false}); }
    RWEditOrigin BeginHandlersEdit() { return std::exchange(origin_, RWEditOrigin{origin_.edit, true}); }
    void EndEdit(const RWEditOrigin& previous) { origin_ = previous; }

    // Hands the command to the manager, which keeps it from now on; while records are held
    // (HeldRecords), to the hold instead. The latest mark hears of the push before the manager
    // drops its redo list with it.
    void PushCommand(const std::shared_ptr<CRWCommand>& command);
    // From now on what is logged goes into `into` (null: to the manager again). Answers where it
    // went before, so that holds nest.
    Held* HoldRecords(Held* into) { return std::exchange(held_, into); }
    // Undoes `commands`, the latest first, as Undo undoes a step of them: recording off, what they
    // hold back done at the end. Each is tried; false when one failed (it reported itself).
    bool Revert(const std::vector<std::shared_ptr<CRWCommand>>& commands);
    // A new command of `commandType` for the document, from alternating names and values.
    std::shared_ptr<CRWCommand> NewCommand(RWCommandType commandType,
                                           const std::vector<Variant>& nameValues);
    // The same from a list of the command's parameters already made.
    std::shared_ptr<CRWCommand> NewCommand(RWCommandType commandType, std::shared_ptr<INameValueList> params);
    // A new, empty list of a command's parameters.
    std::shared_ptr<INameValueList> NewParams();
    // A new list with one entry per name and value; raises 9 for a name without a value.
    std::shared_ptr<INameValueList> ArrayToParams(const std::vector<Variant>& nameValues);

    // The undo log as the host holds it: the same object for as long as the host keeps it.
    // Raises 91 before Initialize and after Terminate.
    std::shared_ptr<IZEPRWUndoStack> Face();

private:
    // Held by the caller for the length of its call: an observer notified during an undo may tear
    // the document, and with it this log, down before the manager returns.
    std::shared_ptr<IUndoManager> Manager() const;
    template <class... Values>
    void Log(RWCommandType commandType, const Values&... values);

    class ReplayRun;
    // The manipulator whose batch a step of Undo or Redo goes into; none for a document that has
    // no document instance on a server.
    std::shared_ptr<CRWDocumentManipulator> ServerOfSteps() const;
    // Undo or Redo: `replay` one step at a time while `left` shows that each one moved.
    void Replay(int32_t count, void (IUndoManager::*replay)(int32_t), int32_t (IUndoManager::*left)());
    void Replayed(IUndoManager& manager, int32_t count, void (IUndoManager::*replay)(int32_t),
                  int32_t (IUndoManager::*left)());
    // Counts a replay (Undo, Redo, a return to a mark, a take-back) for as long as it lives, and
    // runs what waited for it once the last one ends, on every path.
    class ReplayCount {
    public:
        explicit ReplayCount(CRWUndoStack& undoStack);
        ~ReplayCount();
        ReplayCount(const ReplayCount&) = delete;
        ReplayCount& operator=(const ReplayCount&) = delete;

    private:
        CRWUndoStack& undoStack_;
    };
    // Whether a host call or a replay runs.
    bool Busy() const;
    // Keeps the request for later when a host call or a replay runs: true then.
    bool Waits(bool undoing, int32_t count);
    struct Waiting {
        bool undoing = true;
        int32_t count = 0;
    };

    CRWDocument* document_ = nullptr;
    std::shared_ptr<IUndoManager> manager_;
    ReplayRun* replayRun_ = nullptr;  // the Undo's or Redo's running
    int32_t replays_ = 0;  // replays running
    std::deque<Waiting> waiting_;  // asked for meanwhile
    Held* held_ = nullptr;  // where logged records wait, if held
    int32_t heldGroups_ = 0;  // the last id a group opened while holding got (below 0)
    bool recording_ = false;
    int32_t loggedAfter_ = 0;  // edits whose record, logged when done, covers what they send
    uint64_t clears_ = 0;  // how often Clear dropped the history
    RWEditOrigin origin_;  // what the records logged now are part of
    uint64_t edits_ = 0;   // the last edit's serial
    std::weak_ptr<UndoHistoryMark> marked_;  // the latest mark, while it is held
    std::weak_ptr<CRWUndoStackFace> face_;
};

}  // namespace rw
