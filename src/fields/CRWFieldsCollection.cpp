/*
 * Keeps an insertion-ordered set of string IDs, equal when they differ only in ASCII letter case,
 * packed into one text with an array of end offsets. Membership is found by a scan while there are
 * few IDs and through a hash index of positions from the threshold on. Adding keeps text, offsets
 * and index in step; lookups by position or ID read them back through the same slicing helper.
 */
#include "fields/CRWFieldsCollection.h"

#include <cstdint>

#include "core/modRWErrorTrap.h"
#include "fields/CRWFieldsCollectionFace.h"
#include "fields/CRWFieldsCollectionIterator.h"
#include "platform/com/FoldedKey.h"
#include "platform/com/modTextRules.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWFieldsCollection";
// Up to this many IDs a scan is quicker than the set and costs no allocation; a notification of
// one field's change, the common collection, holds one.
constexpr std::size_t kIndexedFrom = 8;

// The hash of `id` with its letters folded.
std::size_t FoldedHash(std::string_view id) { return flatkeys::Hash(FoldedKey(id).View()); }

}  // namespace

// Calling it again empties the collection. A null document raises before anything is cleared, so
// the earlier contents stay.
void CRWFieldsCollection::Initialize(const std::shared_ptr<CRWDocument>& document,
                                     ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Initialize", errorInfo, status, [&] {
        if (!document) throw RWError::MissingObject("document");
        document_ = document;
        text_.clear();
        ends_.clear();
        positions_ = RWIDPositionIndex();
        return RWStatus::Done;
    });
}

void CRWFieldsCollection::Add(const std::string& id, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Add", errorInfo, status, [&] {
        // Decided before the append: the eighth ID is still checked by scan and then triggers the
        // indexing of all eight; the ninth is the first inserted singly.
        const bool indexed = ends_.size() >= kIndexedFrom;
        const std::size_t hash = indexed ? FoldedHash(id) : 0;
        if (indexed ? IndexedHolds(id, hash) : ScannedHolds(id)) {
            throw RWError(errors::DuplicateKey,
                          "This key is already associated with an element of this collection");
        }
        // Positions are counted in 32 bits, and Count answers in 31.
        if (ends_.size() >= static_cast<std::size_t>(INT32_MAX)) {
            throw RWError(errors::Overflow, "Too many IDs in the collection");
        }
        // The sizes before the append are the rollback point, and `count` is also the new ID's
        // zero-based position.
        const std::size_t count = ends_.size();
        const std::size_t start = text_.size();
        try {
            text_.append(id);
            ends_.push_back(text_.size());
            if (indexed) {
                positions_.Insert(hash, static_cast<uint32_t>(count));
            } else if (ends_.size() == kIndexedFrom) {
                for (std::size_t at = 0; at < ends_.size(); ++at) {
                    positions_.Insert(FoldedHash(IdAt(at)), static_cast<uint32_t>(at));
                }
            }
        } catch (...) {
            ends_.truncate(count);
            text_.resize(start);
            // A partly filled index must go, or the next attempt would insert the same positions
            // twice.
            if (!indexed) positions_ = RWIDPositionIndex();  // made whole again when the threshold is reached
            throw;
        }
        return RWStatus::Done;
    });
}

bool CRWFieldsCollection::ScannedHolds(std::string_view id) const {
    for (std::size_t at = 0; at < ends_.size(); ++at) {
        if (EqualsIgnoringAsciiCase(IdAt(at), id)) return true;
    }
    return false;
}

// `hash` must come from FoldedHash, so that IDs differing only in case meet; the comparison then
// rules out collisions.
bool CRWFieldsCollection::IndexedHolds(std::string_view id, std::size_t hash) const {
    return positions_.Contains(hash, [&](uint32_t at) { return EqualsIgnoringAsciiCase(IdAt(at), id); });
}

// With "A1" and "B22" the text is "A1B22" and the ends are 2 and 5, so position 1 starts at 2 and
// takes 3 characters. The view lasts only until the text changes.
std::string_view CRWFieldsCollection::IdAt(std::size_t at) const {
    const std::size_t start = at == 0 ? 0 : ends_[at - 1];
    return std::string_view(text_).substr(start, ends_[at] - start);
}

Variant CRWFieldsCollection::Item(int32_t position) {
    return ReportAndSwallow(kClass, "Item", Variant(), [&] {
        // Positions count from 1 here, from 0 in IdAt.
        if (position < 1 || position > Count()) {
            throw RWError(errors::SubscriptOutOfRange, "Subscript out of range");
        }
        return Variant(std::string(IdAt(static_cast<size_t>(position) - 1)));
    });
}

bool CRWFieldsCollection::Exists(const std::string& id) const {
    // Below the threshold the index is empty and would miss every ID.
    if (ends_.size() < kIndexedFrom) return ScannedHolds(id);
    return IndexedHolds(id, FoldedHash(id));
}

// Held weakly: callers share one face while somebody keeps it, and a later call makes a new one.
std::shared_ptr<IZEPRWFieldsCollection> CRWFieldsCollection::Face() {
    auto face = face_.lock();
    if (!face) {
        face = std::make_shared<CRWFieldsCollectionFace>(shared_from_this());
        face_ = face;
    }
    return face;
}

void CRWFieldsCollection::GetIterator(std::shared_ptr<CRWFieldsCollectionIterator>& iterator,
                                      ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = Trapped(kClass, "GetIterator", errorInfo, [&] {
        auto made = std::make_shared<CRWFieldsCollectionIterator>();
        RWStatus initialized = RWStatus::Failed;
        made->Initialize(shared_from_this(), errorInfo, initialized);
        // Handed out whatever status Initialize gave, so the caller must check `status`; an
        // exception before this leaves `iterator` as it was.
        iterator = std::move(made);
        return initialized;
    });
}

}  // namespace rw
