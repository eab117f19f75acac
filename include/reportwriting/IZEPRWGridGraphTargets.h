#pragma once

#include <memory>
#include <string>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPRWFieldsCollection.h"

namespace rw {

// The fields a grid/graph acts on when one of its units is used as a selector, and how it acts,
// per grid/graph and unit. The unit is the server object ID of the unit's attribute, custom group
// or consolidation, or "Metrics" ("" means the same); units are compared without regard to case.
// Changes are neither undoable nor notified; they reach the server when the document is saved.
class IZEPRWGridGraphTargets : public virtual IUnknown {
public:
    // False when the setting was never loaded or set.
    virtual bool GetShowAll(const std::string& gridGraphID, const std::string& unit) = 0;
    // A new collection of the targets' IDs in order; empty when the unit has none.
    virtual std::shared_ptr<IZEPRWFieldsCollection> GetTargets(const std::string& gridGraphID,
                                                               const std::string& unit) = 0;
    // False when the setting was never loaded or set.
    virtual bool GetUseDesiredElement(const std::string& gridGraphID, const std::string& unit) = 0;
    virtual void SetShowAll(const std::string& gridGraphID, const std::string& unit, bool value) = 0;
    // Replaces the unit's targets by the collection's fields, in its order (null or empty: none).
    // Raises for a collection the library did not make; the targets named before it stay then.
    virtual void SetTargets(const std::string& gridGraphID, const std::string& unit,
                            const std::shared_ptr<IZEPRWFieldsCollection>& fields) = 0;
    virtual void SetUseDesiredElement(const std::string& gridGraphID, const std::string& unit, bool value) = 0;
};

}  // namespace rw
