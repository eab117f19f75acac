#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rw::server {

// A property set's id as it is compared: its 32 hexadecimal digits in lower case, eight to a word.
// Ids compare without regard to case, and the library names a set by id for every value it reads
// or writes: checking and folding an id is a few block operations, and telling two apart four word
// compares, where a fold per character and a hash of the folded copy cost more than the rest of
// the read.
struct FoldedSetId {
    std::array<uint64_t, 4> words{};  // all zero for no id: a folded digit is never a zero byte

    // The first words differ between nearly any two ids: they are compared first, in place.
    bool operator==(const FoldedSetId& other) const {
        return words[0] == other.words[0] && words[1] == other.words[1] && words[2] == other.words[2] &&
               words[3] == other.words[3];
    }

    // The id of exactly 32 hexadecimal digits; none for any other text.
    static std::optional<FoldedSetId> Of(std::string_view text) {
        if (text.size() != kDigits) return std::nullopt;
        FoldedSetId id;
        if (!Fold(text.data(), id.words)) return std::nullopt;
        return id;
    }

private:
    static constexpr std::size_t kDigits = 32;

    // A digit already has the bit that lower-cases a letter, and only 'A'-'F' and 'a'-'f' fold to
    // 'a'-'f': digits are checked before the fold, letters after it.
#if defined(__SSE2__)
    // Sixteen characters at a time. The compares are signed: a byte from 0x80 is below both ranges.
    static bool Fold(const char* text, std::array<uint64_t, 4>& words) {
        for (std::size_t half = 0; half < 2; ++half) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 16 * half));
            const __m128i lower = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
            const __m128i digits = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('0' - 1)),
                                                 _mm_cmplt_epi8(bytes, _mm_set1_epi8('9' + 1)));
            const __m128i letters = _mm_and_si128(_mm_cmpgt_epi8(lower, _mm_set1_epi8('a' - 1)),
                                                  _mm_cmplt_epi8(lower, _mm_set1_epi8('f' + 1)));
            if (_mm_movemask_epi8(_mm_or_si128(digits, letters)) != 0xFFFF) return false;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(words.data() + 2 * half), lower);
        }
        return true;
    }
#else
    // Eight characters at a time in one word.
    static bool Fold(const char* text, std::array<uint64_t, 4>& words) {
        constexpr uint64_t kOnes = 0x0101010101010101, kHigh = kOnes * 0x80;
        for (std::size_t at = 0; at < words.size(); ++at) {
            uint64_t word;
            std::memcpy(&word, text + 8 * at, 8);
            // Bytes below 0x80 only, so that adding to each byte carries into none other.
            if (word & kHigh) return false;
            const uint64_t lower = word | kOnes * 0x20;
            const uint64_t digits = (word + kOnes * (0x80 - '0')) & ~(word + kOnes * (0x7F - '9')) & kHigh;
            const uint64_t letters = (lower + kOnes * (0x80 - 'a')) & ~(lower + kOnes * (0x7F - 'f')) & kHigh;
            if ((digits | letters) != kHigh) return false;
            words[at] = lower;
        }
        return true;
    }
#endif
};

}  // namespace rw::server
