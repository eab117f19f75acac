#include "data/CRWDatasets.h"

#include "core/CRWDocument.h"
#include "core/modRWCommon.h"
#include "core/HostFaces.h"
#include "core/modRWErrorTrap.h"
#include "data/CRWDataset.h"
#include "data/CRWDatasetsFace.h"
#include "data/CRWDatasetsIterator.h"
#include "platform/com/modTextRules.h"
#include "reportwriting/server/ServerConstants.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWDatasets";

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string Braced(const std::string& text) { return "{" + text + "}"; }

}  // namespace

void CRWDatasets::Initialize(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Initialize", errorInfo, status, [&] {
        document_ = &document;
        datasets_.clear();
        byId_.clear();
        return RWStatus::Done;
    });
}

void CRWDatasets::Append(std::shared_ptr<CRWDataset> dataset) {
    if (!byId_.emplace(FoldAscii(dataset->ID()), dataset).second) {
        throw RWError(457, "This key is already associated with an element of this collection");
    }
    datasets_.push_back(std::move(dataset));
}

void CRWDatasets::Load(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Load", errorInfo, status, [&] {
        if (!document_) throw RWError::MissingObject("document");
        if (Count() > 0) Clear();
        const auto definition = RWRequire(document_->VKBDocumentDefinition(), "document definition");
        const auto entries = RWRequire(definition->Datasets(), "dataset list");
        const int32_t count = entries->Count();
        for (int32_t position = 1; position <= count; ++position) {
            auto dataset = std::make_shared<CRWDataset>();
            RWStatus initialized = RWStatus::Failed;
            dataset->Initialize(*document_, entries->Item(position), errorInfo, initialized);
            if (initialized == RWStatus::Failed) return RWStatus::Failed;
            Append(std::move(dataset));
        }
        return RWStatus::Done;
    });
}

void CRWDatasets::Save(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Save", errorInfo, status, [&] {
        if (!document_) throw RWError::MissingObject("document");
        const auto definition = RWRequire(document_->VKBDocumentDefinition(), "document definition");
        const auto entries = RWRequire(definition->Datasets(), "dataset list");
        const int32_t count = entries->Count();
        for (int32_t position = 1; position <= count; ++position) {
            const auto entry = RWRequire(entries->Item(position), "dataset entry");
            const std::string reportId = RWRequire(entry->Report(), "dataset report")->ID();
            const auto dataset = Item(reportId);
            if (!dataset) throw RWError(5, "The document has no dataset for the report " + reportId);
            RWStatus saved = RWStatus::Failed;
            dataset->Save(entry, errorInfo, saved);
            if (saved == RWStatus::Failed) return RWStatus::Failed;
        }
        return RWStatus::Done;
    });
}

bool CRWDatasets::Exists(const std::string& id) const { return byId_.contains(FoldAscii(id)); }

std::shared_ptr<CRWDataset> CRWDatasets::Item(const std::string& id) const {
    const auto found = byId_.find(FoldAscii(id));
    return found == byId_.end() ? nullptr : found->second;
}

std::shared_ptr<CRWDataset> CRWDatasets::ItemByIndex(int32_t position) const {
    if (position < 1 || position > Count()) throw RWError(9, "Subscript out of range");
    return datasets_[static_cast<std::size_t>(position - 1)];
}

void CRWDatasets::Clear() {
    TracedReportAndSwallow(kClass, "Clear", false, [&] {
        while (!datasets_.empty()) {
            byId_.erase(FoldAscii(datasets_.back()->ID()));
            datasets_.pop_back();
        }
        return true;
    });
}

void CRWDatasets::GetIterator(std::shared_ptr<IZEPIterator>& iterator, ErrorInfoPtr& errorInfo,
                              RWStatus& status) {
    RunTraced(kClass, "GetIterator", errorInfo, status, [&] {
        auto walk = std::make_shared<CRWDatasetsIterator>();
        walk->Initialize(shared_from_this());
        iterator = std::move(walk);
        return RWStatus::Done;
    });
}

