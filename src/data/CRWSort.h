#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/RWDoorway.h"
#include "core/IRWHostFaced.h"
#include "core/IRWObject.h"
#include "core/TerminateMode.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IZEPRWSort.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/Variant.h"
#include "reportwriting/server/IDefinitionNode.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

class CRWDocument;
class CRWGroupUnit;
class CRWLayout;
class CRWStringConcatenator;
class XMLDOMElement;

// One sort key: the server object rows are ordered by, its criterion (Empty for the object's
// default order, a custom group's variant 1-3, or an attribute form), the direction and a custom
// group's parent position. It lives in the object registry under its list or its group unit, and
// is validated against its layout's default dataset. Changing it notifies nobody and logs no
// undo record. The host holds it as IZEPRWSort; it fails cleanly once its document is gone.
class CRWSort : public IRWObject,
                public IZEPRWSort,
                public IRWHostFaced,
                public std::enable_shared_from_this<CRWSort>,
                private RWOwnDoor {
public:
    // Binds the sort to the document under `key`, or a new ID when the key is empty; ascending,
    // valid, parent position 1, no criterion. Status 3 with `errorInfo` on failure.
    void Construct(CRWDocument& document, const std::string& key, ErrorInfoPtr& errorInfo,
                   RWStatus& status);

    bool Ascending() override {
        Pass();
        return ascending_;
    }
    void SetAscending(bool ascending) override;
    std::shared_ptr<IZEPRWCriteria> Criteria() override;
    Variant Criterion() override {
        Pass();
        return criterion_;
    }
    void SetCriterion(const Variant& criterion) override;
    // The nearest group unit above the sort in the registry, looked up once; null for a detail
    // sort.
    std::shared_ptr<CRWGroupUnit> GroupUnit();
    std::string ID() override { return id_; }
    bool IsValid() override {
        Pass();
        return isValid_;
    }
    void SetIsValid(bool valid) { isValid_ = valid; }
    std::shared_ptr<IRWObject> AsIRWObject() { return shared_from_this(); }
    // The sort is its own face.
    UnknownPtr HostFace() override { return shared_from_this(); }
    int32_t ParentPosition() override {
        Pass();
        return parentPosition_;
    }
    void SetParentPosition(int32_t position) override;
    std::shared_ptr<IServerObject> VKBObject() override {
        Pass();
        return vkbObject_;
    }
    void SetVKBObject(const std::shared_ptr<IServerObject>& object) override;
    // The nearest layout above the sort in the registry, looked up once.
    std::shared_ptr<CRWLayout> Layout();

    // Reads the sort from the definition: the object and, from `entry` (null: none), the criterion
    // and the direction. Does not validate. Status 1.
    void Load(const std::shared_ptr<IServerObject>& object, const std::shared_ptr<ISortSource>& entry,
              ErrorInfoPtr& errorInfo, RWStatus& status);
    // Reads an "eS" element (a group unit's sort): the object only when the sort has none, then
    // "aCr", "aA" and "aPP". Does not validate. Status 3, the sort unchanged, when the object
    // search fails, when "aCr" is given for an object found nowhere, or when "aA" or "aPP" does not
    // convert.
    void LoadFromXML(const XMLDOMElement& element, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Gives the sort back what an "eS" element written from it holds: the criterion, the direction
    // and the position, each at its default where the element leaves it out (SaveToXML writes no
    // default), so that an undo puts the sort back exactly. Status 3, the sort unchanged, for an
    // element of another object or a value that does not convert.
    void RestoreFromXML(const XMLDOMElement& element, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Adds one entry for the sort to the server's sort list. Status 3, no entry added, for a sort
    // without object, a custom group of another subtype than 257 or an object of a type that
    // cannot be sorted on (message 1235), and for a metric that no longer exists.
    void Save(const std::shared_ptr<ISortList>& sortList, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Appends the "eS" element. Status 3 for a sort without object, and (without error
    // information) for a criterion on an object that is neither a custom group nor an attribute.
    void SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Unless `mode` is 0, takes the sort out of the registry; lets the document, the object and
    // the criterion go. Never raises.
    void Terminate(TerminateMode mode);
    // IsValid := whether the object is among the units of the layout's default dataset. A failure
    // (no object, layout or default dataset) is reported and leaves the sort invalid.
    void Validate();

    bool IsFieldContainer() override { return false; }
    RWObjectType ObjectType() override { return RWObjectType::Sort; }

    // The criterion an "eS" element's "aCr" names for `object`: a custom group's text as it
    // stands; for an attribute, its form in the default dataset of `layout`, else the form
    // object of that ID (nothing when none is found). Leaves `criterion` as it was without
    // "aCr", for other object types, and when the forms cannot be read (reported). Raises 91 for
    // "aCr" with no object.
    static void CriterionFromXML(CRWDocument& document, const std::shared_ptr<CRWLayout>& layout,
                                 const XMLDOMElement& element,
                                 const std::shared_ptr<IServerObject>& object, Variant& criterion);
    // The criterion a definition's sort entry of sort type 2 gives: its form, or Empty when the
    // entry names none (a missing form is no criterion, so the sort stays writable).
    static Variant FormCriterion(const std::shared_ptr<ISortSource>& entry);

private:
    CRWDocument& Document() const;
    void GetVKBObjectFromXML(const XMLDOMElement& element, ErrorInfoPtr& errorInfo, RWStatus& status);

    bool ascending_ = true;
    bool isValid_ = true;
    int32_t parentPosition_ = 1;
    std::shared_ptr<IServerObject> vkbObject_;
    std::weak_ptr<CRWDocument> document_;
    std::weak_ptr<CRWGroupUnit> groupUnit_;
    std::weak_ptr<CRWLayout> layout_;
    std::string id_;
    Variant criterion_;
};

}  // namespace rw
