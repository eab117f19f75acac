#include "platform/server/CFieldNode.h"

#include "platform/server/CFormatObject.h"
#include "platform/server/ServerCommon.h"

namespace rw::server {

CFieldNode::CFieldNode(std::string key, int32_t controlType)
    : key_(std::move(key)), controlType_(controlType), value_(std::string()) {}

void CFieldNode::SetFormat(const std::shared_ptr<IFormatObject>& format) {
    format_ = format ? OwnObject<CFormatObject>(format, "format object") : nullptr;
}

}  // namespace rw::server
