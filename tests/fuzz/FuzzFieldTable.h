#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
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

// The masks of a field load drawn from an input's first two bytes, and what is left of the first
// byte for the target's own choice.
struct LoadMasks {
    explicit LoadMasks(const uint8_t* data) {
        constexpr int32_t kWhats[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7};
        what = kWhats[data[0] % std::size(kWhats)];
        except = data[1] & 7;
        choice = data[0] / std::size(kWhats);
    }
    int32_t what = 0;
    int32_t except = 0;
    size_t choice = 0;
};

}  // namespace rw::fuzz
