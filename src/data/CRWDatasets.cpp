#include "data/CRWDatasets.h"

#include "core/CRWDocument.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "data/CRWDataset.h"
#include "platform/host/CSnapshotIterator.h"
#include "reportwriting/server/IDocumentDefinition.h"

namespace rw {

namespace {
constexpr const char* kClass = "CRWDatasets";
}

void CRWDatasets::Initialize(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Initialize", errorInfo, status, [&] {
        document_ = &document;
        datasets_.clear();
        return RWStatus::Done;
    });
}

void CRWDatasets::Load(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Load", errorInfo, status, [&] {
        if (!document_) throw RWError::MissingObject("document");
        auto& document = *document_;
        const auto definition = RWRequire(document.VKBDocumentDefinition(), "document definition");
        const auto entries = definition->Datasets();
        const int32_t count = entries ? entries->Count() : 0;
        for (int32_t position = 1; position <= count; ++position) {
            datasets_.push_back(std::make_shared<CRWDataset>(document.NextID(), RWRequire(entries->Item(position), "dataset entry")->Report()));
        }
        return RWStatus::Done;
    });
}

void CRWDatasets::Save(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Save", errorInfo, status, [&] { return RWStatus::Done; });
}

void CRWDatasets::GetIterator(std::shared_ptr<IZEPIterator>& iterator, ErrorInfoPtr& errorInfo,
                              RWStatus& status) {
    RunTraced(kClass, "GetIterator", errorInfo, status, [&] {
        iterator = std::make_shared<CSnapshotIterator>(std::vector<UnknownPtr>(datasets_.begin(), datasets_.end()));
        return RWStatus::Done;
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

void CRWDatasets::Terminate(TerminateMode) {
    for (const auto& dataset : datasets_) dataset->Terminate();
    datasets_.clear();
    document_ = nullptr;
}

}  // namespace rw
