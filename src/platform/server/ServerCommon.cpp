#include "platform/server/ServerCommon.h"

#include <algorithm>
#include <cctype>

namespace rw::server {

namespace {
constexpr const char* kSource = "Analytics server";
}

void Fail(int32_t number, const std::string& description) {
    throw RWError(number, description, kSource);
}

std::size_t CheckPosition(int32_t position, std::size_t count, const char* what) {
    if (position < 1 || static_cast<std::size_t>(position) > count) {
        Fail(failures::BadIndex, std::string(what) + " has no item at " + std::to_string(position));
    }
    return static_cast<std::size_t>(position - 1);
}

bool IsSetId(std::string_view text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c)) != 0;
           });
}

}  // namespace rw::server
