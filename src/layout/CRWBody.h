#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/IRWObject.h"
#include "core/TerminateMode.h"
#include "layout/RWSectionType.h"
#include "platform/xml/XMLDOMElement.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/Variant.h"
#include "reportwriting/server/IDefinitionNode.h"

namespace rw {

class CRWDocument;
class CRWGroup;
class CRWLayout;
class CRWSection;
class CRWSorts;
class CRWStringConcatenator;
class CRWSubsection;

// The body of a layout: the detail sorts and the detail header, detail and detail footer sections
// under the innermost group level (or under the layout's group chain when there is no level).
// Its two flags live in the model only: they are neither read from nor written to the server, and
// changing them logs and notifies nothing. The members with a status answer 3 with `errorInfo` at
// the first failing step, keeping what was done before. The members stay virtual so that tests
// can stand in for a body.
class CRWBody : public virtual IRWObject {
public:
    std::string ID() override { return id_; }
    bool IsFieldContainer() override { return false; }
    RWObjectType ObjectType() override { return RWObjectType::Body; }

    // Binds the body to `document`; an empty `id` takes the document's next ID. Status 1.
    virtual void Construct(CRWDocument& document, const std::string& id, ErrorInfoPtr& errorInfo,
                           RWStatus& status);
    // The key of the body's node in the server definition; the setter only stores.
    virtual std::string COMKey() { return comKey_; }
    virtual void SetCOMKey(const std::string& key) { comKey_ = key; }

    // ---- Lookups (null when there is no such part) ----
    virtual std::shared_ptr<CRWLayout> Layout();
    // The innermost group level; null when the body hangs directly under the group chain.
    virtual std::shared_ptr<CRWGroup> Group();
    virtual std::shared_ptr<CRWSection> DetailHeader();
    virtual std::shared_ptr<CRWSection> Detail();
    virtual std::shared_ptr<CRWSection> DetailFooter();
    virtual std::shared_ptr<CRWSorts> Sorts();

    // ---- Flags ----
    // Whether the strips of the detail sections lie side by side.
    virtual bool RenderChildrenHorizontally() { return renderChildrenHorizontally_; }
    // Hands the value to the detail sections; true also repeats the detail header, false also
    // reaches the levels above. A value equal to the stored one does nothing. Each flag changed
    // logs a group-property record under the body's ID (108, 109: the body is the chain's
    // innermost part), the levels reached and the repeat flag before the body's own; no
    // notification.
    virtual void SetRenderChildrenHorizontally(bool value);
    virtual bool RepeatDetailHeader() { return repeatDetailHeader_; }
    // Logs as above (109).
    virtual void SetRepeatDetailHeader(bool value);
    // The undo replay's entry: 108 or 109 through its setter; any other id changes nothing.
    // Status 3 for a value that does not convert.
    virtual void ChangeProperty(int32_t propertyId, const Variant& value, ErrorInfoPtr& errorInfo,
                                RWStatus& status);

    // ---- Persistence ----
    // Builds the detail sorts and sections from the body node; a child node that is no detail
    // header, detail or detail footer is skipped.
    virtual void Load(const std::shared_ptr<IDefinitionNode>& node, ErrorInfoPtr& errorInfo, RWStatus& status);
    // The body keeps nothing in its node's format: both only answer status 1.
    virtual void LoadFromFormat(const std::shared_ptr<IServerObject>& format, int32_t flag, ErrorInfoPtr& errorInfo,
                                RWStatus& status);
    virtual void SaveToFormat(const std::shared_ptr<IServerObject>& format, int32_t flag, ErrorInfoPtr& errorInfo,
                              RWStatus& status);
    // Appends the sorts kept by the detail's first strip; a strip without field group, or a detail
    // without strips, has none.
    virtual void LoadDetailSorts(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Writes the detail sorts (making the strip's field group when missing) and the sections. A
    // detail without strips has nowhere to keep sorts: they are not written. Status 3 when the
    // body node is gone.
    virtual void Save(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Appends the body's fragment: "eP" with the two flags, "eSs", the sections' "eSe".
    virtual void SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Reads a fragment as SaveToXML writes it from the elements below `element`; each section is
    // bound to the body node's child of its kind. Status 3 for a fragment without "eP" or "eSs",
    // a section of another kind, one the body node has no child for, or one that cannot be read.
    virtual void LoadFromXML(const XMLDOMElement& element, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Terminates the sections and the sorts with `mode`; unless `mode` is 0 the body leaves the
    // registry. Never raises.
    virtual void Terminate(TerminateMode mode);

private:
    void Log(int32_t propertyId, bool newValue);
    // The detail's first strip, which keeps the detail sorts on the server; null when the detail
    // has no strip left. Raises 91 without a detail.
    std::shared_ptr<CRWSubsection> DetailStrip();

    bool renderChildrenHorizontally_ = false;
    bool repeatDetailHeader_ = false;
    CRWDocument* document_ = nullptr;  // the document owns its registry and so its bodies
    std::weak_ptr<CRWLayout> layout_;
    std::string comKey_;
    std::string id_;
};

}  // namespace rw
