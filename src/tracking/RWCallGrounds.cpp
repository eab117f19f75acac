/*
 * Keeps a stack of what the running calls on a document work on, pushed and popped by Held. A
 * removal is checked against each entry but the last, which is the asking call's own, and throws
 * on overlap. An end put off by EndWhenDone runs once the stack empties.
 */
#include "tracking/RWCallGrounds.h"

#include <string>
#include <utility>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/IRWObject.h"
#include "layout/CRWLayout.h"
#include "platform/com/ServiceCall.h"

namespace rw {

RWCallGrounds::Held::Held(CRWDocument* document, Ground ground) : document_(document) {
    if (!document) return;
    grounds_ = &document->CallGrounds();
    grounds_->grounds_.push_back(ground);
}

RWCallGrounds::Held::~Held() {
    if (!grounds_) return;
    grounds_->grounds_.pop_back();
    // The flag is cleared before Terminate, so a call that starts and ends inside it does not
    // terminate again.
    if (grounds_->grounds_.empty() && std::exchange(grounds_->endWhenDone_, false)) document_->Terminate();
}

bool RWCallGrounds::EndWhenDone() {
    if (grounds_.empty()) return false;
    endWhenDone_ = true;
    return true;
}

void RWCallGrounds::RefuseRemoval(CRWDocument& document, const CRWLayout* layout, const char* asked) const {
    // Written as outer + 1 because size() - 1 would wrap on an empty stack; with two calls only
    // index 0 is tested.
    for (std::size_t outer = 0; outer + 1 < grounds_.size(); ++outer) {
        if (!Covers(document, grounds_[outer], layout)) continue;
        throw ReentryRefused(std::string(asked) +
                             " is refused while another call of the host's works on it; ask again once that call "
                             "has returned.");
    }
}

void RWCallGrounds::RefuseRemovalOf(CRWDocument& document, IRWObject& object, const char* asked) const {
    if (Nested()) RefuseRemoval(document, LayoutOf(document, object), asked);
}

const CRWLayout* RWCallGrounds::LayoutOf(CRWDocument& document, IRWObject& object) {
    if (const auto* layout = dynamic_cast<const CRWLayout*>(&object)) return layout;
    const auto& storage = document.Storage();
    const std::string id = object.ID();
    if (!storage || !storage->IsRegistered(id)) return nullptr;
    return dynamic_cast<const CRWLayout*>(storage->GetAncestor(id, RWObjectType::Layout).get());
}

bool RWCallGrounds::Covers(CRWDocument& document, const Ground& ground, const CRWLayout* layout) {
    const CRWLayout* worked = ground.object ? LayoutOf(document, *ground.object) : ground.layout;
    // Null on either side overlaps everything, so only two known, different layouts pass.
    return !worked || !layout || worked == layout;
}

}  // namespace rw
