#pragma once

#include <malloc.h>

#include <memory>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "fields/CRWFieldsData.h"
#include "reportwriting/RWError.h"
#include "TimedMaking.h"

// The record table of one field container "F" right under a constructed document, for the
// benchmarks of the field store.
namespace rw::bench {

// The memory freed after one run stays with the process for the next, so each run times the
// library rather than the kernel handing out fresh pages (which a small document never waits for).
inline void KeepFreedMemory() {
    mallopt(M_MMAP_THRESHOLD, 512 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

struct FieldTable {
    FieldTable() {
        document->Construct(nullptr, errorInfo, status);
        document->Storage()->Add2("F", document->ID(), errorInfo, status);
        data.Construct(*document, "F", errorInfo, status);
        Check();
    }
    // Raises what the last call answered when it failed.
    void Check() const {
        if (status != RWStatus::Done) throw RWError(errorInfo ? errorInfo->Number() : 5, "failed");
    }

    std::shared_ptr<CRWDocument> document = CRWDocument::Create();
    CRWFieldsData data;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
};

}  // namespace rw::bench
