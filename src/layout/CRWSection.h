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
// status answer 3 with `errorInfo` when a step fails. Until the layout tree fills it in, a section
// has no subsections; the members stay virtual so that tests can stand in for it.
class CRWSection : public virtual IRWObject {
public:
    std::string ID() override { return id_; }
    bool IsFieldContainer() override { return false; }
    RWObjectType ObjectType() override { return RWObjectType::Section; }

    // Binds the new section to `document`; an empty `id` takes the document's next ID.
    virtual void Construct(CRWDocument& document, const std::string& id, RWSectionType sectionType,
                           ErrorInfoPtr& errorInfo, RWStatus& status);
    // The group-by level that owns a group header or footer; null for every other section.
    virtual std::shared_ptr<CRWGroup> Group();
    // Whether the section's subsections lie side by side: the flag of the body (detail sections)
    // or of the group level (group sections); false for page and report sections.
    virtual bool RenderHorizontally();
    // Writes the section's formatting and subsections into the server definition.
    virtual void Save(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Appends the section's "eSe" element.
    virtual void SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo,
                           RWStatus& status);
    // Fixed when the section is constructed.
    virtual RWSectionType SectionType();
    // Terminates the section's subsections with `mode`; with a whole-document teardown the
    // section itself stays in the registry. Never raises.
    virtual void Terminate(TerminateMode mode);

private:
    CRWDocument* document_ = nullptr;  // the document owns its registry and so its sections
    std::string id_;
    RWSectionType sectionType_ = RWSectionType::PageHeader;
};

}  // namespace rw
