#include "platform/server/ServerCommon.h"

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

}  // namespace rw::server
