/*
 * Looks up fields by position or by key, and reads a field's threshold sets without creating a
 * list for a field that has none.
 */
#include "platform/server/CFieldNodeList.h"

#include "platform/server/ServerCommon.h"

namespace rw::server {

std::shared_ptr<IFieldNode> CFieldNodeList::Item(const Variant& index) const {
    if (!index.IsString()) {
        return Fields().At(CheckPosition(index.ToLong(), fields_.Size(), "The field group"));
    }
    auto field = Find(index.ToString());
    if (!field) Fail(failures::BadIndex, "The field group holds no field " + index.ToString());
    return field;
}

std::shared_ptr<IThresholdSetList> CFieldNodeList::ThresholdSetsOf(std::string_view key) const {
    const CFieldNode* field = fields_.Peek(key);
    // Null stands for two cases: no field has the key, or the field has no threshold set.
    return field ? field->ThresholdSetsIfAny() : nullptr;
}

}  // namespace rw::server
