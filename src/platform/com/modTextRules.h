#pragma once

#include <string>
#include <string_view>

// The platform's rules for comparing and trimming text, in one place so that every collection
// and parser agrees: keys fold ASCII letters only (never by the process locale, which would
// break UTF-8), and trimming strips blanks only.

namespace rw {

// `text` with A–Z turned into a–z; every other byte as it is.
std::string FoldAscii(std::string_view text);
// The same into `folded`, reusing its room: for a caller that folds key after key.
void FoldAsciiInto(std::string_view text, std::string& folded);

// Equal when equal after FoldAscii.
bool EqualsIgnoringAsciiCase(std::string_view left, std::string_view right);

// `text` without the characters of `blanks` at either end (blanks only, by default).
std::string_view TrimBlanks(std::string_view text, std::string_view blanks = " ");

}  // namespace rw
