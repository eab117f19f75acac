/*
 * Lays out the values of one field as a flat record, and lists the same members by name and
 * property number for code that walks them. Both come from one macro table that takes another
 * macro as its argument and applies it to each line: the first expansion declares the struct's
 * members, the second fills a constant array. A member added to, renamed in or moved within the
 * table therefore changes both together, and their order stays the same. The record holds plain
 * data and checks nothing, so rules about who may write a member have to be kept by the code that
 * uses it.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/IPictureDisp.h"
#include "reportwriting/IUnknown.h"

namespace rw {

// A forward declaration is enough here, because the record holds this type through a
// std::shared_ptr, which can be declared, copied and destroyed while the type is incomplete. Code
// that calls through the handle needs the full definition.
class IDataSourceHandle;

// Every member of a field's record, one line each: access, type, name, the number of the property
// the member stores (0 for none). Access: GS getter and setter, G getter only, N none (only the
// table's own loaders and writers touch it), X getter and setter written by hand because they do
// more than read or store.
// The order is the record's layout, and nothing else depends on it. A record is over a kilobyte,
// so what an edit over many fields reads besides the member it changes comes first and fills the
// record's first cache line: the ID (each change checks the field is alive, records and reports
// it) and the four numbers that place the field, which moving, sizing and aligning change by the
// hundred.
#define RW_FIELD_RECORD(F)                                      \
    F(G, std::string, ID, 0)                                    \
    F(GS, double, Left, 70)                                     \
    F(GS, double, Top, 187)                                     \
    F(GS, double, Width, 214)                                   \
    F(GS, double, Height, 57)                                   \
    F(G, int32_t, FieldType, 0)                                 \
    F(N, int32_t, ZIndex, 0)                                    \
    F(GS, std::string, COMKey, 0)                               \
    F(GS, std::string, Name, 87)                                \
    F(GS, int32_t, State, 0)                                    \
    F(GS, int32_t, BackColor, 2)                                \
    F(GS, int32_t, BackStyle, 3)                                \
    F(GS, int32_t, Border3DColorBottom, 5)                      \
    F(GS, int32_t, Border3DColorLeft, 6)                        \
    F(GS, int32_t, Border3DColorRight, 7)                       \
    F(GS, int32_t, Border3DColorTop, 8)                         \
    F(GS, int32_t, Border3DEffect, 9)                           \
    F(GS, int32_t, Border3DWeight, 10)                          \
    F(GS, int32_t, BorderBottomColor, 11)                       \
    F(GS, int32_t, BorderBottomStyle, 12)                       \
    F(GS, int32_t, BorderLeftColor, 13)                         \
    F(GS, int32_t, BorderLeftStyle, 14)                         \
    F(GS, int32_t, BorderRightColor, 15)                        \
    F(GS, int32_t, BorderRightStyle, 16)                        \
    F(GS, int32_t, BorderTopColor, 17)                          \
    F(GS, int32_t, BorderTopStyle, 18)                          \
    F(GS, std::string, COMControlNodeKey, 0)                    \
    F(X, std::shared_ptr<IDataSourceHandle>, DataSource, 0)     \
    F(GS, bool, DropShadow, 27)                                 \
    F(GS, int32_t, DropShadowDepth, 28)                         \
    F(GS, std::string, FilterDetailsFormatting, 33)             \
    F(GS, bool, FontBold, 34)                                   \
    F(GS, int32_t, FontCharset, 35)                             \
    F(GS, bool, FontItalic, 36)                                 \
    F(GS, std::string, FontName, 37)                            \
    F(GS, int32_t, FontSize, 38)                                \
    F(GS, bool, FontStrikethru, 39)                             \
    F(GS, bool, FontUnderline, 40)                              \
    F(GS, int32_t, ForeColor, 42)                               \
    F(GS, int32_t, GradientColor, 44)                           \
    F(GS, int32_t, GradientVariant, 45)                         \
    F(GS, int32_t, GridAreaPercent, 48)                         \
    F(GS, int32_t, GridDisplayMode, 50)                         \
    F(GS, int32_t, GridExportOverflow, 51)                      \
    F(GS, int32_t, GridOverflow, 52)                            \
    F(GS, int32_t, GridPosition, 53)                            \
    F(GS, bool, GridPrefetch, 54)                               \
    F(GS, int32_t, HeightMode, 58)                              \
    F(GS, int32_t, HorizontalAlignment, 61)                     \
    F(GS, std::string, HTMLText, 62)                            \
    F(GS, int32_t, HTMLType, 63)                                \
    F(GS, std::string, Hyperlink, 64)                           \
    F(GS, std::string, Hyperlinks, 65)                          \
    F(GS, std::string, ImageSource, 66)                         \
    F(GS, bool, IsHyperlink, 68)                                \
    F(GS, int32_t, LightDirection, 71)                          \
    F(GS, int32_t, LineColor, 72)                               \
    F(X, int32_t, LineOrientation, 75)                          \
    F(GS, int32_t, LineStyle, 76)                               \
    F(GS, int32_t, LineWeight, 77)                              \
    F(GS, bool, Linked, 78)                                     \
    F(GS, bool, LockAspectRatio, 79)                            \
    F(GS, int32_t, NFCategory, 88)                              \
    F(GS, int32_t, NFCurrencyPosition, 89)                      \
    F(GS, std::string, NFCurrencySymbol, 90)                    \
    F(GS, int32_t, NFDecimalPlaces, 91)                         \
    F(GS, std::string, NFFormat, 92)                            \
    F(GS, int32_t, NFNegativeNumbers, 93)                       \
    F(GS, bool, NFThousandSeparator, 94)                        \
    F(GS, bool, OpenInNewWindow, 95)                            \
    F(GS, double, PaddingBottom, 97)                            \
    F(GS, double, PaddingLeft, 98)                              \
    F(GS, double, PaddingRight, 99)                             \
    F(GS, double, PaddingTop, 100)                              \
    F(X, PictureDispPtr, Picture, 0)                            \
    F(G, double, PictureHeight, 0)                              \
    F(G, double, PictureWidth, 0)                               \
    F(GS, int32_t, RoundedCornerRadius, 113)                    \
    F(GS, bool, RoundedCorners, 114)                            \
    F(GS, bool, RoundedCornersOnTopOnly, 115)                   \
    F(X, std::string, SecondaryDataProviders, 122)              \
    F(GS, int32_t, SelectorActionType, 124)                     \
    F(GS, std::string, SelectorAliasForAll, 125)                \
    F(GS, std::string, SelectorCurrentElement, 0)               \
    F(GS, int32_t, SelectorDHTMLStyle, 126)                     \
    F(GS, int32_t, SelectorFlashStyle, 127)                     \
    F(GS, bool, SelectorHoverAction, 128)                       \
    F(GS, int32_t, SelectorItemSpacing, 129)                    \
    F(GS, bool, SelectorItemWidthMode, 130)                     \
    F(GS, bool, SelectorMultiselect, 131)                       \
    F(GS, int32_t, SelectorOrientation, 132)                    \
    F(GS, bool, SelectorShowOptionAll, 133)                     \
    F(GS, std::string, SelectorSourceID, 134)                   \
    F(N, std::string, SelectorTargets, 135)                     \
    F(GS, bool, SelectorUseDesiredElement, 136)                 \
    F(GS, bool, ShowTitleBar, 142)                              \
    F(GS, std::string, Text, 146)                               \
    F(GS, int32_t, TextDirection, 147)                          \
    F(N, UnknownPtr, ThresholdsXML, 0)                          \
    F(GS, std::string, Title, 148)                              \
    F(GS, int32_t, TitleBackColor, 149)                         \
    F(GS, int32_t, TitleBackStyle, 150)                         \
    F(GS, int32_t, TitleBarDisplay, 151)                        \
    F(GS, int32_t, TitleBorderBottomColor, 152)                 \
    F(GS, int32_t, TitleBorderBottomStyle, 153)                 \
    F(GS, int32_t, TitleBorderLeftColor, 154)                   \
    F(GS, int32_t, TitleBorderLeftStyle, 155)                   \
    F(GS, int32_t, TitleBorderRightColor, 156)                  \
    F(GS, int32_t, TitleBorderRightStyle, 157)                  \
    F(GS, int32_t, TitleBorderTopColor, 158)                    \
    F(GS, int32_t, TitleBorderTopStyle, 159)                    \
    F(GS, bool, TitleFontBold, 160)                             \
    F(GS, int32_t, TitleFontCharset, 161)                       \
    F(GS, bool, TitleFontItalic, 162)                           \
    F(GS, std::string, TitleFontName, 163)                      \
    F(GS, int32_t, TitleFontSize, 164)                          \
    F(GS, bool, TitleFontStrikethru, 165)                       \
    F(GS, bool, TitleFontUnderline, 166)                        \
    F(GS, int32_t, TitleForeColor, 168)                         \
    F(GS, int32_t, TitleGradientColor, 169)                     \
    F(GS, int32_t, TitleGradientVariant, 170)                   \
    F(GS, double, TitleHeight, 171)                             \
    F(GS, int32_t, TitleHorizontalAlignment, 172)               \
    F(GS, int32_t, TitleVerticalAlignment, 173)                 \
    F(GS, std::string, Tooltip, 186)                            \
    F(GS, int32_t, TransitionDuration, 188)                     \
    F(GS, int32_t, TransitionType, 189)                         \
    F(GS, std::string, URL, 191)                                \
    F(GS, int32_t, VerticalAlignment, 195)                      \
    F(GS, bool, Visible, 196)                                   \
    F(GS, int32_t, WidgetID, 212)                               \
    F(GS, int32_t, WidgetNonFlashRendering, 213)                \
    F(GS, int32_t, WidthMode, 215)                              \
    F(GS, int32_t, WindowState, 216)                            \
    F(GS, bool, WordWrap, 217)

// One field's values. A new record is all zero: numbers 0, false, empty texts and objects. Each
// record starts a cache line, so that the first line holds the members put first above.
struct alignas(64) FieldRecord {
// Uses the type and the name and drops the other two columns: F(GS, double, Left, 70) becomes
// "double Left{};". The empty braces give the zero state promised above; without them the numbers
// of a record declared as a plain local, such as a scratch record, would hold indeterminate
// values. The preprocessor splits arguments at commas that stand outside parentheses, angle
// brackets included, so a type like a map of two parameters has to enter the table under an alias.
#define RW_FIELD_RECORD_MEMBER(access, type, name, property) type name{};
    // Members are laid out and initialised in table order. Where std::string takes 32 bytes, ID
    // and the four 8-byte doubles after it come to 32 + 4 * 8 = 64 bytes, exactly the first line,
    // and FieldType opens the second; a member inserted before Height would push Height out of it.
    // The alignment also rounds the record's size up to a multiple of 64, so neighbours in an
    // array each start a line too. The access column has no effect here: members marked G or N are
    // as public as the rest.
    RW_FIELD_RECORD(RW_FIELD_RECORD_MEMBER)
#undef RW_FIELD_RECORD_MEMBER
};

// What the table above says of one member, for code that walks the members by property.
struct FieldRecordMember {
    // The member's own spelling, turned into a string literal by the macro, so it lives as long as
    // the program and needs no owner. Renaming a member in the table changes this text as well.
    // Compare it by content, not by pointer.
    const char* name;
    // Zero is shared by many entries, ID, FieldType, ZIndex and State among them, so a search by
    // property has to leave 0 out: looking for 0 would stop at ID. The other numbers each occur
    // once. They aren't in ascending order, since the array begins 0, 70, 187, 214, 57, so a
    // binary search over them would miss entries.
    int32_t propertyId;  // 0: the member stores no property
};

// Built at compile time, and one object for the whole program because it is inline. An entry's
// index is the member's place in the table, not its byte offset: entry 0 is "ID" with 0, entry 1
// "Left" with 70, entry 2 "Top" with 187. The length follows from the table, and the comma each
// expansion leaves at the end is allowed in a braced list. Type and access are dropped, so an
// entry can name a member but cannot reach its value in a record.
inline constexpr FieldRecordMember kFieldRecordMembers[] = {
#define RW_FIELD_RECORD_INFO(access, type, name, property) {#name, property},
    RW_FIELD_RECORD(RW_FIELD_RECORD_INFO)
#undef RW_FIELD_RECORD_INFO
};

}  // namespace rw
