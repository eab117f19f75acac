#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/InlineVector.h"
#include "fields/RWIDPositionIndex.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/Variant.h"

namespace rw {

class CRWDocument;
class CRWFieldsCollectionIterator;
class IZEPRWFieldsCollection;

// An ordered set of field IDs of one document, each at most once (IDs that differ only in the
// case of ASCII letters count as the same), in the order added. It holds IDs only, so it stays
// valid while the fields' handles come and go, and it does not keep its document alive.
class CRWFieldsCollection : public virtual IUnknown,
                            public std::enable_shared_from_this<CRWFieldsCollection> {
public:
    // Binds the collection to `document` and empties it. Status 3 for a null document.
    void Initialize(const std::shared_ptr<CRWDocument>& document, ErrorInfoPtr& errorInfo,
                    RWStatus& status);
    // Appends `id`. Status 3 with error 457, and the collection unchanged, for an ID already in it.
    void Add(const std::string& id, ErrorInfoPtr& errorInfo, RWStatus& status);
    int32_t Count() const { return static_cast<int32_t>(ends_.size()); }
    // The ID at the 1-based `position`; Empty, after reporting the failure, outside 1..Count.
    Variant Item(int32_t position);
    // Never fails.
    bool Exists(const std::string& id) const;
    // A new iterator over the fields of the IDs present now. Status 3 with `errorInfo` when it
    // cannot be made.
    void GetIterator(std::shared_ptr<CRWFieldsCollectionIterator>& iterator,
                     ErrorInfoPtr& errorInfo, RWStatus& status);

    const std::weak_ptr<CRWDocument>& Document() const { return document_; }
    // The collection as the host sees it: one face while the host holds it.
    std::shared_ptr<IZEPRWFieldsCollection> Face();

private:
    // Whether the collection holds `id`, by a scan: for a collection not yet indexed.
    bool ScannedHolds(std::string_view id) const;
    // Whether the collection holds `id`, whose folded form hashes to `hash`: once indexed.
    bool IndexedHolds(std::string_view id, std::size_t hash) const;
    // The ID at the 0-based `at`, a view into `text_` until the next Add.
    std::string_view IdAt(std::size_t at) const;

    std::weak_ptr<CRWDocument> document_;
    // The IDs one after another, and where each ends: a compound edit collects every field it
    // changes, and a block of its own per ID landed in the heap's scattered holes (a cache miss
    // to take it and one to fill it, per field).
    std::string text_;
    InlineVector<std::size_t, 2> ends_;  // a notification's collection holds one
    // A compound edit may collect every field of the document: the IDs' positions by their
    // folded hash, the IDs compared in `text_`. Empty while a scan of the few IDs is quicker.
    RWIDPositionIndex positions_;
    std::weak_ptr<IZEPRWFieldsCollection> face_;
};

}  // namespace rw
