#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/TerminateMode.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;

// Hands out default names: a localised prefix per field kind (or for layouts) followed by a
// number not yet in use. A counter per kind only ever rises while the document is open, so a
// number is not handed out twice even after the field that bore it is gone.
class CRWNameManager {
public:
    // Keeps the document and reads each field kind's prefix. Status 3 with `errorInfo` when a
    // text cannot be read.
    void Initialize(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status);
    // The kind's prefix and the first number after its counter that no field in the document's
    // layouts is named (exactly, with case). Fields inside panels and in hidden sections do not
    // count. "" for a field type outside 1-9, and on failure (reported; the counter keeps what it
    // reached); "" without a report when a layout's subsections or a subsection's fields cannot
    // be listed.
    std::string GetFieldName(int32_t fieldType);
    // The layout prefix and the first number after the layout counter that no layout is named.
    // "" on failure (reported).
    std::string GetLayoutName();
    // Nothing to release: the document lets the manager go.
    void Terminate(TerminateMode mode);

private:
    std::array<int32_t, 10> counters_{};  // by RWFieldType; 0 is no kind
    std::array<std::string, 10> prefixes_;
    int32_t layoutCounter_ = 0;
    CRWDocument* document_ = nullptr;
};

}  // namespace rw
