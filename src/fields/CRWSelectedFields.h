#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "fields/CRWSelectedFieldsIterator.h"
#include "fields/RWFieldType.h"
#include "fields/RWOrderedIDSet.h"
#include "fields/RWSelectedRows.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/Variant.h"

namespace rw {

class CRWDocument;
class CRWLayout;
class CRWPropValues;
class CRWStringConcatenator;
class IPropertyIdList;
class IRWField;
class IZEPRWSelectedFields;

// The IDs of the fields selected in one layout, in the order they were selected, each at most
// once (letter case ignored). It holds IDs only, so it stays valid while field handles come and
// go. The members that walk or change the fields work through the document's registry; a set whose
// document or layout has gone fails them (reported) and answers their default. The queries stay
// virtual so that tests can stand in for the set.
class CRWSelectedFields : public virtual IUnknown, public std::enable_shared_from_this<CRWSelectedFields> {
public:
    // Binds the set to its document and to the layout whose selection owns it. A failure is
    // reported and leaves the set unbound.
    void Initialize(const std::shared_ptr<CRWDocument>& document, const std::shared_ptr<CRWLayout>& layout);

    virtual int32_t Count() { return ids_.Count(); }
    // The kind all selected fields share; 0 when there are none, when two differ, or when the
    // fields cannot be walked (reported). Kept until the set changes: every field of a command
    // over the selection captions its own step with it, so walking the set each time would make
    // such a command quadratic.
    virtual int32_t FieldTypes();
    // The ID at a 1-based position (a numeric index) or under an ID (any other); empty, with the
    // failure reported, for an index the set does not hold.
    std::string Item(const Variant& index);
    // The ID at a 1-based position; null outside 1..Count. Never fails.
    const std::string* IDAt(int32_t position) const { return ids_.At(position); }
    // Appends `id`. Raises 457, the set unchanged, for an ID already in it.
    void Add(const std::string& id);
    // Whether every selected field lies in one container; when so in field mode, `containerId`
    // takes that container's ID. Outside field mode true with `containerId` unchanged; false, the
    // argument unchanged, for an empty set, when two differ or when a lookup fails (reported).
    bool ContainedInSingleContainer(std::string& containerId);
    // Never fails: false for an ID not in the set.
    bool Contains(const std::string& id) const { return ids_.Contains(id); }
    // Applies the list to every selected field. One field: its own undo step and one notification
    // of the properties. Several: one undo group (`caption`, else message 1239) and one plural
    // notification naming every field that changed something, the one whose list failed part-way
    // included; the walk stops at that field. Nothing for an empty set. 1, or 3 when a field's list
    // failed (with that field's `errorInfo`) or the change could not be made (reported).
    RWStatus ChangeProperties(CRWPropValues& values, const std::string& caption, ErrorInfoPtr& errorInfo);
    // Sets one property on every selected field. One field: its own let (undo record and
    // notification). Otherwise, an empty set included: one undo group captioned with the
    // property's name and one plural notification naming the fields changed; the walk stops at the
    // first field that fails. Failures are reported.
    void ChangeProperty(int32_t propertyId, const Variant& value);
    // A new walk over the set. Status 3 with `errorInfo` when it cannot be made.
    virtual void GetIterator(std::shared_ptr<CRWSelectedFieldsIterator>& iterator, ErrorInfoPtr& errorInfo,
                             RWStatus& status);
    // Removes the entry at a 1-based position or under an ID; an index the set does not hold is
    // reported and removes nothing.
    void Remove(const Variant& index);
    // Appends each selected field's "eF" element in set order; true also for an empty set. False,
    // reported, at the first field that cannot be found or written; what was appended stays.
    bool SaveToXML(CRWStringConcatenator& buffer);

    // Where the walks over the set found its fields (CRWSelectedFieldsIterator).
    RWSelectedRows& Rows() { return rows_; }
    // The kinds of the selected fields (bit 1 << RWFieldType), when every field was found by a walk
    // over the registry as it is now; false otherwise, and for a set that cannot tell (reported
    // nowhere). A field's own rules may refuse a property its kind offers, never the reverse, so
    // the kinds alone can tell that no field, or not every field, supports one.
    bool KnownKinds(uint32_t& kinds);

    // The set as the host sees it: one face while the host holds it.
    std::shared_ptr<IZEPRWSelectedFields> Face();
    // Raises 91 once the document is gone or before Initialize.
    CRWDocument& Document() const;

private:
    // A walk for the members that change or read every field; raises its failure.
    std::shared_ptr<CRWSelectedFieldsIterator> Walk();
    // The field of `id` from the registry; raises 91 when it answers none.
    std::shared_ptr<IRWField> FieldOf(const std::string& id) const;
    RWStatus ChangePropertiesOfAll(CRWPropValues& values, const std::string& caption,
                                   const std::shared_ptr<IPropertyIdList>& properties, ErrorInfoPtr& errorInfo);

    RWOrderedIDSet ids_;
    RWSelectedRows rows_;
    std::optional<int32_t> fieldTypes_;  // FieldTypes while the set is unchanged; a field keeps its kind
    std::weak_ptr<CRWDocument> document_;
    std::weak_ptr<CRWLayout> layout_;
    std::weak_ptr<IZEPRWSelectedFields> face_;
};

}  // namespace rw
