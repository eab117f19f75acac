#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/TerminateMode.h"
#include "formatting/IRWBorders.h"
#include "formatting/RWDocumentPropertyTables.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/Variant.h"

namespace rw {

class CRWDocument;
class CRWDocumentPropertiesFace;
class CRWPropValues;
class CRWStringConcatenator;
class IServerObject;
class IZEPRWDocumentProperties;

// The document's own settings: page background and borders, default grid style, view, export and
// mobile modes, bookmarks, table of contents, watermark, designer grid and ruler, design width and
// the stored version. Each document owns one, made and initialised while the document is
// constructed. What each property is, how a change of it is tracked and where it is kept is the
// table in RWDocumentPropertyTables.h.
class CRWDocumentProperties : public virtual IRWBorders {
public:
    CRWDocumentProperties();

// One getter per property, answering the stored value, and one setter per property that has one,
// applying the property's change behaviour. Setters raise 91, nothing stored, before Initialize,
// after Terminate or when the document lacks its undo log or hub, and 5, nothing stored, for a
// value the document could not keep (RWKeepableValue.h); a failed notification leaves the new
// value stored. The getters raise nothing.
#define RW_DOCUMENT_TYPE_Boolean bool
#define RW_DOCUMENT_TYPE_Long int32_t
#define RW_DOCUMENT_TYPE_Double double
#define RW_DOCUMENT_TYPE_Text std::string
#define RW_DOCUMENT_TYPE_Style std::shared_ptr<IServerObject>
#define RW_DOCUMENT_GET_SET(Type, Member) \
    virtual Type Member();                \
    virtual void Set##Member(Type value);
#define RW_DOCUMENT_MEMBERS_NotifyUndo RW_DOCUMENT_GET_SET
#define RW_DOCUMENT_MEMBERS_Undo RW_DOCUMENT_GET_SET
#define RW_DOCUMENT_MEMBERS_Notify RW_DOCUMENT_GET_SET
#define RW_DOCUMENT_MEMBERS_NotifyAlways RW_DOCUMENT_GET_SET
#define RW_DOCUMENT_MEMBERS_ReadOnly(Type, Member) virtual Type Member();
#define RW_DOCUMENT_MEMBERS(id, Member, kind, initial, change, ...) \
    RW_DOCUMENT_MEMBERS_##change(RW_DOCUMENT_TYPE_##kind, Member)
    RW_DOCUMENT_PROPERTY_TABLE(RW_DOCUMENT_MEMBERS)
#undef RW_DOCUMENT_MEMBERS
#undef RW_DOCUMENT_MEMBERS_ReadOnly
#undef RW_DOCUMENT_MEMBERS_NotifyAlways
#undef RW_DOCUMENT_MEMBERS_Notify
#undef RW_DOCUMENT_MEMBERS_Undo
#undef RW_DOCUMENT_MEMBERS_NotifyUndo
#undef RW_DOCUMENT_GET_SET

    // Sets one property from a value converted to the property's type; for the default grid
    // style (24) the value is the style's ID, "" for none. Status 1, also for an id the document
    // does not have (nothing changes); 3 with `errorInfo`, nothing stored, when the value does
    // not convert or names no autostyle.
    virtual void ChangeProperty(int32_t propertyId, const Variant& value, ErrorInfoPtr& errorInfo,
                                RWStatus& status);
    // Applies the pairs of `values` in order as one undo step under `caption` ("Format Document"
    // when empty). Status 3 with the error of the first pair that fails; the pairs before it stay
    // applied. The undo step is closed on every path.
    virtual void ChangeProperties(const std::shared_ptr<CRWPropValues>& values,
                                  const std::string& caption, ErrorInfoPtr& errorInfo,
                                  RWStatus& status);
    // Keeps the document and sets the starting values. Status 1.
    virtual void Initialize(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Reads the properties from the document's definition, storing them without notifying or
    // logging. A property that cannot be read keeps its value; status 3 only for any other
    // failure (no definition, a stored value that does not convert), the values read before it
    // kept.
    virtual void Load(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Writes the properties into the document's definition; writes that fail are passed over.
    // Status 3 only when the definition cannot be reached.
    virtual void Save(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Told that the document's save stood: what Save wrote is what the definition holds, and the
    // next save compares with it. Answers what gives back the values kept before, should the call
    // the save ran in fall: a save that falls wrote nothing, and the next one writes it all again.
    std::function<void()> Saved();
    // Appends one "eP" element. Status 3 when an append fails (what was appended stays) or a
    // value cannot be read.
    virtual void SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo,
                           RWStatus& status);
    // Lets the document and the default grid style go. Never raises.
    virtual void Terminate(TerminateMode mode);

    // The autostyle of that server ID; none for "" and, after a report, when no autostyle has it
    // or the server cannot be asked.
    std::shared_ptr<IServerObject> GetAutoStyleFromID(const std::string& id);
    // The first autostyle of that name the server finds; none when there is none and, after a
    // report, when the server cannot be asked.
    std::shared_ptr<IServerObject> GetAutoStyleFromName(const Variant& name);

    // The properties as the host sees them: the same face while the host holds it. Raises 91
    // before Initialize and after Terminate.
    std::shared_ptr<IZEPRWDocumentProperties> Face();

private:
    using Row = docprops::Row;

    const Variant& Stored(Row row) const { return values_[static_cast<std::size_t>(row)]; }
    // Applies the row's change behaviour to `value`, already of the row's kind. A text the document
    // could not keep, or a number that is not finite, raises 5, nothing changed.
    void ApplyChange(Row row, Variant value);
    // Status 3 with the lookup's error when the server has no autostyle of that ID.
    RWStatus FindAutoStyle(const std::string& id, std::shared_ptr<IServerObject>& style,
                           ErrorInfoPtr& errorInfo);
    void SetStartingValues();
    void LoadStored(const std::shared_ptr<IServerObject>& definition, const docprops::ServerRow& row);
    void LoadViewModes(const std::shared_ptr<IServerObject>& definition);
    void SaveStored(const std::shared_ptr<IServerObject>& definition, const docprops::ServerRow& row);
    Variant CurrentValue(Row row);
    // Raises 91 before Initialize and after Terminate.
    CRWDocument* OwnDocument() const;

    CRWDocument* document_ = nullptr;  // the document owns its properties
    std::array<Variant, docprops::kRowCount> values_;
    // The values as the definition holds them, as far as the document knows: read by Load,
    // written by a save that stood (Saved).
    std::array<Variant, docprops::kRowCount> kept_;
    std::shared_ptr<IServerObject> defaultGridStyle_;
    std::weak_ptr<CRWDocumentPropertiesFace> face_;
};

}  // namespace rw
