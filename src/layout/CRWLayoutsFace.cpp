#include "layout/CRWLayoutsFace.h"

#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"

namespace rw {

int32_t CRWLayoutsFace::Count() {
    return TrapSilently(0, [&] { return Call([](CRWLayouts& layouts) { return layouts.Count(); }); });
}

std::shared_ptr<IZEPIterator> CRWLayoutsFace::GetIterator() {
    return TrapSilently(std::shared_ptr<IZEPIterator>(),
                        [&] { return Call([](CRWLayouts& layouts) { return layouts.GetIterator(); }); });
}

UnknownPtr CRWLayoutsFace::Item(const std::string& id) {
    return TrapSilently(UnknownPtr(), [&] { return Call([&](CRWLayouts& layouts) { return UnknownPtr(layouts.ItemByID(id)); }); });
}

}  // namespace rw
