#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "core/RWDoorway.h"
#include "core/TerminateMode.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IZEPRWGridGraphTargets.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;
class CRWReferences;
class IDefinitionNode;

// The document's grid/graph targets: per grid/graph and unit, the fields it acts on (references
// in the registry, cluster "<grid/graph ID>,<unit>") and its ShowAll and UseDesiredElement
// settings. Its model members and the host's coincide, so it is its own host face; the host
// members raise a ComError on failure.
class CRWGridGraphTargets : public IZEPRWGridGraphTargets, private RWOwnDoor {
public:
    // Keeps the document and starts both setting lists empty. Status 3 with `errorInfo` on failure.
    void Construct(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Reads the control definitions of the grid/graph's template node: both settings of each
    // unit, and its targets by node key (resolved by the registry's FinalizeLoad). Status 3 with
    // `errorInfo` for a unit whose settings were loaded already (two definitions for one unit, or
    // the grid/graph loaded twice) or a target node that belongs to no field; the units read
    // before it stay.
    void LoadTargets(const std::string& gridGraphID, const std::shared_ptr<IDefinitionNode>& templateNode,
                     ErrorInfoPtr& errorInfo, RWStatus& status);
    // Writes a control definition per unit of the grid/graph's template that has targets still in
    // the document, each target given a group-by section for the unit when it has none, and sets
    // the settings on that control (a setting never loaded or set counts as False). Traps
    // nothing: a failed manipulation raises its error, the controls added before it staying.
    void SaveTargets(const std::string& gridGraphID, const std::shared_ptr<IDefinitionNode>& templateNode);
    // Releases the document and the settings. Never raises.
    void Terminate(TerminateMode mode);

    bool GetShowAll(const std::string& gridGraphID, const std::string& unit) override;
    std::shared_ptr<IZEPRWFieldsCollection> GetTargets(const std::string& gridGraphID,
                                                       const std::string& unit) override;
    bool GetUseDesiredElement(const std::string& gridGraphID, const std::string& unit) override;
    void SetShowAll(const std::string& gridGraphID, const std::string& unit, bool value) override;
    void SetTargets(const std::string& gridGraphID, const std::string& unit,
                    const std::shared_ptr<IZEPRWFieldsCollection>& fields) override;
    void SetUseDesiredElement(const std::string& gridGraphID, const std::string& unit, bool value) override;

private:
    using Settings = std::unordered_map<std::string, bool>;  // by folded key

    // "<grid/graph ID>,<unit>", "" standing for the metrics.
    static std::string Key(const std::string& gridGraphID, const std::string& unit);
    static bool Setting(const Settings& settings, const std::string& key);
    CRWDocument& Document() const;
    CRWReferences& References() const;

    CRWDocument* document_ = nullptr;  // the document owns its targets
    Settings showAll_;
    Settings useDesiredElement_;
};

}  // namespace rw
