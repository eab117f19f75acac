/*
 * Builds the shared checks on one failure path: each tests its input and hands a refusal to Fail,
 * which throws with a fixed source name. The value check goes down through arrays to the text
 * check, and the position check turns a 1-based position into an index.
 */
#include "platform/server/ServerCommon.h"

namespace rw::server {

namespace {
constexpr const char* kSource = "Analytics server";
}

void Fail(int32_t number, const std::string& description) {
    throw RWError(number, description, kSource);
}

void RequireStorableText(std::string_view what, std::string_view text) {
    if (text.find('\0') == std::string_view::npos) return;
    Fail(failures::InvalidArgument, "The text given for " + std::string(what) +
                                        " holds a NUL character, which the server cannot keep: its store file has "
                                        "no way to write one");
}

// Recurses, so arrays nested in arrays are searched too; the first text holding a NUL ends the
// walk by throwing.
void RequireStorableValue(std::string_view what, const Variant& value) {
    if (value.Type() == VariantType::String) {
        RequireStorableText(what, value.ToString());
    } else if (value.IsArray()) {
        for (const Variant& item : value.ToArray()) RequireStorableValue(what, item);
    }
}

void RefuseIssue(std::string_view what, std::string_view issuer) {
    Fail(failures::InvalidArgument, "No " + std::string(what) + " is left: " + std::string(issuer) +
                                        " has issued its last, " + IssuedText(kLastIssuedNumber) +
                                        ", and a server file cannot keep one past it");
}

std::size_t CheckPosition(int32_t position, std::size_t count, const char* what) {
    // Testing below 1 first keeps a negative position from being cast to a huge unsigned number.
    // With count 3, position 3 gives index 2 and 4 fails; with count 0 every position fails.
    if (position < 1 || static_cast<std::size_t>(position) > count) {
        Fail(failures::BadIndex, std::string(what) + " has no item at " + std::to_string(position));
    }
    return static_cast<std::size_t>(position - 1);
}

}  // namespace rw::server
