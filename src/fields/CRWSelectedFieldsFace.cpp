/*
 * Passes the host's calls on to the set of selected fields through one common entry. Call goes
 * through the doorway to reach the set, opens a host edit on the set's document and then runs the
 * member's body. On the way, property lists, iterators and objects are translated between the
 * host's interfaces and the library's own.
 */
#include "fields/CRWSelectedFieldsFace.h"

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/IRWHostFaced.h"
#include "core/RWHostIterator.h"
#include "core/modRWErrorTrap.h"
#include "fields/CRWSelectedFields.h"
#include "reportwriting/IZEPRWField.h"
#include "properties/CRWPropValues.h"
#include "tracking/RWHostEdit.h"

namespace rw {

// The return type is deduced, so this definition has to stay above the members that use it and can
// serve this file only. The document is fetched before the body runs, so once it is gone even
// Count and Contains raise instead of answering from the IDs.
template <class Body>
auto CRWSelectedFieldsFace::Call(Body&& body) {
    return HostPlain([&] {
        return Enter([&](CRWSelectedFields& fields) {
            return RWHostEdit(&fields.Document(), [&] { return std::forward<Body>(body)(fields); });
        });
    });
}

void CRWSelectedFieldsFace::ChangeProperties(const std::shared_ptr<IZEPRWPropValues>& values,
                                             const std::string& caption) {
    Call([&](CRWSelectedFields& fields) {
        // Only the library's own list class can be applied; another implementation raises a type
        // mismatch before a field is changed.
        const auto own = QueryInterface<CRWPropValues>(values);
        if (!own) throw RWError(errors::TypeMismatch, "The property values were not made by the library");
        // The host's call has no status: a field that refused part of the list was reported.
        ErrorInfoPtr ignored;
        fields.ChangeProperties(*own, caption, ignored);
    });
}

void CRWSelectedFieldsFace::ChangeProperty(int32_t propertyId, const Variant& value) {
    Call([&](CRWSelectedFields& fields) { fields.ChangeProperty(propertyId, value); });
}

bool CRWSelectedFieldsFace::ContainedInSingleSubsection(std::string& containerId) {
    return Call([&](CRWSelectedFields& fields) { return fields.ContainedInSingleContainer(containerId); });
}

bool CRWSelectedFieldsFace::Contains(const std::string& id) {
    return Call([&](CRWSelectedFields& fields) { return fields.Contains(id); });
}

int32_t CRWSelectedFieldsFace::Count() {
    return Call([](CRWSelectedFields& fields) { return fields.Count(); });
}

int32_t CRWSelectedFieldsFace::FieldTypes() {
    return Call([](CRWSelectedFields& fields) { return fields.FieldTypes(); });
}

std::shared_ptr<IZEPIterator> CRWSelectedFieldsFace::GetIterator() {
    return Call([](CRWSelectedFields& fields) -> std::shared_ptr<IZEPIterator> {
        std::shared_ptr<CRWSelectedFieldsIterator> iterator;
        // A failed status is raised here, so a walk that could not be made is not wrapped for the
        // host.
        HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) { fields.GetIterator(iterator, errorInfo, status); });
        return RWHostWalk(iterator);
    });
}

// Answers the object's host face, where the set's own Item answers an ID. A position outside
// 1..Count raises; any other index is taken as an ID and handed to the registry directly.
UnknownPtr CRWSelectedFieldsFace::Item(const Variant& index) {
    return Call([&](CRWSelectedFields& fields) -> UnknownPtr {
        std::string id;
        if (index.IsNumeric()) {
            const std::string* at = fields.IDAt(index.ToLong());
            if (!at) throw RWError(errors::SubscriptOutOfRange, "Subscript out of range");
            id = *at;
        } else {
            id = index.ToString();
        }
        return RWHostFace(RWRequire(fields.Document().Storage(), "object registry")->GetObject(id));
    });
}

}  // namespace rw
