#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/IRWObject.h"
#include "core/TerminateMode.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/Variant.h"
#include "reportwriting/server/IDefinitionNode.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

class CRWDocument;
class CRWLayout;
class CRWSort;
class CRWSortsFace;
class CRWStringConcatenator;
class XMLDOMElement;

// An ordered list of sort keys (the detail sorts of a layout's body). Its sorts are its children
// in the object registry, in list order; it keeps no list of its own. The members with a status
// answer 3 with `errorInfo` when a step fails.
class CRWSorts : public IRWObject, public std::enable_shared_from_this<CRWSorts> {
public:
    // Binds the list to the document under `key`, or a new ID when the key is empty. Status 1.
    void Construct(CRWDocument& document, const std::string& key, ErrorInfoPtr& errorInfo,
                   RWStatus& status);
    // The members below raise 91 once the document is gone.
    int32_t Count();
    // Null outside 1..Count.
    std::shared_ptr<CRWSort> Item(int32_t index);
    // Null when no sort of the list has that ID (exact).
    std::shared_ptr<CRWSort> ItemByID(const std::string& id);
    // The registry's iterator over the sorts, in list order.
    std::shared_ptr<IZEPIterator> GetIterator();
    // The nearest layout above the list, looked up on every call; null when there is none.
    std::shared_ptr<CRWLayout> Layout();
    std::string ID() override { return id_; }
    std::shared_ptr<IRWObject> AsIRWObject() { return shared_from_this(); }

    // Appends a new sort key of `object` with the given criterion, direction and parent position,
    // and validates it. Null when it cannot be made or registered; nothing is left behind then.
    std::shared_ptr<CRWSort> Add(const std::shared_ptr<IServerObject>& object, const Variant& criterion,
                                 bool ascending, int32_t parentPosition);
    // Takes the sort of that ID out of the list and terminates it. Status 3, nothing changed, when
    // the list has no such sort or the sort cannot be written as XML (no object, a criterion on
    // an object that has none).
    void Remove(const Variant& id, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Takes the sort of that ID out of the list and terminates it without writing it first: for a
    // sort whose object is gone from the server, which nothing will bring back. Status 3, nothing
    // changed, when the list has no such sort.
    void Drop(const std::string& id, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Removes the sorts from the first on; the first removal that fails stops it with status 3.
    void Clear(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Empties the server's sort list and adds an entry per sort, in order. The first sort that
    // cannot be saved stops it with status 3; the entries saved before it stay.
    void Save(const std::shared_ptr<ISortList>& sortList, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Appends the "eSs" element with the "eS" element of every sort. Status 3 at the first sort
    // that cannot be written.
    void SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Appends (after the sorts already there) a sort for every "eS" element beneath `element`;
    // an element whose object cannot be read is skipped. Status 1.
    void LoadFromXML(const XMLDOMElement& element, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Lets every sort go (without writing it, so that one that cannot be written goes too) and
    // reads the sorts of the first "eSs" element of `sortsXml` in their place: the list then holds
    // exactly those sorts, however often it is done. Text holding no "eSs" element answers status
    // 3 before the list is touched; a sort that cannot be made answers 3 with the old sorts back.
    void ReplaceFromXML(const std::string& sortsXml, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Terminates the sorts with `mode`, in order; unless `mode` is 0 leaves the registry. Never
    // raises.
    void Terminate(TerminateMode mode);

    bool IsFieldContainer() override { return false; }
    RWObjectType ObjectType() override { return RWObjectType::Sorts; }

    // The face the host holds; the same object for as long as the host keeps it.
    std::shared_ptr<CRWSortsFace> Face();

private:
    // What makes one sort, read before the list changes.
    struct SortEntry {
        std::shared_ptr<IServerObject> object;
        Variant criterion;
        bool ascending = true;
        int32_t parentPosition = 1;
    };
    std::vector<SortEntry> ReadEntries(const XMLDOMElement& element);
    std::vector<SortEntry> Entries();
    // Lets every sort go, then makes one per entry; false at the first that cannot be made.
    bool Refill(const std::vector<SortEntry>& entries);

    CRWDocument& Document() const;
    // The sort of that ID; raises 5 when the list has none.
    std::shared_ptr<CRWSort> Own(const std::string& id);
    // Terminates the sort, which takes it out of the registry; raises 5 when it stays there.
    void TakeOut(CRWSort& sort);
    void GetSortObjectFromXML(const XMLDOMElement& element, std::shared_ptr<IServerObject>& object,
                              ErrorInfoPtr& errorInfo, RWStatus& status);
    void GetSortPropsFromXML(const XMLDOMElement& element, std::shared_ptr<IServerObject>& object,
                             Variant& criterion, bool& ascending, int32_t& parentPosition,
                             ErrorInfoPtr& errorInfo, RWStatus& status);

    std::weak_ptr<CRWDocument> document_;
    std::string id_;
    std::weak_ptr<CRWSortsFace> face_;
};

// The "eSs" text of a sort list, as an undo record of detail sorts holds it.
std::string RWSortsXML(CRWSorts& sorts, ErrorInfoPtr& errorInfo, RWStatus& status);

}  // namespace rw
