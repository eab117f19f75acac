#pragma once

#include "reportwriting/ITextMeasurer.h"

namespace rw {

// Measures as if every character were equally wide: a fixed width per UTF-16 code unit, the width
// of the longest line, and a fixed height per line. Layouts come out the same on every machine.
class CFixedTextMeasurer : public ITextMeasurer {
public:
    static constexpr float kUnitWidth = 90;   // twips per UTF-16 code unit
    static constexpr float kLineHeight = 195;

    float TextWidth(const std::string& text) override;
    float TextHeight(const std::string& text) override;
};

}  // namespace rw
