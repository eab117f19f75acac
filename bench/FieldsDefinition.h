#pragma once

#include <cstdint>
#include <memory>

#include "platform/server/CServerBuilder.h"
#include "reportwriting/IZEPRWDocument.h"
#include "reportwriting/server/IServerSession.h"

namespace rw::bench {

// A definition whose detail section holds `count` text fields, `perStrip` to a strip, the n-th
// field a thousandth of an inch further right than the one before it (a thousand apart start at
// the left edge again). Unless told otherwise it is saved once by the library, as every
// document the library opens was: its fields then have their formats, with what a save writes.
class FieldsDefinition {
public:
    FieldsDefinition(int64_t count, int64_t perStrip, bool saved = true);

    // A new document loaded from the definition; raises the load's error.
    std::shared_ptr<IZEPRWDocument> Loaded();
    server::CServerBuilder& Builder() { return builder_; }
    const std::shared_ptr<IServerSession>& Session() const { return session_; }
    const server::BandedDefinition& Banded() const { return banded_; }

private:
    server::CServerBuilder builder_;
    server::BandedDefinition banded_ = builder_.AddBandedDefinition("Fields");
    std::shared_ptr<IServerSession> session_ = builder_.NewSession();
};

}  // namespace rw::bench
