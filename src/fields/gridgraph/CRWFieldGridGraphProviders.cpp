// The grid/graph's secondary data providers: which grid/graphs may serve it, and the list that
// makes them serve.
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/RWExactCast.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "editing/CRWDocumentSelection.h"
#include "fields/CRWFieldContainerIterator.h"
#include "fields/CRWFieldsCollection.h"
#include "fields/CRWFieldsData.h"
#include "fields/gridgraph/CRWFieldGridGraph.h"
#include "fields/gridgraph/CRWSDP.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutSubsections.h"
#include "layout/CRWLayoutSubsectionsIterator.h"
#include "layout/CRWSubsection.h"
#include "platform/com/modTextRules.h"

namespace rw {

namespace {

constexpr int32_t kSecondaryDataProviders = 122;

std::vector<std::string> SplitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    std::size_t start = 0;
    for (std::size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// Adds the IDs of the grid/graphs inside `subsection` (panels and stacks included) but `own`.
void AddGridGraphsOf(const std::shared_ptr<CRWSubsection>& subsection, const std::string& own,
                     CRWFieldsCollection& providers, ErrorInfoPtr& errorInfo, RWStatus& status) {
    std::shared_ptr<CRWFieldContainerIterator> fields;
    subsection->GetFieldContainerIterator(fields, errorInfo, status);
    if (status == RWStatus::Failed) return;
    while (fields->MoveNext()) {
        const auto field = RWRequire(QueryInterfaceByClass<IRWField>(fields->Current()), "field");
        if (field->FieldType() != RWFieldType::GridGraph) continue;
        const std::string id = field->ID();
        if (id == own) continue;
        providers.Add(id, errorInfo, status);
        if (status == RWStatus::Failed) return;
    }
    status = RWStatus::Done;
}

}  // namespace

// The layout is walked once; each strip is compared with the own one once, not per field.
void CRWFieldGridGraph::GetValidSDPs(CRWFieldsCollection& providers, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(ClassName(), "GetValidSDPs", errorInfo, status, [&] {
        CRWDocument& document = Document();
        const auto own = Subsection();
        // A strip finds its layout; the document's own page strips follow the layout shown.
        const auto layout = own ? own->Layout() : RWRequire(document.Selection(), "selection")->CurrentLayout();
        const auto strips = RWRequire(RWRequire(layout, "layout of the grid/graph")->Subsections(), "strips");
        std::shared_ptr<CRWLayoutSubsectionsIterator> walk;
        RWStatus made = RWStatus::Failed;
        strips->GetIterator(walk, errorInfo, made);
        if (made == RWStatus::Failed) return RWStatus::Failed;
        const std::string self = ID();
        while (walk->MoveNext()) {
            const auto strip = RWRequire(QueryInterface<CRWSubsection>(walk->Current()), "strip");
            // Outside any strip every strip of the current layout qualifies.
            if (own && RWCompareSubsectionLevels(strip, own) < 0) continue;
            RWStatus added = RWStatus::Failed;
            AddGridGraphsOf(strip, self, providers, errorInfo, added);
            if (added == RWStatus::Failed) return RWStatus::Failed;
        }
        return RWStatus::Done;
    });
}

std::shared_ptr<CRWFieldsCollection> CRWFieldGridGraph::ValidSDPs() {
    auto providers = std::make_shared<CRWFieldsCollection>();
    HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) {
        providers->Initialize(Document().shared_from_this(), errorInfo, status);
        if (status == RWStatus::Done) GetValidSDPs(*providers, errorInfo, status);
    });
    return providers;
}

std::vector<std::string> CRWFieldGridGraph::ProvidersListed(const std::string& listed, bool strict) {
    CRWStorage& storage = *RWRequire(Document().Storage(), "registry");
    std::unordered_set<std::string> seen{FoldAscii(ID())};
    std::vector<std::string> providers;
    for (std::string& id : SplitAtCommas(listed)) {
        if (id.empty()) continue;
        // An entry the registry does not hold is refused below, raised: the lookup, which reports
        // what it does not find, is not asked, so the host does not hear the refusal twice.
        const bool looked = seen.insert(FoldAscii(id)).second && (!strict || storage.IsRegistered(id));
        const auto field = looked ? QueryInterface<IRWField>(storage.GetObject(id)) : nullptr;
        if (field && field->FieldType() == RWFieldType::GridGraph) {
            providers.push_back(std::move(id));
        } else if (strict) {
            throw RWError(errors::InvalidProcedureCall, "The provider list names " + id +
                                                            ", which is no other grid/graph of the document or "
                                                            "is named twice");
        }
    }
    return providers;
}

// The whole list is checked before anything changes.
void CRWFieldGridGraph::SetSecondaryDataProviders(const std::string& value) {
    const std::vector<std::string> ids = ProvidersListed(value, true);
    const std::string old = SecondaryDataProviders();
    if (old == value) return;
    RequireLive();
    CRWSDP::ReplaceProviders(Document(), ID(), ids);
    Table().SetSecondaryDataProviders(RowIndex(), value);
    Record(kSecondaryDataProviders, Variant(old), Variant(value));
    Announce(kSecondaryDataProviders);
}

// Nothing is logged: the field is being re-created with recording off, and its element is the
// record of its providers.
void CRWFieldGridGraph::RestoreProviders(const std::string& listed) {
    const std::vector<std::string> ids = ProvidersListed(listed, false);
    if (!ids.empty()) CRWSDP::ReplaceProviders(Document(), ID(), ids);
}

}  // namespace rw
