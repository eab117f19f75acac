#include "tracking/CRWUndoStack.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "core/CRWDocument.h"
#include "core/RWRuntime.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "reportwriting/IHostApplication.h"
#include "tracking/CRWCommand.h"
#include "tracking/CRWUndoStackFace.h"
#include "tracking/HeldWork.h"
#include "tracking/RWCommandRecords.h"
#include "tracking/RecordingPaused.h"
#include "tracking/EditBatch.h"
#include "tracking/UndoHistoryMark.h"

namespace rw {

namespace {
constexpr const char* kClass = "CRWUndoStack";
using T = RWCommandType;

// A record's values as the list takes them: a value that is a Variant already is lent, not copied
// once more on its way into the list's own copy.
const Variant& AsParam(const Variant& value) { return value; }
template <class Value>
Variant AsParam(const Value& value) {
    return Variant(value);
}
}  // namespace

std::shared_ptr<IUndoManager> CRWUndoStack::Manager() const { return RWRequire(manager_, "undo manager"); }

bool CRWUndoStack::SetRecording(bool value) { return std::exchange(recording_, value); }

void CRWUndoStack::Clear() {
    ++clears_;
    for (Held* hold = held_; hold; hold = hold->outer) {
        hold->records.clear();
        // A group still open stays open, holding what is logged from now on.
        const auto closed = static_cast<std::ptrdiff_t>(hold->ClosedSteps());
        hold->steps.erase(hold->steps.begin(), hold->steps.begin() + closed);
        if (!hold->steps.empty()) hold->steps.front().first = 0;
        for (auto& close : hold->closes) close.at = 0;
        hold->cleared = true;
    }
    TracedReportAndSwallow(kClass, "Clear", 0, [&] {
        Manager()->Clear();
        return 0;
    });
}

std::shared_ptr<IZEPIterator> CRWUndoStack::GetRedoIterator() { return Manager()->GetRedoIterator(); }

std::shared_ptr<IZEPIterator> CRWUndoStack::GetUndoIterator() { return Manager()->GetUndoIterator(); }

void CRWUndoStack::Initialize(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Initialize", errorInfo, status, [&] {
        document_ = &document;
        const auto host = RWRequire(RWRuntime::Current()->HostApplication(), "host application");
        auto services = RWRequire(host->Services(), "host services");
        manager_ = RWRequire(services->UndoManager(), "undo manager");
        recording_ = true;
        return RWStatus::Done;
    });
}

// Recording off costs one test: nothing is built and no service is asked.
template <class... Values>
void CRWUndoStack::Log(RWCommandType commandType, const Values&... values) {
    if (!recording_) return;
    const RWCommandRecord& record = CommandRecord(static_cast<int32_t>(commandType));
    TracedReportAndSwallow(kClass, record.logMember, 0, [&] {
        // Each name goes into the list once, without a list of names and values in between.
        auto params = NewParams();
        size_t name = 0;
        (params->Add(record.params[name++], AsParam(values)), ...);
        PushCommand(NewCommand(commandType, std::move(params)));
        return 0;
    });
}

void CRWUndoStack::LogCmdAddField(const std::string& containerId, const std::string& fieldId,
                                  const std::string& fieldXml) {
    Log(T::AddField, containerId, fieldId, fieldXml);
}

void CRWUndoStack::LogCmdAddGroupBy(const std::string& layoutId, const std::string& groupId,
                                    const std::string& groupCaption, const std::string& groupXml) {
    Log(T::AddGroupBy, layoutId, groupId, groupCaption, groupXml);
}

void CRWUndoStack::LogCmdAddSubsection(const std::string& sectionId,
                                       const std::string& subsectionId,
                                       const std::string& subsectionXml) {
    Log(T::AddSubsection, sectionId, subsectionId, subsectionXml);
}

void CRWUndoStack::LogCmdAddTarget(const std::string& selectorId, const std::string& targetId) {
    Log(T::AddTarget, selectorId, targetId);
}

void CRWUndoStack::LogCmdChangeCurrentPanel(const std::string& panelsId,
                                            const std::string& oldPanelId,
                                            const std::string& newPanelId) {
    Log(T::ChangeCurrentPanel, panelsId, oldPanelId, newPanelId);
}

