/*
 * Keeps one ordered vector of entries and a map from ID to vector position, and fills them by
 * walking the band tree. ProcessObject hands each section it meets to the derived list's Collect,
 * which can add through Append or AppendKeyed. Append only marks the map stale and Positions
 * rebuilds it on the next lookup by ID, whereas AppendKeyed keeps both in step. Construct has to
 * come before a walk, since Document and Layout raise without their pointers.
 */
#include "layout/RWLayoutFlatList.h"

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/modRWErrorTrap.h"
#include "formatting/CRWLayoutProperties.h"
#include "layout/CRWLayout.h"
#include "layout/CRWSection.h"

namespace rw {

namespace {

// What the walk does with an object of each type, by RWObjectType.
enum class Walk { Nothing, Enter, Collect };

// Indexed by the numeric value of RWObjectType, so the rows must stay in that order; a row put in
// the middle would shift the treatment of every type after it.
constexpr Walk kProcessObject[] = {
    Walk::Nothing,  // (no type 0)
    Walk::Enter,    // 1 body
    Walk::Nothing,  // 2 document
    Walk::Nothing,  // 3 field
    Walk::Nothing,  // 4 fields
    Walk::Enter,    // 5 group level
    Walk::Enter,    // 6 group chain
    Walk::Nothing,  // 7 group unit
    Walk::Nothing,  // 8 group units
    Walk::Nothing,  // 9 layout
    Walk::Nothing,  // 10 layouts
    Walk::Nothing,  // 11 panels
    Walk::Collect,  // 12 section
    Walk::Nothing,  // 13 selector item
    Walk::Nothing,  // 14 sort
    Walk::Nothing,  // 15 sorts
    Walk::Nothing,  // 16 subsection
    Walk::Nothing,  // 17 subsections
};

Walk WalkOf(RWObjectType type) {
    // A type beyond the table, such as 18, adds nothing and is not read out of bounds.
    const auto index = static_cast<std::size_t>(type);
    return index < std::size(kProcessObject) ? kProcessObject[index] : Walk::Nothing;
}

}  // namespace

void RWLayoutFlatList::Construct(CRWDocument& document, CRWLayout& layout, ErrorInfoPtr& errorInfo,
                                 RWStatus& status) {
    RunTraced(className_, "Construct", errorInfo, status, [&] {
        document_ = &document;
        layout_ = &layout;
        Restart();
        return RWStatus::Done;
    });
}

void RWLayoutFlatList::Clear(ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = Trapped(className_, "Clear", errorInfo, [&] {
        Restart();
        return RWStatus::Done;
    });
}

// Once the pointers are dropped, Document and Layout raise until the next Construct.
void RWLayoutFlatList::Terminate(TerminateMode) {
    Restart();
    document_ = nullptr;
    layout_ = nullptr;
    EndLifetime();
}

void RWLayoutFlatList::Restart() {
    entries_.clear();
    positions_.clear();
    // An empty map matches an empty list, so there is nothing to rebuild.
    indexed_ = true;
}

// Callers must go through here and not read `positions_` directly, as the map lags behind after
// Append. If two entries share an ID, emplace keeps the first position.
const std::unordered_map<std::string, std::size_t>& RWLayoutFlatList::Positions() {
    if (!indexed_) {
        positions_.clear();
        positions_.reserve(entries_.size());
        for (std::size_t at = 0; at < entries_.size(); ++at)
            positions_.emplace(RWRequire(QueryInterface<IRWObject>(entries_[at]), "band")->ID(), at);
        indexed_ = true;
    }
    return positions_;
}

UnknownPtr RWLayoutFlatList::EntryByID(const std::string& id) {
    return ReportAndSwallow(className_, "ItemByID", UnknownPtr(), [&] {
        const auto& positions = Positions();
        const auto found = positions.find(id);
        // The throw stays inside ReportAndSwallow, whose fallback is the empty pointer passed to
        // it, so callers test for null.
        if (found == positions.end()) throw RWError(errors::InvalidProcedureCall, "No entry " + id + " in the list");
        return entries_[found->second];
    });
}

UnknownPtr RWLayoutFlatList::EntryByIndex(int32_t index) {
    return ReportAndSwallow(className_, "ItemByIndex", UnknownPtr(), [&] {
        // Positions count from 1: with three entries, 3 reads `entries_[2]`, while 0 and 4 are
        // refused. An iterator that has not yet stepped asks for 0.
        if (index < 1 || index > Count()) throw RWError(errors::SubscriptOutOfRange, "No entry at that position");
        return entries_[static_cast<std::size_t>(index - 1)];
    });
}

void RWLayoutFlatList::Append(const UnknownPtr& entry) {
    entries_.push_back(RWRequire(entry, "band"));
    indexed_ = false;
}

void RWLayoutFlatList::AppendKeyed(const std::shared_ptr<IRWObject>& object) {
    const std::string id = RWRequire(object, "band")->ID();
    if (Positions().contains(id)) throw RWError(errors::DuplicateKey, "The list holds " + id + " already");
    // The size is read before the push, so it is the new entry's own index: with two entries
    // listed, the third is stored under 2. The Positions call above has already brought the map up
    // to date, so `indexed_` can stay true.
    positions_.emplace(id, entries_.size());
    entries_.push_back(object);
}

CRWDocument& RWLayoutFlatList::Document() const {
    if (!document_) throw RWError::MissingObject("document");
    return *document_;
}

CRWLayout& RWLayoutFlatList::Layout() const {
    if (!layout_) throw RWError::MissingObject("layout");
    return *layout_;
}

// Any type other than PageHeader is answered with the footer.
std::shared_ptr<CRWSection> RWLayoutFlatList::ShownPageSection(RWSectionType type) const {
    const bool header = type == RWSectionType::PageHeader;
    if (RWRequire(Layout().Properties(), "layout properties")->UseMasterPageHeaderFooter())
        return header ? Document().PageHeader() : Document().PageFooter();
    return header ? Layout().PageHeader() : Layout().PageFooter();
}

void RWLayoutFlatList::ProcessObject(const std::shared_ptr<IRWObject>& object, ErrorInfoPtr& errorInfo,
                                     RWStatus& status) {
    status = Trapped(className_, "ProcessObject", errorInfo, [&] {
        auto& storage = *RWRequire(Document().Storage(), "object registry");
        // The stack of open child iterators, innermost last; it takes the place of recursion.
        std::vector<std::shared_ptr<IZEPIterator>> entered;
        const auto visit = [&](const std::shared_ptr<IRWObject>& met) {
            switch (WalkOf(met->ObjectType())) {
                case Walk::Enter: entered.push_back(storage.GetChildren(met->ID())); return RWStatus::Done;
                case Walk::Collect:
                    return Collect(RWRequire(QueryInterface<CRWSection>(met), "section"), errorInfo);
                case Walk::Nothing: return RWStatus::Done;
            }
            return RWStatus::Done;
        };
        if (visit(RWRequire(object, "band")) == RWStatus::Failed) return RWStatus::Failed;
        // Depth first, in registry order: a body holding section A, a group chain with section B,
        // then section C collects A, B, C, because the chain's iterator is finished before the
        // body's resumes.
        while (!entered.empty()) {
            // Copied, not referenced: visit may push onto `entered` and move its elements.
            const auto children = entered.back();
            if (!children->MoveNext()) {
                entered.pop_back();
                continue;
            }
            const auto child = QueryInterface<IRWObject>(children->Current());
            // A failure ends the whole walk, and sections collected before it stay in the list.
            if (child && visit(child) == RWStatus::Failed) return RWStatus::Failed;
        }
        return RWStatus::Done;
    });
}

}  // namespace rw
