#pragma once

#include <memory>

#include "reportwriting/IZEPRWFactory.h"

namespace rw {

class RWRuntime;

// The library's one creatable class: where a host gets documents and property-value lists.
// Making the first factory (or any library object) in a thread starts the library up there.
class ZEPRWFactory : public IZEPRWFactory, public std::enable_shared_from_this<ZEPRWFactory> {
public:
    // Factories are always shared: the documents and lists they make keep them as their parent.
    static std::shared_ptr<ZEPRWFactory> Create();

    std::shared_ptr<IZEPRWDocument> NewZEPRWDocument() override;
    std::shared_ptr<IZEPRWPropValues> NewZEPRWPropValues() override;

private:
    ZEPRWFactory();

    std::shared_ptr<RWRuntime> runtime_;
};

}  // namespace rw
