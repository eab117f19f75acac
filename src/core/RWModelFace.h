#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "core/CRWDocument.h"
#include "core/RWDoor.h"
#include "core/CRWStorage.h"
#include "core/IRWObject.h"
#include "core/RWLifetime.h"
#include "core/modRWErrorTrap.h"
#include "platform/com/ServiceCall.h"
#include "reportwriting/RWError.h"
#include "tracking/RWHostEdit.h"

namespace rw {

// The part every host face of a model object shares (docs/host-faces.md). The face holds the
// document and the object privately and reaches them only through Live, which passes the door
// first (RWDoor: refused with 10 inside a service, with errors::WrongThread from another thread),
// so no member of a face can leave the check out. Each member runs with the document held and
// the object live (RWLifetime):
// once the object was removed or its document is gone, every member fails with 91 in the form its
// own wrapper gives (a ComError, a status 3, or a fallback), and nothing of the object is reached.
//
// `Link` is how the face holds its object: weakly for an object the document owns (the registry
// or a collection keeps it), strongly for one only the face keeps (a field handle).
template <class Model, class Link = std::weak_ptr<Model>>
class RWModelFace {
public:
    RWModelFace(std::weak_ptr<CRWDocument> document, Link model)
        : document_(std::move(document)), model_(std::move(model)) {}

    // The model object the face stands for; null once it is gone. So an object the host passes
    // back is recognised, and one that has left its document is refused.
    std::shared_ptr<Model> Represented() const {
        const std::shared_ptr<Model> model = Locked();
        return document_.lock() && model && model->IsLive() ? model : nullptr;
    }

protected:
    // Runs `body` on the object; any failure reaches the host as a ComError.
    template <class Body>
    auto Call(Body&& body) const {
        return HostPlain([&] { return Held([&](CRWDocument&, Model& model) { return std::forward<Body>(body)(model); }); });
    }
    // The same for a member that only reads: it opens no host call (what it may send, a node made
    // on first use, goes to the server as a call of its own), so a walk of reads costs no batch.
    template <class Body>
    auto Read(Body&& body) const {
        return HostPlain([&] {
            return Live([&](CRWDocument& document, Model& model) {
                const RWCallGrounds::Held onGround(&document, GroundOf(model));
                return std::forward<Body>(body)(model);
            });
        });
    }
    // Runs `body` with the document and the object, both held for the call, as one host call
    // (RWHostEdit); raises 91 once either is gone or the object has ended.
    template <class Body>
    auto Held(Body&& body) const {
        return Live([&](CRWDocument& document, Model& model) {
            return RWHostEdit(
                &document, [&] { return std::forward<Body>(body)(document, model); }, GroundOf(model));
        });
    }
    // Passes the door alone, raising its refusal as the host sees a failure: for a member that
    // reads something of the host's own before it reaches the object.
    void Pass() const {
        HostPlain([this] { door_.Pass(); });
    }
    // Answers `value`, the same for every object of the face's kind, once the call passed the door.
    template <class T>
    T Passed(T value) const {
        Pass();
        return value;
    }
    // Refuses (10) what was `asked` ("Removing a strip") of `object` while a call other than this
    // one works in the layout that holds it: a handler's call made inside that one.
    void RefuseRemovalUnderACall(IRWObject& object, const char* asked) const {
        if (const auto document = document_.lock()) document->CallGrounds().RefuseRemovalOf(*document, object, asked);
    }
    // The same for the removal of what lies outside every layout (a dataset) or of `layout`.
    void RefuseRemovalUnderACall(const CRWLayout* layout, const char* asked) const {
        if (const auto document = document_.lock()) document->CallGrounds().RefuseRemoval(*document, layout, asked);
    }

private:
    // What a call on the object works on: the layout that holds it, when it is an object of the
    // registry; else the whole document.
    static RWCallGrounds::Ground GroundOf(Model& model) {
        if constexpr (std::is_base_of_v<IRWObject, Model>) {
            return {nullptr, &model};
        } else {
            return {};
        }
    }
    // Runs `body` with the document and the object, both held for it, once the call passed the
    // door (before anything of either is touched); raises 91 once either is gone or the object
    // has ended.
    template <class Body>
    auto Live(Body&& body) const {
        static_assert(std::is_base_of_v<RWLifetime, Model>, "a face stands for a model object with a lifetime");
        door_.Pass();
        const auto document = document_.lock();
        const std::shared_ptr<Model> model = Locked();
        if (!document || !model || !model->IsLive()) throw RWError::MissingObject("model object");
        return std::forward<Body>(body)(*document, *model);
    }
    std::shared_ptr<Model> Locked() const {
        if constexpr (std::is_same_v<Link, std::weak_ptr<Model>>) {
            return model_.lock();
        } else {
            return model_;
        }
    }

    RWDoor door_;
    std::weak_ptr<CRWDocument> document_;
    Link model_;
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
