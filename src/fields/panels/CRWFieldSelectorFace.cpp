#include "fields/panels/CRWFieldSelectorFace.h"

#include "core/modRWCommon.h"
#include "fields/CRWFieldsCollection.h"
#include "fields/panels/CRWSelectorTargets.h"
#include "reportwriting/IZEPRWFieldsCollection.h"
#include "reportwriting/IZEPRWSelectorItem.h"
#include "reportwriting/IZEPRWSelectorTargets.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

std::shared_ptr<IZEPRWFieldsCollection> CRWFieldSelectorFace::GetDomain() {
    return CallKind<CRWFieldSelector>([](CRWFieldSelector& selector) { return selector.GetDomain()->Face(); });
}

std::shared_ptr<IZEPRWSelectorItem> CRWFieldSelectorFace::SelectorItem(int32_t) {
    return Passed(std::shared_ptr<IZEPRWSelectorItem>());
}

std::shared_ptr<IServerObject> CRWFieldSelectorFace::SelectorSource() {
    return CallKind<CRWFieldSelector>([](CRWFieldSelector& selector) { return selector.SelectorSource(); });
}

void CRWFieldSelectorFace::SetSelectorSource(const std::shared_ptr<IServerObject>& value) {
    CallKind<CRWFieldSelector>(
        [&](CRWFieldSelector& selector) { selector.SetSelectorSourceID(value ? value->ID() : std::string()); });
}

std::shared_ptr<IZEPRWSelectorTargets> CRWFieldSelectorFace::SelectorTargets() {
    return CallKind<CRWFieldSelector>([](CRWFieldSelector& selector) {
        return RWRequire(selector.SelectorTargets(), "targets of the selector")->Face();
    });
}

}  // namespace rw
