#pragma once

// The font members the host faces of the kinds with a font share, in their slot order:
// (type, let argument, name).
#define RW_ZEPRW_FONT_MEMBERS(X)                  \
    X(bool, bool, FontBold)                       \
    X(int32_t, int32_t, FontCharset)              \
    X(bool, bool, FontItalic)                     \
    X(std::string, const std::string&, FontName) \
    X(int32_t, int32_t, FontSize)                 \
    X(bool, bool, FontStrikethru)                 \
    X(bool, bool, FontUnderline)                  \
    X(int32_t, int32_t, ForeColor)
