#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/IUnknown.h"

namespace rw {

class IElement;

// The elements of one group-by level of a live document, in order.
class IElementList : public virtual IUnknown {
public:
    virtual int32_t Count() const = 0;
    // Fails with BadIndex outside 1..Count.
    virtual std::shared_ptr<IElement> Item(int32_t position) const = 0;
};

// One group-by level of a live document as its rows are grouped now. It answers IElementList too.
class IGroupByInformation : public virtual IUnknown {
public:
    // The key of the level's node in the definition.
    virtual std::string Key() const = 0;
    // The element the level shows; null when the level has no elements.
    virtual std::shared_ptr<IElement> CurrentElement() const = 0;
};

// One value a group-by level groups its rows into.
class IElement : public virtual IUnknown {
public:
    virtual std::string Key() const = 0;
    // The next inner level below this element; null below the innermost level. The library passes
    // no element source.
    virtual std::shared_ptr<IGroupByInformation> GroupByInformation(const UnknownPtr& elementSource) const = 0;
};

}  // namespace rw
