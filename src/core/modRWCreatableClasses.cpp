#include "core/modRWCreatableClasses.h"

#include <string_view>

#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/ZEPRWFactory.h"

namespace rw {

namespace {

UnknownPtr MakeFactory() { return ZEPRWFactory::Create(); }

struct CreatableClass {
    std::string_view classId;
    UnknownPtr (*make)();
};

constexpr CreatableClass kCreatableClasses[] = {
    {clsid::ZEPRWFactory, &MakeFactory},
};

// Runs when the library is loaded. The build links this file into every program that uses the
// library, though nothing refers to it by name.
[[maybe_unused]] const bool kRegistered =
    (RegisterCreatableClasses(ComponentRegistry::Instance()), true);

}  // namespace

void RegisterCreatableClasses(ComponentRegistry& registry) {
    for (const auto& creatable : kCreatableClasses) {
        registry.Register(creatable.classId, creatable.make);
    }
}

}  // namespace rw
