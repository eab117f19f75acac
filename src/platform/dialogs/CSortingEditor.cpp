/*
 * Holds the two parts of a sorting editor in memory and applies a script's answer to them. Each
 * part pairs the objects on offer with a group of sorts, and each object carries its own keyed
 * criteria and positions. The caller fills these first; Show then runs the script on the editor
 * itself and, on acceptance, turns its choices into sorts by looking their keys up in the part.
 * Objects, criteria, positions and sorts are handed out as shared pointers, so whoever fetched one
 * sees the same instance the part holds.
 */
#include "platform/dialogs/CSortingEditor.h"

#include <deque>
#include <unordered_map>
#include <utility>

#include "platform/com/modTextRules.h"
#include "reportwriting/RWError.h"

namespace rw {

namespace {

constexpr int32_t kCancelled = 2;
constexpr int32_t kFailed = 3;

// A list of the editor's (`Face`) whose entries keep the order they were added in and are found
// by key through a hash.
template <class Face, class Entry>
class KeyedList : public Face {
public:
    std::shared_ptr<Entry> Item(const std::string& key) const override {
        // Append stores keys in folded form, so a lookup has to fold the same way; an unknown key
        // gives null.
        const auto found = positions_.find(FoldAscii(key));
        return found == positions_.end() ? nullptr : entries_[found->second];
    }
    int32_t Count() const override { return static_cast<int32_t>(entries_.size()); }
    std::shared_ptr<Entry> ItemByIndex(int32_t position) const override {
        // Positions count from 1, and one outside the list gives null instead of raising an error.
        return position >= 1 && position <= Count() ? entries_[static_cast<std::size_t>(position - 1)] : nullptr;
    }

protected:
    std::shared_ptr<Entry> Append(const std::string& key, std::shared_ptr<Entry> entry) {
        // The map takes the index the entry is about to get, so the third key maps to 2. A key
        // whose folded form is already there raises before either container changes; appending
        // first would leave an entry that no key reaches.
        if (!positions_.try_emplace(FoldAscii(key), entries_.size()).second) {
            throw RWError(errors::DuplicateKey, "This key is already associated with an element of this collection");
        }
        entries_.push_back(entry);
        return entry;
    }

private:
    std::vector<std::shared_ptr<Entry>> entries_;
    std::unordered_map<std::string, std::size_t> positions_;
};

// What a criterion and a position share: a key, a caption and the caller's data.
template <class Face>
class CaptionedEntry : public Face {
public:
    explicit CaptionedEntry(std::string key) : key_(std::move(key)) {}
    std::string Key() const override { return key_; }
    std::string Caption() const override { return caption_; }
    void SetCaption(const std::string& caption) override { caption_ = caption; }
    Variant Data() const override { return data_; }
    void SetData(const Variant& data) override { data_ = data; }

private:
    std::string key_;
    std::string caption_;
    Variant data_;
};

using Position = CaptionedEntry<ISortingEditorPosition>;

class Criterion : public CaptionedEntry<ISortingEditorCriterion> {
public:
    using CaptionedEntry::CaptionedEntry;
    bool Sortable() const override { return sortable_; }
    void SetSortable(bool sortable) override { sortable_ = sortable; }

private:
    bool sortable_ = false;
};

class Positions : public KeyedList<ISortingEditorPositions, ISortingEditorPosition> {
public:
    std::shared_ptr<ISortingEditorPosition> Add(const std::string& key) override {
        return Append(key, std::make_shared<Position>(key));
    }
};

class Criteria : public KeyedList<ISortingEditorCriteria, ISortingEditorCriterion> {
public:
    std::shared_ptr<ISortingEditorCriterion> Add(const std::string& key) override {
        return Append(key, std::make_shared<Criterion>(key));
    }
    std::string DefaultKey() const override { return defaultKey_; }
    void SetDefaultKey(const std::string& key) override { defaultKey_ = key; }

private:
    std::string defaultKey_;
};

class Object : public ISortingEditorObject {
public:
    Object(std::string key, bool invalid) : key_(std::move(key)), invalid_(invalid) {}
    std::string Key() const override { return key_; }
    bool Invalid() const override { return invalid_; }
    std::string Caption() const override { return caption_; }
    void SetCaption(const std::string& caption) override { caption_ = caption; }
    std::shared_ptr<ISortingEditorCriteria> Criteria() override { return criteria_; }
    std::shared_ptr<IServerObject> Data() const override { return data_; }
    void SetData(const std::shared_ptr<IServerObject>& data) override { data_ = data; }
    std::shared_ptr<ISortingEditorPositions> Positions() override { return positions_; }
    bool HasPositions() const override { return hasPositions_; }
    void SetHasPositions(bool hasPositions) override { hasPositions_ = hasPositions; }

private:
    std::string key_;
    bool invalid_;
    std::string caption_;
    // The member function Criteria hides the class of that name here, so the keyword class is
    // needed to name the type; the same goes for Positions below.
    std::shared_ptr<ISortingEditorCriteria> criteria_ = std::make_shared<class Criteria>();
    std::shared_ptr<IServerObject> data_;
    std::shared_ptr<ISortingEditorPositions> positions_ = std::make_shared<class Positions>();
    bool hasPositions_ = false;
};

class Selection : public KeyedList<ISortingEditorSelection, ISortingEditorObject> {
public:
    std::shared_ptr<ISortingEditorObject> Add(const std::string& key, bool invalid) override {
        return Append(key, std::make_shared<Object>(key, invalid));
    }
};

class Sort : public ISortingEditorSort {
public:
    Sort(std::shared_ptr<ISortingEditorObject> object, std::shared_ptr<ISortingEditorCriterion> criterion,
         bool ascending, std::shared_ptr<ISortingEditorPosition> position, bool invalid)
        : object_(std::move(object)),
          criterion_(std::move(criterion)),
          position_(std::move(position)),
          ascending_(ascending),
          invalid_(invalid) {}

