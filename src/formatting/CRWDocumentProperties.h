#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/TerminateMode.h"
#include "reportwriting/ErrorInfo.h"
#include "formatting/IRWBorders.h"
#include "properties/RWPropertyID.h"
#include "reportwriting/Variant.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;
class CRWStringConcatenator;

// The document's own properties. The getters answer the stored value; the members with a status
// answer 3 with `errorInfo` when a step fails. Until the formatting subsystem fills it in, the
// properties hold their starting values, the stored version and the designer settings; the
// members stay virtual so that tests can stand in for the rest.
class CRWDocumentProperties : public virtual IRWBorders {
public:
    CRWDocumentProperties();

    int32_t BorderBottomColor() override;
    int32_t BorderBottomStyle() override;
    int32_t BorderLeftColor() override;
    int32_t BorderLeftStyle() override;
    int32_t BorderRightColor() override;
    int32_t BorderRightStyle() override;
    int32_t BorderTopColor() override;
    int32_t BorderTopStyle() override;
    virtual bool AllowCondFormattingToggle();
    virtual bool Autosubmit();
    virtual int32_t BackColor();
    // The server ID of the default grid style; "" when the document has none.
    virtual std::string DefaultGridStyleID();
    virtual int32_t DefaultPageByExportMode();
    virtual int32_t DefaultViewMode();
    // The stored version; below 1 when the library never saved the definition.
    virtual int32_t DocumentVersion();
    virtual bool EmbedFonts();
    virtual std::string EmbedFontsFamilies();
    virtual int32_t EnabledViewModes();
    virtual std::string FilterDetailsFormatting();
    virtual bool FullScreenMode();
    virtual bool GraphFormat();
    virtual bool GraphQuality();
    // The designer grid's steps across and down, in inches. Setting a different value notifies
    // and logs an undo record.
    virtual double GridX();
    virtual void SetGridX(double value);
    virtual double GridY();
    virtual void SetGridY(double value);
    virtual bool IncludeBookmarks();
    // Keeps the document and sets the starting values.
    virtual void Initialize(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Reads the properties from the server definition's property sets.
    virtual void Load(ErrorInfoPtr& errorInfo, RWStatus& status);
    virtual int32_t MobileDataView();
    virtual bool PromptUserOnExport();
    virtual bool RemoveNullGroups();
    // The ruler unit: 0 inches, 1 centimetres. Setting a different value notifies; no undo record.
    virtual int32_t RulerMode();
    virtual void SetRulerMode(int32_t mode);
    // Writes the properties into the server definition's property sets.
    virtual void Save(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Appends the properties' "eP" element.
    virtual void SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo,
                           RWStatus& status);
    virtual bool ShowBookmarks();
    virtual bool ShowFloatingToolbars();
    // Releases the document. Never raises.
    virtual void Terminate(TerminateMode mode);
    virtual bool TOCEnabled();
    virtual bool TOCFontBold();
    virtual bool TOCFontItalic();
    virtual std::string TOCFontName();
    virtual int32_t TOCFontSize();
    virtual bool TOCFontStrikeThrough();
    virtual bool TOCFontUnderline();
    virtual int32_t TOCForeColor();
    virtual int32_t TOCIndex();
    virtual bool TOCShowTabLeader();
    virtual std::string TOCTitle();
    virtual bool TrimEmptySections();
    virtual bool UseOneSheetPerGroup();
    virtual bool UseOneSheetPerLayout();
    virtual bool WatermarkFontBold();
    virtual int32_t WatermarkFontCharset();
    virtual int32_t WatermarkFontColor();
    virtual bool WatermarkFontItalic();
    virtual std::string WatermarkFontName();
    virtual int32_t WatermarkFontSize();
    virtual bool WatermarkFontStrikethrough();
    virtual bool WatermarkFontUnderline();
    virtual std::string WatermarkImage();
    virtual int32_t WatermarkImageScale();
    virtual std::string WatermarkText();
    virtual bool WatermarkTextAutoFit();
    virtual int32_t WatermarkTextOrientation();
    virtual bool WatermarkTextWashout();
    virtual int32_t WatermarkType();

private:
    // The stored value of a property id.
    const Variant& Value(RWPropertyID id) const { return values_[static_cast<std::size_t>(id)]; }
    void SetStartingValues();
    // Raises 91 before Initialize and after Terminate.
    CRWDocument* OwnDocument() const;

    CRWDocument* document_ = nullptr;  // the document owns its properties
    std::array<Variant, kPropertyCount> values_;
    int32_t documentVersion_ = 0;
    double gridX_ = 0;
    double gridY_ = 0;
    int32_t rulerMode_ = 0;
};

}  // namespace rw
