/*
 * Turns one macro list of property rows into a scoped enumeration and gives a helper that takes a
 * value of it back to a plain number. The list is a macro that receives two other macros, one for
 * named rows and one for reserved rows, so the includer decides what each row becomes. Here a row
 * becomes an enumerator, and since the list macro stays defined afterwards, other code can expand
 * the same rows into something else, such as a table of names. Ids run from 0 to 219, and code
 * that walks them must expect gaps where a number is reserved.
 */
#pragma once

#include <cstdint>

namespace rw {

// Every property of every model object is one number of this enumeration: the number a host
// passes to ChangeProperty, puts in a property-value list or finds in a notification. The numbers
// also travel in undo records, edit commands and stored XML, so they are fixed for good. They
// follow the case-insensitive alphabetical order of the names.
//
// One row per id: PROPERTY(id, name, resource id of the display name) or RESERVED(id). NoText
// marks a property without a display name; reserved ids have no name and no model object takes
// them. The rows are the one source of the enumeration and of the library's table of names
// (IZEPRWDocument::GetPropertyName).
#define RW_PROPERTY_TABLE(PROPERTY, RESERVED) \
    PROPERTY(0, AllowCondFormattingToggle, 10477) \
    PROPERTY(1, Autosubmit, 10478) \
    PROPERTY(2, BackColor, 1125) \
    PROPERTY(3, BackStyle, 1126) \
    RESERVED(4) \
    PROPERTY(5, Border3DColorBottom, 10479) \
    PROPERTY(6, Border3DColorLeft, 10480) \
    PROPERTY(7, Border3DColorRight, 10481) \
    PROPERTY(8, Border3DColorTop, 10482) \
    PROPERTY(9, Border3DEffect, 10483) \
    PROPERTY(10, Border3DWeight, 10484) \
    PROPERTY(11, BorderBottomColor, 1127) \
    PROPERTY(12, BorderBottomStyle, 1128) \
    PROPERTY(13, BorderLeftColor, 1129) \
    PROPERTY(14, BorderLeftStyle, 1130) \
    PROPERTY(15, BorderRightColor, 1131) \
    PROPERTY(16, BorderRightStyle, 1132) \
    PROPERTY(17, BorderTopColor, 1133) \
    PROPERTY(18, BorderTopStyle, 1134) \
    PROPERTY(19, CanGrowHeight, 1135) \
    PROPERTY(20, CanGrowWidth, 7827) \
    PROPERTY(21, CanShrinkHeight, 1136) \
    PROPERTY(22, CanShrinkWidth, 7829) \
    PROPERTY(23, DataSourceID, 1138) \
    PROPERTY(24, DefaultGridStyle, 2457) \
    PROPERTY(25, DefaultPageByExportMode, 3839) \
    PROPERTY(26, DefaultViewMode, 10485) \
    PROPERTY(27, DropShadow, 10486) \
    PROPERTY(28, DropShadowDepth, 10487) \
    PROPERTY(29, EmbedFonts, 3412) \
    PROPERTY(30, EmbedFontsFamilies, 10834) \
    PROPERTY(31, EnabledViewModes, 10488) \
    PROPERTY(32, Expanded, 1140) \
    PROPERTY(33, FilterDetailsFormatting, 10489) \
    PROPERTY(34, FontBold, 1142) \
    PROPERTY(35, FontCharset, 1143) \
    PROPERTY(36, FontItalic, 1144) \
    PROPERTY(37, FontName, 1145) \
    PROPERTY(38, FontSize, 1146) \
    PROPERTY(39, FontStrikethru, 1147) \
    PROPERTY(40, FontUnderline, 1148) \
    PROPERTY(41, ForceNewPage, 1149) \
    PROPERTY(42, ForeColor, 1150) \
    PROPERTY(43, FullScreenMode, 10490) \
    PROPERTY(44, GradientColor, 10491) \
    PROPERTY(45, GradientVariant, 10492) \
    PROPERTY(46, GraphFormat, 4128) \
    PROPERTY(47, GraphQuality, 3411) \
    PROPERTY(48, GridAreaPercent, 1151) \
    PROPERTY(49, GridAutoStyle, 2585) \
    PROPERTY(50, GridDisplayMode, 1152) \
    PROPERTY(51, GridExportOverflow, 10927) \
    PROPERTY(52, GridOverflow, 3816) \
    PROPERTY(53, GridPosition, 1153) \
    PROPERTY(54, GridPrefetch, 10493) \
    PROPERTY(55, GridX, 1154) \
    PROPERTY(56, GridY, 1155) \
    PROPERTY(57, Height, 1157) \
    PROPERTY(58, HeightMode, 1158) \
    PROPERTY(59, HideDuplicates, 1159) \
    PROPERTY(60, HideIfEmpty, 5460) \
    PROPERTY(61, HorizontalAlignment, 1160) \
    PROPERTY(62, HTMLText, 10626) \
    PROPERTY(63, HTMLType, 10627) \
    PROPERTY(64, Hyperlink, 1161) \
    PROPERTY(65, Hyperlinks, NoText) \
    PROPERTY(66, ImageSource, 1162) \
    PROPERTY(67, IncludeBookmarks, 3413) \
    PROPERTY(68, IsHyperlink, 1163) \
    PROPERTY(69, KeepTogether, 1164) \
    PROPERTY(70, Left, 1165) \
    PROPERTY(71, LightDirection, 10494) \
    PROPERTY(72, LineColor, 1166) \
    PROPERTY(73, LineLength, 1167) \
    PROPERTY(74, LineLengthMode, 2438) \
    PROPERTY(75, LineOrientation, 1168) \
    PROPERTY(76, LineStyle, 1169) \
    PROPERTY(77, LineWeight, 1170) \
    PROPERTY(78, Linked, 10495) \
    PROPERTY(79, LockAspectRatio, 4183) \
    PROPERTY(80, MarginBottom, NoText) \
    PROPERTY(81, MarginLeft, NoText) \
    PROPERTY(82, MarginRight, NoText) \
    PROPERTY(83, MarginTop, NoText) \
    PROPERTY(84, MaxHeight, 1171) \
    PROPERTY(85, MaxWidth, 7831) \
    PROPERTY(86, MobileDataView, 19184) \
    PROPERTY(87, Name, 1172) \
    PROPERTY(88, NFCategory, 1173) \
    PROPERTY(89, NFCurrencyPosition, 1174) \
    PROPERTY(90, NFCurrencySymbol, 1175) \
    PROPERTY(91, NFDecimalPlaces, 1176) \
    PROPERTY(92, NFFormat, 1177) \
    PROPERTY(93, NFNegativeNumbers, 1178) \
    PROPERTY(94, NFThousandSeparator, 1179) \
    PROPERTY(95, OpenInNewWindow, 4172) \
    PROPERTY(96, Orientation, NoText) \
    PROPERTY(97, PaddingBottom, 10496) \
    PROPERTY(98, PaddingLeft, 10497) \
    PROPERTY(99, PaddingRight, 10498) \
    PROPERTY(100, PaddingTop, 10499) \
    PROPERTY(101, PageBreakBetweenGroups, NoText) \
    PROPERTY(102, PageByStyle, NoText) \
    PROPERTY(103, PageHeight, NoText) \
    PROPERTY(104, PageWidth, NoText) \
    PROPERTY(105, PaperType, NoText) \
    PROPERTY(106, PromptUserOnExport, 3841) \
    PROPERTY(107, RemoveNullGroups, 10587) \
    PROPERTY(108, RenderChildrenHorizontally, 10605) \
    PROPERTY(109, RepeatDetailHeader, 10606) \
    PROPERTY(110, RepeatHorizontally, 1182) \
    PROPERTY(111, RepeatSection, 1183) \
    PROPERTY(112, RestartPageNumbering, NoText) \
    PROPERTY(113, RoundedCornerRadius, 10767) \
    PROPERTY(114, RoundedCorners, 10768) \
    PROPERTY(115, RoundedCornersOnTopOnly, 10769) \
    PROPERTY(116, RulerMode, NoText) \
    PROPERTY(117, ScalePageHeaderFooter, NoText) \
    PROPERTY(118, ScalePagesTall, NoText) \
    PROPERTY(119, ScalePagesWide, NoText) \
    PROPERTY(120, ScalePercentage, NoText) \
    PROPERTY(121, Scaling, NoText) \
    PROPERTY(122, SecondaryDataProviders, 16734) \
    PROPERTY(123, SectionHorizontalOverflow, 1184) \
    PROPERTY(124, SelectorActionType, 10607) \
    PROPERTY(125, SelectorAliasForAll, 10702) \
    PROPERTY(126, SelectorDHTMLStyle, 10613) \
    PROPERTY(127, SelectorFlashStyle, 16733) \
    PROPERTY(128, SelectorHoverAction, 10666) \
    PROPERTY(129, SelectorItemSpacing, 10846) \
    PROPERTY(130, SelectorItemWidthMode, 10608) \
    PROPERTY(131, SelectorMultiselect, 10609) \
    PROPERTY(132, SelectorOrientation, 10610) \
    PROPERTY(133, SelectorShowOptionAll, 10611) \
    PROPERTY(134, SelectorSourceID, 10612) \
    PROPERTY(135, SelectorTargets, 10614) \
    PROPERTY(136, SelectorUseDesiredElement, 16735) \
    PROPERTY(137, ShowBookmarks, 4178) \
    PROPERTY(138, ShowFloatingToolbars, 15366) \
    RESERVED(139) \
    PROPERTY(140, ShowInHTMLViewMode, 3405) \
    RESERVED(141) \
    PROPERTY(142, ShowTitleBar, 7746) \
    RESERVED(143) \
    PROPERTY(144, TabBackcolor, 10615) \
    PROPERTY(145, TabBackstyle, 10616) \
    PROPERTY(146, Text, 1206) \
    PROPERTY(147, TextDirection, 1190) \
    PROPERTY(148, Title, 7747) \
    PROPERTY(149, TitleBackColor, NoText) \
    PROPERTY(150, TitleBackStyle, NoText) \
    PROPERTY(151, TitleBarDisplay, 10617) \
    PROPERTY(152, TitleBorderBottomColor, NoText) \
    PROPERTY(153, TitleBorderBottomStyle, NoText) \
    PROPERTY(154, TitleBorderLeftColor, NoText) \
    PROPERTY(155, TitleBorderLeftStyle, NoText) \
    PROPERTY(156, TitleBorderRightColor, NoText) \
    PROPERTY(157, TitleBorderRightStyle, NoText) \
    PROPERTY(158, TitleBorderTopColor, NoText) \
    PROPERTY(159, TitleBorderTopStyle, NoText) \
    PROPERTY(160, TitleFontBold, NoText) \
    PROPERTY(161, TitleFontCharset, NoText) \
    PROPERTY(162, TitleFontItalic, NoText) \
    PROPERTY(163, TitleFontName, NoText) \
    PROPERTY(164, TitleFontSize, NoText) \
    PROPERTY(165, TitleFontStrikethru, NoText) \
    PROPERTY(166, TitleFontUnderline, NoText) \
    RESERVED(167) \
    PROPERTY(168, TitleForeColor, NoText) \
    PROPERTY(169, TitleGradientColor, NoText) \
    PROPERTY(170, TitleGradientVariant, NoText) \
    PROPERTY(171, TitleHeight, 10618) \
    PROPERTY(172, TitleHorizontalAlignment, NoText) \
    PROPERTY(173, TitleVerticalAlignment, NoText) \
    PROPERTY(174, TOCEnabled, 10619) \
    PROPERTY(175, TOCFontBold, NoText) \
    RESERVED(176) \
    PROPERTY(177, TOCFontItalic, NoText) \
    PROPERTY(178, TOCFontName, NoText) \
    PROPERTY(179, TOCFontSize, NoText) \
    PROPERTY(180, TOCFontStrikeThrough, NoText) \
    PROPERTY(181, TOCFontUnderline, NoText) \
    PROPERTY(182, TOCForeColor, 10620) \
    PROPERTY(183, TOCIndex, 10621) \
    PROPERTY(184, TOCShowTabLeader, 10622) \
    PROPERTY(185, TOCTitle, 10623) \
    PROPERTY(186, Tooltip, 1191) \
    PROPERTY(187, Top, 1192) \
    PROPERTY(188, TransitionDuration, 10789) \
    PROPERTY(189, TransitionType, 10787) \
    PROPERTY(190, TrimEmptySections, 10624) \
    PROPERTY(191, URL, 7833) \
    PROPERTY(192, UseMasterPageHeaderFooter, 10625) \
    PROPERTY(193, UseOneSheetPerGroup, 10628) \
    PROPERTY(194, UseOneSheetPerLayout, 10629) \
    PROPERTY(195, VerticalAlignment, 1193) \
    PROPERTY(196, Visible, 1194) \
    PROPERTY(197, WatermarkFontBold, 10630) \
    PROPERTY(198, WatermarkFontCharset, 10631) \
    PROPERTY(199, WatermarkFontColor, 10632) \
    PROPERTY(200, WatermarkFontItalic, 10633) \
    PROPERTY(201, WatermarkFontName, 10634) \
    PROPERTY(202, WatermarkFontSize, 10635) \
    PROPERTY(203, WatermarkFontStrikethrough, 10636) \
    PROPERTY(204, WatermarkFontUnderline, 10637) \
    PROPERTY(205, WatermarkImage, 10638) \
    PROPERTY(206, WatermarkImageScale, 10639) \
    PROPERTY(207, WatermarkText, 10640) \
    PROPERTY(208, WatermarkTextAutoFit, 10641) \
    PROPERTY(209, WatermarkTextOrientation, 10642) \
    PROPERTY(210, WatermarkTextWashout, 10643) \
    PROPERTY(211, WatermarkType, 10644) \
    PROPERTY(212, WidgetID, 10783) \
    PROPERTY(213, WidgetNonFlashRendering, 10785) \
    PROPERTY(214, Width, 1195) \
    PROPERTY(215, WidthMode, 1196) \
    PROPERTY(216, WindowState, 7748) \
    PROPERTY(217, WordWrap, 1197) \
    PROPERTY(218, ZoomFactor, NoText) \
    PROPERTY(219, ZOrder, 1198)

// One more than the highest id in the table, 219, so it is the length an array indexed by property
// id needs and the exclusive upper bound of a loop over ids. It counts the reserved rows too: 6 of
// the 220 numbers (4, 139, 141, 143, 167 and 176) have no name, which leaves 214 named properties.
// An id below this bound is therefore in range but not necessarily a property. The value is
// written by hand, not derived from the rows, so a row added with id 220 needs this raised to 221
// in the same change.
inline constexpr int32_t kPropertyCount = 220;

// The fixed underlying type makes a cast from any int32_t well defined, even for a number without
// an enumerator: casting 4 or 500 gives a value that equals none of the names. Code that casts a
// number received from elsewhere must therefore check it separately. Because the enumeration is
// scoped, its values don't convert to integers by themselves, which is why PropNumber exists, and
// short names such as Left, Text and Name stay out of the namespace.
enum class RWPropertyID : int32_t {
// A named row becomes one enumerator with its own comma: PROPERTY(87, Name, 1172) turns into "Name
// = 87,". The value is stated explicitly, so the order of the rows has no effect on the numbers,
// but two rows given the same id would compile as two names for one value. The text id is dropped,
// so NoText needs no definition for this expansion; one that uses the third argument does need it.
// The name is neither quoted nor pasted, so a macro of the same name defined before this header
// would replace it.
#define RW_PROPERTY_ENUMERATOR(id, name, textId) name = id,
// A reserved row expands to nothing, not even a comma, because each named row brings its own.
// Around id 4 the result reads "BackStyle = 3, Border3DColorBottom = 5,", so the gap survives
// without a placeholder name. Turning a named row into a reserved one thus removes the name and
// leaves all later numbers as they are. The empty definition is still required: without it the
// row's call would stay in the enumeration as text and not compile.
#define RW_RESERVED_ENUMERATOR(id)
    // The two macros are passed by name, without parentheses, so they are expanded only when the
    // rows call them. They must be defined before this line but not before the table itself. The
    // order matters: the first takes three arguments (id, name, text id), the second only the id.
    // Both are undefined right after use, so they don't leak into files that include this header.
    // The table is one logical line joined by backslashes: a row added after the last one needs a
    // backslash on the row before it, and a "//" comment inside a row would swallow all the rows
    // that follow.
    RW_PROPERTY_TABLE(RW_PROPERTY_ENUMERATOR, RW_RESERVED_ENUMERATOR)
#undef RW_PROPERTY_ENUMERATOR
#undef RW_RESERVED_ENUMERATOR
};

// The number of a property as the members that take a property id take it.
constexpr int32_t PropNumber(RWPropertyID id) { return static_cast<int32_t>(id); }

}  // namespace rw
