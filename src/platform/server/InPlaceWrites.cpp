/*
 * Keeps a per-thread list of raw manipulator pointers ordered by last use, whose back entry
 * decides where an in-place write is held. Opened and Closed must run on the same thread, or the
 * pointer stays listed.
 */
#include "platform/server/InPlaceWrites.h"

#include <algorithm>
#include <vector>

#include "platform/server/CDocumentManipulator.h"

namespace rw::server {

namespace {

// The manipulators open on this thread, the one used last at the end. A handful at most: one a
// document with a batch open.
std::vector<CDocumentManipulator*>& OpenOnThread() {
    thread_local std::vector<CDocumentManipulator*> open;
    return open;
}

}  // namespace

void InPlaceWrites::Opened(CDocumentManipulator& manipulator) { OpenOnThread().push_back(&manipulator); }

void InPlaceWrites::Closed(CDocumentManipulator& manipulator) {
    auto& open = OpenOnThread();
    const auto found = std::find(open.rbegin(), open.rend(), &manipulator);
    // A reverse iterator's base lies one past its element, so next(found).base() is the element
    // itself.
    if (found != open.rend()) open.erase(std::next(found).base());
}

void InPlaceWrites::Used(CDocumentManipulator& manipulator) {
    auto& open = OpenOnThread();
    if (open.empty() || open.back() == &manipulator) return;
    const auto found = std::find(open.rbegin(), open.rend(), &manipulator);
    // Moves the entry to the end and keeps the others' order: with A, B, C open, using A gives B,
    // C, A.
    if (found != open.rend()) std::rotate(std::next(found).base(), found.base(), open.end());
}

uint64_t InPlaceWrites::NewEra() {
    thread_local uint64_t last = 0;
    // Starts at 1, leaving 0 to mean no holder.
    return ++last;
}

CDocumentManipulator* InPlaceWrites::Holder() {
    const auto& open = OpenOnThread();
    // Does not fall back to an earlier manipulator.
    if (open.empty() || open.back()->TakingBack()) return nullptr;
    return open.back();
}

uint64_t InPlaceWrites::Era() {
    const CDocumentManipulator* holder = Holder();
    return holder ? holder->Era() : 0;
}

void InPlaceWrites::Keep(CDocumentManipulator& holder, TakeBack&& takeBack) { holder.KeepUntold(std::move(takeBack)); }

}  // namespace rw::server
