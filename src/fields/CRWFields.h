#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/IRWObject.h"
#include "core/TerminateMode.h"
#include "fields/CRWFieldsIterator.h"
#include "fields/IRWFields.h"
#include "platform/xml/XMLDOMElement.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;
class CRWFieldsData;
class CRWStorage;
class CRWStringConcatenator;

// The fields of a subsection or panel. Until the field store fills it in, the collection makes and
// removes no field: it keeps its ID, writes an empty "eFs" and reads none of the fields of an
// "eFs"; it walks and hands out the fields its record table registered. The members stay virtual
// so that tests can stand in for it.
class CRWFields : public virtual IRWFields, public virtual IRWObject {
public:
    std::string ID() override { return id_; }
    bool IsFieldContainer() override { return false; }
    RWObjectType ObjectType() override { return RWObjectType::Fields; }

    // Binds the collection to `document` with its record table; an empty `id` takes the
    // document's next ID. The caller registers the collection under its container.
    virtual void Construct(CRWDocument& document, const std::string& id, ErrorInfoPtr& errorInfo,
                           RWStatus& status);
    // The record table; null before Construct.
    std::shared_ptr<CRWFieldsData> Data() override { return data_; }
    // Fails with status 3: the collection makes no field yet.
    RWStatus AddFromXML(int32_t& index, const XMLDOMElement& element, int32_t mode,
                        ErrorInfoPtr& errorInfo, double x, double y) override;
    RWStatus ChangeStateOfAllFields(int32_t state, ErrorInfoPtr& errorInfo) override;
    int32_t Count() override;
    bool Exists(const std::string& id) override;
    int32_t FieldsType() override { return 0; }
    // Fails with status 3: the collection removes no field yet.
    RWStatus Remove(int32_t index, bool deselect, ErrorInfoPtr& errorInfo) override;
    // The field under `id`: a new handle for a field kept as a record, the registered object for a
    // lasting one. Raises 5 for an ID that is not a live field of this collection or a kind without
    // a handle yet.
    std::shared_ptr<IRWField> ItemByID(const std::string& id) override;
    // A forward iterator over the fields; raises the failure when it cannot be made.
    RWStatus GetIterator(std::shared_ptr<IZEPIterator>& iterator, ErrorInfoPtr& errorInfo) override;
    // A new iterator over the fields held directly by the container, in z-order: `direction` 0
    // from the back to the front, 1 the other way. Status 3 with `errorInfo` when it cannot be
    // made.
    virtual void GetIterator(int32_t direction, std::shared_ptr<CRWFieldsIterator>& iterator,
                             ErrorInfoPtr& errorInfo, RWStatus& status);
    // Adds the fields of the "eFs" element (mode 4 keeps their IDs). Status 3 with `errorInfo`
    // for an empty element.
    virtual void LoadFromXML(int32_t loadMode, const XMLDOMElement& element, ErrorInfoPtr& errorInfo,
                             RWStatus& status);
    // Appends the "eFs" element with its "aID" and the fields in z-order.
    virtual void SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Takes the fields out of the registry and ends the record table. Never raises.
    virtual void Terminate(TerminateMode mode);
    // Whether the collection is constructed and not yet terminated.
    bool IsBound() const { return document_ != nullptr; }

private:
    CRWStorage& Storage() const;

    CRWDocument* document_ = nullptr;  // the document owns its registry and so its collections
    std::shared_ptr<CRWFieldsData> data_;
    std::string id_;
};

}  // namespace rw
