/*
 * Turns host calls on a strip collection into calls on the model. Call holds the document and the
 * collection while the lambda runs, and the lambda's result is swapped for its host face, so the
 * host is never given the model strip itself. Edits report through the errorInfo and status that
 * HostCall passes in, while Count and ItemByID return their results directly.
 */
#include "layout/CRWSubsectionsFace.h"

#include "core/RWHostIterator.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsectionFace.h"
#include "layout/CRWSubsections.h"

namespace rw {

namespace {

// An empty pointer stays null, so a lookup that found nothing reaches the host as null and is not
// dereferenced.
std::shared_ptr<IZEPRWSubsection> FaceOf(const std::shared_ptr<CRWSubsection>& subsection) {
    return subsection ? subsection->Face() : nullptr;
}

}  // namespace

std::shared_ptr<IZEPRWSubsection> CRWSubsectionsFace::Add() {
    return Call([](CRWSubsections& subsections) {
        std::shared_ptr<CRWSubsection> added;
        // The new strip comes back through `added`, so its face can be taken only after this call.
        HostCall([&](auto& errorInfo, auto& status) { subsections.Add(added, errorInfo, status); });
        return FaceOf(added);
    });
}

std::shared_ptr<IZEPRWSubsection> CRWSubsectionsFace::AddAfter(const std::string& referenceID) {
    return Call([&](CRWSubsections& subsections) {
        std::shared_ptr<CRWSubsection> added;
        HostCall([&](auto& errorInfo, auto& status) { subsections.AddAfter(referenceID, added, errorInfo, status); });
        return FaceOf(added);
    });
}

std::shared_ptr<IZEPRWSubsection> CRWSubsectionsFace::AddBefore(const std::string& referenceID) {
    return Call([&](CRWSubsections& subsections) {
        std::shared_ptr<CRWSubsection> added;
        HostCall([&](auto& errorInfo, auto& status) { subsections.AddBefore(referenceID, added, errorInfo, status); });
        return FaceOf(added);
    });
}

int32_t CRWSubsectionsFace::Count() {
    return Call([](CRWSubsections& subsections) { return subsections.Count(); });
}

std::shared_ptr<IZEPIterator> CRWSubsectionsFace::GetIterator() {
    return Call([](CRWSubsections& subsections) -> std::shared_ptr<IZEPIterator> {
        return RWHostWalk(subsections.GetIterator());
    });
}

std::shared_ptr<IZEPRWSubsection> CRWSubsectionsFace::Item(const std::string& id) {
    return Call([&](CRWSubsections& subsections) { return FaceOf(subsections.ItemByID(id)); });
}

void CRWSubsectionsFace::Remove(const std::string& id) {
    Call([&](CRWSubsections& subsections) {
        // Comes before the edit: if this raises, Remove is not reached and the strip stays listed.
        RefuseRemovalUnderACall(subsections, "Removing a strip");
        HostCall([&](auto& errorInfo, auto& status) { subsections.Remove(id, errorInfo, status); });
    });
}

}  // namespace rw
