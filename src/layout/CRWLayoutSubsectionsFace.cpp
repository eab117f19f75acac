/*
 * Answers the host's count, iteration and lookup by running each on the model's subsection list
 * through Call, and hands out faces in place of the model's own subsections.
 */
#include "layout/CRWLayoutSubsectionsFace.h"

#include "layout/CRWLayoutSubsections.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsectionFace.h"
#include "layout/RWFacesIterator.h"

namespace rw {

int32_t CRWLayoutSubsectionsFace::Count() {
    return Call([](CRWLayoutSubsections& list) { return list.Count(); });
}

std::shared_ptr<IZEPIterator> CRWLayoutSubsectionsFace::GetIterator() {
    return Call([](CRWLayoutSubsections& list) -> std::shared_ptr<IZEPIterator> {
        std::shared_ptr<CRWLayoutSubsectionsIterator> entries;
        HostCall([&](auto& errorInfo, auto& status) { list.GetIterator(entries, errorInfo, status); });
        // The list's own iterator stays inside the wrapper, so the host steps through the same
        // entries in the same order.
        return std::make_shared<RWFacesIterator<CRWSubsection>>(entries);
    });
}

std::shared_ptr<IZEPRWSubsection> CRWLayoutSubsectionsFace::Item(const std::string& id) {
    return Call([&](CRWLayoutSubsections& list) -> std::shared_ptr<IZEPRWSubsection> {
        const auto entry = list.ItemByID(id);
        return entry ? entry->Face() : nullptr;
    });
}

}  // namespace rw
