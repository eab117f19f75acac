#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "fields/IRWField.h"
#include "platform/xml/XMLDOMElement.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWFieldsData;

// The fields one container holds directly (the fields of a subsection or panel, or the panels of a
// panel stack).
class IRWFields : public virtual IUnknown {
public:
    // Makes one field from its "eF" element in load `mode` (1 cut and paste at (x, y), 2
    // duplicate, 3 paste, 4 undo replay) and answers its row in `index`. Status 3 with
    // `errorInfo`, the model unchanged, for an element that describes no field.
    virtual RWStatus AddFromXML(int32_t& index, const XMLDOMElement& element, int32_t mode,
                                ErrorInfoPtr& errorInfo, double x, double y) = 0;
    // Sets the selection state of every field, through panels and panel stacks. Status 3 with
    // `errorInfo` at the first field that fails.
    virtual RWStatus ChangeStateOfAllFields(int32_t state, ErrorInfoPtr& errorInfo) = 0;
    // The number of fields (of panels for a panel stack); raises once the document is gone.
    virtual int32_t Count() = 0;
    // The record table of the fields (of the panels' rows); null before the collection is made.
    virtual std::shared_ptr<CRWFieldsData> Data() = 0;
    // Whether `id` is a live field of this collection; false for any other ID.
    virtual bool Exists(const std::string& id) = 0;
    // 0 for a field collection, 1 for the panels of a panel stack.
    virtual int32_t FieldsType() = 0;
    // A new iterator over the fields, back to front. Raises the failure rather than answering
    // status 3 when the iterator cannot be made.
    virtual RWStatus GetIterator(std::shared_ptr<IZEPIterator>& iterator,
                                 ErrorInfoPtr& errorInfo) = 0;
    // The field under `id`, a new handle for a field kept as a record. Raises an error for an ID
    // that is not one of these fields.
    virtual std::shared_ptr<IRWField> ItemByID(const std::string& id) = 0;
    // Removes the field at row `index`, first dropping it from the selection when `deselect`.
    // Status 3 with `errorInfo` and the model unchanged when it cannot; a panel list answers 0.
    virtual RWStatus Remove(int32_t index, bool deselect, ErrorInfoPtr& errorInfo) = 0;
};

}  // namespace rw
