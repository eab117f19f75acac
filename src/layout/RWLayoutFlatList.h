#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/IRWObject.h"
#include "core/CRWDocument.h"
#include "core/RWLifetime.h"
#include "core/modRWErrorTrap.h"
#include "core/TerminateMode.h"
#include "layout/RWSectionType.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;
class CRWLayout;
class CRWSection;

// What a layout's two flat lists share: the entries in drawing order, keyed by their IDs, and the
// walk of the layout's band tree that finds the sections in that order. The walk loops over the
// registry (no recursion per level) and never enters a section, so it costs time linear in the
// bands and never touches a strip's fields.
class RWLayoutFlatList : public RWLifetime {
public:
    virtual ~RWLayoutFlatList() = default;

    int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
    // Keeps the document and the layout, and starts an empty list. Status 1.
    void Construct(CRWDocument& document, CRWLayout& layout, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Empties the list. Status 1.
    void Clear(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Clear, then releases the document and the layout. Never raises.
    void Terminate(TerminateMode mode);
    // Walks the registry below `object`: bodies, group levels and the group chain are entered, each
    // section met is collected, everything else adds nothing. Status 3 at the first failure.
    void ProcessObject(const std::shared_ptr<IRWObject>& object, ErrorInfoPtr& errorInfo, RWStatus& status);

protected:
    explicit RWLayoutFlatList(const char* className) : className_(className) {}

    // The entry of that key; nothing (the miss reported) when no entry has it.
    UnknownPtr EntryByID(const std::string& id);
    // The entry at a 1-based position; nothing (the miss reported) outside 1..Count.
    UnknownPtr EntryByIndex(int32_t index);
    // Appends a band or strip met by a walk (a missing one raises 91). The walk of a registry tree
    // meets each object once, so nothing is looked up here: the keys are indexed on the first
    // lookup by ID after a rebuild.
    void Append(const UnknownPtr& entry);
    // Appends the object under its ID unless the list holds that ID already (457). A missing
    // object raises 91.
    void AppendKeyed(const std::shared_ptr<IRWObject>& object);
    // Drops the entries, keeping the room they took for the next rebuild.
    void Restart();
    CRWDocument& Document() const;
    CRWLayout& Layout() const;
    // The page section the layout shows: the document's own when the layout uses the master page
    // header and footer, else the layout's.
    std::shared_ptr<CRWSection> ShownPageSection(RWSectionType type) const;
    const char* ClassName() const { return className_; }
    // What a section met by the walk adds to the list.
    virtual RWStatus Collect(const std::shared_ptr<CRWSection>& section, ErrorInfoPtr& errorInfo) = 0;

private:
    const char* className_;
    CRWDocument* document_ = nullptr;  // the document owns the layout, which owns its lists
    CRWLayout* layout_ = nullptr;
    // The positions by ID, from the entries when `indexed_` is false.
    const std::unordered_map<std::string, std::size_t>& Positions();

    std::vector<UnknownPtr> entries_;
    std::unordered_map<std::string, std::size_t> positions_;
    bool indexed_ = true;
};

// The members the two lists have alike, typed for their entries (`Item`), their iterator and their
// host face.
template <class Self, class Item, class Iterator, class FaceType>
class RWTypedFlatList : public RWLayoutFlatList, public std::enable_shared_from_this<Self> {
public:
    // The one face the host holds, the same object while the host keeps it. Raises 91 before
    // Construct.
    std::shared_ptr<FaceType> Face() {
        if (auto face = face_.lock()) return face;
        auto face = std::make_shared<FaceType>(this->Document().weak_from_this(), this->weak_from_this());
        face_ = face;
        return face;
    }
    // Nothing (the miss reported) for an ID that is not listed.
    std::shared_ptr<Item> ItemByID(const std::string& id) { return QueryInterface<Item>(EntryByID(id)); }
    // Nothing (the miss reported) outside 1..Count.
    std::shared_ptr<Item> ItemByIndex(int32_t index) { return QueryInterface<Item>(EntryByIndex(index)); }
    // Appends the entry under its ID. Status 3 for a missing entry or an ID already listed.
    void Add(const std::shared_ptr<Item>& item, ErrorInfoPtr& errorInfo, RWStatus& status) {
        status = Trapped(ClassName(), "Add", errorInfo, [&] {
            AppendKeyed(item);
            return RWStatus::Done;
        });
    }
    // A new iterator over the list. Status 3 with `errorInfo` when it cannot be made.
    virtual void GetIterator(std::shared_ptr<Iterator>& iterator, ErrorInfoPtr& errorInfo, RWStatus& status) {
        status = Trapped(ClassName(), "GetIterator", errorInfo, [&] {
            auto made = std::make_shared<Iterator>();
            RWStatus bound = RWStatus::Failed;
            made->GetIterator(this->shared_from_this(), errorInfo, bound);
            iterator = made;
            return bound;
        });
    }

protected:
    explicit RWTypedFlatList(const char* className) : RWLayoutFlatList(className) {}

private:
    std::weak_ptr<FaceType> face_;
};

// An iterator over one flat list: it keeps the list and the count the list had when the iterator
// was made, and reads the list by position (so after a rebuild it reads the new entries up to the
// old count).
template <class List>
class RWFlatListIterator : public IZEPIterator {
public:
    // Binds the iterator to `list` and starts before the first entry. Status 1.
    void GetIterator(const std::shared_ptr<List>& list, ErrorInfoPtr&, RWStatus& status) {
        list_ = list;
        count_ = list ? list->Count() : 0;
        position_ = 0;
        status = RWStatus::Done;
    }
    // The entry at the position; nothing before the first step.
    UnknownPtr Current() override { return list_ ? UnknownPtr(list_->ItemByIndex(position_)) : nullptr; }
    bool MoveNext() override {
        if (position_ >= count_) return false;
        ++position_;
        return true;
    }
    void Reset() override { position_ = 0; }

private:
    std::shared_ptr<List> list_;
    int32_t count_ = 0;
    int32_t position_ = 0;
};

}  // namespace rw
