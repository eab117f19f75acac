#pragma once

#include <memory>
#include <utility>

#include "reportwriting/IZEPIterator.h"

namespace rw {

// Walks the model objects of another iterator and hands out their host faces (null for a position
// that holds no `Model`).
template <class Model>
class RWFacesIterator : public IZEPIterator {
public:
    explicit RWFacesIterator(std::shared_ptr<IZEPIterator> models) : models_(std::move(models)) {}
    UnknownPtr Current() override {
        const auto model = QueryInterface<Model>(models_->Current());
        return model ? UnknownPtr(model->Face()) : nullptr;
    }
    bool MoveNext() override { return models_->MoveNext(); }
    void Reset() override { models_->Reset(); }

private:
    std::shared_ptr<IZEPIterator> models_;
};

}  // namespace rw
