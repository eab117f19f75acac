#pragma once

#include <memory>
#include <utility>

#include "reportwriting/RWError.h"

namespace rw {

// The one face a model object hands out: the face kept in `kept` while the host holds it, else a
// new one made of `made` (what the face holds of its document and its object). So the host gets
// the same face for as long as it keeps one, and the model does not keep its face alive.
template <class Face, class... Made>
std::shared_ptr<Face> RWHandOutFace(std::weak_ptr<Face>& kept, Made&&... made) {
    auto face = kept.lock();
    if (!face) {
        face = std::make_shared<Face>(std::forward<Made>(made)...);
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