void CRWUndoStack::LogCmdChangeDefaultDataset(const std::string& layoutId,
                                              const std::string& oldDatasetId,
                                              const std::string& newDatasetId) {
    Log(T::ChangeDefaultDataset, layoutId, oldDatasetId, newDatasetId);
}

void CRWUndoStack::LogCmdChangeDetailSorts(const std::string& bodyId,
                                           const std::string& oldSortsXml,
                                           const std::string& newSortsXml) {
    Log(T::ChangeDetailSorts, bodyId, oldSortsXml, newSortsXml);
}

void CRWUndoStack::LogCmdChangeGroupSort(const std::string& groupId, const std::string& oldSortXml,
                                         const std::string& newSortXml) {
    Log(T::ChangeGroupSort, groupId, oldSortXml, newSortXml);
}

void CRWUndoStack::LogCmdGroupProperty(const std::string& groupId, int32_t propertyId,
                                       const Variant& oldValue, const Variant& newValue) {
    Log(T::GroupProperty, groupId, propertyId, oldValue, newValue);
}

void CRWUndoStack::LogCmdDocumentProperty(int32_t propertyId, const Variant& oldValue,
                                          const Variant& newValue) {
    Log(T::DocumentProperty, propertyId, oldValue, newValue);
}

void CRWUndoStack::LogCmdFieldProperty(const std::string& fieldId, int32_t propertyId,
                                       const Variant& oldValue, const Variant& newValue) {
    Log(T::FieldProperty, fieldId, propertyId, oldValue, newValue);
}

void CRWUndoStack::LogCmdLayoutProperty(const std::string& layoutId, int32_t propertyId,
                                        const Variant& oldValue, const Variant& newValue) {
    Log(T::LayoutProperty, layoutId, propertyId, oldValue, newValue);
}

void CRWUndoStack::LogCmdRemoveField(const std::string& containerId, const std::string& fieldId,
                                     const std::string& fieldXml) {
    Log(T::RemoveField, containerId, fieldId, fieldXml);
}

void CRWUndoStack::LogCmdRemoveGroupBy(const std::string& layoutId, const std::string& groupId,
                                       const std::string& groupXml) {
    Log(T::RemoveGroupBy, layoutId, groupId, groupXml);
}

void CRWUndoStack::LogCmdRemoveSubsection(const std::string& sectionId,
                                          const std::string& subsectionId,
                                          const std::string& subsectionXml) {
    Log(T::RemoveSubsection, sectionId, subsectionId, subsectionXml);
}

void CRWUndoStack::LogCmdRemoveTarget(const std::string& selectorId, const std::string& targetId) {
    Log(T::RemoveTarget, selectorId, targetId);
}

void CRWUndoStack::LogCmdSectionProperty(const std::string& sectionId, int32_t propertyId,
                                         const Variant& oldValue, const Variant& newValue) {
    Log(T::SectionProperty, sectionId, propertyId, oldValue, newValue);
}

void CRWUndoStack::LogCmdSelectLayout(const std::string& oldLayoutId,
                                      const std::string& newLayoutId) {
    Log(T::SelectLayout, oldLayoutId, newLayoutId);
}

void CRWUndoStack::LogCmdSubsectionProperty(const std::string& subsectionId, int32_t propertyId,
                                            const Variant& oldValue, const Variant& newValue) {
    Log(T::SubsectionProperty, subsectionId, propertyId, oldValue, newValue);
}

// Opens a run of replayed records for the length of an Undo or Redo and does what they held back
// at its end. The log points at the run only while records replay: an edit made by an observer
// notified at the end is done at once.
class CRWUndoStack::ReplayRun {
public:
    // `undoing`: the way the run's step goes, when it is one step of Undo or Redo.
    explicit ReplayRun(CRWUndoStack& undoStack, std::optional<bool> undoing = std::nullopt)
        : undoStack_(undoStack), previous_(undoStack.replayRun_), stepUndoing_(undoing) {
        undoStack_.replayRun_ = this;
    }
    // A destructor must not throw: should the error reporter fail as well, nothing more can be done.
    ~ReplayRun() {
        undoStack_.replayRun_ = previous_;
        TrapSilently(0, [&] {
            Settle();
            return 0;
        });
    }
    ReplayRun(const ReplayRun&) = delete;
    ReplayRun& operator=(const ReplayRun&) = delete;

