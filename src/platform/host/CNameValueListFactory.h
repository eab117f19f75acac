/*
 * Makes lists behind a factory interface, so that callers holding that interface need not name the
 * concrete list classes.
 */
#pragma once

#include "reportwriting/INameValueList.h"

namespace rw {

class CNameValueListFactory : public INameValueListFactory {
public:
    std::shared_ptr<INameValueList> NewList() override;
    std::shared_ptr<IPropertyIdList> NewPropertyIdList(int32_t options) override;
    std::shared_ptr<IIdList> NewIdList(int32_t options) override;
};

}  // namespace rw
