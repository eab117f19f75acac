/*
 * Folds, compares and trims text byte by byte, independent of the locale.
 */
#include "platform/com/modTextRules.h"

namespace rw {

namespace {
constexpr char FoldChar(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
}  // namespace

std::string FoldAscii(std::string_view text) {
    std::string folded;
    FoldAsciiInto(text, folded);
    return folded;
}

void FoldAsciiInto(std::string_view text, std::string& folded) {
    folded.assign(text);
    for (auto& c : folded) c = FoldChar(c);
}

bool EqualsIgnoringAsciiCase(std::string_view left, std::string_view right) {
    // Folding never changes the length, so texts of different sizes cannot be equal.
    if (left.size() != right.size()) return false;
    for (size_t i = 0; i < left.size(); ++i) {
        if (FoldChar(left[i]) != FoldChar(right[i])) return false;
    }
    return true;
}

std::string_view TrimBlanks(std::string_view text, std::string_view blanks) {
    const auto first = text.find_first_not_of(blanks);
    // Text that is all blanks ends here; past this point the search from the end must find
    // something. For " ab " first is 1 and last is 2, giving a length of 2. The result views the
    // caller's text.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace rw
