#pragma once

#include <memory>

#include "core/RWDoorway.h"
#include "reportwriting/IZEPIterator.h"

namespace rw {

class CRWPropValuesIterator;

// The host's view of a property-value cursor: Current() holds the pair as an object that answers
// IZEPRWPropValue, or a null object where the cursor has no pair.
class CRWPropValuesIteratorFace : public IZEPIterator, private RWOwnDoor {
public:
    explicit CRWPropValuesIteratorFace(std::shared_ptr<CRWPropValuesIterator> iterator);

    UnknownPtr Current() override;
    bool MoveNext() override;
    void Reset() override;

private:
    std::shared_ptr<CRWPropValuesIterator> iterator_;
};

}  // namespace rw
