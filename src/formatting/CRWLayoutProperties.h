#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/TerminateMode.h"
#include "formatting/RWLayoutPropertyTable.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/Variant.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

class CRWDocument;
class CRWLayout;
class CRWPropValues;
class CRWStringConcatenator;

// A layout's page setup and formatting: paper, margins, scaling, borders and colours, its name,
// whether it shows the document's page header and footer, its design width and zoom. What each
// property is, how a change of it is tracked and where it is kept is the table in
// RWLayoutPropertyTable.h. The members stay virtual so that tests can stand in for it.
class CRWLayoutProperties : public virtual IUnknown {
public:
    CRWLayoutProperties();
    // The document the layout belongs to; 91 before Initialize.
    CRWDocument& OwnDocument() const;

// One getter and one setter per property. The common setters compare exactly (text
// case-sensitively), store, then notify and log in the row's order; they raise 91, nothing
// stored, before Initialize or after Terminate, and 5, nothing stored, for a number that is not
// finite (RWKeepableValue.h).
#define RW_LAYOUT_GET_SET(id, Member, kind, ...)         \
    virtual RW_LAYOUT_TYPE_##kind Member();              \
    virtual void Set##Member(RW_LAYOUT_TYPE_##kind value);
    RW_LAYOUT_PROPERTY_TABLE(RW_LAYOUT_GET_SET)
#undef RW_LAYOUT_GET_SET

    // Special setters, also declared above (their rules replace the common one):
    //  Name: an empty name keeps the stored one (a new default layout name when that is empty
    //    too, without record or notification). Raises 5 only for a text the document could not
    //    keep (no UTF-8 of XML characters), nothing changed; else never raises.
    //  TabBackcolor: one undo step named after the property that also sets TabBackstyle 0.
    //  UseMasterPageHeaderFooter: nothing with one layout; otherwise rebuilds the layout's flat
    //    lists. A failed rebuild puts the old value back and is reported. Never raises.
    //  RequiredWidth: grows Width to whole printable widths when it falls short. No record.
    //  Width: sets both widths and notifies even an equal value. No record. A width that is not
    //    finite raises 5, nothing changed.
    //  ZoomFactor: outside 0.25..4.0 ignored; notified, never logged.

    // The width of a page that fields may fill, in inches: the page less the side margins and
    // the side borders' weights.
    virtual double PrintableWidth();
    // How many printable widths the layout's fields need, at least 1. 0 after a report when the
    // fields cannot be walked or the count exceeds 32 bits; 1 when there is no printable width.
    virtual int32_t MinHorizontalPages();

    // Sets one property from a value converted to its type. Status 1, nothing changed, for an id
    // the layout does not handle (ZoomFactor, 218, among them); 3 with `errorInfo`, nothing
    // stored, when the value does not convert.
    virtual void ChangeProperty(int32_t propertyId, const Variant& value, ErrorInfoPtr& errorInfo,
                                RWStatus& status);
    // Applies the pairs of `values` in order as one undo step under `caption` ("Format Layout"
    // when empty). Status 3 with the error of the first pair that fails; the pairs before it stay
    // applied. The undo step is closed on every path.
    virtual void ChangeProperties(const std::shared_ptr<CRWPropValues>& values, const std::string& caption,
                                  ErrorInfoPtr& errorInfo, RWStatus& status);
    // Keeps the document and the owning layout and sets the starting values. Status 1.
    virtual void Initialize(CRWDocument& document, CRWLayout& layout, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Reads the page setup from the source's property sets; a value that cannot be read keeps
    // its value. Status 3 only for a stored value that does not convert (those before it kept).
    virtual void Load(const std::shared_ptr<IServerObject>& source, const std::shared_ptr<IServerObject>& format,
                      ErrorInfoPtr& errorInfo, RWStatus& status);
    // Writes the page setup into the target's property sets and the required width into the
    // format's size set when its width is its own; failed writes are passed over. Status 1.
    virtual void Save(const std::shared_ptr<IServerObject>& target, const std::shared_ptr<IServerObject>& format,
                      ErrorInfoPtr& errorInfo, RWStatus& status);
    // Appends the layout's "eP" element. Status 3 with `errorInfo` when an append fails.
    virtual void SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Releases the document and the layout whatever the mode. Never raises.
    virtual void Terminate(TerminateMode mode);

private:
    using Row = layoutprops::Row;

    Variant& Stored(Row row) { return values_[static_cast<std::size_t>(row)]; }
    // Stores `value` (of the row's kind) through the property's own setter.
    void SetByRow(Row row, const Variant& value);
    // The common setter rule.
    void ApplyChange(Row row, Variant value);
    void Notify(int32_t id);
    void Log(int32_t id, const Variant& oldValue, const Variant& newValue);
    CRWLayout& OwnLayout() const;
    // The fields' rightmost edge; false when an iterator cannot be had.
    bool RightmostEdge(double& edge);
    void ResetLayout(bool value);

    CRWDocument* document_ = nullptr;  // the document owns the layout, which owns its properties
    CRWLayout* layout_ = nullptr;
    std::array<Variant, layoutprops::kRowCount> values_;
};

}  // namespace rw
