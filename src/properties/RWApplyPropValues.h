#pragma once

#include <memory>
#include <string>

#include "core/modRWCommon.h"
#include "properties/CRWPropValue.h"
#include "properties/CRWPropValues.h"
#include "properties/CRWPropValuesIterator.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"
#include "tracking/UndoGroup.h"

namespace rw {

class CRWUndoStack;

// Applies the pairs of `values` in list order through `change(id, value, errorInfo, status)`,
// as one undo group under `caption`, closed on every path. Failed with the error of the first
// pair that fails (the pairs before it stay applied) or of a list that cannot be walked; raises
// 91 for a null list.
template <class Change>
RWStatus RWApplyPropValues(const std::shared_ptr<CRWUndoStack>& undoStack, const std::string& caption,
                           const std::shared_ptr<CRWPropValues>& values, ErrorInfoPtr& errorInfo, Change&& change) {
    UndoGroup group(undoStack, caption);
    std::shared_ptr<CRWPropValuesIterator> pairs;
    RWStatus walk = RWStatus::Failed;
    RWRequire(values, "property-value list")->GetIterator(pairs, errorInfo, walk);
    while (walk == RWStatus::Done && pairs->MoveNext()) {
        const auto pair = RWRequire(pairs->Current(), "property value");
        change(pair->Prop(), pair->Value(), errorInfo, walk);
    }
    if (walk != RWStatus::Done) return RWStatus::Failed;
    group.Close();
    return RWStatus::Done;
}

}  // namespace rw
