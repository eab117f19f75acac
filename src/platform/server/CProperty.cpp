/*
 * Forwards each call on a property to its set, using the fixed position; the handle itself caches
 * nothing. An Empty stored value means that the default applies, and reads, writes and UseDefault
 * all rest on that convention.
 */
#include "platform/server/CProperty.h"

#include "platform/server/CPropertySet.h"

namespace rw::server {

CProperty::CProperty(std::shared_ptr<CPropertySet> set, int32_t position)
    : set_(std::move(set)), position_(position) {}

std::string CProperty::Name() const { return std::string(set_->NameAt(position_)); }

Variant CProperty::Value() const {
    const Variant& stored = set_->StoredAt(position_);
    return stored.IsEmpty() ? set_->DefaultAt(position_) : stored;
}

// A write that changes nothing holds nothing: a save writes every value it keeps, most of them as
// they stand.
void CProperty::SetValue(const Variant& value) {
    if (set_->StoredAt(position_) == value) return;
    // The set must be held before the write, or the state kept for putting back would already
    // contain the new value.
    set_->HoldAsItStands();
    set_->SetStoredAt(position_, value);
}

Variant CProperty::DefaultValue() const { return set_->DefaultAt(position_); }

bool CProperty::UseDefault() const { return set_->StoredAt(position_).IsEmpty(); }

void CProperty::SetUseDefault(bool useDefault) {
    if (useDefault) {
        SetValue(Variant());
    } else if (UseDefault()) {
        // Stores the current default as the property's own value, so a non-Empty one stays put if
        // the default changes later.
        SetValue(set_->DefaultAt(position_));
    }
}

int32_t CProperty::Number() const { return set_->NumberAt(position_); }

const Variant& CProperty::Stored() const { return set_->StoredAt(position_); }

void CProperty::SetDefaultValue(Variant value) { set_->SetDefaultAt(position_, std::move(value)); }

bool CProperty::Standard() const { return set_->StandardAt(position_); }

}  // namespace rw::server
