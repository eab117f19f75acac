/*
 * Answers the host's count, iteration and lookup by running each on the model's section list
 * through Call, and hands out faces in place of the model's own sections.
 */
#include "layout/CRWLayoutSectionsFace.h"

#include "layout/CRWLayoutSections.h"
#include "layout/CRWSection.h"
#include "layout/CRWSectionFace.h"
#include "layout/RWFacesIterator.h"

namespace rw {

int32_t CRWLayoutSectionsFace::Count() {
    return Call([](CRWLayoutSections& list) { return list.Count(); });
}

std::shared_ptr<IZEPIterator> CRWLayoutSectionsFace::GetIterator() {
    return Call([](CRWLayoutSections& list) -> std::shared_ptr<IZEPIterator> {
        std::shared_ptr<CRWLayoutSectionsIterator> entries;
        HostCall([&](auto& errorInfo, auto& status) { list.GetIterator(entries, errorInfo, status); });
        return std::make_shared<RWFacesIterator<CRWSection>>(entries);
    });
}

std::shared_ptr<IZEPRWSection> CRWLayoutSectionsFace::Item(const std::string& id) {
    return Call([&](CRWLayoutSections& list) -> std::shared_ptr<IZEPRWSection> {
        // A lookup that finds no entry answers null to the host; it does not raise.
        const auto entry = list.ItemByID(id);
        return entry ? entry->Face() : nullptr;
    });
}

}  // namespace rw
