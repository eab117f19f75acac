/*
 * Each call makes a separate list with make_shared and hands it out behind its interface; the two
 * id list methods ignore their int32_t argument.
 */
#include "platform/host/CNameValueListFactory.h"

#include "platform/host/CEntryList.h"
#include "platform/host/CNameValueList.h"

namespace rw {

std::shared_ptr<INameValueList> CNameValueListFactory::NewList() {
    return std::make_shared<CNameValueList>();
}

std::shared_ptr<IPropertyIdList> CNameValueListFactory::NewPropertyIdList(int32_t) {
    return std::make_shared<CPropertyIdList>();
}

std::shared_ptr<IIdList> CNameValueListFactory::NewIdList(int32_t) {
    return std::make_shared<CIdList>();
}

}  // namespace rw