    // A sort on `object` by its criterion and position of those keys; null for a key it lacks.
    static std::shared_ptr<ISortingEditorSort> Valid(const std::shared_ptr<ISortingEditorObject>& object,
                                                     const std::string& criterionKey, bool ascending,
                                                     const std::string& positionKey) {
        if (!object) throw RWError::MissingObject("sorting editor object");
        // Both keys are resolved now, so a criterion added to the object later does not reach a
        // sort that was built without it.
        return std::make_shared<Sort>(object, object->Criteria()->Item(criterionKey), ascending,
                                      object->Positions()->Item(positionKey), false);
    }
    static std::shared_ptr<ISortingEditorSort> Invalid(const std::shared_ptr<ISortingEditorObject>& object) {
        if (!object) throw RWError::MissingObject("sorting editor object");
        // An invalid sort knows only its object: criterion and position are null, and it reads as
        // ascending.
        return std::make_shared<Sort>(object, nullptr, true, nullptr, true);
    }

    bool Ascending() const override { return ascending_; }
    std::shared_ptr<ISortingEditorObject> Object() const override { return object_; }
    std::shared_ptr<ISortingEditorCriterion> Criterion() const override { return criterion_; }
    bool Invalid() const override { return invalid_; }
    std::shared_ptr<ISortingEditorPosition> Position() const override { return position_; }

private:
    std::shared_ptr<ISortingEditorObject> object_;
    std::shared_ptr<ISortingEditorCriterion> criterion_;
    std::shared_ptr<ISortingEditorPosition> position_;
    bool ascending_;
    bool invalid_;
};

class Group : public ISortingEditorGroup {
public:
    void Add(const std::shared_ptr<ISortingEditorObject>& object, const std::string& criterionKey, bool ascending,
             const std::string& positionKey) override {
        // Filling the group leaves the changed mark alone; only Replace sets it, which keeps the
        // caller's own setup from reading as the user's work.
        sorts_.push_back(Sort::Valid(object, criterionKey, ascending, positionKey));
    }
    std::shared_ptr<ISortingEditorSort> AddInvalid(const std::shared_ptr<ISortingEditorObject>& object,
                                                   const std::shared_ptr<IServerObject>&) override {
        // The caller gets the very sort the group stores, and Part::Choose can later put this same
        // instance back, so a pointer kept to it still matches.
        return sorts_.emplace_back(Sort::Invalid(object));
    }
    bool Changed() const override { return changed_; }
    int32_t Count() const override { return static_cast<int32_t>(sorts_.size()); }
    std::shared_ptr<ISortingEditorSort> ItemByIndex(int32_t position) const override {
        return position >= 1 && position <= Count() ? sorts_[static_cast<std::size_t>(position - 1)] : nullptr;
    }

