#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "core/CRWDocument.h"
#include "core/RWDoor.h"
#include "core/modRWErrorTrap.h"
#include "reportwriting/RWError.h"

namespace rw {

// What a host face derives from when it stands for something it holds itself (docs/host-faces.md,
// "One door"). `Target` is reached only through Enter, which passes the door first, so a member
// added to the face passes it too: it cannot reach what it works on otherwise. `Link` is how the
// face holds it: strongly (the document's own face owns the document) or weakly.
//
// Faces of model objects with a lifetime derive from RWModelFace, which is the same door with the
// object's liveness checked; objects that are their own face (a value list, a sort, a walk) derive
// from RWOwnDoor.
template <class Target, class Link = std::weak_ptr<Target>>
class RWDoorway {
public:
    explicit RWDoorway(Link target) : target_(std::move(target)) {}

protected:
    // Runs `body` with what the face stands for, once the call passed the door; raises 91 once it
    // is gone. What the call works on (RWCallGrounds) the face notes itself, once: a host call's
    // edit notes it (RWHostEdit), and so does the face of the document for its other members.
    template <class Body>
    auto Enter(Body&& body) const {
        door_.Pass();
        const std::shared_ptr<Target> target = Locked();
        if (!target) throw RWError::MissingObject(TargetName());
        return std::forward<Body>(body)(*target);
    }
    // What the face stands for, for the library's own code that recognises a face the host
    // passes back, inside a call that has passed the door; null once it is gone.
    std::shared_ptr<Target> Represented() const { return Locked(); }

private:
    std::shared_ptr<Target> Locked() const {
        if constexpr (std::is_same_v<Link, std::weak_ptr<Target>>) {
            return target_.lock();
        } else {
            return target_;
        }
    }
    static const char* TargetName() { return std::is_same_v<Target, CRWDocument> ? "document" : "object"; }

    RWDoor door_;
    Link target_;
};

// What an object that is its own face derives from: every host member it has begins with Pass.
// Such objects hold no document (a value list, a criterion, a widget, a walk), so there is
// nothing of the document to reach through a door; the walking test holds every member of theirs
// to it (tests/core/OneDoorTest.cpp).
class RWOwnDoor {
protected:
    // Raises the door's refusal as the host sees a failure, a ComError.
    void Pass() const {
        HostPlain([this] { door_.Pass(); });
    }

private:
    RWDoor door_;
};

}  // namespace rw
