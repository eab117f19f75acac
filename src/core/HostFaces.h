#pragma once

#include <memory>

#include "reportwriting/RWError.h"

namespace rw {

// The one face a model object hands out: the face kept in `kept` while the host holds it, else a
// new one made of `owner`. So the host gets the same face for as long as it keeps one, and the
// model does not keep its face alive.
template <class Face, class Owner>
std::shared_ptr<Face> RWHandOutFace(std::weak_ptr<Face>& kept, std::shared_ptr<Owner> owner) {
    auto face = kept.lock();
    if (!face) {
        face = std::make_shared<Face>(std::move(owner));
        kept = face;
    }
    return face;
}

// The document an object the host may hold refers to; 91 once the document is gone.
template <class Document>
Document& RWLockDocument(const std::weak_ptr<Document>& document) {
    const auto locked = document.lock();
    if (!locked) throw RWError::MissingObject("document");
    return *locked;  // the document outlives the call: its owner holds it
}

}  // namespace rw
