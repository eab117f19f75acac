/*
 * Builds the document's two widget lists from XML text and answers lookups in them by list and
 * position. Initialize obtains the text from the shared folder or the built-in catalogue and hands
 * it to Parse, which resets the lists and passes the widget elements to Add. These steps report
 * failure by status and error info, while the lookups raise. An absent list differs from an empty
 * one: a lookup by position gives null for the first and raises for the second.
 */
#include "fields/gridgraph/CRWWidgets.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/HostFaces.h"
#include "core/modRWErrorTrap.h"
#include "fields/gridgraph/CRWWidget.h"
#include "fields/gridgraph/CRWWidgetsFace.h"
#include "platform/com/modTextRules.h"
#include "platform/host/CRegistryReader.h"
#include "platform/xml/XMLDOMDocument.h"
#include "reportwriting/RWError.h"

namespace rw {

namespace resources {
std::string_view BuiltInWidgets();
}

namespace {

constexpr const char* kClass = "CRWWidgets";
constexpr const char* kCatalogueFile = "widgets.xml";

}  // namespace

void CRWWidgets::Initialize(CRWDocument&, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Initialize", errorInfo, status, [&] {
        std::string text;
        RWStatus read = RWStatus::Failed;
        // Kept apart from errorInfo, so that a read failure passed over here does not reach the
        // caller as an error beside a Done status.
        ErrorInfoPtr readError;
        GetWidgetsXML(text, readError, read);
        // A folder setting that cannot be read leaves the catalogue empty, not the document unmade.
        if (read == RWStatus::Failed) return RWStatus::Done;
        RWStatus parsed = RWStatus::Failed;
        Parse(text, errorInfo, parsed);
        return parsed;
    });
}

void CRWWidgets::Parse(std::string_view text, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Parse", errorInfo, status, [&] {
        // Both lists go absent before the text is tried, so text that does not load leaves no
        // entries from an earlier call.
        for (auto& list : lists_) list.reset();
        supportsProviders_ = false;
        XMLDOMDocument document;
        if (!document.LoadXML(text)) return RWStatus::Done;
        // Add raises on an absent list, so both must exist before the loop. Well-formed text
        // without widget elements leaves them present but empty.
        for (auto& list : lists_) list.emplace();
        for (const XMLDOMElement& widget : document.GetElementsByTagName("widget")) {
            RWStatus added = RWStatus::Failed;
            Add(widget, errorInfo, added);
            // The first failing entry ends the reading: entries listed before it stay, and
            // supportsProviders_ remains false.
            if (added == RWStatus::Failed) return RWStatus::Failed;
        }
        const auto& gridGraphs = lists_[CRWWidget::kGridGraphList]->entries;
        // Only list 0 decides this; a selector widget with a maximum above 0 has no effect.
        supportsProviders_ = std::any_of(gridGraphs.begin(), gridGraphs.end(),
                                         [](const auto& widget) { return widget->MaxSecondaryProviders() > 0; });
        return RWStatus::Done;
    });
}

void CRWWidgets::Add(const XMLDOMElement& element, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Add", errorInfo, status, [&] {
        auto widget = std::make_shared<CRWWidget>();
        RWStatus made = RWStatus::Failed;
        widget->Construct(element, errorInfo, made);
        if (made == RWStatus::Failed) return RWStatus::Failed;
        if (widget->ID().empty()) return RWStatus::Done;
        auto& list = lists_[widget->ScopeIndex()];
        if (!list) throw RWError::MissingObject("widget list");
        // The insert both tests and records the ID: it yields false when an ID differing only in
        // case is already there, and the entry is then dropped.
        if (!list->foldedIds.insert(FoldAscii(widget->ID())).second) return RWStatus::Done;
        // Before the first entry whose title compares greater, so equal titles keep reading order.
        std::string title = FoldAscii(widget->Title());
        const auto at = std::upper_bound(list->foldedTitles.begin(), list->foldedTitles.end(), title);
        // Taken as a number before the insert, which invalidates `at`; using it for both vectors
        // keeps each title beside its entry. With titles "bar", "grid" and "pie" in place, another
        // "grid" gets offset 2, after its equal.
        const auto offset = std::distance(list->foldedTitles.begin(), at);
        list->foldedTitles.insert(at, std::move(title));
        list->entries.insert(list->entries.begin() + offset, std::move(widget));
        return RWStatus::Done;
    });
}

const std::optional<CRWWidgets::List>& CRWWidgets::ListOf(int32_t list) const {
    if (list < 0 || list > 1) throw RWError(errors::SubscriptOutOfRange, "No such widget list");
    return lists_[list];
}

int32_t CRWWidgets::Count(int32_t list) const {
    const auto& entries = ListOf(list);
    return entries ? static_cast<int32_t>(entries->entries.size()) : 0;
}

std::shared_ptr<CRWWidget> CRWWidgets::Widget(int32_t list, int32_t position) const {
    const auto& entries = ListOf(list);
    // Tested before the position, so an absent list answers null even for a position that would
    // otherwise raise.
    if (!entries) return nullptr;
    if (position < 1 || position > static_cast<int32_t>(entries->entries.size())) {
        throw RWError(errors::SubscriptOutOfRange, "No such widget");
    }
    return entries->entries[static_cast<std::size_t>(position - 1)];
}

std::shared_ptr<IRWWidget> CRWWidgets::Item(int32_t list, int32_t position) const { return Widget(list, position); }

// The file is taken as it stands: a catalogue written with one attribute per line stays
// well-formed.
void CRWWidgets::GetWidgetsXML(std::string& text, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "GetWidgetsXML", errorInfo, status, [&] {
        std::string folder;
        RWStatus found = RWStatus::Failed;
        GetVeldantrixCommonFilesPath(folder, errorInfo, found);
        if (found == RWStatus::Failed) return RWStatus::Failed;
        std::ifstream file(folder + "/" + kCatalogueFile, std::ios::binary);
        // Only a file that cannot be opened brings in the built-in text; one that opens but is
        // empty is taken as it is.
        if (file) {
            text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        } else {
            text = std::string(resources::BuiltInWidgets());
        }
        return RWStatus::Done;
    });
}

void CRWWidgets::GetVeldantrixCommonFilesPath(std::string& path, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "GetVeldantrixCommonFilesPath", errorInfo, status, [&] {
        path = CRegistryReader::CommonFilesPath();
        // An empty setting is no failure and falls back here, whereas a raise from the read above
        // ends as a failed status, which Initialize answers with absent lists.
        if (path.empty()) path = RW_INSTALLED_RESOURCES;
        return RWStatus::Done;
    });
}

// The face is held weakly, so the catalogue does not keep it alive. shared_from_this requires the
// catalogue itself to be owned by a shared_ptr.
std::shared_ptr<IZEPRWWidgets> CRWWidgets::Face() { return RWHandOutFace(face_, shared_from_this()); }

}  // namespace rw
