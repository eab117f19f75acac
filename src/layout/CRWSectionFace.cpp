/*
 * Answers the host's questions about a section by running a small lambda on the model object
 * through Call; the class adds no state of its own. Objects that come back are handed out as
 * faces, not as model objects, and the section type crosses as a plain 32-bit number.
 */
#include "layout/CRWSectionFace.h"

#include "layout/CRWGroup.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutFace.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsections.h"
#include "layout/CRWSubsectionsFace.h"

namespace rw {

bool CRWSectionFace::Expanded() {
    return Call([](CRWSection& section) { return section.Expanded(); });
}

void CRWSectionFace::SetExpanded(bool value) {
    Call([&](CRWSection& section) { section.SetExpanded(value); });
}

std::string CRWSectionFace::GroupID() {
    return Call([](CRWSection& section) {
        const auto group = section.Group();
        return group ? group->ID() : std::string();
    });
}

std::string CRWSectionFace::ID() {
    return Call([](CRWSection& section) { return section.ID(); });
}

bool CRWSectionFace::IsShared() {
    return Call([](CRWSection& section) { return section.IsShared(); });
}

UnknownPtr CRWSectionFace::Layout() {
    return Call([](CRWSection& section) -> UnknownPtr { return RWFaceOrNull(section.Layout()); });
}

std::string CRWSectionFace::Name() {
    return Call([](CRWSection& section) { return section.Name(); });
}

int32_t CRWSectionFace::SectionType() {
    return Call([](CRWSection& section) { return static_cast<int32_t>(section.SectionType()); });
}

std::shared_ptr<IZEPRWSubsections> CRWSectionFace::Subsections() {
    // The declared return type turns the concrete face into the interface pointer; a section
    // without subsections gives the host null.
    return Call([](CRWSection& section) -> std::shared_ptr<IZEPRWSubsections> {
        const auto subsections = section.Subsections();
        return subsections ? subsections->Face() : nullptr;
    });
}

}  // namespace rw
