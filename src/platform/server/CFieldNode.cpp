#include "platform/server/CFieldNode.h"

#include <algorithm>
#include <cstring>

#include "platform/server/CFormatObject.h"
#include "platform/server/ServerCommon.h"

namespace rw::server {

CFieldNode::CFieldNode(std::string_view key, int32_t controlType) : CFieldNode(key, controlType, {}, std::string()) {}

void CFieldNode::SetOwnKey(std::string_view key) {
    if (key.size() > kKeyRoom) {
        longKey_ = key;
        return;
    }
    // A key of the server's own length, as every key a load reads, in one fixed-size copy.
    if (key.size() == kKeyRoom) {
        std::memcpy(key_, key.data(), kKeyRoom);
    } else {
        std::copy(key.begin(), key.end(), key_);
    }
    keySize_ = static_cast<uint8_t>(key.size());
}

void CFieldNode::SetFormat(const std::shared_ptr<IFormatObject>& format) {
    format_ = format ? OwnObject<CFormatObject>(format, "format object") : nullptr;
}

}  // namespace rw::server
