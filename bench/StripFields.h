#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWStringConcatenator.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "platform/server/CServerBuilder.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IZEPRWDocument.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/server/IServerSession.h"

namespace rw {
class CRWSubsections;
}  // namespace rw

namespace rw::bench {

// A loaded document and the fields of its detail strip, each creation mirrored on the server and
// logged as a host would have it: the benchmarks of a strip's fields and of the edits and undo
// steps over them. The detail section may hold further strips, each with a record table of its
// own, for the benchmarks of a report laid out over many strips.
class StripFields {
public:
    static constexpr int64_t kFieldsPerStrip = 10;

    StripFields() : StripFields(1) {}
    // The detail section's definition holds `strips` subsections, read by the load as any report's.
    explicit StripFields(int64_t strips);
    ~StripFields();
    StripFields(const StripFields&) = delete;
    StripFields& operator=(const StripFields&) = delete;

    CRWFields& Fields() { return *fields_; }
    CRWDocument& Document() { return *own_; }
    CRWFieldsData& Data() { return *fields_->Data(); }
    // A text field added as the host adds one; its row.
    int32_t AddText(int64_t n);
    // `count` texts, and one reference in a hundred fields (a provider from a field to the one
    // fifty further on), as grid/graphs and selectors would hold them. The undo log starts empty.
    std::vector<int32_t> AddTexts(int64_t count);
    // `count` texts ten to a strip, from the first strip of the detail section on (it must hold
    // enough), each at a place and size of its own. The undo log starts empty.
    void AddTextsAcrossStrips(int64_t count);
    std::string XML();
    void Save(CRWStringConcatenator& buffer);
    // Raises what the last call answered when it failed.
    void Check() const;
    ErrorInfoPtr& Errors() { return errorInfo_; }
    RWStatus& Status() { return status_; }

private:
    server::CServerBuilder builder_;
    server::BandedDefinition banded_ = builder_.AddBandedDefinition("Fields");
    std::shared_ptr<IServerSession> session_ = builder_.NewSession();
    std::shared_ptr<IZEPRWDocument> document_;
    std::shared_ptr<CRWDocument> own_;
    std::shared_ptr<CRWFields> fields_;
    std::shared_ptr<CRWSubsections> strips_;  // the detail section's
    ErrorInfoPtr errorInfo_;
    RWStatus status_ = RWStatus::Failed;
};

}  // namespace rw::bench
