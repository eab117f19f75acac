#include "platform/server/CFieldNodeList.h"

#include "platform/server/ServerCommon.h"

namespace rw::server {

std::shared_ptr<IFieldNode> CFieldNodeList::Item(const Variant& index) const {
    if (!index.IsString()) return fields_.At(CheckPosition(index.ToLong(), fields_.Size(), "The field group"));
    auto field = Find(index.ToString());
    if (!field) Fail(failures::BadIndex, "The field group holds no field " + index.ToString());
    return field;
}

std::shared_ptr<CFieldNode> CFieldNodeList::Find(const std::string& key) const {
    const auto found = byKey_.find(key);
    return found == byKey_.end() ? nullptr : found->second;
}

void CFieldNodeList::Insert(std::size_t index, std::shared_ptr<CFieldNode> field) {
    if (!byKey_.emplace(field->Key(), field).second) {
        Fail(failures::InvalidArgument, "The field group already holds " + field->Key());
    }
    fields_.Insert(index, std::move(field));
}

std::optional<std::size_t> CFieldNodeList::Remove(const std::string& key) {
    const auto found = byKey_.find(key);
    if (found == byKey_.end()) return std::nullopt;
    const auto index = fields_.IndexOf(*found->second);
    byKey_.erase(found);
    if (index) fields_.RemoveAt(*index);
    return index;
}

}  // namespace rw::server
