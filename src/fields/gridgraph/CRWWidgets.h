#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "fields/gridgraph/IRWWidgets.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;

// The document's widget catalogue: list 0 the grid/graph widgets, list 1 the selector widgets.
class CRWWidgets : public IRWWidgets {
public:
    // Builds both lists. The catalogue's entries arrive with the grid/graph fields; until then
    // both lists are built empty, which is no error.
    void Initialize(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status);
    int32_t Count(int32_t list) const override;
    std::shared_ptr<IRWWidget> Item(int32_t list, int32_t position) const override;

private:
    using List = std::optional<std::vector<std::shared_ptr<IRWWidget>>>;
    // Raises 9 for a list other than 0 or 1.
    const List& ListOf(int32_t list) const;

    List lists_[2];
};

}  // namespace rw
