#pragma once

#include <memory>

#include "platform/server/CServerBuilder.h"
#include "platform/server/CTemplate.h"
#include "platform/server/CThresholdSetList.h"
#include "reportwriting/server/IThresholds.h"

// Threshold sets put into a server definition before a document loads it.
namespace rw::test {

// Adds a threshold set to the list, enabled or not.
inline void AddThreshold(const std::shared_ptr<IThresholdSetOwner>& owner, bool enabled) {
    std::dynamic_pointer_cast<server::CThresholdSet>(owner->ThresholdSets()->Add(0))->SetEnabled(enabled);
}

// A grid/graph node in the subsection whose template has one entry with a threshold.
inline std::shared_ptr<server::CTemplate> GridGraphWithThreshold(server::CServerBuilder& builder,
                                                                 server::CNodeBuilder& subsection, bool enabled) {
    auto made = std::static_pointer_cast<server::CTemplate>(builder.AddObject(server::kTypeTemplate, "Grid"));
    subsection.Child(server::kNodeTemplate, 0).Node()->SetTemplate(made);
    AddThreshold(made->AddThresholdEntry(), enabled);
    return made;
}

}  // namespace rw::test
