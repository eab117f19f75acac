#pragma once

#include <memory>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "fields/CRWFieldsData.h"
#include "properties/modRWProperties.h"

namespace rw::fuzz {

// A constructed document with one registered field collection "F" and its record table, for the
// targets that load into fields.
struct FieldTable {
    FieldTable() {
        modRWProperties::Initialize();
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Failed;
        document->Construct(nullptr, errorInfo, status);
        document->Storage()->Add2("F", document->ID(), errorInfo, status);
        table->Construct(*document, "F", errorInfo, status);
    }
    std::shared_ptr<CRWDocument> document = CRWDocument::Create();
    std::shared_ptr<CRWFieldsData> table = std::make_shared<CRWFieldsData>();
};

}  // namespace rw::fuzz