    HeldWork& Held() { return held_; }
    // Notes the give-back of `owner` unless the run holds one already.
    void Note(const void* owner, const std::function<GiveBack()>& make) {
        for (const auto& [noted, giveBack] : giveBacks_)
            if (noted == owner) return;
        giveBacks_.emplace_back(owner, make());
    }
    // The give-backs noted, the latest last.
    std::vector<CRWUndoStack::GiveBack> TakeGiveBacks() {
        std::vector<CRWUndoStack::GiveBack> taken;
        taken.reserve(giveBacks_.size());
        for (auto& [owner, giveBack] : giveBacks_) taken.push_back(std::move(giveBack));
        giveBacks_.clear();
        return taken;
    }
    // A record replayed `undoing` failed. One that fails against the way of the step failed as the
    // manager took the step back after a failure: what it replayed before stays replayed.
    void Failed(bool undoing) {
        if (TakingBack(undoing)) takeBackFailed_ = true;
    }
    bool TakeBackFailed() const { return takeBackFailed_; }
    // A record replayed `undoing` makes something anew on the server (`makesAnew`): taking the step
    // back so leaves the model holding a key the server gave in the step's batch.
    void Replaying(bool undoing, bool makesAnew) {
        if (makesAnew && TakingBack(undoing)) takeBackMadeAnew_ = true;
    }
    bool TakeBackMadeAnew() const { return takeBackMadeAnew_; }
    // Whether a record replayed `undoing` (or redoing) goes the other way than the one before it.
    bool Turns(bool undoing) {
        const bool turns = undoing_.has_value() && *undoing_ != undoing;
        undoing_ = undoing;
        return turns;
    }
    // A rebuild that fails has reported its failure itself; the replayed step stays done.
    void Settle() {
        ReportAndSwallow("CRWUndoStack", "EndReplayRun", 0, [&] {
            ErrorInfoPtr reported;
            held_.Settle(reported);
            return 0;
        });
    }

private:
    bool TakingBack(bool undoing) const { return stepUndoing_ && *stepUndoing_ != undoing; }

    CRWUndoStack& undoStack_;
    ReplayRun* previous_;
    HeldWork held_;
    std::optional<bool> undoing_;  // the way the last record of the run was replayed
    std::optional<bool> stepUndoing_;
    bool takeBackFailed_ = false;
    bool takeBackMadeAnew_ = false;
    // What to put back should the step stay where it was, by owner; a few at most (one per layout).
    std::vector<std::pair<const void*, CRWUndoStack::GiveBack>> giveBacks_;
};

HeldWork* CRWUndoStack::ReplayHeld() const { return replayRun_ ? &replayRun_->Held() : nullptr; }

void CRWUndoStack::EndReplayRun() {
    if (replayRun_) replayRun_->Settle();
}

// The manager replays a step the other way only to take it back after one of its commands failed,
// the host's own or a record: what the step replayed before must then be whole and announced, as
// the model holds it, before the first record is taken back.
void CRWUndoStack::ReplayingRecord(bool undoing, bool makesAnew) {
    if (!replayRun_) return;
    if (replayRun_->Turns(undoing)) replayRun_->Settle();
    replayRun_->Replaying(undoing, makesAnew);
}

void CRWUndoStack::ReplayFailed(bool undoing) {
    if (replayRun_) replayRun_->Failed(undoing);
}

void CRWUndoStack::OnStepKept(const void* owner, const std::function<GiveBack()>& make) {
    if (replayRun_) replayRun_->Note(owner, make);
}

// The manager is asked for one step at a time, and what a step's records held back is done before
// the next step starts: the host hears of n steps what n calls of one step tell it, in that order,
// each while the model holds that step's outcome and no later one's. A step the manager keeps
// where it was (its replay failed) ends the call, as it ends the manager's own run of steps, once
// what its records changed unlogged is given back (the fields they took out of a selection,
// selected again); a count below 1 is the manager's to answer. An observer notified during the replay may tear the
// document down: this log and its manager stay alive until the call is done.
void CRWUndoStack::Replay(int32_t count, void (IUndoManager::*replay)(int32_t), int32_t (IUndoManager::*left)()) {
    const auto self = weak_from_this().lock();
    const auto manager = Manager();
    const ReplayCount counted(*this);
    Replayed(*manager, count, replay, left);
}

