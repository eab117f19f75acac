#pragma once

#include <algorithm>
#include <cctype>
#include <regex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/server/CServer.h"
#include "platform/server/CServerStore.h"

namespace rw::test {

// The server's store text with its key and object counters left out: a key or an ID, once
// issued, is never issued again, even for a change that was taken back.
inline std::string StoreTextWithoutCounters(const server::CServer& server) {
    static const std::regex counters(R"((lastKey|lastObject)="[0-9]+")");
    return std::regex_replace(server::CServerStore::SaveToText(server), counters, "$1=\"\"");
}

// A store text without counters, every key and ID numbered by first appearance: a change taken
// back may have made again, under new keys, what it had removed. One pass over the text, as a test
// that compares the server after every step of a long sequence needs.
inline std::string Rekeyed(const std::string& text) {
    const auto run = [&](std::size_t from, auto&& in) {
        while (from < text.size() && in(static_cast<unsigned char>(text[from]))) ++from;
        return from;
    };
    const auto isHex = [](unsigned char c) { return std::isxdigit(c) != 0; };
    const auto isDigit = [](unsigned char c) { return std::isdigit(c) != 0; };
    std::unordered_map<std::string_view, int> seen;
    std::string rekeyed;
    rekeyed.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = run(at, isHex);
        if (end - at == 32) {
            const auto [key, fresh] =
                seen.emplace(std::string_view(text).substr(at, 32), static_cast<int>(seen.size()) + 1);
            rekeyed += "K" + std::to_string(key->second);
            at = end;
            continue;
        }
        const std::size_t next = std::max(end, at + 1);
        rekeyed.append(text, at, next - at);
        at = next;
        if (rekeyed.back() != '"') continue;
        const std::string_view written(rekeyed);
        if (written.ends_with("lastKey=\"") || written.ends_with("lastObject=\"")) at = run(at, isDigit);
    }
    return rekeyed;
}

}  // namespace rw::test
