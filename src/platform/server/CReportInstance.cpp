/*
 * Answers working-set questions by reading the shared report at each call, so later changes to the
 * report show through.
 */
#include "platform/server/CReportInstance.h"

#include "platform/server/CServerObjectList.h"
#include "platform/server/ServerCommon.h"

namespace rw::server {

std::shared_ptr<IElementSource> CReportInstance::FormsOf(const std::shared_ptr<IAttribute>& attribute) {
    if (!attribute) Fail(failures::InvalidArgument, "No attribute was given");
    auto forms = report_->FindWorkingSetForms(attribute->Info()->ID());
    // The empty source is not stored in the report, so asking about an attribute never lists it
    // there.
    if (!forms) return std::make_shared<CElementSource>();
    return forms;
}

std::shared_ptr<IServerObjectList> CReportInstance::ObjectList(int32_t, const std::shared_ptr<IFolder>&) {
    auto list = std::make_shared<CServerObjectList>();
    for (const auto& object : report_->WorkingSetObjects()) list->Add(object);
    return list;
}

std::string CReportInstance::Alias(const std::shared_ptr<IServerObject>& object) {
    if (!object) Fail(failures::InvalidArgument, "No object was given");
    const auto& objects = report_->WorkingSetObjects();
    // After the alias at 0, next_ is 1, and asking for the object at 1 matches by pointer. Any
    // other object is looked up by ID, and the cursor moves just past it.
    if (next_ < objects.size() && objects[next_] == object) return report_->AliasAt(next_++);
    const auto position = report_->FindObject(object->ID());
    if (!position) Fail(failures::BadIndex, "The working set holds no object " + object->ID());
    next_ = *position + 1;
    return report_->AliasAt(*position);
}

}  // namespace rw::server
