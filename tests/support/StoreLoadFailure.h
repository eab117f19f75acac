#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/server/CServerStore.h"
#include "reportwriting/RWError.h"
#include "reportwriting/server/ServerConstants.h"

namespace rw::test {

// The text of the failure the store's load of `text` raises, which must be InvalidArgument (the
// file's fault); empty when it loads.
inline std::string LoadFailure(const std::string& text) {
    try {
        server::CServerStore::LoadFromText(text);
    } catch (const RWError& error) {
        EXPECT_EQ(error.Number(), server::failures::InvalidArgument);
        return error.Description();
    }
    return {};
}

// `file` with its first `from` made `to`: a store text with one place changed.
inline std::string With(std::string file, const std::string& from, const std::string& to) {
    return file.replace(file.find(from), from.size(), to);
}

}  // namespace rw::test
