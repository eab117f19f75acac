#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CRWDocument.h"
#include "platform/server/CServerBuilder.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IZEPRWDocument.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/server/IServerSession.h"

namespace rw::bench {

// A loaded document of N text fields as a designer lays them out: ten in each strip of its detail
// section, N/10 strips, every strip and field made and mirrored on the server as a host makes
// them. The undo log starts empty.
class StripsOfTen {
public:
    static constexpr int64_t kFieldsPerStrip = 10;

    explicit StripsOfTen(int64_t count);
    ~StripsOfTen();
    StripsOfTen(const StripsOfTen&) = delete;
    StripsOfTen& operator=(const StripsOfTen&) = delete;

    CRWDocument& Document() { return *own_; }
    // The fields' IDs, strip by strip, each strip's in the order they were added.
    const std::vector<std::string>& IDs() const { return ids_; }

private:
    // Raises what the last call answered when it failed.
    void Check() const;

    server::CServerBuilder builder_;
    server::BandedDefinition banded_ = builder_.AddBandedDefinition("StripsOfTen");
    std::shared_ptr<IServerSession> session_ = builder_.NewSession();
    std::shared_ptr<IZEPRWDocument> document_;
    std::shared_ptr<CRWDocument> own_;
    std::vector<std::string> ids_;
    ErrorInfoPtr errorInfo_;
    RWStatus status_ = RWStatus::Failed;
};

}  // namespace rw::bench
