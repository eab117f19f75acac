#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace rw::server {

class CDocumentManipulator;

// What is written into the server's objects in place, through their own members rather than told
// to a manipulator (a format's values, a node's format, a sort list, a selector's control), is
// held, while a manipulator is open on the thread, by the one used last (opened, marked or told a
// change), as one of its changes:
// its Cancel, or a RollBack to a mark taken before the write, puts the object back as it stood,
// and its Commit makes the write final. So a caller that writes into a definition's objects while
// its batch is open takes those writes back with the batch. Outside any manipulator, and while the
// one used last takes changes back, a write is final at once.
//
// A writer holds an object once an era: the era changes whenever the holder marks a place, commits
// or takes changes back, so a take-back to any mark finds the object as it stood there. Nothing
// is held, nor any take-back made, while no manipulator holds writes.
class InPlaceWrites {
public:
    using TakeBack = std::function<void()>;

    // Told by a manipulator as it is made and as it goes.
    static void Opened(CDocumentManipulator& manipulator);
    static void Closed(CDocumentManipulator& manipulator);
    // Told by a manipulator as it marks its place or is told a change: a step of its document runs,
    // and what is written in place from now on is that document's, whatever manipulator another
    // document opened since.
    static void Used(CDocumentManipulator& manipulator);
    // A new era, never handed out before on this thread.
    static uint64_t NewEra();

    // The era of the manipulator that holds a write made now; 0 when none does.
    static uint64_t Era();
    // Holds what `takeBack()` answers, made only when a manipulator holds the write.
    template <class MakeTakeBack>
    static void Hold(MakeTakeBack&& makeTakeBack) {
        if (CDocumentManipulator* holder = Holder()) Keep(*holder, std::forward<MakeTakeBack>(makeTakeBack)());
    }
    // The same once an era for an object whose `heldEra` it keeps: what `makeTakeBack()` answers
    // puts the object back as it stands now, before its first write of the era.
    template <class MakeTakeBack>
    static void HoldOnce(uint64_t& heldEra, MakeTakeBack&& makeTakeBack) {
        const uint64_t era = Era();
        if (era == 0 || era == heldEra) return;
        Keep(*Holder(), std::forward<MakeTakeBack>(makeTakeBack)());
        heldEra = era;
    }

private:
    static CDocumentManipulator* Holder();
    static void Keep(CDocumentManipulator& holder, TakeBack&& takeBack);
};

}  // namespace rw::server
