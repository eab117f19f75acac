#pragma once

#include <memory>
#include <utility>

#include <string>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/modRWErrorTrap.h"
#include "reportwriting/RWError.h"

namespace rw {

// The part every host face of a model object shares: it holds the document and the object
// weakly, since the host may keep the face longer than either lives, and runs each member with
// both held, any failure reaching the host as a ComError (91 once either is gone).
template <class Model>
class RWModelFace {
public:
    RWModelFace(std::weak_ptr<CRWDocument> document, std::weak_ptr<Model> model)
        : document_(std::move(document)), model_(std::move(model)) {}

    // The model object the face stands for; null once it is gone.
    std::shared_ptr<Model> Represented() const { return document_.lock() ? model_.lock() : nullptr; }

protected:
    template <class Body>
    auto Call(Body&& body) const {
        return HostPlain([&] { return Held([&](CRWDocument&, Model& model) { return std::forward<Body>(body)(model); }); });
    }
    // Runs `body` with the document and the object, both held for the call; raises 91 once either
    // is gone.
    template <class Body>
    auto Held(Body&& body) const {
        const auto document = document_.lock();
        const auto model = model_.lock();
        if (!document || !model) throw RWError::MissingObject("model object");
        return std::forward<Body>(body)(*document, *model);
    }

private:
    std::weak_ptr<CRWDocument> document_;
    std::weak_ptr<Model> model_;
};

// The host face of a model object; null for no object.
template <class Model>
auto RWFaceOrNull(const std::shared_ptr<Model>& model) -> decltype(model->Face()) {
    return model ? model->Face() : nullptr;
}

// The face of the registered object `id` of `document`, made on first request and kept in
// `cache` for as long as the host holds it. Raises 91 without a document or once the object has
// left the registry.
template <class Face, class Model>
std::shared_ptr<Face> RWFaceOf(std::weak_ptr<Face>& cache, CRWDocument* document, const std::string& id) {
    if (auto face = cache.lock()) return face;
    if (!document) throw RWError::MissingObject("document");
    const auto model = RWRequire(QueryInterface<Model>(RWRequire(document->Storage(), "object registry")->GetObject(id)),
                                 "model object");
    auto face = std::make_shared<Face>(document->weak_from_this(), model);
    cache = face;
    return face;
}

}  // namespace rw
