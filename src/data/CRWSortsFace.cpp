/*
 * Forwards the host's calls to the sort list behind the face. Each method runs its work inside
 * HostPlain and then Enter, which supplies the list, so a new method should nest them in the same
 * order.
 */
#include "data/CRWSortsFace.h"

#include "core/RWHostIterator.h"
#include "core/modRWErrorTrap.h"
#include "data/CRWSort.h"
#include "data/CRWSorts.h"

namespace rw {

std::shared_ptr<IZEPRWSort> CRWSortsFace::Add(const std::shared_ptr<IServerObject>& object,
                                              const Variant& criterion, bool ascending,
                                              int32_t parentPosition) {
    return HostPlain([&] {
        return Enter([&](CRWSorts& sorts) {
            // A null from the list stays null through this conversion.
            return std::shared_ptr<IZEPRWSort>(sorts.Add(object, criterion, ascending, parentPosition));
        });
    });
}

int32_t CRWSortsFace::Count() {
    return HostPlain([&] { return Enter([](CRWSorts& sorts) { return sorts.Count(); }); });
}

std::shared_ptr<IZEPIterator> CRWSortsFace::GetIterator() {
    // The host gets the registry's iterator through RWHostWalk, not directly.
    return HostPlain([&] { return Enter([](CRWSorts& sorts) { return RWHostWalk(sorts.GetIterator()); }); });
}

std::shared_ptr<IZEPRWSort> CRWSortsFace::Item(int32_t index) {
    return HostPlain([&] { return Enter([&](CRWSorts& sorts) { return std::shared_ptr<IZEPRWSort>(sorts.Item(index)); }); });
}

}  // namespace rw
