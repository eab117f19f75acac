#pragma once

#include <memory>
#include <string>

#include "core/RWDoorway.h"
#include "reportwriting/IZEPRWFieldsCollection.h"

namespace rw {

class CRWFieldsCollection;

// A field collection as the host sees it; each member forwards to the collection's own and raises
// its failure as a ComError.
class CRWFieldsCollectionFace : public IZEPRWFieldsCollection, private RWDoorway<CRWFieldsCollection, std::shared_ptr<CRWFieldsCollection>> {
public:
    explicit CRWFieldsCollectionFace(std::shared_ptr<CRWFieldsCollection> collection) : RWDoorway(std::move(collection)) {}

    void Add(const std::string& id) override;
    int32_t Count() override;
    bool Exists(const std::string& id) override;
    std::shared_ptr<IZEPIterator> GetIterator() override;

    using RWDoorway::Represented;

};

}  // namespace rw
