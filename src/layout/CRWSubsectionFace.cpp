/*
 * Forwards the host's calls to a CRWSubsection, keeping no strip state of its own in these
 * methods. A method passes a lambda to Call, or in the case of Fields to Held inside HostPlain,
 * and the lambda works on the subsection it is given. Operations that report through errorInfo and
 * status run inside a nested HostCall, which supplies both. Objects on their way out are turned
 * into faces or a host iterator.
 */
#include "layout/CRWSubsectionFace.h"

#include "core/IRWHostFaced.h"
#include "core/RWHostIterator.h"
#include "fields/CRWFieldsFace.h"

#include "fields/CRWFieldContainerIterator.h"
#include "fields/CRWFields.h"
#include "fields/IRWField.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroupFace.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutFace.h"
#include "layout/CRWSection.h"
#include "layout/CRWSectionFace.h"
#include "layout/CRWSubsection.h"
#include "properties/CRWPropValues.h"

namespace rw {

// Defines a getter and setter pair for one property; an entry (bool, Visible) would give Visible()
// and SetVisible(bool). The setter takes its argument by value, so Tooltip, which takes a const
// reference, is written out below.
#define RW_SUBSECTION_FACE_DEFINE(Type, Name)                                     \
    Type CRWSubsectionFace::Name() {                                              \
        return Call([](CRWSubsection& subsection) { return subsection.Name(); }); \
    }                                                                             \
    void CRWSubsectionFace::Set##Name(Type value) {                               \
        Call([&](CRWSubsection& subsection) { subsection.Set##Name(value); });    \
    }
RW_SUBSECTION_FACE_PROPERTIES(RW_SUBSECTION_FACE_DEFINE)
#undef RW_SUBSECTION_FACE_DEFINE

std::string CRWSubsectionFace::Tooltip() {
    return Call([](CRWSubsection& subsection) { return subsection.Tooltip(); });
}

void CRWSubsectionFace::SetTooltip(const std::string& value) {
    Call([&](CRWSubsection& subsection) { subsection.SetTooltip(value); });
}

void CRWSubsectionFace::ChangeProperties(const std::shared_ptr<IZEPRWPropValues>& values, const std::string& caption) {
    Call([&](CRWSubsection& subsection) {
        // This check precedes the change, so a list of another class raises TypeMismatch before an
        // undo group opens or a property changes.
        const auto own = QueryInterface<CRWPropValues>(values);
        if (!own) throw RWError(errors::TypeMismatch, "The property values were not made by the library");
        HostCall([&](auto& errorInfo, auto& status) { subsection.ChangeProperties(own, caption, errorInfo, status); });
    });
}

void CRWSubsectionFace::ChangeProperty(int32_t propertyId, const Variant& value) {
    Call([&](CRWSubsection& subsection) {
        HostCall([&](auto& errorInfo, auto& status) { subsection.ChangeProperty(propertyId, value, errorInfo, status); });
    });
}

std::shared_ptr<IZEPIterator> CRWSubsectionFace::GetIterator() {
    return Call([](CRWSubsection& subsection) -> std::shared_ptr<IZEPIterator> {
        // Filled through the out-parameter, so the HostCall has to finish before the iterator is
        // wrapped.
        std::shared_ptr<CRWFieldContainerIterator> iterator;
        HostCall([&](auto& errorInfo, auto& status) { subsection.GetFieldContainerIterator(iterator, errorInfo, status); });
        return RWHostWalk(iterator);
    });
}

UnknownPtr CRWSubsectionFace::Fields() {
    return HostPlain([&] {
        return Held([](CRWDocument& document, CRWSubsection& subsection) -> UnknownPtr {
            // The fields face receives the document as a weak pointer, so this argument does not
            // keep the document alive. Fields() can answer null, hence RWRequire.
            return std::make_shared<CRWFieldsFace>(document.weak_from_this(), RWRequire(subsection.Fields(), "fields"));
        });
    });
}

UnknownPtr CRWSubsectionFace::Group() {
    return Call([](CRWSubsection& subsection) -> UnknownPtr {
        const auto section = subsection.Section();
        return section ? RWFaceOrNull(section->Group()) : nullptr;
    });
}

std::string CRWSubsectionFace::ID() {
    return Call([](CRWSubsection& subsection) { return subsection.ID(); });
}

UnknownPtr CRWSubsectionFace::Layout() {
    // For a strip in the document's own page sections this is the current layout, so the answer
    // can change between calls.
    return Call([](CRWSubsection& subsection) -> UnknownPtr { return RWFaceOrNull(subsection.Layout()); });
}

std::string CRWSubsectionFace::Name() {
    return Call([](CRWSubsection& subsection) { return subsection.Name(); });
}

// Has no setter beside it because the flag belongs to the section;
// CRWSubsection::SetRenderHorizontally only raises the shared height.
bool CRWSubsectionFace::RenderHorizontally() {
    return Call([](CRWSubsection& subsection) { return subsection.RenderHorizontally(); });
}

std::shared_ptr<IZEPRWSection> CRWSubsectionFace::Section() {
    return Call([](CRWSubsection& subsection) -> std::shared_ptr<IZEPRWSection> {
        const auto section = subsection.Section();
        return section ? section->Face() : nullptr;
    });
}

std::shared_ptr<IZEPRWSubsection> CRWSubsectionFace::Subsection() {
    return Call([](CRWSubsection& subsection) -> std::shared_ptr<IZEPRWSubsection> { return subsection.Face(); });
}

UnknownPtr CRWSubsectionFace::Thresholds() {
    return Call([](CRWSubsection& subsection) { return subsection.Thresholds(); });
}

UnknownPtr CRWSubsectionFace::ZOrderItem(int32_t position) {
    // With three fields, positions 1 to 3 are valid, while 0 and 4 raise 9 before a face is
    // requested.
    return Call([&](CRWSubsection& subsection) { return RWHostFace(subsection.ZOrderItem(position)); });
}

}  // namespace rw
