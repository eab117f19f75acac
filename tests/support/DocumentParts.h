#pragma once

#include <memory>
#include <string>

#include "core/CRWDocument.h"
#include "editing/CRWDocumentSelection.h"
#include "fields/gridgraph/CRWWidgets.h"
#include "formatting/CRWDefaults.h"
#include "formatting/CRWDocumentProperties.h"
#include "support/StubValues.h"

namespace rw::test {

// Puts stand-ins in place of document parts, where a test wants a part that records or refuses.
class DocumentPeer {
public:
    static void SetProperties(CRWDocument& document,
                              std::shared_ptr<CRWDocumentProperties> properties) {
        // Only the pointer changes hands: neither Terminate on the old part nor Initialize on the
        // new one is called here, so a test that needs either must call it itself. The test can
        // keep its own pointer to the part and go on setting or reading it after the swap.
        document.properties_ = std::move(properties);
    }
    static void SetSelection(CRWDocument& document, std::shared_ptr<CRWDocumentSelection> selection) {
        document.selection_ = std::move(selection);
    }
    static void SetWidgets(CRWDocument& document, std::shared_ptr<CRWWidgets> widgets) {
        document.widgets_ = std::move(widgets);
    }
    static void SetDefaults(CRWDocument& document, std::shared_ptr<CRWDefaults> defaults) {
        document.defaults_ = std::move(defaults);
    }
    // Unlike the shared parts, the defaults come by value, so changing the caller's struct
    // afterwards does not reach the document; call this again to change them.
    static void SetProjectDefaults(CRWDocument& document, RWProjectDefaults defaults) {
        document.projectDefaults_ = std::move(defaults);
    }
    static void SetSession(CRWDocument& document, std::shared_ptr<IServerSession> session) {
        document.session_ = std::move(session);
    }
};

// Gives the document a catalogue of `count` selector widgets, each with its own file
// ("selector1.swf" …), so that flash styles 1 to `count` name one.
inline void GiveSelectorWidgets(CRWDocument& document, int count) {
    // With a count of 2 the loop adds S1 with selector1.swf and S2 with selector2.swf. A count of
    // 0 or less adds none and leaves an empty widgets element.
    std::string text = "<widgets>";
    for (int position = 1; position <= count; ++position) {
        const std::string n = std::to_string(position);
        text += "<widget id=\"S" + n + "\" scope=\"111\" title=\"Selector " + n + "\" rslPath=\"selector" + n +
                ".swf\"/>";
    }
    auto widgets = std::make_shared<CRWWidgets>();
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    // The closing tag is added only here, so the text is not well-formed XML before this call.
    widgets->Parse(text + "</widgets>", errorInfo, status);
    // This replaces the document's whole catalogue, so a second call with a smaller count leaves
    // fewer widgets, not the sum of both.
    DocumentPeer::SetWidgets(document, widgets);
}

// Document properties whose getters answer from `stub`.
class TestDocumentProperties : public CRWDocumentProperties {
public:
    RW_STUB(bool, AllowCondFormattingToggle)
    RW_STUB(bool, Autosubmit)
    RW_STUB(int32_t, BackColor)
    RW_STUB_BORDERS
    RW_STUB(std::string, DefaultGridStyleID)
    RW_STUB(int32_t, DefaultPageByExportMode)
    RW_STUB(int32_t, DefaultViewMode)
    RW_STUB(int32_t, DocumentVersion)
    RW_STUB(bool, EmbedFonts)
    RW_STUB(std::string, EmbedFontsFamilies)
    RW_STUB(int32_t, EnabledViewModes)
    RW_STUB(std::string, FilterDetailsFormatting)
    RW_STUB(bool, FullScreenMode)
    RW_STUB(bool, GraphFormat)
    RW_STUB(bool, GraphQuality)
    RW_STUB(double, GridX)
    void SetGridX(double value) override { stub.Set("GridX", value); }
    RW_STUB(double, GridY)
    void SetGridY(double value) override { stub.Set("GridY", value); }
    RW_STUB(bool, IncludeBookmarks)
    void Initialize(CRWDocument&, ErrorInfoPtr&, RWStatus& status) override {
        // Reports success without reading the document, so values a test put in the stub
        // beforehand stay as they were.
        status = RWStatus::Done;
    }
    // Loading always reports failure and leaves the error info as the caller passed it, so a
    // caller sees the status alone.
    void Load(ErrorInfoPtr&, RWStatus& status) override { status = RWStatus::Failed; }
    RW_STUB(int32_t, MobileDataView)
    RW_STUB(bool, PromptUserOnExport)
    RW_STUB(bool, RemoveNullGroups)
    RW_STUB(int32_t, RulerMode)
    void SetRulerMode(int32_t mode) override { stub.Set("RulerMode", mode); }
    void Save(ErrorInfoPtr&, RWStatus& status) override { status = RWStatus::Failed; }
    // Nothing is appended to the concatenator before the failure is reported, so the caller's XML
    // text stays unchanged.
    void SaveToXML(CRWStringConcatenator&, ErrorInfoPtr&, RWStatus& status) override {
        status = RWStatus::Failed;
    }
    RW_STUB(bool, ShowBookmarks)
    RW_STUB(bool, ShowFloatingToolbars)
    void Terminate(TerminateMode) override {}
    RW_STUB(bool, TOCEnabled)
    RW_STUB(bool, TOCFontBold)
    RW_STUB(bool, TOCFontItalic)
    RW_STUB(std::string, TOCFontName)
    RW_STUB(int32_t, TOCFontSize)
    RW_STUB(bool, TOCFontStrikeThrough)
    RW_STUB(bool, TOCFontUnderline)
    RW_STUB(int32_t, TOCForeColor)
    RW_STUB(int32_t, TOCIndex)
    RW_STUB(bool, TOCShowTabLeader)
    RW_STUB(std::string, TOCTitle)
    RW_STUB(bool, TrimEmptySections)
    RW_STUB(bool, UseOneSheetPerGroup)
    RW_STUB(bool, UseOneSheetPerLayout)
    RW_STUB(bool, WatermarkFontBold)
    RW_STUB(int32_t, WatermarkFontCharset)
    RW_STUB(int32_t, WatermarkFontColor)
    RW_STUB(bool, WatermarkFontItalic)
    RW_STUB(std::string, WatermarkFontName)
    RW_STUB(int32_t, WatermarkFontSize)
    RW_STUB(bool, WatermarkFontStrikethrough)
    RW_STUB(bool, WatermarkFontUnderline)
    RW_STUB(std::string, WatermarkImage)
    RW_STUB(int32_t, WatermarkImageScale)
    RW_STUB(std::string, WatermarkText)
    RW_STUB(bool, WatermarkTextAutoFit)
    RW_STUB(int32_t, WatermarkTextOrientation)
    RW_STUB(bool, WatermarkTextWashout)
    RW_STUB(int32_t, WatermarkType)

    StubValues stub;
};

}  // namespace rw::test
