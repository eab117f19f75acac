/*
 * Passes the host's iterator calls on to a shared cursor, calling Pass() before each; the position
 * lives in the cursor, so faces over the same one move together.
 */
#include "properties/CRWPropValuesIteratorFace.h"

#include "properties/CRWPropValue.h"
#include "properties/CRWPropValuesIterator.h"
#include "reportwriting/RWError.h"

namespace rw {

CRWPropValuesIteratorFace::CRWPropValuesIteratorFace(
    std::shared_ptr<CRWPropValuesIterator> iterator)
    : iterator_(std::move(iterator)) {
    // Checked once here, so the methods below use the pointer without a test.
    if (!iterator_) throw RWError::MissingObject("property-value iterator");
}

UnknownPtr CRWPropValuesIteratorFace::Current() {
    Pass();
    return iterator_->Current();
}

bool CRWPropValuesIteratorFace::MoveNext() {
    Pass();
    return iterator_->MoveNext();
}

void CRWPropValuesIteratorFace::Reset() {
    Pass();
    iterator_->Reset();
}

}  // namespace rw
