#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "platform/com/modTextRules.h"
#include "reportwriting/RWError.h"
#include "reportwriting/Variant.h"
#include "reportwriting/server/ServerConstants.h"

// Small helpers every part of the in-memory server shares.
namespace rw::server {

// Raises a failure of the server: an RWError with the server as its source.
[[noreturn]] void Fail(int32_t number, const std::string& description);

// Refuses a text the server could not give back: its store file is XML, which has no way to hold
// a NUL character (every other byte is kept). Fails with InvalidArgument naming `what` ("the
// field's value"); one pass over the text.
void RequireStorableText(std::string_view what, std::string_view text);
// The same for a value: a text, or each text of an array; a value of any other type passes.
void RequireStorableValue(std::string_view what, const Variant& value);

// Keys and ids the server issues are the numbers of a counter, written as 32 upper-case hexadecimal
// digits. The counter's last value is never issued: after it the counter could name no next one,
// and the store refuses a file that holds it, as a key, an id, `lastKey` or `lastObject`.
inline constexpr uint64_t kLastIssuedNumber = std::numeric_limits<uint64_t>::max() - 1;
// The key or id text of a counter's number, written straight into its bytes. Inline: a key is
// issued for every field made.
inline std::string IssuedText(uint64_t number) {
    std::string text(32, '0');
    for (auto digit = text.rbegin(); number != 0; ++digit, number >>= 4) *digit = "0123456789ABCDEF"[number & 0xF];
    return text;
}
// Fails with InvalidArgument, for the edit that needed a key or id of a counter that has issued
// kLastIssuedNumber: "No `what` is left: `issuer` has issued its last, …".
[[noreturn]] void RefuseIssue(std::string_view what, std::string_view issuer);

// The 0-based index of a 1-based position; fails with BadIndex outside 1..count.
std::size_t CheckPosition(int32_t position, std::size_t count, const char* what);

// The object behind an interface pointer when it is one of the server's own; fails with
// NoInterface for a foreign object and with InvalidArgument for none.
template <class Own, class Interface>
std::shared_ptr<Own> OwnObject(const std::shared_ptr<Interface>& object, const char* what) {
    if (!object) Fail(failures::InvalidArgument, std::string("No ") + what + " was given");
    auto own = std::dynamic_pointer_cast<Own>(object);
    if (!own) Fail(failures::NoInterface, std::string("The ") + what + " is not the server's own");
    return own;
}

}  // namespace rw::server
