/*
 * Keeps each form twice, in a vector for lookup by position and in a map under its case-folded
 * key; Add fills both, so the two hold the same forms.
 */
#include "core/RWFormCollection.h"

#include "platform/com/modTextRules.h"
#include "reportwriting/RWError.h"

namespace rw {

void RWFormCollection::Add(std::shared_ptr<ISortCriterion> form, const std::string& key) {
    // The map takes a copy of the pointer, which leaves `form` intact for the move below.
    if (!byKey_.emplace(FoldAscii(key), form).second) {
        throw RWError(errors::DuplicateKey, "This key is already associated with an element of this collection");
    }
    forms_.push_back(std::move(form));
}

const std::shared_ptr<ISortCriterion>& RWFormCollection::Item(int32_t position) const {
    if (position < 1 || position > Count()) {
        throw RWError(errors::SubscriptOutOfRange, "Subscript out of range");
    }
    // With three forms, position 3 reads index 2.
    return forms_[static_cast<size_t>(position - 1)];
}

std::shared_ptr<ISortCriterion> RWFormCollection::Find(const std::string& key) const {
    const auto found = byKey_.find(FoldAscii(key));
    return found == byKey_.end() ? nullptr : found->second;
}

}  // namespace rw
