#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/RWDoorway.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IZEPRWPropValues.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWPropValue;
class CRWPropValuesIterator;
class IZEPRWFactory;

// An ordered list of (property id, value) pairs, the unit in which property changes travel
// between the host, the dialogs and the model. Pairs are only ever appended; the same id may
// occur any number of times and consumers apply them in order. Make lists with make_shared:
// iterators share the list.
class CRWPropValues : public IZEPRWPropValues, public std::enable_shared_from_this<CRWPropValues>, private RWOwnDoor {
public:
    CRWPropValues();

    // Keeps the factory that made the list alive as long as the list.
    void Initialize(const std::shared_ptr<IZEPRWFactory>& owner);

    // Appends a pair; status Failed (and no error information, no report) when it could not.
    void Add(int32_t prop, const Variant& value, ErrorInfoPtr& errorInfo, RWStatus& status);
    int32_t Count() override;
    // The pair at 1-based `index`; raises 9 outside 1..Count().
    std::shared_ptr<CRWPropValue> Item(int32_t index);
    // A new iterator over the pairs present now. On Failed the iterator has already been stored
    // and must not be used.
    void GetIterator(std::shared_ptr<CRWPropValuesIterator>& iterator, ErrorInfoPtr& errorInfo,
                     RWStatus& status);

    // IZEPRWPropValues: Add raises 7 when the pair could not be added; GetIterator raises the
    // error of a failed iterator.
    void Add(int32_t prop, const Variant& value) override;
    std::shared_ptr<IZEPIterator> GetIterator() override;

    // The library's own list behind a list the host passes to a ChangeProperties member. Raises
    // 91 for no list and 13 for a list that this library did not make.
    static std::shared_ptr<CRWPropValues> FromHost(const std::shared_ptr<IZEPRWPropValues>& values);

private:
    std::shared_ptr<IZEPRWFactory> owner_;
    std::vector<std::shared_ptr<CRWPropValue>> items_;
};

}  // namespace rw