bool CRWDatasets::FindDerivedMetric(const std::string& metricId, std::shared_ptr<IServerObject>& metric,
                                    std::shared_ptr<IDatasetDefinition>& entry) {
    return TracedReportAndSwallow(kClass, "FindDerivedMetric", false, [&] {
        if (!document_) throw RWError::MissingObject("document");
        const auto definition = RWRequire(document_->VKBDocumentDefinition(), "document definition");
        const auto entries = RWRequire(definition->Datasets(), "dataset list");
        const int32_t count = entries->Count();
        for (int32_t position = 1; position <= count; ++position) {
            const auto candidate = RWRequire(entries->Item(position), "dataset entry");
            for (const auto& unit : candidate->DerivedMetrics()) {
                auto object = RWRequire(unit, "derived metric")->Object();
                if (object && EqualsIgnoringAsciiCase(object->ID(), metricId)) {
                    metric = std::move(object);
                    entry = candidate;
                    return true;
                }
            }
        }
        return false;
    });
}

int32_t CRWDatasets::CountMetricsByAlias(const std::string& alias) const {
    // The definition's entries by report ID, read once, so that each dataset finds its derived
    // metrics without walking the entries again.
    if (!document_) throw RWError::MissingObject("document");
    const auto entries = RWRequire(RWRequire(document_->VKBDocumentDefinition(), "document definition")->Datasets(),
                                   "dataset list");
    std::unordered_map<std::string, std::shared_ptr<IDatasetDefinition>> entryOf;
    for (int32_t position = entries->Count(); position >= 1; --position) {
        auto entry = RWRequire(entries->Item(position), "dataset entry");
        entryOf[RWRequire(entry->Report(), "dataset report")->ID()] = std::move(entry);  // the first wins
    }
    int32_t count = 0;
    for (const auto& dataset : datasets_) {
        count += dataset->CountMetricsWithAlias(alias);
        const auto found = entryOf.find(dataset->ID());
        if (found == entryOf.end()) throw RWError::MissingObject("dataset definition");
        for (const auto& unit : found->second->DerivedMetrics()) {
            if (count > 1) return count;
            if (EqualsIgnoringAsciiCase(RWRequire(RWRequire(unit, "derived metric")->Object(), "metric")->Name(), alias)) {
                ++count;
            }
        }
        if (count > 1) return count;
    }
    return count;
}

std::string CRWDatasets::GetTextForObject(const std::shared_ptr<CRWDataset>& dataset,
                                          const std::shared_ptr<IServerObject>& object, bool braced) {
    std::string text;
    const bool done = TracedReportAndSwallow(kClass, "GetTextForObject", false, [&] {
        const std::string alias = RWRequire(dataset, "dataset")->GetAlias(object);
        if (!braced) {
            text = alias;
        } else if (RWRequire(object, "server object")->Type() != server::kTypeMetric ||
                   CountMetricsByAlias(alias) <= 1) {
            text = Braced(AddDelimeters(alias));
        } else {
            const std::string report = RWRequire(dataset->Object(), "dataset report")->Name();
            text = Braced(AddDelimeters(report) + ":" + AddDelimeters(alias));
        }
        return true;
    });
    if (done) return text;
    const std::string name = TrapSilently(std::string(), [&] { return RWRequire(object, "server object")->Name(); });
    return braced ? Braced(name) : name;
}

std::string CRWDatasets::AddDelimeters(const std::string& text) {
    for (const char c : text) {
        if (!IsAsciiLetter(c)) return "[" + text + "]";
    }
    return text;
}

bool CRWDatasets::IsDatasetValid(const std::shared_ptr<CRWDataset>& dataset) {
    return dataset && RWIsObjectValid(dataset->Object());
}

bool CRWDatasets::HasInvalids() {
    return TracedReportAndSwallow(kClass, "HasInvalids", false, [&] {
        for (const auto& dataset : datasets_) {
            if (!IsDatasetValid(dataset)) return true;
        }
        return false;
    });
}

void CRWDatasets::SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "SaveToXML", errorInfo, status, [&] {
        RWStatus written = RWStatus::Done;
        for (const auto& dataset : datasets_) {
            dataset->SaveToXML(buffer, errorInfo, written);
            if (written == RWStatus::Failed) break;
        }
        return written;
    });
}

void CRWDatasets::Terminate(TerminateMode mode) {
    TracedReportAndSwallow(kClass, "Terminate", false, [&] {
        while (!datasets_.empty()) {
            datasets_.back()->Terminate(mode);
            byId_.erase(FoldAscii(datasets_.back()->ID()));
            datasets_.pop_back();
        }
        return true;
    });
    datasets_.clear();
    byId_.clear();
    document_ = nullptr;
}

std::shared_ptr<CRWDatasetsFace> CRWDatasets::Face() { return RWHandOutFace(face_, shared_from_this()); }

}  // namespace rw
