#pragma once

#include <pugixml.hpp>

#include <string>

// The floor our XML paths are measured against: pugixml printing a parsed document into a string
// reserved for the whole text, and parsing the very bytes the library reads.
namespace rw::bench {

struct ReservedStringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override {
        text.append(static_cast<const char*>(data), size);
    }
};

// The document printed without indentation or declaration, as the library writes it.
inline std::string PrintFloor(const pugi::xml_document& document, size_t expectedSize) {
    ReservedStringWriter writer;
    writer.text.reserve(expectedSize);
    document.save(writer, "", pugi::format_raw | pugi::format_no_declaration);
    return std::move(writer.text);
}

inline pugi::xml_parse_result ParseFloor(pugi::xml_document& document, const std::string& bytes) {
    return document.load_buffer(bytes.data(), bytes.size());
}

}  // namespace rw::bench
