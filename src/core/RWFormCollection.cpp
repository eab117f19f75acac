#include "core/RWFormCollection.h"

#include <cctype>

#include "reportwriting/RWError.h"

namespace rw {

namespace {

constexpr int32_t kDuplicateKey = 457;

std::string Folded(const std::string& key) {
    std::string folded = key;
    for (auto& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

}  // namespace

void RWFormCollection::Add(std::shared_ptr<ISortCriterion> form, const std::string& key) {
    if (!byKey_.emplace(Folded(key), form).second) {
        throw RWError(kDuplicateKey, "This key is already associated with an element of this collection");
    }
    forms_.push_back(std::move(form));
}

const std::shared_ptr<ISortCriterion>& RWFormCollection::Item(int32_t position) const {
    if (position < 1 || position > Count()) {
        throw RWError(errors::SubscriptOutOfRange, "Subscript out of range");
    }
    return forms_[static_cast<size_t>(position - 1)];
}

std::shared_ptr<ISortCriterion> RWFormCollection::Find(const std::string& key) const {
    const auto found = byKey_.find(Folded(key));
    return found == byKey_.end() ? nullptr : found->second;
}

}  // namespace rw
