#pragma once

#include <cstdint>
#include <string>

#include "core/TerminateMode.h"
#include "reportwriting/ErrorInfo.h"
#include "formatting/IRWBorders.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;
class CRWStringConcatenator;

// The document's own properties. The getters answer the stored value; the members with a status
// answer 3 with `errorInfo` when a step fails.
class CRWDocumentProperties : public virtual IRWBorders {
public:
    virtual bool AllowCondFormattingToggle() = 0;
    virtual bool Autosubmit() = 0;
    virtual int32_t BackColor() = 0;
    // The server ID of the default grid style; "" when the document has none.
    virtual std::string DefaultGridStyleID() = 0;
    virtual int32_t DefaultPageByExportMode() = 0;
    virtual int32_t DefaultViewMode() = 0;
    // The stored version; below 1 when the library never saved the definition.
    virtual int32_t DocumentVersion() = 0;
    virtual bool EmbedFonts() = 0;
    virtual std::string EmbedFontsFamilies() = 0;
    virtual int32_t EnabledViewModes() = 0;
    virtual std::string FilterDetailsFormatting() = 0;
    virtual bool FullScreenMode() = 0;
    virtual bool GraphFormat() = 0;
    virtual bool GraphQuality() = 0;
    // The designer grid's steps across and down, in inches. Setting a different value notifies
    // and logs an undo record.
    virtual double GridX() = 0;
    virtual void SetGridX(double value) = 0;
    virtual double GridY() = 0;
    virtual void SetGridY(double value) = 0;
    virtual bool IncludeBookmarks() = 0;
    // Keeps the document and sets the starting values.
    virtual void Initialize(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
    // Reads the properties from the server definition's property sets.
    virtual void Load(ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
    virtual int32_t MobileDataView() = 0;
    virtual bool PromptUserOnExport() = 0;
    virtual bool RemoveNullGroups() = 0;
    // The ruler unit: 0 inches, 1 centimetres. Setting a different value notifies; no undo record.
    virtual int32_t RulerMode() = 0;
    virtual void SetRulerMode(int32_t mode) = 0;
    // Writes the properties into the server definition's property sets.
    virtual void Save(ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
    // Appends the properties' "eP" element.
    virtual void SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo,
                           RWStatus& status) = 0;
    virtual bool ShowBookmarks() = 0;
    virtual bool ShowFloatingToolbars() = 0;
    // Releases the document. Never raises.
    virtual void Terminate(TerminateMode mode) = 0;
    virtual bool TOCEnabled() = 0;
    virtual bool TOCFontBold() = 0;
    virtual bool TOCFontItalic() = 0;
    virtual std::string TOCFontName() = 0;
    virtual int32_t TOCFontSize() = 0;
    virtual bool TOCFontStrikeThrough() = 0;
    virtual bool TOCFontUnderline() = 0;
    virtual int32_t TOCForeColor() = 0;
    virtual int32_t TOCIndex() = 0;
    virtual bool TOCShowTabLeader() = 0;
    virtual std::string TOCTitle() = 0;
    virtual bool TrimEmptySections() = 0;
    virtual bool UseOneSheetPerGroup() = 0;
    virtual bool UseOneSheetPerLayout() = 0;
    virtual bool WatermarkFontBold() = 0;
    virtual int32_t WatermarkFontCharset() = 0;
    virtual int32_t WatermarkFontColor() = 0;
    virtual bool WatermarkFontItalic() = 0;
    virtual std::string WatermarkFontName() = 0;
    virtual int32_t WatermarkFontSize() = 0;
    virtual bool WatermarkFontStrikethrough() = 0;
    virtual bool WatermarkFontUnderline() = 0;
    virtual std::string WatermarkImage() = 0;
    virtual int32_t WatermarkImageScale() = 0;
    virtual std::string WatermarkText() = 0;
    virtual bool WatermarkTextAutoFit() = 0;
    virtual int32_t WatermarkTextOrientation() = 0;
    virtual bool WatermarkTextWashout() = 0;
    virtual int32_t WatermarkType() = 0;
};

}  // namespace rw
