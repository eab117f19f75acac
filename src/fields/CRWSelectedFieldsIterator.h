#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "fields/RWFieldHandleSet.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;
class CRWFieldsData;
class CRWStorage;
class CRWSelectedFields;
class IRWField;

// Walks the selected fields of a layout. MoveNext compares with the selection's count at the time
// of the call, so fields selected during the walk are visited. Current is the field at the
// position as IRWField, one handle per field kind, valid until the next field of its kind; null
// outside 1..count. A field is found through the registry and its handle bound afresh (consecutive
// fields may lie in different containers) unless the set still holds the row an earlier walk
// found for it (RWSelectedRows): the handle is then re-pointed at that row. The members stay
// virtual so that tests can stand in for it.
class CRWSelectedFieldsIterator : public IZEPIterator {
public:
    // Status 3 with `errorInfo` for a null set.
    void Initialize(CRWDocument& document, const std::shared_ptr<CRWSelectedFields>& fields,
                    ErrorInfoPtr& errorInfo, RWStatus& status);
    // Raises what the registry raises for an ID that is no longer a field of a container, and 91
    // once the document is gone.
    UnknownPtr Current() override;
    // The kind (RWFieldType) of the field Current would answer, found as Current finds it and
    // noted for later walks alike, but without binding a handle to it: for a walk that sorts
    // fields by kind first. -1 where Current answers null; raises what Current raises.
    int32_t CurrentFieldType();
    bool MoveNext() override;
    void Reset() override { position_ = 0; }

private:
    // Where the field at the position lies: the row the set noted for it (`noted`), else the one
    // found through the registry, which NoteCurrent then notes.
    struct Place {
        const std::string* id = nullptr;
        CRWDocument* document = nullptr;
        const CRWStorage* registry = nullptr;
        const std::shared_ptr<CRWFieldsData>* table = nullptr;
        std::shared_ptr<CRWFieldsData> located;
        int32_t row = -1;
        bool noted = false;
    };
    // False outside 1..count; raises what finding the field raises.
    bool FindCurrent(Place& place);
    void NoteCurrent(const Place& place);

    int32_t position_ = 0;
    std::weak_ptr<CRWDocument> document_;
    RWFieldHandleSet handles_;
    std::shared_ptr<CRWSelectedFields> fields_;
};

// The field a walk of fields stands on; raises 91 when it is no field.
std::shared_ptr<IRWField> CurrentField(IZEPIterator& fields);

}  // namespace rw
