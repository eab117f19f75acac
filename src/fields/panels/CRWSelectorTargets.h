#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/RWLifetime.h"
#include "core/TerminateMode.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;
class IRWFieldSelector;
class CRWReferences;
class CRWSelectorTarget;
class CRWSelectorTargetsFace;
class CRWStringConcatenator;
class CRWUndoStack;
class IRWField;
class IRWObject;
class IRWReference;
class ISelectorTargetDefinition;
class IZEPIterator;
class IZEPRWSelectorTargets;
class XMLDOMElement;

// The fields a selector acts on, in the order of the selector's reference cluster in the
// document's reference registry ("<selector ID>,135"). It keeps no list of its own. A target
// whose field cannot be found (one read from the definition and not resolved, or one whose field
// is gone) is passed over by every reader and left alone by SetTargets.
class CRWSelectorTargets : public virtual IUnknown,
                           public RWLifetime,
                           public std::enable_shared_from_this<CRWSelectorTargets> {
public:
    // Keeps the document, the selector and the selector's ID. Status 3 with `errorInfo` on failure.
    void Construct(CRWDocument& document, IRWFieldSelector& selector, ErrorInfoPtr& errorInfo, RWStatus& status);

    // 0 without targets or before Construct.
    int32_t Count();
    // The target at a 1-based position; null outside 1..Count (the failure is reported).
    std::shared_ptr<CRWSelectorTarget> Item(int32_t position);
    // Whether the ID is a target; false on any failure.
    bool Exists(const std::string& targetID);
    // The names of the target fields joined with ", "; "" when there is none.
    virtual std::string Text();
    // The IDs of the target fields joined with ","; "" when there is none.
    std::string GetFieldIDs();
    std::string GetFieldNames();

    // Appends a target, logged as one undo record when `logUndo` is set, and notifies property 135.
    // The ID is not checked against the document's fields. Status 3, nothing changed, for an ID
    // already a target.
    void Add(const std::string& targetID, bool logUndo, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Drops a target, logged and notified like Add. Status 3, nothing changed, for an ID that is
    // not a target.
    void Remove(const std::string& targetID, bool logUndo, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Makes the targets those of `targetIDs`: the targets not among them leave (in target order),
    // then the IDs not yet targets join (in the given order), each logged and notified on its own,
    // and one more notification when anything changed. Status 3 before any change for an empty or
    // repeated ID.
    void SetTargets(const std::vector<std::string>& targetIDs, ErrorInfoPtr& errorInfo, RWStatus& status);
    void Clear(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Prunes the targets once the selector switches panel stacks (action type 2): only a single
    // panel-stack target may stay. Each dropped target is logged. Status 3 when the selector
    // cannot be read.
    void ChangeActionType(int32_t previousActionType, ErrorInfoPtr& errorInfo, RWStatus& status);
    // An iterator over the target fields. Status 3 with `errorInfo` on failure.
    void GetIterator(std::shared_ptr<IZEPIterator>& iterator, ErrorInfoPtr& errorInfo, RWStatus& status);

    // Takes the targets of the selector's definition as node keys; the document's load resolves
    // them to field IDs. Status 3 when a key's node is not a possible target.
    void Load(const std::shared_ptr<ISelectorTargetDefinition>& definition, ErrorInfoPtr& errorInfo,
              RWStatus& status);
    // Writes the targets into the selector's control on the server, rebuilding the control unless
    // its current element stays, and gives the selector the control's key. Status 3 with
    // `errorInfo` when a node cannot be found or a manipulation fails.
    virtual void Save(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Adds the targets of the "eSTs" element below `element` that name objects of the document,
    // without undo records. Status 3 when there is no "eSTs".
    void LoadFromXML(const XMLDOMElement& element, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Appends the "eSTs" element. Status 3 with `errorInfo` when an append fails.
    void SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Drops every target, known or not, each notified; then the document and the selector. Never
    // raises.
    void Terminate(TerminateMode mode);

    // The host's face of the list, the same object while the host holds it. Raises 91 before
    // Construct and after Terminate.
    std::shared_ptr<IZEPRWSelectorTargets> Face();

private:
    // Raise 91 before Construct and after Terminate.
    CRWDocument& Document() const;
    IRWFieldSelector& Selector() const;
    CRWReferences& Registry() const;
    CRWUndoStack& UndoLog() const;
    // The key of the registry's cluster of the selector's targets.
    std::string ClusterKey() const;
    // The cluster's references in order; empty without a cluster.
    std::vector<std::shared_ptr<IRWReference>> References() const;
    // Keeps only the references `keep` picks, in their order, and answers the IDs of the others.
    std::vector<std::string> KeepOnly(const std::function<bool(const IRWReference&)>& keep);
    // The target's field; null for a target whose field cannot be found.
    std::shared_ptr<IRWField> FieldOf(const IRWReference& target) const;
    // The found target fields' `member` joined with `separator`.
    std::string JoinFields(const std::function<std::string(IRWField&)>& member, const char* separator) const;
    // The undo record of each dropped target, then one notification when any was dropped.
    void Dropped(const std::vector<std::string>& targetIDs, ErrorInfoPtr& errorInfo, RWStatus& status);
    void Notify(ErrorInfoPtr& errorInfo, RWStatus& status);
    // The node keys Save hands the server, in target order.
    // A failed manipulation ends the save, `errorInfo` filled by it.
    std::vector<std::string> TargetNodeKeys(int32_t actionType, ErrorInfoPtr& errorInfo);
    std::string GroupByNodeKey(IRWField& field, int32_t actionType, ErrorInfoPtr& errorInfo);
    // Gives the selector the key of the control the save made; a take-back of the batch past that
    // control gives it back the key it had.
    void KeepControlKey(const std::string& key);

    CRWDocument* document_ = nullptr;       // the document owns the selector
    IRWFieldSelector* selector_ = nullptr;  // the selector owns its targets
    std::string selectorID_;
    std::weak_ptr<CRWSelectorTargetsFace> face_;
};

// The selector kind's share of the field store: its "eSTs" inside the selector's "eF", and a
// target a field brings back with its "eR" of property 135. `selector` must be a
// IRWFieldSelector; status 3 with `errorInfo` otherwise or on failure.
void WriteSelectorTargetsXML(IRWObject& selector, CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo,
                             RWStatus& status);
void ReadSelectorTargetsXML(IRWObject& selector, int32_t mode, const XMLDOMElement& element, int32_t what,
                            int32_t except, ErrorInfoPtr& errorInfo, RWStatus& status);
void AddRestoredSelectorTarget(IRWObject& selector, const std::string& targetID, ErrorInfoPtr& errorInfo,
                               RWStatus& status);

}  // namespace rw
