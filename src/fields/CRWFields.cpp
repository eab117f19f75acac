#include "fields/CRWFields.h"

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWXMLWriter.h"
#include "core/modRWCalls.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWXML.h"
#include "fields/CRWFieldsData.h"
#include "fields/IRWFieldContainer.h"
#include "fields/RWFieldKindTable.h"
#include "fields/simple/CRWFieldKind.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWFields";

}  // namespace

void CRWFields::Construct(CRWDocument& document, const std::string& id, ErrorInfoPtr& errorInfo,
                          RWStatus& status) {
    RunTraced(kClass, "Construct", errorInfo, status, [&] {
        id_ = id.empty() ? document.NextID() : id;
        document_ = &document;
        data_ = std::make_shared<CRWFieldsData>();
        RWStatus constructed = RWStatus::Failed;
        data_->Construct(document, id_, errorInfo, constructed);
        return constructed;
    });
}

RWStatus CRWFields::AddFromXML(int32_t&, const XMLDOMElement&, int32_t, ErrorInfoPtr& errorInfo, double,
                               double) {
    return Trapped(kClass, "AddFromXML", errorInfo, []() -> RWStatus {
        throw RWError(errors::InvalidProcedureCall, "The collection makes no field");
    });
}

RWStatus CRWFields::Remove(int32_t, bool, ErrorInfoPtr& errorInfo) {
    return Trapped(kClass, "Remove", errorInfo, []() -> RWStatus {
        throw RWError(errors::InvalidProcedureCall, "The collection removes no field");
    });
}

CRWStorage& CRWFields::Storage() const {
    if (!document_) throw RWError::MissingObject("document of the fields");
    return *RWRequire(document_->Storage(), "registry");
}

int32_t CRWFields::Count() { return Storage().GetChildCount(id_); }

bool CRWFields::Exists(const std::string& id) { return data_ && data_->IsLive(id); }

// Each field's row takes the state; a panel or panel stack then passes it on to what it holds.
RWStatus CRWFields::ChangeStateOfAllFields(int32_t state, ErrorInfoPtr& errorInfo) {
    return Trapped(kClass, "ChangeStateOfAllFields", errorInfo, [&] {
        auto& storage = Storage();
        auto& data = *RWRequire(data_, "field records");
        for (auto key = storage.GetFirstChildID(id_); !key.empty(); key = storage.GetNextSiblingID(key)) {
            int32_t index = -1;
            RWStatus found = RWStatus::Failed;
            data.GetIndex(key, index, errorInfo, found);
            if (found == RWStatus::Failed) return RWStatus::Failed;
            data.SetState(index, state);
            if (!IsLastingFieldKind(static_cast<RWFieldType>(data.FieldType(index)))) continue;
            const auto container = std::dynamic_pointer_cast<IRWFieldContainer>(storage.GetObject(key));
            const auto inner = container ? container->FieldCollection() : nullptr;
            if (inner && inner->ChangeStateOfAllFields(state, errorInfo) == RWStatus::Failed) {
                return RWStatus::Failed;
            }
        }
        return RWStatus::Done;
    });
}

std::shared_ptr<IRWField> CRWFields::ItemByID(const std::string& id) {
    if (!Exists(id)) throw RWError(errors::InvalidProcedureCall, "No field " + id);
    auto& data = *data_;
    int32_t row = -1;
    ErrorInfoPtr errorInfo;
    RWStatus found = RWStatus::Failed;
    data.GetIndex(id, row, errorInfo, found);
    if (found != RWStatus::Done) RWRaiseError(errorInfo);
    if (IsLastingFieldKind(static_cast<RWFieldType>(data.FieldType(row)))) {
        return RWRequire(QueryInterface<IRWField>(Storage().GetObject(id)), "field object");
    }
    return MakeFieldHandle(*document_, data_, row);
}

RWStatus CRWFields::GetIterator(std::shared_ptr<IZEPIterator>& iterator, ErrorInfoPtr& errorInfo) {
    std::shared_ptr<CRWFieldsIterator> fields;
    RWStatus status = RWStatus::Failed;
    GetIterator(0, fields, errorInfo, status);
    if (status == RWStatus::Failed) RWRaiseError(errorInfo);
    iterator = std::move(fields);
    return status;
}

void CRWFields::GetIterator(int32_t direction, std::shared_ptr<CRWFieldsIterator>& iterator,
                            ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "GetIterator", errorInfo, status, [&] {
        if (!document_) throw RWError::MissingObject("document of the fields");
        auto made = std::make_shared<CRWFieldsIterator>();
        RWStatus initialized = RWStatus::Failed;
        made->Initialize(*document_, id_, data_, direction, errorInfo, initialized);
        if (initialized == RWStatus::Done) iterator = std::move(made);
        return initialized;
    });
}

void CRWFields::LoadFromXML(int32_t, const XMLDOMElement& element, ErrorInfoPtr& errorInfo,
                            RWStatus& status) {
    RunTraced(kClass, "LoadFromXML", errorInfo, status, [&] {
        if (element.IsNull()) throw RWError::MissingObject("fields element");
        return RWStatus::Done;
    });
}

void CRWFields::SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "SaveToXML", errorInfo, status, [&] {
        RWXMLWriter xml(buffer, errorInfo);
        return xml.Text("<eFs").Attribute("aID", id_).Text("/>").Status();
    });
}

// The collection leaves the registry with its fields, so that it never takes its container's
// place when the container goes.
void CRWFields::Terminate(TerminateMode mode) {
    if (mode == TerminateMode::ContentsOnly) return;
    if (data_) data_->Terminate(mode);
    if (mode != TerminateMode::WholeDocument && document_ && document_->Storage()) {
        ReportAndSwallow(kClass, "Terminate", 0, [&] {
            RWCallIgnoringStatus(*document_->Storage(), &CRWStorage::Remove, id_);
            return 0;
        });
    }
    document_ = nullptr;
}

}  // namespace rw
