#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/IUnknown.h"
#include "reportwriting/Variant.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

class IZEPRWPropValues;

// The document-level settings the host reads and writes one by one, as (type, name) pairs: each
// has a get `Name()` and a let `SetName(value)`. A save never writes FilterDetailsFormatting, the
// eleven TOC members, UseOneSheetPerGroup, UseOneSheetPerLayout and Width: they are kept in
// memory only (below). GridX, GridY and RulerMode are the user's preferences, not the document's:
// the document's Load reads them from the preferences when its `loadPreferences` is True, and no
// save writes them.
#define RW_ZEPRW_DOCUMENT_PROPERTIES(PAIR)                                                        \
    PAIR(bool, AllowCondFormattingToggle) PAIR(bool, Autosubmit)                                  \
    PAIR(int32_t, DefaultPageByExportMode) PAIR(int32_t, DefaultViewMode) PAIR(bool, EmbedFonts)  \
    PAIR(int32_t, EnabledViewModes) PAIR(std::string, FilterDetailsFormatting)                    \
    PAIR(bool, FullScreenMode) PAIR(bool, GraphFormat) PAIR(bool, GraphQuality)                   \
    PAIR(double, GridX) PAIR(double, GridY) PAIR(bool, IncludeBookmarks)                          \
    PAIR(int32_t, MobileDataView) PAIR(bool, PromptUserOnExport) PAIR(int32_t, RulerMode)         \
    PAIR(bool, ShowBookmarks) PAIR(bool, ShowFloatingToolbars) PAIR(bool, TOCEnabled)             \
    PAIR(bool, TOCFontBold) PAIR(bool, TOCFontItalic) PAIR(std::string, TOCFontName)              \
    PAIR(int32_t, TOCFontSize) PAIR(bool, TOCFontStrikeThrough) PAIR(bool, TOCFontUnderline)      \
    PAIR(int32_t, TOCForeColor) PAIR(int32_t, TOCIndex) PAIR(bool, TOCShowTabLeader)              \
    PAIR(std::string, TOCTitle) PAIR(bool, UseOneSheetPerGroup) PAIR(bool, UseOneSheetPerLayout)  \
    PAIR(double, Width)

// The document's own properties as the host sees them (the document's Properties). A change made
// here is compared, notified and logged for undo exactly as one the library makes itself.
// Properties without a member of their own (the background colour and borders, the watermark,
// …) are changed through ChangeProperty with their property id.
//
// What a save never writes. The document's Save (IZEPRWDocument) writes its properties into the
// server definition, and a Load reads them back, but for these, which the server has no place
// for and which are kept in memory only (ids of RWPropertyID.h):
//   - the table of contents' eleven: TOCEnabled, TOCFontBold, TOCFontItalic, TOCFontName,
//     TOCFontSize, TOCFontStrikeThrough, TOCFontUnderline, TOCForeColor, TOCIndex,
//     TOCShowTabLeader and TOCTitle (174, 175, 177–185);
//   - one sheet per group and per layout: UseOneSheetPerGroup and UseOneSheetPerLayout (193, 194);
//   - the fifteen of the watermark, WatermarkFontBold to WatermarkType (197–211), which have no
//     member here: ChangeProperty sets them;
//   - the details' filter formatting, FilterDetailsFormatting (33), and the design width, Width
//     (214).
// They hold while the document is open, saved or not; a document loaded from the server has them
// at a new document's starting values, also after a save. The document's XML carries them: the
// document's SaveToXML writes them as attributes of its "eP" element ("aTOCT" the title, "aWmT"
// the watermark's text, …; one that holds the attribute's default is left out). The library
// reads none of them back (the document's LoadFromXML reads nothing), so a host that keeps them
// across a reload keeps them itself, from these getters or that XML, and sets them again after the
// Load: a change like any other, logged for undo (but Width's) and notified (but the watermark's).
//
// Every member raises a ComError on failure, 91 once the document is gone. A let raises 5,
// nothing changed, for a text the document could not keep (one holding a NUL, bytes that are no
// UTF-8 of XML characters, a character cut short) and a number that is not finite.
class IZEPRWDocumentProperties : public virtual IUnknown {
public:
#define RW_ZEPRW_DOCUMENT_PROPERTY_PAIR(Type, Name) \
    virtual Type Name() = 0;                        \
    virtual void Set##Name(Type value) = 0;
    RW_ZEPRW_DOCUMENT_PROPERTIES(RW_ZEPRW_DOCUMENT_PROPERTY_PAIR)
#undef RW_ZEPRW_DOCUMENT_PROPERTY_PAIR

    // Sets one property by its id; an id the document does not have changes nothing. A value
    // that does not convert to the property's type raises, and nothing is stored.
    virtual void ChangeProperty(int32_t propertyId, const Variant& value) = 0;
    // Applies the pairs in order as one undo step captioned "Format Document" (ChangeProperties2:
    // `caption`, or that text when it is empty). The first pair that fails raises; the pairs
    // before it stay applied. A list that the library's factory did not make raises before any
    // change.
    virtual void ChangeProperties(const std::shared_ptr<IZEPRWPropValues>& values) = 0;
    virtual void ChangeProperties2(const std::shared_ptr<IZEPRWPropValues>& values,
                                   const std::string& caption) = 0;
    // The default grid style (a server autostyle), or none.
    virtual std::shared_ptr<IServerObject> DefaultGridStyle() = 0;
    virtual void SetDefaultGridStyle(const std::shared_ptr<IServerObject>& style) = 0;
    // The server ID of the default grid style; raises 91 when there is none.
    virtual std::string DefaultGridStyleID() = 0;
};

}  // namespace rw
