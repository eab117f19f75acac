#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/IRWObject.h"
#include "fields/IRWField.h"
#include "fields/IRWFieldFont.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

class CRWSelectorTargets;

// A control that selects elements or panels for its target fields.
class IRWFieldSelector : public virtual IRWField,
                         public virtual IRWObject,
                         public virtual IRWFieldFont {
public:
    // Writes the targets, then the formatting and control definition, to the server. Status 3 with
    // `errorInfo` on failure.
    virtual RWStatus Save(ErrorInfoPtr& errorInfo) = 0;
    // The key of the selector's control node in the content tree.
    virtual std::string COMControlNodeKey() = 0;
    virtual int32_t SelectorActionType() = 0;
    virtual std::string SelectorAliasForAll() = 0;
    virtual int32_t SelectorDHTMLStyle() = 0;
    virtual int32_t SelectorFlashStyle() = 0;
    virtual bool SelectorHoverAction() = 0;
    virtual int32_t SelectorItemSpacing() = 0;
    virtual bool SelectorItemWidthMode() = 0;
    virtual bool SelectorMultiselect() = 0;
    virtual int32_t SelectorOrientation() = 0;
    // The key of the element the selector shows as current, as the definition holds it; "" for
    // none.
    virtual std::string SelectorCurrentElement() = 0;
    virtual bool SelectorShowOptionAll() = 0;
    virtual std::string SelectorSourceID() = 0;
    virtual std::shared_ptr<CRWSelectorTargets> SelectorTargets() = 0;
    // The dataset unit whose ID is SelectorSourceID; null when there is none.
    virtual std::shared_ptr<IServerObject> SourceUnit() = 0;
    virtual bool SelectorUseDesiredElement() = 0;
    virtual int32_t VerticalAlignment() = 0;
};

}  // namespace rw
