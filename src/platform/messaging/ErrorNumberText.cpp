/*
 * Renders an error number as text and appends a name when a fixed table holds one. The table is
 * searched from the top, so the first entry with the number decides the name; a number without an
 * entry is returned bare.
 */
#include "platform/messaging/ErrorNumberText.h"

#include <cstdio>
#include <string_view>

#include "platform/xml/XMLDOMDocument.h"
#include "reportwriting/RWError.h"
#include "reportwriting/server/ServerConstants.h"

namespace rw {

namespace {

struct NamedNumber {
    int32_t number;
    std::string_view name;
};

constexpr NamedNumber kNames[] = {
    {errors::InvalidProcedureCall, "invalid procedure call or argument"},
    {errors::Overflow, "overflow"},
    {errors::OutOfMemory, "out of memory"},
    {errors::SubscriptOutOfRange, "subscript out of range"},
    {errors::TypeMismatch, "type mismatch"},
    {errors::ObjectRequired, "object variable not set"},
    {errors::InvalidUseOfNull, "invalid use of null"},
    {errors::CannotCreateComponent, "cannot create the component"},
    {errors::NotSupported, "object does not support this member"},
    {errors::DuplicateKey, "key already in use"},
    {errors::ElementNotFound, "no such element"},
    {server::failures::ObjectNotFound, "no such object"},
    {server::failures::BadIndex, "bad index"},
    {server::failures::InvalidArgument, "invalid argument"},
    {server::failures::NoInterface, "no such interface"},
    {kXMLParseErrorNumber, "XML parse error"},
};

}  // namespace

std::string ErrorNumberText(int32_t number) {
    // Room for the longest result: 0x with eight hexadecimal digits, or ten decimal digits, plus
    // the terminating null.
    char digits[16];
    if (number < 0) {
        // The conversion to uint32_t keeps the bit pattern, so -1 becomes 0xFFFFFFFF.
        std::snprintf(digits, sizeof digits, "0x%08X", static_cast<unsigned>(static_cast<uint32_t>(number)));
    } else {
        std::snprintf(digits, sizeof digits, "%d", static_cast<int>(number));
    }
    // Copied into a string first, so that the additions below join strings and not pointers.
    std::string text = digits;
    for (const NamedNumber& named : kNames) {
        if (named.number == number) return text + " (" + std::string(named.name) + ")";
    }
    return text;
}

}  // namespace rw
