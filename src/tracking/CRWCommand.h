#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "core/RWDoorway.h"
#include "reportwriting/INameValueList.h"
#include "reportwriting/IZEPCommand.h"
#include "reportwriting/IZEPUndoCommand.h"
#include "tracking/RWEditOrigin.h"

namespace rw {

class CRWDocument;

// One logged change: its kind (RWCommandType), a caption for the host's undo list and the named
// values the replay needs. Nothing about it changes after Initialize, so it can be undone and
// redone any number of times. It holds its document weakly: the host's undo manager may keep it
// after the document is gone, and then its replay fails cleanly.
class CRWCommand : public IZEPUndoCommand,
                   public IZEPCommand,
                   public std::enable_shared_from_this<CRWCommand>,
                   private RWOwnDoor {
public:
    // Keeps the three and builds the caption. Raises what the message service, the formatter or
    // the list raise; 91 for a null parameter list. A kind no operation logs gets an empty caption.
    void Initialize(std::weak_ptr<CRWDocument> document, int32_t commandType,
                    std::shared_ptr<INameValueList> params);

    std::string Caption() override {
        Pass();
        return caption_;
    }
    int32_t CommandType() const { return commandType_; }
    // The list itself, not a copy.
    const std::shared_ptr<INameValueList>& Params() const { return params_; }

    // A new command, of the inverse kind, that undoes this one: add and remove records carry the
    // same values, value records the old and new value exchanged. It is pushed nowhere. Raises 5
    // for a kind no operation logs, and what the list raises.
    std::shared_ptr<CRWCommand> CreateInverse();

    // Replay the inverse (Undo) or the command itself (Redo) through the model. 0 when the replay
    // succeeded; otherwise the failure is reported and the result is its error number (5 when it
    // has none), so that the undo manager keeps the step where it was; a replay the door refuses
    // answers its refusal's number (10, or errors::WrongThread) and replays nothing. Never raises.
    // Neither touches the undo log's recording flag.
    int32_t Undo() override;
    int32_t Redo() override;
    // Runs Undo: executing a logged command performs its inverse. A refusal of the door is
    // reported as a failed replay is (raised from another thread).
    void Execute() override;

    // True once a replay found what the change needs gone from the document (a field's container,
    // a level, a layout, removed by a change the history does not hold): from then on Undo and Redo
    // answer 0 at once and change nothing. Reported once, when found.
    bool Gone() override {
        Pass();
        return gone_;
    }
    // Told by a replay that finds nothing left to replay; for an inverse, Undo passes it on.
    void MarkGone() { gone_ = true; }
    // Whether the change stands in the model: it does once logged and after a Redo, not after an
    // Undo.
    bool Stands() const { return stands_; }
    // Whether the undo manager was handed the command (a held record that was taken back never is).
    bool HandedOn() const { return handedOn_; }
    void SetHandedOn() { handedOn_ = true; }
    // True the first time it is asked for `journal`, so that a journal notes each command once.
    bool FirstNotedIn(uint64_t journal) { return std::exchange(journal_, journal) != journal; }
    // The edit that logged it, as the undo log was told when the command was made.
    const RWEditOrigin& Origin() const { return origin_; }
    void SetOrigin(const RWEditOrigin& origin) { origin_ = origin; }

private:
    template <class Pick>
    int32_t Replay(const char* procedure, bool undoing, Pick&& pick);
    // The number of the door's refusal of a replay; 0 when it passes.
    int32_t Refused() const;
    // The report made once when the change is found gone.
    void ReportGone(const char* procedure) const;

    std::weak_ptr<CRWDocument> document_;
    int32_t commandType_ = 0;
    std::shared_ptr<INameValueList> params_;
    std::string caption_;
    bool gone_ = false;
    bool stands_ = true;
    bool handedOn_ = false;
    uint64_t journal_ = 0;
    RWEditOrigin origin_;
};

}  // namespace rw