void CRWUndoStack::Replayed(IUndoManager& manager, int32_t count, void (IUndoManager::*replay)(int32_t),
                            int32_t (IUndoManager::*left)()) {
    const bool undoing = replay == &IUndoManager::Undo;
    RecordingPaused replaying(*this);
    if (count < 1) {
        ReplayRun run(*this);
        (manager.*replay)(count);
        return;
    }
    for (int32_t done = 0; done < count; ++done) {
        const int32_t before = (manager.*left)();
        std::vector<GiveBack> giveBacks;
        // Each step is a host call of its own: what its records send goes to the server as one
        // batch, committed when the step ends.
        EditBatch step(ServerOfSteps());
        {
            ReplayRun run(*this, undoing);
            (manager.*replay)(1);
            giveBacks = run.TakeGiveBacks();
            // A step the manager could not take back whole stands in part in the model: only a
            // reload gives the host a document and a history that agree. One it took back whole,
            // making nothing anew, left the model as the step began, whatever its records sent.
            if (run.TakeBackFailed()) {
                step.ModelTakeBackFailed();
            } else if ((manager.*left)() >= before && !run.TakeBackMadeAnew()) {
                step.ReplayTakenBack();
            }
        }
        step.End(RWStatus::Done);
        if ((manager.*left)() >= before) {
            // The latest first; each failure is reported, and the others run.
            for (auto it = giveBacks.rbegin(); it != giveBacks.rend(); ++it) {
                ReportAndSwallow(kClass, "GiveBack", 0, [&] {
                    if (*it) (*it)();
                    return 0;
                });
            }
            return;
        }
    }
}

std::shared_ptr<CRWDocumentManipulator> CRWUndoStack::ServerOfSteps() const {
    return document_ && document_->VKBDocumentInstance() ? document_->DocumentManipulator(false) : nullptr;
}

void CRWUndoStack::Redo(int32_t count) {
    if (!Waits(false, count)) Replay(count, &IUndoManager::Redo, &IUndoManager::RedoCount);
}

int32_t CRWUndoStack::RedoCount() { return Manager()->RedoCount(); }

void CRWUndoStack::Undo(int32_t count) {
    if (!Waits(true, count)) Replay(count, &IUndoManager::Undo, &IUndoManager::UndoCount);
}

bool CRWUndoStack::Waits(bool undoing, int32_t count) {
    if (!Busy()) return false;
    waiting_.push_back({undoing, count});
    return true;
}

bool CRWUndoStack::Busy() const {
    if (replays_ > 0) return true;
    const auto server = ServerOfSteps();
    return server && server->CallRunning();
}

CRWUndoStack::ReplayCount::ReplayCount(CRWUndoStack& undoStack) : undoStack_(undoStack) { ++undoStack_.replays_; }

CRWUndoStack::ReplayCount::~ReplayCount() {
    if (--undoStack_.replays_ == 0) undoStack_.RunWaiting();
}

void CRWUndoStack::RunWaiting() {
    const auto self = weak_from_this().lock();
    while (!waiting_.empty() && !Busy()) {
        const Waiting next = waiting_.front();
        waiting_.pop_front();
        ReportAndSwallow(kClass, next.undoing ? "Undo" : "Redo", 0, [&] {
            next.undoing ? Undo(next.count) : Redo(next.count);
            return 0;
        });
    }
}

int32_t CRWUndoStack::UndoCount() { return Manager()->UndoCount(); }

std::shared_ptr<UndoHistoryMark> CRWUndoStack::MarkHistory() {
    auto mark = std::make_shared<UndoHistoryMark>(Manager(), clears_);
    marked_ = mark;
    return mark;
}

void CRWUndoStack::ReturnTo(UndoHistoryMark& mark) {
    const auto self = weak_from_this().lock();
    const auto manager = Manager();
    // What a handler asks to undo meanwhile waits for the return and its check, which it would
    // otherwise undo under.
    const ReplayCount counted(*this);
    {
        RecordingPaused replaying(*this);
        ReplayRun run(*this);
        mark.ReturnTo(manager, clears_);
    }
    mark.CheckNothingStays();
}