    const std::vector<std::shared_ptr<ISortingEditorSort>>& Sorts() const { return sorts_; }
    void Replace(std::vector<std::shared_ptr<ISortingEditorSort>> sorts) {
        sorts_ = std::move(sorts);
        // Set even when the new sorts equal the old ones or the list is empty: nothing is
        // compared.
        changed_ = true;
    }

private:
    std::vector<std::shared_ptr<ISortingEditorSort>> sorts_;
    bool changed_ = false;
};

class Part : public ISortingEditorItem {
public:
    std::shared_ptr<ISortingEditorSelection> Available() override { return available_; }
    std::shared_ptr<ISortingEditorGroup> Selected() override { return selected_; }

    // The part's sorts become `choices`: the user's work on it.
    void Choose(const std::vector<SortingChoice>& choices) {
        // The invalid sorts the part holds, per object in order, for the choices to place.
        std::unordered_map<std::string, std::deque<std::shared_ptr<ISortingEditorSort>>> invalid;
        // Queued under folded keys, so that a choice finds them the way Item finds the object.
        // Valid sorts are not collected, since each valid choice builds a new one.
        for (const auto& sort : selected_->Sorts()) {
            if (sort->Invalid()) invalid[FoldAscii(sort->Object()->Key())].push_back(sort);
        }
        std::vector<std::shared_ptr<ISortingEditorSort>> chosen;
        chosen.reserve(choices.size());
        for (const SortingChoice& choice : choices) {
            auto object = available_->Item(choice.object);
            // This object is not added to the available ones and starts without criteria or
            // positions, so a valid sort on it has null for both.
            if (!object) object = std::make_shared<Object>(choice.object, false);
            if (!choice.invalid) {
                chosen.push_back(Sort::Valid(object, choice.criterion, choice.ascending, choice.position));
                continue;
            }
            // With invalid sorts A1, A2 and B1 held, choices of invalid B, A, A, A give B1, A1, A2
            // and a fresh one. Indexing the map makes an empty queue for an object that has none,
            // which leads to the same fresh sort.
            auto& kept = invalid[FoldAscii(choice.object)];
            if (kept.empty()) {
                chosen.push_back(Sort::Invalid(object));
            } else {
                chosen.push_back(std::move(kept.front()));
                kept.pop_front();
            }
        }
        // Invalid sorts that no choice claimed are still queued here and leave the part with its
        // old sorts.
        selected_->Replace(std::move(chosen));
    }

private:
    std::shared_ptr<Selection> available_ = std::make_shared<Selection>();
    std::shared_ptr<Group> selected_ = std::make_shared<Group>();
};

}  // namespace

// Both parts are made here as Part and never reassigned, which is what lets Show cast them back
// without a check.
CSortingEditor::CSortingEditor(Script script)
    : script_(std::move(script)), details_(std::make_shared<Part>()), groupBy_(std::make_shared<Part>()) {}

int32_t CSortingEditor::Show(ErrorInfoPtr& errorInfo) {
    if (!script_) return kCancelled;
    SortingAnswer answer;
    // The script works on the live editor, so changes it makes through the editor directly stay
    // even if it then cancels; only the answer is held back.
    const int32_t result = script_(*this, answer, errorInfo);
    if (result == kCancelled || result == kFailed) return result;
    // An answer with an empty list clears the part and marks it changed, unlike a missing one,
    // which leaves it as it was.
    if (answer.details) std::static_pointer_cast<Part>(details_)->Choose(*answer.details);
    if (answer.groupBy) std::static_pointer_cast<Part>(groupBy_)->Choose(*answer.groupBy);
    return result;
}

}  // namespace rw
