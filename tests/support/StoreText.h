#pragma once

#include <regex>
#include <string>

#include "platform/server/CServer.h"
#include "platform/server/CServerStore.h"

namespace rw::test {

// The server's store text with its key and object counters left out: a key or an ID, once
// issued, is never issued again, even for a change that was taken back.
inline std::string StoreTextWithoutCounters(const server::CServer& server) {
    static const std::regex counters(R"((lastKey|lastObject)="[0-9]+")");
    return std::regex_replace(server::CServerStore::SaveToText(server), counters, "$1=\"\"");
}

}  // namespace rw::test
