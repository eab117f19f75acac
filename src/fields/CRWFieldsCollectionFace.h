#pragma once

#include <memory>
#include <string>

#include "reportwriting/IZEPRWFieldsCollection.h"

namespace rw {

class CRWFieldsCollection;

// A field collection as the host sees it; each member forwards to the collection's own and raises
// its failure as a ComError.
class CRWFieldsCollectionFace : public IZEPRWFieldsCollection {
public:
    explicit CRWFieldsCollectionFace(std::shared_ptr<CRWFieldsCollection> collection)
        : collection_(std::move(collection)) {}

    void Add(const std::string& id) override;
    int32_t Count() override;
    bool Exists(const std::string& id) override;
    std::shared_ptr<IZEPIterator> GetIterator() override;

    const std::shared_ptr<CRWFieldsCollection>& Represented() const { return collection_; }

private:
    std::shared_ptr<CRWFieldsCollection> collection_;
};

}  // namespace rw
