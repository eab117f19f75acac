/*
 * Passes a host's calls on to a layout's CRWLayoutProperties, which is held only weakly. Calls go
 * through Forward, which nests HostPlain, Enter and RWHostEdit around the actual work. Plain
 * getters and setters are generated from one property list, while the change methods add HostCall
 * for their error and status arguments.
 */
#include "formatting/CRWLayoutPropertiesFace.h"

#include <utility>

#include "core/modRWErrorTrap.h"
#include "formatting/CRWLayoutProperties.h"
#include "properties/CRWPropValues.h"
#include "reportwriting/RWError.h"
#include "tracking/RWHostEdit.h"

namespace rw {

CRWLayoutPropertiesFace::CRWLayoutPropertiesFace(std::weak_ptr<CRWLayoutProperties> properties)
    : RWDoorway(std::move(properties)) {}

// Stays above its callers, because the return type is deduced from this body and a use before it
// would not compile.
template <class Call>
auto CRWLayoutPropertiesFace::Forward(Call&& call) {
    // OwnDocument raises 91 before Initialize. It is evaluated inside HostPlain, so that error
    // takes the same way out as one raised by the call.
    return HostPlain([&] {
        return Enter([&](CRWLayoutProperties& properties) {
            return RWHostEdit(&properties.OwnDocument(), [&] { return call(properties); });
        });
    });
}

// The setter's lambda captures by reference, so the move empties the parameter itself and the
// lambda can run only once.
#define RW_LAYOUT_FACE_PAIR(Type, Name)                                                           \
    Type CRWLayoutPropertiesFace::Name() {                                                        \
        return Forward([](CRWLayoutProperties& properties) { return properties.Name(); });        \
    }                                                                                             \
    void CRWLayoutPropertiesFace::Set##Name(Type value) {                                         \
        Forward([&](CRWLayoutProperties& properties) { properties.Set##Name(std::move(value)); }); \
    }
RW_ZEPRW_LAYOUT_PROPERTIES(RW_LAYOUT_FACE_PAIR)
#undef RW_LAYOUT_FACE_PAIR

int32_t CRWLayoutPropertiesFace::MinHorizontalPages() {
    return Forward([](CRWLayoutProperties& properties) { return properties.MinHorizontalPages(); });
}

double CRWLayoutPropertiesFace::PrintableWidth() {
    return Forward([](CRWLayoutProperties& properties) { return properties.PrintableWidth(); });
}

void CRWLayoutPropertiesFace::ChangeProperty(int32_t propertyId, const Variant& value) {
    Forward([&](CRWLayoutProperties& properties) {
        HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) {
            properties.ChangeProperty(propertyId, value, errorInfo, status);
        });
    });
}

void CRWLayoutPropertiesFace::ChangeProperties(const std::shared_ptr<IZEPRWPropValues>& values) {
    // The empty caption makes the undo step "Format Layout".
    ChangeProperties2(values, {});
}

void CRWLayoutPropertiesFace::ChangeProperties2(const std::shared_ptr<IZEPRWPropValues>& values,
                                                const std::string& caption) {
    Forward([&](CRWLayoutProperties& properties) {
        // A list of another make is refused before anything changes.
        const auto own = CRWPropValues::FromHost(values);
        // Pairs apply in order: if the third of five fails, the first two stay applied and
        // errorInfo describes the third.
        HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) {
            properties.ChangeProperties(own, caption, errorInfo, status);
        });
    });
}

}  // namespace rw
