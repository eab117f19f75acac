#pragma once

namespace rw {

class ComponentRegistry;

// Registers every creatable class of the library under its class id, replacing what was there.
// The library does this itself when it is loaded, so that a host can make the factory by class id
// before any object of the library exists.
void RegisterCreatableClasses(ComponentRegistry& registry);

}  // namespace rw
