#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/Variant.h"

namespace rw {

class IZEPRWDocument;

namespace clsid {
inline constexpr std::string_view PropertiesDialog = "{05C8D136-D643-4027-A3B0-F788FF4467CB}";
}

// What a properties dialog item holds: the objects it stands for share no value, or a value. The
// numbering is the opposite of the formatting dialog's.
namespace propertiesitemstate {
inline constexpr int32_t NoCommonValue = 0;
inline constexpr int32_t Value = 1;
}  // namespace propertiesitemstate

// The dialog's switches, each read and set by a member of its name (ShowSize, SetShowSize).
#define RW_PROPERTIES_DIALOG_FLAGS(FLAG)                                                                    \
    FLAG(ShowRepeatHorizontally) FLAG(ShowKeepTogether) FLAG(ShowForceNewPage) FLAG(ShowRepeatSection)      \
    FLAG(ShowSubsectionOptions) FLAG(ShowHyperlink) FLAG(ShowHTMLViewMode) FLAG(ShowTooltip)                \
    FLAG(ShowGridAreaPercent) FLAG(ShowGridOverflow) FLAG(ShowGridPosition) FLAG(ShowLockAspectRatio)      \
    FLAG(ShowSize) FLAG(ShowFilterDetailsFormatting) FLAG(SingleGridGraph)

// The dialog's choice lists, each reached by a member of its name.
#define RW_PROPERTIES_DIALOG_LISTS(LIST)                                                                   \
    LIST(GridStylesList) LIST(ForceNewPageList) LIST(SectionsList) LIST(DatasetsList)                      \
    LIST(GridDisplayModeList) LIST(GridOverflowList) LIST(GridPositionList) LIST(HeightModeList)            \
    LIST(WidthModeList) LIST(LineLengthModeList) LIST(LineOrientationList) LIST(SectionHorizontalOverflowList)

// One entry of a choice list.
class IPropertiesDialogSections : public virtual IUnknown {
public:
    virtual int32_t Value() const = 0;
};

// A choice list: entries in the order they were added.
class IPropertiesDialogList : public virtual IUnknown {
public:
    virtual void Add(const std::string& text, int32_t value) = 0;
    // By position from 1; raises 9 outside 1..the number of entries.
    virtual std::shared_ptr<IPropertiesDialogSections> Item(int32_t position) = 0;
};

// One setting of the dialog. Enabled until set otherwise. After Show, State and Value are the
// user's choice, except that a disabled item or one never initialised reads back its initial state
// and value.
class IPropertiesDialogItem : public virtual IUnknown {
public:
    // State 1 with `value`, or 0 with the value omitted (Missing). `status` 3 when the item refuses
    // (any other state, or state 1 with the value omitted), its error left in `context`; nothing
    // changes then.
    virtual void Initialize(int32_t state, std::shared_ptr<ICallContext>& context, const Variant& value,
                            int32_t& status) = 0;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual Variant Value() const = 0;
    virtual int32_t State() const = 0;
    virtual Variant InitialValue() const = 0;
    virtual int32_t InitialState() const = 0;
};

// The modal properties dialog, a new one for each show.
//
// The library shows it inside a call of the host's, and the host's own events may run while it
// waits: a call of the document the host makes then is a step of that call, held as a handler's is
// (IErrorHandler.h). What it changes stands on both sides or the host is told to reload (message
// 10790); it is logged with the call where the call stands (inside the undo group the call has
// open, else a step of its own) and never taken back with the edit that asked; an Undo or a Redo
// waits for the call to end. Removing what the call works on (the layout it works in or anything
// of it, a dataset) is refused with error 10 (errors::TemporarilyLocked); ending the document ends
// it once the call has returned.
class IPropertiesDialog : public virtual IUnknown {
public:
    // Raises 9 for a negative id; any other id names an item, made on first use.
    virtual std::shared_ptr<IPropertiesDialogItem> Item(int32_t itemId) = 0;
    // The numeric range of an item on a tab: decimals 0, 2 or 4 (another count raises 5).
    virtual void SetRange(int32_t tab, int32_t itemId, int32_t decimals, double minimum, double maximum,
                          double increment) = 0;

#define RW_PROPERTIES_DIALOG_FLAG_MEMBERS(Name) \
    virtual bool Name() const = 0;             \
    virtual void Set##Name(bool value) = 0;
    RW_PROPERTIES_DIALOG_FLAGS(RW_PROPERTIES_DIALOG_FLAG_MEMBERS)
#undef RW_PROPERTIES_DIALOG_FLAG_MEMBERS

#define RW_PROPERTIES_DIALOG_LIST_MEMBER(Name) virtual std::shared_ptr<IPropertiesDialogList> Name() = 0;
    RW_PROPERTIES_DIALOG_LISTS(RW_PROPERTIES_DIALOG_LIST_MEMBER)
#undef RW_PROPERTIES_DIALOG_LIST_MEMBER

    virtual double AspectRatio() const = 0;
    virtual void SetAspectRatio(double ratio) = 0;
    virtual void SetObjectTitle(const std::string& title) = 0;
    virtual void SetInitialTab(int32_t tab) = 0;
    // 1 inches, 0 centimetres.
    virtual void SetMeasurementUnits(int32_t units) = 0;
    virtual void SetDocument(const std::shared_ptr<IZEPRWDocument>& document) = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    // Shows the tabs of `tabs`, which the dialog may change. `result` 2 when the user cancelled, 3
    // when the dialog failed (its error information left in `context`), anything else when the
    // user accepted.
    virtual void Show(std::shared_ptr<ICallContext>& context, int32_t& tabs, int32_t& result) = 0;
};

}  // namespace rw
