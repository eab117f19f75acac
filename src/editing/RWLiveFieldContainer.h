#pragma once

#include <memory>
#include <string>

namespace rw {

class CRWStorage;
class IRWFieldContainer;

// The subsection or panel registered under `id`; null for an unknown ID or any other object (a
// panel stack holds panels, not fields). Never raises for the ID.
std::shared_ptr<IRWFieldContainer> RWLiveFieldContainer(CRWStorage& storage, const std::string& id);

}  // namespace rw
