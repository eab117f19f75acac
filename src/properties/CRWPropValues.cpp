/*
 * Builds a property-value list and offers it through two sets of members: ones that return a
 * status, and raising overrides for the host that call Pass() and forward to them. A walk starts
 * in GetIterator, which binds a cursor to this list; the cursor then reads back through Count and
 * Item. FromHost turns the host's interface pointer back into the concrete list.
 */
#include "properties/CRWPropValues.h"

#include "core/modRWErrorTrap.h"
#include "properties/CRWPropValue.h"
#include "properties/CRWPropValuesIterator.h"
#include "properties/CRWPropValuesIteratorFace.h"
#include "reportwriting/IZEPRWFactory.h"
#include "reportwriting/RWError.h"

namespace rw {

namespace {
constexpr const char* kClass = "CRWPropValues";
}

CRWPropValues::CRWPropValues() {
    TracedReportAndSwallow(kClass, "Class_Initialize", 0, [] { return 0; });
}

void CRWPropValues::Initialize(const std::shared_ptr<IZEPRWFactory>& owner) {
    TracedReportAndSwallow(kClass, "Initialize", 0, [&] {
        owner_ = owner;
        return 0;
    });
}

void CRWPropValues::Add(int32_t prop, const Variant& value, ErrorInfoPtr&, RWStatus& status) {
    status = RWStatus::Failed;
    status = TrapSilently(RWStatus::Failed, [&] {
        auto pair = std::make_shared<CRWPropValue>();
        pair->Initialize(prop, value);
        // If growing the vector throws, the earlier pairs stay in place and the status is Failed.
        items_.push_back(std::move(pair));
        return RWStatus::Done;
    });
}

int32_t CRWPropValues::Count() {
    Pass();
    return static_cast<int32_t>(items_.size());
}

std::shared_ptr<CRWPropValue> CRWPropValues::Item(int32_t index) {
    // Index 1 is items_[0]; with three pairs, 0 and 4 both raise. A cursor that has not moved yet
    // asks for 0 and is refused here.
    if (index < 1 || index > Count()) {
        throw RWError(errors::SubscriptOutOfRange, "Subscript out of range", kClass);
    }
    return items_[static_cast<size_t>(index - 1)];
}

void CRWPropValues::GetIterator(std::shared_ptr<CRWPropValuesIterator>& iterator,
                                ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "GetIterator", errorInfo, status, [&] {
        iterator = std::make_shared<CRWPropValuesIterator>();
        RWStatus initialized = RWStatus::Failed;
        // The list must already be owned by a shared_ptr, or shared_from_this throws. The cursor's
        // own status becomes the result, so a failed binding is not passed off as Done.
        iterator->Initialize(shared_from_this(), errorInfo, initialized);
        return initialized;
    });
}

void CRWPropValues::Add(int32_t prop, const Variant& value) {
    Pass();
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    Add(prop, value, errorInfo, status);
    // The list's own Add keeps no error to pass on; appending fails only for want of memory.
    if (status == RWStatus::Failed) {
        throw ComError(errors::OutOfMemory, "The property value could not be added",
                       "IZEPRWPropValues_Add");
    }
}

std::shared_ptr<IZEPIterator> CRWPropValues::GetIterator() {
    Pass();
    std::shared_ptr<CRWPropValuesIterator> iterator;
    // A failed status is raised here, so the face below is only made around a bound cursor.
    HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) {
        GetIterator(iterator, errorInfo, status);
    });
    return std::make_shared<CRWPropValuesIteratorFace>(iterator);
}

std::shared_ptr<CRWPropValues> CRWPropValues::FromHost(
    const std::shared_ptr<IZEPRWPropValues>& values) {
    if (!values) throw RWError::MissingObject("property-value list");
    // The cast shares ownership with the host's pointer, so both refer to the same list and no
    // pairs are copied.
    auto own = std::dynamic_pointer_cast<CRWPropValues>(values);
    if (!own) {
        throw RWError(errors::TypeMismatch,
                      "The property-value list was not made by this library's factory", kClass);
    }
    return own;
}

}  // namespace rw
