#include "platform/server/CProperty.h"

namespace rw::server {

CProperty::CProperty(std::string name, int32_t number, Variant defaultValue, bool fromSchema)
    : name_(std::move(name)), number_(number), default_(std::move(defaultValue)), fromSchema_(fromSchema) {}

void CProperty::SetDefaultValue(Variant value) {
    default_ = std::move(value);
    defaultChanged_ = true;
}

Variant CProperty::Value() const { return stored_.IsEmpty() ? default_ : stored_; }

void CProperty::SetValue(const Variant& value) { stored_ = value; }

void CProperty::SetUseDefault(bool useDefault) {
    if (useDefault) {
        stored_ = Variant();
    } else if (stored_.IsEmpty()) {
        stored_ = default_;
    }
}

}  // namespace rw::server
