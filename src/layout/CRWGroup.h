#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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
#include "reportwriting/server/IGroupByInformation.h"

namespace rw {

class CRWGroupFace;
class CRWBody;
class CRWGroupElements;
class CRWDocument;
class CRWGroupUnits;
class CRWLayout;
class CRWSection;
class CRWStorage;
class CRWStringConcatenator;

// A group-by level of a layout. Its registry children are its group header, its units, its inner
// content (the next inner level, or the body on the innermost level) and its group footer; it
// keeps no links to them. The members with a status answer 3 with `errorInfo` at the first
// failing step. Walks over the inner levels loop, so a chain of any length costs linear time and
// constant stack. The members stay virtual so that tests can stand in for a level.
class CRWGroup : public virtual IRWObject, public IRWHostFaced, public RWLifetime {
public:
    std::string ID() override { return id_; }
    bool IsFieldContainer() override { return false; }
    // The one face the host holds, the same object while the host keeps it. Raises 91 before
    // Construct or once the object has left the registry.
    std::shared_ptr<CRWGroupFace> Face();
    UnknownPtr HostFace() override;
    RWObjectType ObjectType() override { return RWObjectType::Group; }

    // Binds the level to `document`; an empty `id` takes the document's next ID. Makes the level's
    // element finder; its status is the finder's.
    virtual void Construct(CRWDocument& document, const std::string& id, ErrorInfoPtr& errorInfo,
                           RWStatus& status);
    // The key of the level's node in the server definition; the setter only stores.
    virtual std::string COMKey() { return comKey_; }
    virtual void SetCOMKey(const std::string& key) { comKey_ = key; }

    // ---- Lookups (null when there is no such part) ----
    virtual std::shared_ptr<CRWBody> Body();
    // The next inner level.
    virtual std::shared_ptr<CRWGroup> Child();
    // The next outer level; null for the outermost level.
    virtual std::shared_ptr<CRWGroup> Parent();
    // The next sibling level in the registry (none in a chain).
    virtual std::shared_ptr<CRWGroup> Next();
    virtual std::shared_ptr<CRWGroupUnits> Units();
    virtual std::shared_ptr<CRWSection> GroupHeader();
    virtual std::shared_ptr<CRWSection> GroupFooter();
    // The body's sections, through the innermost level; null on a level without body.
    std::shared_ptr<CRWSection> DetailHeader();
    std::shared_ptr<CRWSection> Detail();
    std::shared_ptr<CRWSection> DetailFooter();
    // The layout the level belongs to, looked up once.
    virtual std::shared_ptr<CRWLayout> Layout();
    // The finder of the level's elements in the live document; null after Terminate.
    std::shared_ptr<CRWGroupElements> GroupElements() { return groupElements_; }
    // The units' texts joined by ", ": the default dataset's alias of a valid sort's object, else
    // the object's name. Empty without units; reports its own failure and answers what it had.
    virtual std::string Caption();

