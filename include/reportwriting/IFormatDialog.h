#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/Variant.h"

namespace rw {

namespace clsid {
inline constexpr std::string_view FormatDialog = "{02711B6D-4558-4E81-A3AE-804F346D7F6A}";
}

// The tabs of the formatting dialog as bits of a tab mask; other bits belong to the dialog.
namespace formattab {
inline constexpr int32_t Number = 1;
inline constexpr int32_t Alignment = 2;
inline constexpr int32_t Font = 4;
inline constexpr int32_t Border = 8;
inline constexpr int32_t Patterns = 16;
inline constexpr int32_t Line = 32;
inline constexpr int32_t Effects = 128;
inline constexpr int32_t All = 4095;
}  // namespace formattab

// What an item holds: a value, the default, or nothing because the formatted objects disagree.
namespace formatitemstate {
inline constexpr int32_t Value = 0;
inline constexpr int32_t Default = 1;
inline constexpr int32_t Mixed = 2;
}  // namespace formatitemstate

// The lowest and highest item id every format target holds.
inline constexpr int32_t kFirstFormatItem = 1;
inline constexpr int32_t kLastFormatItem = 57;

// One setting of a format target. Enabled until set otherwise. Before Show, State and Value are
// what Initialize gave; after it, the user's choice, except that a disabled item or one never
// initialised reads back its initial state and value.
class IFormatDialogItem : public virtual IUnknown {
public:
    virtual void SetDefaultAllowed(bool allowed) = 0;
    virtual void SetMixedAllowed(bool allowed) = 0;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual Variant InitialValue() const = 0;
    virtual int32_t InitialState() const = 0;
    virtual Variant Value() const = 0;
    virtual int32_t State() const = 0;
    // An Empty `value` means none was given (the default and mixed states take none).
    virtual void Initialize(int32_t state, const Variant& value = Variant()) = 0;
    // Offers `value` in the item's choice, after those offered before.
    virtual void AddAllowedValue(int32_t value) = 0;
};

// One formatted object of the dialog: the selection, or a part of it such as a title bar.
class IFormatDialogTarget : public virtual IUnknown {
public:
    virtual std::string Name() const = 0;
    virtual void SetName(const std::string& name) = 0;
    // The tab mask of the tabs the target takes part in.
    virtual int32_t Tabs() const = 0;
    virtual void SetTabs(int32_t tabMask) = 0;
    // Raises 9 for an id outside kFirstFormatItem..kLastFormatItem.
    virtual std::shared_ptr<IFormatDialogItem> Item(int32_t itemId) = 0;
};

// The modal formatting dialog. Target 1, the selection's, exists from creation.
//
// The library shows it inside a call of the host's, and the host's own events may run while it
// waits: a call of the document the host makes then is a step of that call, held as a handler's is
// (IErrorHandler.h). What it changes stands on both sides or the host is told to reload (message
// 10790); it is logged with the call where the call stands (inside the undo group the call has
// open, else a step of its own) and never taken back with the edit that asked; an Undo or a Redo
// waits for the call to end. The dialog's call works on the whole document, so removing anything of
// it (any layout, or a strip, a level, a panel or a field of any layout, a dataset) is refused with
// error 10 (errors::TemporarilyLocked), which changes nothing; ending the document ends it once
// the call has returned.
class IFormatDialog : public virtual IUnknown {
public:
    virtual void SetInitialOption(int32_t option) = 0;
    // The item of target 1; raises 9 for an id outside kFirstFormatItem..kLastFormatItem.
    virtual std::shared_ptr<IFormatDialogItem> Item(int32_t itemId) = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetSecondaryOption(bool option) = 0;
    // Shows the tabs of `tabMask`. Answers 2 when the user cancelled, 3 when the dialog failed
    // (its error information left in `context`), anything else when the user accepted.
    virtual int32_t Show(std::shared_ptr<ICallContext>& context, int32_t tabMask, UnknownPtr& formatObject) = 0;
    virtual void SetBackStyleOneAllowed(bool allowed) = 0;
    // By position from 1; raises 9 outside 1..the number of targets.
    virtual std::shared_ptr<IFormatDialogTarget> Target(int32_t position) = 0;
    // The target added under `name` (exact match); raises 9 when there is none.
    virtual std::shared_ptr<IFormatDialogTarget> Target(const std::string& name) = 0;
    // A new target named `name`, after the others, with every item.
    virtual std::shared_ptr<IFormatDialogTarget> AddTarget(const std::string& name) = 0;
};

}  // namespace rw
