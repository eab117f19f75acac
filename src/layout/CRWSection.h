#pragma once

#include <memory>
#include <string>

#include "core/IRWObject.h"
#include "core/TerminateMode.h"
#include "layout/RWSectionType.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;
class CRWGroup;
class CRWStringConcatenator;

// A band of a layout, or one of the document's own page header and footer. The members with a
// status answer 3 with `errorInfo` when a step fails.
class CRWSection : public virtual IRWObject {
public:
    // Binds the new section to `document`; an empty `id` takes the document's next ID.
    virtual void Construct(CRWDocument& document, const std::string& id, RWSectionType sectionType,
                           ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
    // The group-by level that owns a group header or footer; null for every other section.
    virtual std::shared_ptr<CRWGroup> Group() = 0;
    // Whether the section's subsections lie side by side: the flag of the body (detail sections)
    // or of the group level (group sections); false for page and report sections.
    virtual bool RenderHorizontally() = 0;
    // Writes the section's formatting and subsections into the server definition.
    virtual void Save(ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
    // Appends the section's "eSe" element.
    virtual void SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo,
                           RWStatus& status) = 0;
    // Fixed when the section is constructed.
    virtual RWSectionType SectionType() = 0;
    // Terminates the section's subsections with `mode`; with a whole-document teardown the
    // section itself stays in the registry. Never raises.
    virtual void Terminate(TerminateMode mode) = 0;
};

}  // namespace rw