    // ---- Settings (a setter given the stored value does nothing) ----
    virtual int32_t KeepGroupTogether() { return keepGroupTogether_; }
    // Logs an undo record (69); no notification.
    virtual void SetKeepGroupTogether(int32_t value);
    virtual bool PageBreakBetweenGroups() { return pageBreakBetweenGroups_; }
    // Logs an undo record (101); no notification.
    virtual void SetPageBreakBetweenGroups(bool value);
    virtual bool RestartPageNumbering() { return restartPageNumbering_; }
    // Logs an undo record (112); no notification.
    virtual void SetRestartPageNumbering(bool value);
    virtual int32_t PageByStyle() { return pageByStyle_; }
    // Sends the style (0-3) of every level it reaches to the server first (1 spreads to the outer
    // levels, 2 to the inner ones, 3 to the inner ones holding 1): a refusal at any of them raises
    // the server's error with nothing changed, on the server either. Then stores it in each,
    // each level reached logging its own record before this level's (102).
    virtual void SetPageByStyle(int32_t style);
    // The levels a page-by style reaches from a level, this level first, each with its old style.
    struct PageByStyleSpread {
        int32_t style = 0;
        std::vector<std::pair<std::shared_ptr<CRWGroup>, int32_t>> reached;
    };
    // SetPageByStyle in two halves, for an edit that must hear the server before it changes
    // anything of its own: the first sends (or raises, with what it sent taken back) and changes
    // nothing in the model; the second stores and logs what the first sent.
    PageByStyleSpread SendPageByStyle(int32_t style);
    void StorePageByStyle(const PageByStyleSpread& spread);
    // Sends the style the level holds to its node when the node holds another: a level re-inserted
    // from its record reads its style there, while its new node has the server's. Nothing is
    // logged. Status 3 for a node that is gone or a refusal.
    void SendStoredPageByStyle(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Takes from the server the strips of the level's header and footer nodes that no strip of the
    // level holds: a level re-inserted from its record holds the strips its record holds, while
    // its new node came with one strip in each. Nothing is logged. Status 3 for a node that is
    // gone or a refusal.
    void RemoveStripNodesNotHeld(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Whether the strips of the level's header and footer lie side by side.
    virtual bool RenderChildrenHorizontally() { return renderChildrenHorizontally_; }
    // Hands the value to the level's sections; true reaches every inner level and the body, false
    // every outer level. Each level changed notifies and logs (108), the innermost first.
    virtual void SetRenderChildrenHorizontally(bool value);
    // The undo replay's entry: 69, 101, 102, 108 or 112 through its setter; any other id changes
    // nothing. Status 3 for a value that does not convert (the value kept) or a failing setter.
    virtual void ChangeProperty(int32_t propertyId, const Variant& value, ErrorInfoPtr& errorInfo,
                                RWStatus& status);
    // Makes the element (null: nothing happens) the level's current element on the server; a
    // refusal raises the server's error. Nothing is logged or notified.
    virtual void SetCurrentElement(const std::shared_ptr<IElement>& element);

    // ---- Persistence ----
    // Reads the level from its node: key, page-by style, format, units, header and footer.
    virtual void Load(const std::shared_ptr<IDefinitionNode>& node, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Reads the four format values that the format holds; never fails its caller.
    virtual void LoadFromFormat(const std::shared_ptr<IServerObject>& format, ErrorInfoPtr& errorInfo,
                                RWStatus& status);
    // Writes the format values, each equal to its default as empty. Status 1.
    virtual void SaveToFormat(const std::shared_ptr<IServerObject>& format, ErrorInfoPtr& errorInfo,
                              RWStatus& status);
    // Writes the level, its units, its sections, its inner levels and the body back into the
    // definition. Status 3 when a node is gone.
    virtual void Save(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Appends the level's "eG" element; with `sectionsFlag` -1 it holds the group header and footer
    // sections, with any other value it holds none. Status 3 with `errorInfo` on failure.
    virtual void SaveToXML(int32_t sectionsFlag, CRWStringConcatenator& buffer,
                           ErrorInfoPtr& errorInfo, RWStatus& status);
    // Reads an "eG" element into a level already registered and bound to its node. On failure
    // (a malformed element, a section the node has no node for) nothing it registered stays.
    virtual void LoadFromXML(const XMLDOMElement& element, int32_t sectionsFlag, ErrorInfoPtr& errorInfo,
                             RWStatus& status);
    // Mode 6 clears the sections' contents only. Other modes terminate the sections and units and
    // leave the registry (except mode 0); modes 0 and 3 take the inner levels and the body down
    // too, mode 2 leaves them registered. Never raises.
    virtual void Terminate(TerminateMode mode);

private:
    CRWStorage& Storage();
    // Stores the value and hands it to the level's sections, without spreading.
    void StoreRenderChildrenHorizontally(bool value);
    void Log(int32_t propertyId, const Variant& oldValue, const Variant& newValue);
    // The level and its inner levels, outermost first.
    std::vector<std::shared_ptr<CRWGroup>> ChainDown();
    // The level and every level the registry holds below it, each before the levels below it,
    // and every body those levels hold.
    struct Below {
        std::vector<std::shared_ptr<CRWGroup>> levels;
        std::vector<std::shared_ptr<CRWBody>> bodies;
    };
    Below BandsBelow();
    // The level's own parts in order: format, units and header of this level.
    void SaveHead(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Terminates the level's own sections and units; leaves the registry unless mode 0.
    void TerminateOwn(TerminateMode mode);
    // Registers a new section of that kind: the header before the level's first child, the footer
    // last. Null, with `errorInfo`, on failure.
    std::shared_ptr<CRWSection> NewSection(const std::string& id, RWSectionType type, ErrorInfoPtr& errorInfo);
    // Reads the "eSe" elements of "eG" (header and footer only). Status 3 at the first failure.
    void LoadSectionsFromXML(const XMLDOMElement& element, ErrorInfoPtr& errorInfo, RWStatus& status);

    bool pageBreakBetweenGroups_ = false;
    bool renderChildrenHorizontally_ = false;
    bool restartPageNumbering_ = false;
    int32_t keepGroupTogether_ = 0;
    int32_t pageByStyle_ = 0;
    CRWDocument* document_ = nullptr;  // the document owns its registry and so its levels
    std::shared_ptr<CRWGroupElements> groupElements_;
    std::weak_ptr<CRWLayout> layout_;
    std::string comKey_;
    std::string id_;
    std::weak_ptr<CRWGroupFace> face_;

    // The settings the level's format holds, read by name and written by number.
    struct FormatRow;
    static const FormatRow kFormatRows[4];
};

}  // namespace rw
