#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "reportwriting/RWStatus.h"

namespace rw {

class RWXMLWriter;

// Gathers the pieces of an element on the stack and hands them to a writer at once, so that an
// element of many short attributes costs one append instead of one per piece. The text reaching
// the writer, and its order, are what the writer would have been given piece by piece; a piece
// larger than the stage, and anything written through Writer(), go after what is gathered.
// Whatever is gathered reaches the writer at Flush, at Writer() and at the latest when the stage
// goes, in one piece: when the writer fails on it, none of it is written.
class RWXMLElementStage {
public:
    explicit RWXMLElementStage(RWXMLWriter& writer) : writer_(writer) {}
    ~RWXMLElementStage() { Flush(); }
    RWXMLElementStage(const RWXMLElementStage&) = delete;
    RWXMLElementStage& operator=(const RWXMLElementStage&) = delete;

    // As RWXMLWriter's members of the same names (same text; a double that is NaN or an infinity
    // fails the writer, with what was gathered before it written).
    // The pieces that fit are copied here, in line: most are literals whose length the compiler
    // knows, so the copy is a move or two.
    RWXMLElementStage& Text(std::string_view text) {
        if (used_ + text.size() > kRoom) return TextAfterFlush(text);
        if (!text.empty()) std::memcpy(pending_ + used_, text.data(), text.size());
        used_ += text.size();
        return *this;
    }
    RWXMLElementStage& Attribute(std::string_view name, std::string_view text) {
        if (used_ + name.size() + text.size() + 4 > kRoom) return AttributeAfterFlush(name, text);
        char* at = pending_ + used_;
        *at++ = ' ';
        std::memcpy(at, name.data(), name.size());
        at += name.size();
        *at++ = '=';
        *at++ = '"';
        if (!text.empty()) std::memcpy(at, text.data(), text.size());
        at += text.size();
        *at++ = '"';
        used_ = std::size_t(at - pending_);
        return *this;
    }
    RWXMLElementStage& Attribute(std::string_view name, int32_t number);
    RWXMLElementStage& Attribute(std::string_view name, double number);
    // For a writer that puts a short piece in place itself: room for `size` bytes (at most the
    // stage's room, kRowRoom always fits) after what is gathered, handing that over first when it
    // is short; what is put there counts once Commit is given its end. Null when `size` is larger
    // than the stage.
    char* Reserve(std::size_t size) { return used_ + size <= kRoom ? pending_ + used_ : Room(size); }
    void Commit(const char* end) { used_ = std::size_t(end - pending_); }
    static constexpr std::size_t kRowRoom = 64;
    // Puts the decimal digits of `number` in place (a double goes by PutNumberText); answers the
    // end of what it put, at most 32 bytes.
    static char* PutNumber(char* at, int32_t number);
    // The writer, with everything gathered handed to it first: for the pieces the stage does not
    // write itself (escaped text, values).
    RWXMLWriter& Writer();
    // Hands what is gathered to the writer; answers the writer's status.
    RWStatus Flush();
    // The writer's status so far, without handing anything over: Failed once a piece failed.
    RWStatus Status() const;

private:
    static constexpr std::size_t kRoom = 480;

    // Room for `size` more bytes on the stage, handing what is gathered over when it is short;
    // null when the piece is larger than the stage.
    char* Room(std::size_t size);
    // ` name="number"` put in place, the number by `put(at)`, which answers its end; false, with
    // nothing put, when the name is too long for the stage.
    template <class Put>
    bool PutNumberAttribute(std::string_view name, Put put);
    // Text and Attribute for a piece that does not fit beside what is gathered.
    RWXMLElementStage& TextAfterFlush(std::string_view text);
    RWXMLElementStage& AttributeAfterFlush(std::string_view name, std::string_view text);

    RWXMLWriter& writer_;
    std::size_t used_ = 0;
    char pending_[kRoom];
};

}  // namespace rw
