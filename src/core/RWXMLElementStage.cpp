/*
 * Takes the pieces that the in-line copies in the header have no room for, and writes number
 * attributes. used_ marks the end of the bytes gathered in pending_; Room and Reserve give a place
 * after them, and used_ moves on once the piece is in. A path that goes to the writer directly
 * flushes first, which keeps the pieces in order.
 */
#include "core/RWXMLElementStage.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "core/RWPutText.h"
#include "core/RWXMLWriter.h"
#include "reportwriting/Variant.h"

namespace rw {

namespace {

// ` name="` and `"`: the bytes an attribute adds around its value.
constexpr std::size_t AttributeFrame(std::string_view name) { return name.size() + 4; }

// ` name="`; answers its end.
char* PutOpening(char* at, std::string_view name) {
    *at++ = ' ';
    at = PutText(at, name);
    *at++ = '=';
    *at++ = '"';
    return at;
}

char* PutAttribute(char* at, std::string_view name, std::string_view text) {
    at = PutText(PutOpening(at, name), text);
    *at++ = '"';
    return at;
}

}  // namespace

// With 470 bytes gathered, a piece of 20 would end at 490, past 480, so the 470 go out and the
// piece starts at 0. A piece of 500 flushes too, then gets null.
char* RWXMLElementStage::Room(std::size_t size) {
    if (used_ + size > kRoom) Flush();
    return size <= kRoom ? pending_ + used_ : nullptr;
}

RWXMLElementStage& RWXMLElementStage::TextAfterFlush(std::string_view text) {
    if (char* at = Room(text.size())) {
        used_ = std::size_t(PutText(at, text) - pending_);
    } else {
        writer_.Text(text);
    }
    return *this;
}

RWXMLElementStage& RWXMLElementStage::AttributeAfterFlush(std::string_view name, std::string_view text) {
    if (char* at = Room(AttributeFrame(name) + text.size())) {
        used_ = std::size_t(PutAttribute(at, name, text) - pending_);
    } else {
        writer_.Attribute(name, text);
    }
    return *this;
}

template <class Put>
bool RWXMLElementStage::PutNumberAttribute(std::string_view name, Put put) {
    // The number's length is not known yet, so the widest is reserved, but only what was put
    // counts: name w with 25 takes 7 bytes.
    char* at = Reserve(AttributeFrame(name) + kNumberTextRoom);
    if (!at) return false;
    at = put(PutOpening(at, name));
    *at++ = '"';
    Commit(at);
    return true;
}

RWXMLElementStage& RWXMLElementStage::Attribute(std::string_view name, int32_t number) {
    if (PutNumberAttribute(name, [number](char* at) { return PutNumber(at, number); })) return *this;
    char digits[kNumberTextRoom];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), number);
    return Attribute(name, std::string_view(digits, std::size_t(written.ptr - digits)));
}

RWXMLElementStage& RWXMLElementStage::Attribute(std::string_view name, double number) {
    // The writer reports a value without a text form, in its place among the pieces.
    if (!std::isfinite(number)) {
        Writer().Attribute(name, number);
        return *this;
    }
    if (PutNumberAttribute(name, [number](char* at) { return PutNumberText(at, number); })) return *this;
    char digits[kNumberTextRoom];
    return Attribute(name, NumberTextInto(number, digits));
}

char* RWXMLElementStage::PutNumber(char* at, int32_t number) {
    // to_chars is told the full width is free, whatever the stage has left, so the caller must
    // have reserved it.
    return std::to_chars(at, at + kNumberTextRoom, number).ptr;
}

// Ask again after staging more: a reference kept from before would write ahead of the pieces
// gathered since.
RWXMLWriter& RWXMLElementStage::Writer() {
    Flush();
    return writer_;
}

RWStatus RWXMLElementStage::Flush() {
    if (used_ > 0) writer_.Text(std::string_view(pending_, used_));
    // Reset even when the writer failed, so the same bytes are not offered twice.
    used_ = 0;
    return writer_.Status();
}

RWStatus RWXMLElementStage::Status() const { return writer_.Status(); }

}  // namespace rw
