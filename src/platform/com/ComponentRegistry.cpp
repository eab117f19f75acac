/*
 * Maps class ids, upper-cased so that case does not matter, to the factories that create
 * components. The shared registry fills itself with the defaults on first use. ScopedComponent
 * swaps a factory in for its own lifetime and then puts the earlier one back, so scopes on the
 * same id must end in reverse order.
 */
#include "reportwriting/ComponentRegistry.h"

#include <cctype>

#include "platform/PlatformComponents.h"

namespace rw {

// Registration has to go through the reference passed: calling Instance() from there would
// re-enter the initialization of its static.
ComponentRegistry::ComponentRegistry() { RegisterPlatformComponents(*this); }

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

std::string ComponentRegistry::Normalize(std::string_view classId) {
    std::string key(classId);
    for (auto& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

ComponentRegistry::Factory ComponentRegistry::Register(std::string_view classId, Factory factory) {
    std::lock_guard lock(mutex_);
    auto& slot = factories_[Normalize(classId)];
    // After the swap `factory` holds the earlier one, empty if the id had none.
    std::swap(slot, factory);
    return factory;
}

UnknownPtr ComponentRegistry::Create(std::string_view classId) const {
    Factory factory;
    {
        std::lock_guard lock(mutex_);
        const auto found = factories_.find(Normalize(classId));
        if (found != factories_.end()) factory = found->second;
    }
    // Runs with the lock released, so a factory may itself use the registry.
    UnknownPtr object = factory ? factory() : nullptr;
    if (!object) {
        throw RWError(errors::CannotCreateComponent,
                      "Component can't create object: " + std::string(classId));
    }
    return object;
}

ScopedComponent::ScopedComponent(std::string_view classId, ComponentRegistry::Factory factory)
    : classId_(classId),
      previous_(ComponentRegistry::Instance().Register(classId, std::move(factory))) {}

ScopedComponent::~ScopedComponent() {
    ComponentRegistry::Instance().Register(classId_, std::move(previous_));
}

}  // namespace rw