void CRWUndoStack::Noting(CRWCommand& command) {
    if (!command.HandedOn()) return;
    if (const auto mark = marked_.lock()) mark->Note(command, command.Stands());
}

// A group opened while records are held never reaches the manager: the hold notes it, under an
// id below 0 that no manager hands out, and Keep opens it in the manager with its records.
void CRWUndoStack::StartRecording(int32_t& group, const std::string& caption) {
    if (!held_) {
        Manager()->StartRecording(group, caption);
        return;
    }
    group = --heldGroups_;
    if (held_->depth++ == 0) held_->steps.push_back({held_->records.size(), 0, caption});
}

// The host keeps the id it is given for as long as it likes, past the call under way: only the
// manager's ids outlive a hold.
void CRWUndoStack::StartHostGroup(int32_t& group, const std::string& caption) {
    Manager()->StartRecording(group, caption);
}

// A group of the manager's closed while records are held closes where the hold stands, so that
// what was logged before the close joins the group when kept, and what follows does not.
void CRWUndoStack::StopRecording(int32_t group, const std::string& text) {
    if (group >= 0) {
        if (held_) {
            held_->closes.push_back({held_->records.size(), group, text});
        } else {
            Manager()->StopRecording(group, text);
        }
        return;
    }
    if (!held_ || held_->depth == 0)
        throw RWError(errors::InvalidProcedureCall, "Undo group " + std::to_string(group) + " is not open");
    if (--held_->depth > 0) return;
    // An empty one too stays a step: the manager hears of every group, as it would have unheld.
    Held::Step& step = held_->steps.back();
    step.end = held_->records.size();
    if (!text.empty()) step.caption = text;
}

void CRWUndoStack::Terminate(TerminateMode) {
    document_ = nullptr;
    manager_.reset();
}

void CRWUndoStack::PushCommand(const std::shared_ptr<CRWCommand>& command) {
    if (held_) {
        held_->records.push_back(command);
        return;
    }
    const auto manager = Manager();
    const auto mark = marked_.lock();
    if (mark) mark->Pushing(*manager);
    manager->Push(command);
    command->SetHandedOn();
    // A change made while a batch's mark is held did not stand at the mark.
    if (mark) mark->Note(*command, false);
}

bool CRWUndoStack::Revert(const std::vector<std::shared_ptr<CRWCommand>>& commands) {
    const ReplayCount counted(*this);
    RecordingPaused replaying(*this);
    ReplayRun run(*this);
    bool reverted = true;
    for (auto it = commands.rbegin(); it != commands.rend(); ++it)
        if ((*it)->Undo() != 0) reverted = false;
    return reverted;
}

std::shared_ptr<CRWCommand> CRWUndoStack::NewCommand(RWCommandType commandType,
                                                     const std::vector<Variant>& nameValues) {
    if (!document_) throw RWError::MissingObject("document of the undo log");
    return NewCommand(commandType, ArrayToParams(nameValues));
}

std::shared_ptr<CRWCommand> CRWUndoStack::NewCommand(RWCommandType commandType,
                                                     std::shared_ptr<INameValueList> params) {
    if (!document_) throw RWError::MissingObject("document of the undo log");
    auto command = std::make_shared<CRWCommand>();
    command->Initialize(document_->weak_from_this(), static_cast<int32_t>(commandType), std::move(params));
    command->SetOrigin(origin_);
    return command;
}

std::shared_ptr<INameValueList> CRWUndoStack::NewParams() {
    const auto listFactory = RWRequire(RWRuntime::Here().ListFactory(), "list factory");
    return RWRequire(listFactory->NewList(), "parameter list");
}

std::shared_ptr<INameValueList> CRWUndoStack::ArrayToParams(const std::vector<Variant>& nameValues) {
    auto params = NewParams();
    for (size_t i = 0; i < nameValues.size(); i += 2) {
        params->Add(nameValues[i].ToString(), nameValues.at(i + 1));
    }
    return params;
}

std::shared_ptr<IZEPRWUndoStack> CRWUndoStack::Face() {
    auto face = face_.lock();
    if (!face) {
        if (!document_) throw RWError::MissingObject("document of the undo log");
        face = std::make_shared<CRWUndoStackFace>(document_->weak_from_this());
        face_ = face;
    }
    return face;
}

}  // namespace rw
