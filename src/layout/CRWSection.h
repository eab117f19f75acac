#pragma once

#include <memory>
#include <string>

#include "core/IRWHostFaced.h"
#include "core/IRWObject.h"
#include "core/RWLifetime.h"
#include "core/TerminateMode.h"
#include "layout/RWSectionType.h"
#include "platform/xml/XMLDOMElement.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/Variant.h"
#include "reportwriting/server/IDefinitionNode.h"

namespace rw {

class CRWSectionFace;
class CRWBody;
class CRWDocument;
class CRWGroup;
class CRWLayout;
class CRWStringConcatenator;
class CRWSubsections;

// A band of a layout, or one of the document's own page header and footer. The members with a
// status answer 3 with `errorInfo` at the first failing step, keeping what was done before. A
// layout's own page header and footer show and change the flags of the document's section of the
// same kind. The members stay virtual so that tests can stand in for a section.
class CRWSection : public virtual IRWObject, public IRWHostFaced, public RWLifetime {
public:
    std::string ID() override { return id_; }
    bool IsFieldContainer() override { return false; }
    RWObjectType ObjectType() override { return RWObjectType::Section; }
    // The one face the host holds, the same object while the host keeps it. Raises 91 before
    // Construct or once the object has left the registry.
    std::shared_ptr<CRWSectionFace> Face();
    UnknownPtr HostFace() override;

    // Binds the new section to `document`; an empty `id` takes the document's next ID.
    virtual void Construct(CRWDocument& document, const std::string& id, RWSectionType sectionType,
                           ErrorInfoPtr& errorInfo, RWStatus& status);

    // ---- Lookups (null when the section has no such owner) ----
    virtual std::shared_ptr<CRWBody> Body();
    // The group-by level that owns a group header or footer.
    virtual std::shared_ptr<CRWGroup> Group();
    // The owning layout; for the document's own page sections, the current layout.
    virtual std::shared_ptr<CRWLayout> Layout();
    virtual std::shared_ptr<CRWSubsections> Subsections();
    // Fixed when the section is constructed.
    virtual RWSectionType SectionType();
    // The key of the section's node in the server definition; the setter only stores.
    virtual std::string COMKey() { return comKey_; }
    virtual void SetCOMKey(const std::string& key) { comKey_ = key; }
    // True only for the document's own page header and page footer.
    virtual bool IsShared();
    // The display name: the kind's name, made more precise by the level, the body and the number
    // of layouts. Reports its own failure and answers what it had.
    virtual std::string Name();

    // ---- Flags ----
    virtual bool Expanded();
    // Notifies, then logs. Never resets the layout.
    virtual void SetExpanded(bool value);
    virtual bool Visible();
    // Resets the layout (every layout for the document's own page sections), notifies, logs, and a
    // hidden section gives up the selected strip in it.
    virtual void SetVisible(bool value);
    // Whether the section's subsections lie side by side: the flag of the body (detail sections)
    // or of the group level (group sections); false for page and report sections.
    virtual bool RenderHorizontally();
    // With true, each strip raises the layout's shared height to its own; false does nothing.
    virtual void SetRenderHorizontally(bool value);
    // 32 sets Expanded, 196 Visible (the value taken as a Boolean); any other id is ignored.
    // Status 3 for a value that is no Boolean.
    virtual void ChangeProperty(int32_t propertyId, const Variant& value, ErrorInfoPtr& errorInfo,
                                RWStatus& status);

    // ---- Persistence ----
    // Reads the flag and the strips from the section's server node.
    virtual void Load(const std::shared_ptr<IDefinitionNode>& node, ErrorInfoPtr& errorInfo,
                      RWStatus& status);
    // Forgets what Load read: the strips go, and the key and the stored flags are those of a
    // section never loaded. Never raises.
    virtual void Unload();
    // Reads (writes) Visible from (into) the node's format; no record, no notification.
    virtual void LoadFromFormat(const std::shared_ptr<IServerObject>& format, ErrorInfoPtr& errorInfo,
                                RWStatus& status);
    virtual void SaveToFormat(const std::shared_ptr<IServerObject>& format, ErrorInfoPtr& errorInfo,
                              RWStatus& status);
    // Reads the flags and the strips of an "eSe" element. A malformed element or one whose strips'
    // IDs are taken fails with status 3.
    virtual void LoadFromXML(const XMLDOMElement& element, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Writes the flag and the strips into the server definition. A section that was never bound
    // to a node has nothing to write back: status 1.
    virtual void Save(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Appends the section's "eSe" element with its stored flags and its strips.
    virtual void SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo,
                           RWStatus& status);
    // Terminates the section's strips with `mode`; unless the whole document goes (or only the
    // contents are cleared) the section also leaves the registry. Never raises.
    virtual void Terminate(TerminateMode mode);
    // Rebuilds the lists of the layouts that show the section: every layout for the document's
    // own page sections, else the section's layout, unless that layout owes a rebuild already.
    void ResetLayouts();
    // Called once the section's last strip has gone: the section is no longer expanded (through
    // the setter, logged and notified), as it reads back from the definition, which keeps the
    // state in the strips' formats alone. A page section, whose state the layouts' own page
    // strips give too, changes nothing.
    void LostLastStrip();

private:
    // The document's section of the same kind that a layout's own page section shows; null when
    // this section shows its own flags.
    std::shared_ptr<CRWSection> SharedTwin();
    void NotifyAndLog(int32_t propertyId, bool oldValue, bool newValue);
    // The layout's selection gives up what lies in this hidden section.
    void GiveUpSelection();
    // Registers a new strip collection under the section. Status 3 with `errorInfo`.
    std::shared_ptr<CRWSubsections> NewSubsections(const std::string& id, ErrorInfoPtr& errorInfo);

    bool expanded_ = false;
    bool visible_ = false;
    RWSectionType sectionType_ = RWSectionType::PageHeader;
    CRWDocument* document_ = nullptr;  // the document owns its registry and so its sections
    std::weak_ptr<CRWLayout> layout_;
    std::weak_ptr<CRWSectionFace> face_;
    std::string comKey_;
    std::string id_;
};

}  // namespace rw
