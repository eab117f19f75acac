#pragma once

#include <memory>
#include <string>

#include "fields/panels/CRWFieldSelector.h"
#include "fields/simple/CRWFieldKindFace.h"
#include "reportwriting/IZEPRWFieldSelector.h"

namespace rw {

// A selector as the host sees it, as a field and as a selector; its members apply without a
// support check, and any failure reaches the host as a ComError.
class CRWFieldSelectorFace : public CRWFieldKindFace, public IZEPRWFieldSelector {
public:
    explicit CRWFieldSelectorFace(std::shared_ptr<CRWFieldSelector> selector)
        : CRWFieldKindFace(std::move(selector)) {}

    std::shared_ptr<IZEPRWField> FieldInfo() override { return Passed(AsField()); }
#define RW_SELECTOR_FACE_MEMBER(Type, Argument, Name) RW_KIND_FACE_PAIR_OF(CRWFieldSelector, Type, Argument, Name)
    RW_ZEPRW_FONT_MEMBERS(RW_SELECTOR_FACE_MEMBER)
    RW_ZEPRW_SELECTOR_FIRST(RW_SELECTOR_FACE_MEMBER)
    RW_ZEPRW_SELECTOR_SECOND(RW_SELECTOR_FACE_MEMBER)
    RW_SELECTOR_FACE_MEMBER(std::string, const std::string&, SelectorSourceID)
    RW_ZEPRW_SELECTOR_LAST(RW_SELECTOR_FACE_MEMBER)
#undef RW_SELECTOR_FACE_MEMBER
    std::shared_ptr<IZEPRWFieldsCollection> GetDomain() override;
    std::shared_ptr<IZEPRWSelectorItem> SelectorItem(int32_t index) override;
    std::shared_ptr<IServerObject> SelectorSource() override;
    void SetSelectorSource(const std::shared_ptr<IServerObject>& value) override;
    std::shared_ptr<IZEPRWSelectorTargets> SelectorTargets() override;
};

}  // namespace rw
