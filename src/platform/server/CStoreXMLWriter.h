#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reportwriting/Variant.h"

namespace rw::server {

// Writes indented XML straight into one growing text, in the layout the store's files have always
// had: a declaration line, two blanks per level, one element per line, " />" for an element
// without children, and attribute values with &, <, " and control characters as references. A
// value that holds a NUL is refused (InvalidArgument): XML cannot hold one, and a reference to it
// would read back cut there.
// Attributes of an element are written before its children.
class CStoreXMLWriter {
public:
    // `expectedSize` reserves the text up front; any size works.
    explicit CStoreXMLWriter(std::size_t expectedSize = 0);

    // `name` must outlive the element (the writers pass literals).
    void Open(const char* name);
    // Open, for an element a comparison may have held against the file already (a writer has
    // nothing written before): always opens it and answers true.
    bool OpenUncompared(const char* name, const void* /*what*/) {
        Open(name);
        return true;
    }
    void Attribute(std::string_view name, std::string_view value);
    void Attribute(std::string_view name, int64_t value);
    void Attribute(std::string_view name, uint64_t value);
    void Attribute(std::string_view name, int32_t value) { Attribute(name, int64_t{value}); }
    // A typed value that is neither Empty nor Null, as StoreValue::Text writes it.
    void Value(std::string_view name, const Variant& value);
    // A key or object counter, written as any number (a comparison takes it apart).
    void Counter(std::string_view name, uint64_t value) { Attribute(name, value); }
    // Closes the element opened last.
    void Close();

    // Bytes written so far.
    std::size_t Size() const { return text_.size(); }
    // Makes room for `count` more pieces of `each` bytes and an eighth, so that a long run of
    // like elements is written into one buffer taken once rather than one grown by doubling.
    void ExpectMore(std::size_t count, std::size_t each);

    // The text written so far, moved out; the writer is spent.
    std::string Take() { return std::move(text_); }

private:
    void EndStartTag();
    void Indent();
    void AppendNumber(std::string_view name, const char* digits, const char* end);

    std::string text_;
    std::vector<const char*> open_;
    bool startTagOpen_ = false;
};

}  // namespace rw::server
