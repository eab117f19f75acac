/*
 * Carries host calls to a field handle through Call and Read of the base class, which supply the
 * handle to a small lambda. Handle members that answer with a status are wrapped in HostCall as
 * well, so that a failure reaches the host as an error. Where a member returns a subsection or a
 * container that is a field kind, the host gets its face, not the model object.
 */
#include "fields/simple/CRWFieldKindFace.h"

#include <utility>

#include "fields/IRWFieldContainer.h"
#include "fields/simple/CRWFieldKind.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsectionFace.h"
#include "properties/CRWPropValues.h"
#include "reportwriting/IZEPRWFieldContainer.h"

namespace rw {

// The handle must not be null, since its document link is read to build the base.
CRWFieldKindFace::CRWFieldKindFace(const std::shared_ptr<CRWFieldKind>& handle)
    : RWModelFace(handle->DocumentLink(), handle) {}

#define RW_FIELD_FACE_PAIR(Type, Name)                                                 \
    Type CRWFieldKindFace::Name() {                                                    \
        return Read([](CRWFieldKind& field) { return field.Name(); });                 \
    }                                                                                  \
    void CRWFieldKindFace::Set##Name(Type value) {                                     \
        Call([&](CRWFieldKind& field) { field.Set##Name(std::move(value)); });         \
    }
#define RW_FIELD_FACE_GET(Type, Name) \
    Type CRWFieldKindFace::Name() { return Read([](CRWFieldKind& field) { return field.Name(); }); }
// The same lists declare these members in the class. A property added to one needs a getter of
// that name on CRWFieldKind, and for the paired list a Set function too, or this no longer
// compiles.
RW_ZEPRW_FIELD_PROPERTIES(RW_FIELD_FACE_PAIR)
RW_ZEPRW_FIELD_READINGS(RW_FIELD_FACE_GET)
#undef RW_FIELD_FACE_GET
#undef RW_FIELD_FACE_PAIR

double CRWFieldKindFace::AbsolutePart(bool top) const {
    return Call([&](CRWFieldKind& field) {
        double left = 0.0;
        double upper = 0.0;
        // Both coordinates come from one call and one is dropped: for a position of 10, 20 the top
        // flag picks 20.
        field.GetAbsolutePosition(left, upper);
        return top ? upper : left;
    });
}

double CRWFieldKindFace::AbsoluteLeft() { return AbsolutePart(false); }
double CRWFieldKindFace::AbsoluteTop() { return AbsolutePart(true); }

void CRWFieldKindFace::BringForward() {
    Call([](CRWFieldKind& field) { field.BringForward(); });
}
void CRWFieldKindFace::BringToFront() {
    Call([](CRWFieldKind& field) { field.BringToFront(); });
}
void CRWFieldKindFace::SendBackward() {
    Call([](CRWFieldKind& field) { field.SendBackward(); });
}
void CRWFieldKindFace::SendToBack() {
    Call([](CRWFieldKind& field) { field.SendToBack(); });
}

void CRWFieldKindFace::ChangeProperties(const std::shared_ptr<IZEPRWPropValues>& values) {
    // The empty caption makes the handle fall back to its default undo caption.
    ChangeProperties2(values, {});
}

void CRWFieldKindFace::ChangeProperties2(const std::shared_ptr<IZEPRWPropValues>& values,
                                         const std::string& caption) {
    Call([&](CRWFieldKind& field) {
        // Conversion comes first, so a foreign list is refused before the handle is asked to
        // change anything. The handle calls shared_from_this on the list, so own must be its
        // shared owner during the call.
        const auto own = CRWPropValues::FromHost(values);
        HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) {
            status = field.ChangeProperties(*own, caption, errorInfo);
        });
    });
}

void CRWFieldKindFace::ChangeProperty(int32_t propertyId, const Variant& value) {
    Call([&](CRWFieldKind& field) {
        HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) {
            // An id the kind does not support comes back as Done, so the host sees no error for
            // it.
            status = field.ChangeProperty(propertyId, value, errorInfo);
        });
    });
}

// A subsection hands out its face; a panel faces the host itself.
std::shared_ptr<IZEPRWFieldContainer> CRWFieldKindFace::Container() {
    return Call([](CRWFieldKind& field) -> std::shared_ptr<IZEPRWFieldContainer> {
        const auto container = field.Container();
        if (const auto strip = QueryInterface<CRWSubsection>(container)) return strip->Face();
        // A container that is itself a field kind answers with its cached face, so the host meets
        // the same object as when it reaches that field directly.
        if (const auto kind = QueryInterface<CRWFieldKind>(container)) return QueryInterface<IZEPRWFieldContainer>(kind->Face());
        return QueryInterface<IZEPRWFieldContainer>(container);
    });
}

int32_t CRWFieldKindFace::FieldType() {
    return Call([](CRWFieldKind& field) { return static_cast<int32_t>(field.FieldType()); });
}

void CRWFieldKindFace::Move(double left, double top) {
    Call([&](CRWFieldKind& field) { field.Move(left, top); });
}

void CRWFieldKindFace::Resize(double width, double height) {
    Call([&](CRWFieldKind& field) { field.Resize(width, height); });
}

std::shared_ptr<IZEPRWSubsection> CRWFieldKindFace::Subsection() {
    return Call([](CRWFieldKind& field) -> std::shared_ptr<IZEPRWSubsection> {
        const auto subsection = field.Subsection();
        return subsection ? subsection->Face() : nullptr;
    });
}

}  // namespace rw
