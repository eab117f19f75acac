#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/CRWStringConcatenator.h"
#include "platform/xml/XMLDOMDocument.h"
#include "platform/xml/XMLDOMElement.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

// What every fuzz target shares: a failed property stops the run with its reason, so the fuzzer
// keeps the input that broke it.
namespace rw::fuzz {

inline void Require(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

inline std::string TextOf(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// What `write(buffer, errorInfo, status)` appends to a new buffer, or "failed" when it fails.
template <class Writer>
std::string Written(const Writer& write) {
    CRWStringConcatenator buffer;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    buffer.Initialize(1000, errorInfo, status);
    if (status == RWStatus::Done) write(buffer, errorInfo, status);
    return status == RWStatus::Done ? buffer.GetString() : "failed";
}

// Whether an attribute of the tree named in `names` holds a character an attribute must escape.
// The model keeps IDs and criteria as the text gave them and writes them back as they are (see
// docs/fuzzing.md), so the targets that write read XML back pass over such texts.
template <class Names>
bool HoldsTextToEscape(const XMLDOMNode& node, const Names& names) {
    if (node.IsElement()) {
        const XMLDOMElement element = node.AsElement();
        for (size_t position = 0; position < element.AttributeCount(); ++position) {
            bool named = false;
            for (const char* name : names) named = named || element.AttributeName(position) == name;
            if (!named) continue;
            for (const unsigned char c : element.AttributeValue(position))
                if (c == '<' || c == '&' || c == '"' || c < 0x20) return true;
        }
    }
    for (const XMLDOMNode& child : node.ChildNodes())
        if (HoldsTextToEscape(child, names)) return true;
    return false;
}

}  // namespace rw::fuzz
