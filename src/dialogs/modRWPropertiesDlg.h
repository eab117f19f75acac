#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/Variant.h"

namespace rw {

class CRWDocument;
class CRWPropValues;
class IPropertiesDialog;
class IPropertiesDialogItem;

// What the properties dialog shows.
enum class RWPropertiesDialogMode : int32_t { Document = 0, PageSetup = 1, Sections = 2, Selection = 3, Selector = 4 };

// The tabs of the properties dialog as bits of a tab mask.
namespace propertiestab {
inline constexpr int32_t Data = 0x1;
inline constexpr int32_t Document = 0x2;
inline constexpr int32_t Export = 0x4;
inline constexpr int32_t Field = 0x8;
inline constexpr int32_t General = 0x10;
inline constexpr int32_t Grid = 0x20;
inline constexpr int32_t Line = 0x40;
inline constexpr int32_t Margins = 0x80;
inline constexpr int32_t Page = 0x100;
inline constexpr int32_t Picture = 0x200;
inline constexpr int32_t Sections = 0x400;
inline constexpr int32_t Subsection = 0x800;
inline constexpr int32_t Layout = 0x1000;
inline constexpr int32_t ColorsAndLines = 0x2000;
inline constexpr int32_t TOC = 0x4000;
inline constexpr int32_t Advanced = 0x8000;
inline constexpr int32_t Selector = 0x10000;
inline constexpr int32_t Panels = 0x20000;
inline constexpr int32_t Flash = 0x40000;
}  // namespace propertiestab

// What one show of the dialog works on. It lives for that show only, so nothing keeps the
// document or the dialog once the show has returned.
struct PropertiesDialogShow {
    std::shared_ptr<CRWDocument> document;
    std::shared_ptr<IPropertiesDialog> dialog;
};

// Shows the properties of the document, the current selection, or the current layout's page setup,
// sections or selector; an empty `caption` names the undo step with the dialog's own caption.
// 1 applied as one undo step, 2 cancelled or nothing changed, 3 failed with `errorInfo`; what was
// applied before a failure stays, closed as one undo step. Never raises.
RWStatus RWShowPropertiesDialog(CRWDocument& document, const std::string& caption,
                                RWPropertiesDialogMode mode, ErrorInfoPtr& errorInfo);

// Fills the tab of `bit` and adds the bit to the show's tab mask: 1, or 3 with the error
// information when the tab's fill fails.
using AddPropertiesTab = std::function<RWStatus(int32_t bit)>;

// Fills the tabs of `mode` in order, adding each tab's bit once it is filled. 1, also for a mode
// that offers no tab; 3 with `errorInfo` at the first tab that fails, the bits added so far kept.
RWStatus InitializeTabs(PropertiesDialogShow& show, int32_t& tabs, RWPropertiesDialogMode mode,
                        ErrorInfoPtr& errorInfo);
// Appends the changed pairs of the tabs in `tabs`, tab by tab in the read-back order. 1, or 3 with
// `errorInfo` at the first tab that fails; the pairs before it stay in `values`.
RWStatus GetChangedProps(PropertiesDialogShow& show, CRWPropValues& values, int32_t tabs, ErrorInfoPtr& errorInfo);

// ---- One item ----

// Initialises the item with `state` and `value` (Missing for none), handing it the caller's error
// information as its call context. 1, or 3 with the error the item left.
RWStatus InitializeItem(IPropertiesDialogItem& item, int32_t state, const Variant& value, ErrorInfoPtr& errorInfo);
// Whether the item's value differs from the one it started with (an unknown comparison, with
// Null, counts as no difference).
bool ItemValueDiffers(IPropertiesDialogItem& item);
// Fills item `itemId` with what the selected objects having `propertyId` share, in the ruler unit
// when `convertUnits`: disabled when none has it or nothing is selected, no common value when
// they differ. 3 with `errorInfo`, the item untouched, with the layout selected or when the item
// refuses.
RWStatus InitializeProperty(PropertiesDialogShow& show, int32_t propertyId, int32_t itemId, ErrorInfoPtr& errorInfo,
                            bool convertUnits);
// Appends (`propertyId`, value) when the enabled item holds a value that differs, as text, from the
// one it started with, or one it did not start with; back in inches when `convertUnits`. 1, or 3
// with `errorInfo` when the value cannot be read or converted.
RWStatus AddChangedPropToCollection(PropertiesDialogShow& show, int32_t itemId, int32_t propertyId,
                                    CRWPropValues& values, ErrorInfoPtr& errorInfo, bool convertUnits);
// A size for the dialog: 0 below 0, else rounded half to even to 4 decimals for a ruler in inches
// and 3 for any other. A failure is reported and answers `value` unchanged.
double RoundDoubleValue(const std::shared_ptr<CRWDocument>& document, double value);
// Appends (DefaultGridStyle, the autostyle's ID) when item 15 moved to another autostyle, and
// (DefaultGridStyle, "") when it moved back to none; nothing for a position past the autostyles.
// 1, or 3 with `errorInfo` when the autostyles cannot be read.
RWStatus CheckIfDefaultGridStyleChanged(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo);

}  // namespace rw
