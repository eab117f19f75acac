#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "reportwriting/IUnknown.h"
#include "reportwriting/RWError.h"

namespace rw {

// Creates outside components by class id, as the original platform's class registration did.
// The stand-ins of the platform are registered as defaults on first use; a host or a test
// registers its own under the same class id to replace one. Class ids compare case-insensitively.
class ComponentRegistry {
public:
    using Factory = std::function<UnknownPtr()>;

    static ComponentRegistry& Instance();

    // Replaces whatever was registered under `classId`; returns the factory it replaced.
    Factory Register(std::string_view classId, Factory factory);
    // Raises 429 when nothing is registered under `classId` or the factory makes nothing.
    UnknownPtr Create(std::string_view classId) const;

private:
    ComponentRegistry();
    static std::string Normalize(std::string_view classId);

    mutable std::mutex mutex_;
    std::unordered_map<std::string, Factory> factories_;
};

// Creates the component registered under `classId` and asks it for interface I.
// Raises 429 when it cannot be created and 430 when it does not implement I.
template <class I>
std::shared_ptr<I> CreateComponent(std::string_view classId) {
    auto object = ComponentRegistry::Instance().Create(classId);
    auto typed = std::dynamic_pointer_cast<I>(object);
    if (!typed) {
        throw RWError(430, "Class does not support the expected interface: " + std::string(classId));
    }
    return typed;
}

// Registers a factory for the lifetime of the scope and puts the previous one back after it.
class ScopedComponent {
public:
    ScopedComponent(std::string_view classId, ComponentRegistry::Factory factory);
    ~ScopedComponent();
    ScopedComponent(const ScopedComponent&) = delete;
    ScopedComponent& operator=(const ScopedComponent&) = delete;

private:
    std::string classId_;
    ComponentRegistry::Factory previous_;
};

}  // namespace rw
