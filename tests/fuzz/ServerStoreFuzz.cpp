// The server store's load: a file it accepts saves to a text that holds every element, attribute
// and text the file held, and that loads and saves to the same text; a file it refuses raises the
// store's own error and leaves nothing behind (leaks are failures), and no file crashes it.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "platform/server/CServer.h"
#include "platform/server/CServerStore.h"
#include "platform/server/ServerCommon.h"
#include "reportwriting/RWError.h"
#include "support/StoreContents.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using rw::fuzz::Require;
    using rw::server::CServerStore;
    std::shared_ptr<rw::server::CServer> server;
    try {
        server = CServerStore::LoadFromText(rw::fuzz::TextOf(data, size));
    } catch (const rw::RWError& error) {
        if (error.Number() != rw::server::failures::InvalidArgument) std::fprintf(stderr, "%s\n", error.what());
        Require(error.Number() == rw::server::failures::InvalidArgument, "a refused file raises InvalidArgument");
        return 0;
    }
    const std::string saved = CServerStore::SaveToText(*server);
    const std::string text = rw::fuzz::TextOf(data, size);
    Require(rw::test::LostFrom(rw::test::StoreContents(text), rw::test::StoreContents(saved)).empty(),
            "a file that opens saves all it held");
    const std::string again = CServerStore::SaveToText(*CServerStore::LoadFromText(saved));
    Require(again == saved, "load, save, load, save gives the same text");
    return 0;
}
