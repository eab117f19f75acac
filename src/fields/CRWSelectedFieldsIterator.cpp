/*
 * Steps through the selected fields by position and finds the record behind each one. A lookup
 * first asks the set's noted rows and searches the document only when they have no answer; what
 * the search finds is noted for later walks. Initialize must come first, then MoveNext before the
 * first reading, because the position starts ahead of the first field.
 */
#include "fields/CRWSelectedFieldsIterator.h"

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/HostFaces.h"
#include "core/RWExactCast.h"
#include "core/modRWErrorTrap.h"
#include "fields/CRWFieldsData.h"
#include "fields/CRWSelectedFields.h"
#include "fields/IRWField.h"

namespace rw {

void CRWSelectedFieldsIterator::Initialize(CRWDocument& document, const std::shared_ptr<CRWSelectedFields>& fields,
                                           ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced("CRWSelectedFieldsIterator", "Initialize", errorInfo, status, [&] {
        fields_ = RWRequire(fields, "selected fields");
        document_ = document.weak_from_this();
        position_ = 0;
        return RWStatus::Done;
    });
}

bool CRWSelectedFieldsIterator::MoveNext() {
    // The count is read at each step, so a field appended during the walk is still reached. With
    // two fields the position goes 0, 1, 2 and then stays at 2.
    if (!fields_ || position_ >= fields_->Count()) return false;
    ++position_;
    return true;
}

inline bool CRWSelectedFieldsIterator::FindCurrent(Place& place) {
    if (!fields_ || position_ < 1 || position_ > fields_->Count()) return false;
    place.id = fields_->IDAt(position_);  // no resolution changes the set
    if (!place.id) return false;
    place.document = &RWLockDocument(document_);
    place.registry = place.document->Storage().get();
    RWSelectedRows::Found found;
    if (place.registry && fields_->Rows().Find(*place.registry, position_, found)) {
        place.table = found.table;
        place.row = found.row;
        place.noted = true;
        return true;
    }
    RWFieldHandleSet::Locate(*place.document, *place.id, place.located, place.row);
    // The pointer now refers to a member of the same Place, so a filled Place must not be copied
    // or moved; the helpers take it by reference.
    place.table = &place.located;
    return true;
}

inline void CRWSelectedFieldsIterator::NoteCurrent(const Place& place) {
    if (place.noted || !place.registry) return;
    fields_->Rows().Note(*place.registry, position_, *place.table, place.row, (*place.table)->FieldType(place.row));
}

UnknownPtr CRWSelectedFieldsIterator::Current() {
    Place place;
    if (!FindCurrent(place)) return nullptr;
    const auto binding = place.noted ? RWFieldHandleSet::Binding::Repoint : RWFieldHandleSet::Binding::Rebind;
    auto field = handles_.ResolveRow(*place.document, *place.table, *place.id, place.row, binding);
    // Noted only once a handle came back, so a field that does not resolve leaves no note.
    if (field) NoteCurrent(place);
    return field;
}

int32_t CRWSelectedFieldsIterator::CurrentFieldType() {
    Place place;
    // -1 marks a position off the set, and the kind is read from the table's row without resolving
    // a handle.
    if (!FindCurrent(place)) return -1;
    NoteCurrent(place);
    return (*place.table)->FieldType(place.row);
}

std::shared_ptr<IRWField> CurrentField(IZEPIterator& fields) {
    // A walk meets a few classes of fields many times: each class's cast is learnt once.
    return RWRequire(QueryInterfaceByClass<IRWField>(fields.Current()), "selected field");
}

}  // namespace rw
