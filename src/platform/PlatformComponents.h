#pragma once

namespace rw {

class ComponentRegistry;

// Registers the default stand-in of every outside component under its class id.
void RegisterPlatformComponents(ComponentRegistry& registry);

}  // namespace rw
