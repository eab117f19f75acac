#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "hyperlinks/CRWHyperlinkAttribute.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;

// The attributes a target link can pass as prompt answers: every attribute of every dataset of a
// document once, in the order they were first met, found by ID (any ASCII case) in constant time.
class RWAvailableAttributes {
public:
    // Collects the attribute units (type 12) of each dataset's report in document order, each
    // named by its first dataset's alias, or by its own name once two datasets alias it
    // differently. Status 3 with `errorInfo` when the datasets cannot be walked or a dataset's
    // units cannot be read; what was collected before stays.
    RWStatus Collect(CRWDocument& document, ErrorInfoPtr& errorInfo);

    // Takes one attribute unit of a dataset that aliases it `alias`; `name` gives its own name,
    // asked only when the aliases first disagree.
    template <class Name>
    void Offer(const std::string& id, const std::string& alias, Name&& name) {
        const auto [found, added] = positions_.try_emplace(Folded(id), items_.size());
        if (added) {
            items_.push_back({id, alias, false});
            return;
        }
        CRWHyperlinkAttribute& known = items_[found->second];
        if (known.InconsistentlyAliased || known.Caption == alias) return;
        known.Caption = name();
        known.InconsistentlyAliased = true;
    }

    void Clear();
    const std::vector<CRWHyperlinkAttribute>& Items() const { return items_; }
    // The attribute of that ID, or null.
    const CRWHyperlinkAttribute* Find(std::string_view id) const;

private:
    static std::string Folded(std::string_view id);

    std::vector<CRWHyperlinkAttribute> items_;
    std::unordered_map<std::string, size_t> positions_;  // folded ID → index into items_
};

}  // namespace rw
