#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/IZEPUndoCommand.h"

namespace rw {

// Batches. The library sends the changes of each host call to the server in a batch of its own,
// and the manager sees of it what it sees of any edit: the call's steps, pushed when the call ends,
// when it stands; nothing when the server refused it. Each step the manager undoes or redoes goes
// to the server in a batch of its own too, which the manager does not see. The batch that is
// cancelled after other edits were made in it, their steps taken back ("a cancelled batch" below),
// is opened only by a program built on the library's internal classes, as the library's tests do:
// the interfaces under include/ offer no way to open, accept or cancel a batch. So the library
// asks a manager for ClearRedo and IUndoHistoryMarks only for such a program.

// One step of the history as the undo and redo iterators hand it out: the same object each time,
// for as long as the step is in the history, as a cancelled batch finds where the history stood
// by it.
class IUndoStep : public virtual IUnknown {
public:
    virtual std::string Caption() = 0;
};

// The undo history of one document. Commands pushed between the outermost StartRecording and its
// StopRecording make one step; every other push is a step of its own.
class IUndoManager : public virtual IUnknown {
public:
    // Drops every undo and redo step, and what an open group has collected so far.
    virtual void Clear() = 0;
    // Steps from the most recent one back.
    virtual std::shared_ptr<IZEPIterator> GetUndoIterator() = 0;
    // Steps from the next one to redo on.
    virtual std::shared_ptr<IZEPIterator> GetRedoIterator() = 0;
    // Raises 91 for a null command. A new step drops the redo history.
    virtual void Push(const std::shared_ptr<IZEPUndoCommand>& command) = 0;
    // Undoes up to `count` steps, each command's Undo called before this returns. A command
    // that answers non-zero (or raises) has failed: the commands of its step that were already
    // undone are redone, the step stays where it was, and no further step is undone; a raised
    // failure is passed on to the caller after that. A command that is Gone after its replay
    // leaves its step, and a step left without commands leaves the history: it is counted
    // neither to undo nor to redo.
    virtual void Undo(int32_t count) = 0;
    // As Undo, forwards.
    virtual void Redo(int32_t count) = 0;
    // Drops the redo history: steps an Undo just took back that are not to come again (those of a
    // cancelled batch). This default keeps them, so a manager of the host's own that does not drop
    // them offers them for redo, which makes them again.
    virtual void ClearRedo() {}
    virtual int32_t UndoCount() = 0;
    virtual int32_t RedoCount() = 0;
    // Opens a group and writes its id into `group`. Groups nest; only the outermost one makes a
    // step, under its caption, and only when something was pushed into it.
    virtual void StartRecording(int32_t& group, const std::string& caption) = 0;
    // Closes `group` and any group opened inside it. A non-empty `text` renames the step when
    // `group` is the outermost. Raises 5, and changes nothing, for a group that is not open.
    virtual void StopRecording(int32_t group, const std::string& text) = 0;
};

// What a manager offers so that a cancelled batch gives the history back exactly as it stood when
// the batch opened, the steps undone in the batch and the redo list included. Optional:
// the library asks the manager for it. Without it, a cancel takes back only the steps above the
// one that was latest when the batch opened, found by identity in the undo iterator, and answers
// a failure when the host undid that one in the batch. The redo list then comes back whole when
// the batch pushed nothing; a push in the batch drops it for good, as every push does, but for
// the steps of it redone before that push (and not undone again since), which the cancel puts
// back on it. What the batch made is not offered for redo.
class IUndoHistoryMarks : public virtual IUnknown {
public:
    // Where the history stands now: its steps to undo and to redo, and what the open group, if
    // any, has collected. The steps a held mark names are kept, also those a later Push drops from
    // the redo list.
    virtual UnknownPtr MarkHistory() = 0;
    // Takes the history back to `mark`, replaying each command as Undo and Redo do: what the open
    // group collected since is undone and leaves it, the steps made or redone since are undone,
    // those undone since are redone, and the redo list is the mark's again (the steps taken back
    // are not offered for redo). A command that fails ends the call: its step stays where it was
    // and the failure is raised (error 5 when the command answered a number and raised nothing); a
    // later call goes on from there. A mark from before a Clear undoes every step and empties the
    // redo list, as the history it names is gone; so does the rest of a return during which a
    // command it replays clears the history (which answers no failure for that command's step:
    // the step is gone with the history). Raises 5, changing nothing, for an object that is no
    // mark of this manager (one of another manager, also of one freed since, whatever its
    // address), and when a group that was open at the mark was closed since with commands from
    // before it: its step cannot be parted.
    virtual void ReturnToMark(const UnknownPtr& mark) = 0;
};

}  // namespace rw
