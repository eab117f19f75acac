/*
 * Fills numbered placeholders in a message template in one pass from left to right. Inserted text
 * goes straight to the output and is not scanned again, so a %1 inside an insert stays as it is.
 */
#include "platform/messaging/CMessageFormatter.h"

namespace rw {

void CMessageFormatter::Initialize(const std::string&) {}

std::string CMessageFormatter::Format(const std::string& messageTemplate,
                                      std::vector<Variant>& inserts) {
    return Substitute(messageTemplate, inserts);
}

std::string CMessageFormatter::Substitute(const std::string& messageTemplate,
                                          const std::vector<Variant>& inserts) {
    std::string out;
    out.reserve(messageTemplate.size() + 16 * inserts.size());
    const size_t size = messageTemplate.size();
    for (size_t i = 0; i < size; ++i) {
        const char c = messageTemplate[i];
        size_t digits = i + 1;
        size_t number = 0;
        // Takes at most four digits, so the number cannot overflow. With 12 inserts %12 is the
        // twelfth, not the first followed by a 2; with five it stays in the text unchanged.
        while (c == '%' && digits < size && messageTemplate[digits] >= '0' &&
               messageTemplate[digits] <= '9' && digits - i <= 4) {
            number = number * 10 + size_t(messageTemplate[digits] - '0');
            ++digits;
        }
        if (digits > i + 1 && number >= 1 && number <= inserts.size()) {
            const auto& insert = inserts[number - 1];
            out += insert.IsNull() ? std::string("Null") : insert.ToString();
            // Stops on the last digit, because the loop's own increment steps past it.
            i = digits - 1;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace rw
