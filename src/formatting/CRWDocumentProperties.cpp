#include "formatting/CRWDocumentProperties.h"

#include "core/CRWDocument.h"
#include "core/CRWStringConcatenator.h"
#include "core/modRWErrorTrap.h"
#include "properties/modRWPropSets.h"
#include "tracking/RWPropertyChange.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWDocumentProperties";
// The behaviour set of the definition, which keeps the stored version as its property 7.
constexpr std::string_view kBehaviourSet = "31FB047CF27543C3989AEB3543A0E18B";
constexpr int32_t kVersionNumber = 7;
// What a save stores as the version, whatever the document was loaded with.
constexpr int32_t kSavedVersion = 1;

struct StartingValue {
    RWPropertyID id;
    Variant value;
};

// Every property starts at 0, False or "" as its type says, except those listed here.
const StartingValue kStartingValues[] = {
    {RWPropertyID::ShowFloatingToolbars, Variant(true)},
    {RWPropertyID::WatermarkImageScale, Variant(int32_t{-1})},
};

constexpr RWPropertyID kBooleans[] = {
    RWPropertyID::AllowCondFormattingToggle, RWPropertyID::Autosubmit, RWPropertyID::EmbedFonts,
    RWPropertyID::FullScreenMode, RWPropertyID::GraphFormat, RWPropertyID::GraphQuality,
    RWPropertyID::IncludeBookmarks, RWPropertyID::PromptUserOnExport, RWPropertyID::RemoveNullGroups,
    RWPropertyID::ShowBookmarks, RWPropertyID::TOCEnabled, RWPropertyID::TOCFontBold,
    RWPropertyID::TOCFontItalic, RWPropertyID::TOCFontStrikeThrough, RWPropertyID::TOCFontUnderline,
    RWPropertyID::TOCShowTabLeader, RWPropertyID::TrimEmptySections, RWPropertyID::UseOneSheetPerGroup,
    RWPropertyID::UseOneSheetPerLayout, RWPropertyID::WatermarkFontBold, RWPropertyID::WatermarkFontItalic,
    RWPropertyID::WatermarkFontStrikethrough, RWPropertyID::WatermarkFontUnderline,
    RWPropertyID::WatermarkTextAutoFit, RWPropertyID::WatermarkTextWashout,
};

constexpr RWPropertyID kTexts[] = {
    RWPropertyID::EmbedFontsFamilies, RWPropertyID::FilterDetailsFormatting, RWPropertyID::TOCFontName,
    RWPropertyID::TOCTitle, RWPropertyID::WatermarkFontName, RWPropertyID::WatermarkImage,
    RWPropertyID::WatermarkText,
};

}  // namespace

CRWDocumentProperties::CRWDocumentProperties() { SetStartingValues(); }

void CRWDocumentProperties::SetStartingValues() {
    values_.fill(Variant(int32_t{0}));
    for (const auto id : kBooleans) values_[static_cast<std::size_t>(id)] = Variant(false);
    for (const auto id : kTexts) values_[static_cast<std::size_t>(id)] = Variant(std::string());
    for (const auto& row : kStartingValues) values_[static_cast<std::size_t>(row.id)] = row.value;
    documentVersion_ = 0;
    gridX_ = gridY_ = 0;
    rulerMode_ = 0;
}

#define RW_DOCUMENT_VALUE(Type, Name, Convert) \
    Type CRWDocumentProperties::Name() { return Value(RWPropertyID::Name).Convert(); }
#define RW_DOCUMENT_BOOLEAN(Name) RW_DOCUMENT_VALUE(bool, Name, ToBool)
#define RW_DOCUMENT_LONG(Name) RW_DOCUMENT_VALUE(int32_t, Name, ToLong)
#define RW_DOCUMENT_TEXT(Name) RW_DOCUMENT_VALUE(std::string, Name, ToString)

RW_DOCUMENT_BOOLEAN(AllowCondFormattingToggle)
RW_DOCUMENT_BOOLEAN(Autosubmit)
RW_DOCUMENT_LONG(BackColor)
RW_DOCUMENT_LONG(BorderBottomColor)
RW_DOCUMENT_LONG(BorderBottomStyle)
RW_DOCUMENT_LONG(BorderLeftColor)
RW_DOCUMENT_LONG(BorderLeftStyle)
RW_DOCUMENT_LONG(BorderRightColor)
RW_DOCUMENT_LONG(BorderRightStyle)
RW_DOCUMENT_LONG(BorderTopColor)
RW_DOCUMENT_LONG(BorderTopStyle)
RW_DOCUMENT_LONG(DefaultPageByExportMode)
RW_DOCUMENT_LONG(DefaultViewMode)
RW_DOCUMENT_BOOLEAN(EmbedFonts)
RW_DOCUMENT_TEXT(EmbedFontsFamilies)
RW_DOCUMENT_LONG(EnabledViewModes)
RW_DOCUMENT_TEXT(FilterDetailsFormatting)
RW_DOCUMENT_BOOLEAN(FullScreenMode)
RW_DOCUMENT_BOOLEAN(GraphFormat)
RW_DOCUMENT_BOOLEAN(GraphQuality)
RW_DOCUMENT_BOOLEAN(IncludeBookmarks)
RW_DOCUMENT_LONG(MobileDataView)
RW_DOCUMENT_BOOLEAN(PromptUserOnExport)
RW_DOCUMENT_BOOLEAN(RemoveNullGroups)
RW_DOCUMENT_BOOLEAN(ShowBookmarks)
RW_DOCUMENT_BOOLEAN(ShowFloatingToolbars)
RW_DOCUMENT_BOOLEAN(TOCEnabled)
RW_DOCUMENT_BOOLEAN(TOCFontBold)
RW_DOCUMENT_BOOLEAN(TOCFontItalic)
RW_DOCUMENT_TEXT(TOCFontName)
RW_DOCUMENT_LONG(TOCFontSize)
RW_DOCUMENT_BOOLEAN(TOCFontStrikeThrough)
RW_DOCUMENT_BOOLEAN(TOCFontUnderline)
RW_DOCUMENT_LONG(TOCForeColor)
RW_DOCUMENT_LONG(TOCIndex)
RW_DOCUMENT_BOOLEAN(TOCShowTabLeader)
RW_DOCUMENT_TEXT(TOCTitle)
RW_DOCUMENT_BOOLEAN(TrimEmptySections)
RW_DOCUMENT_BOOLEAN(UseOneSheetPerGroup)
RW_DOCUMENT_BOOLEAN(UseOneSheetPerLayout)
RW_DOCUMENT_BOOLEAN(WatermarkFontBold)
RW_DOCUMENT_LONG(WatermarkFontCharset)
RW_DOCUMENT_LONG(WatermarkFontColor)
RW_DOCUMENT_BOOLEAN(WatermarkFontItalic)
RW_DOCUMENT_TEXT(WatermarkFontName)
RW_DOCUMENT_LONG(WatermarkFontSize)
RW_DOCUMENT_BOOLEAN(WatermarkFontStrikethrough)
RW_DOCUMENT_BOOLEAN(WatermarkFontUnderline)
RW_DOCUMENT_TEXT(WatermarkImage)
RW_DOCUMENT_LONG(WatermarkImageScale)
RW_DOCUMENT_TEXT(WatermarkText)
RW_DOCUMENT_BOOLEAN(WatermarkTextAutoFit)
RW_DOCUMENT_LONG(WatermarkTextOrientation)
RW_DOCUMENT_BOOLEAN(WatermarkTextWashout)
RW_DOCUMENT_LONG(WatermarkType)

#undef RW_DOCUMENT_TEXT
#undef RW_DOCUMENT_LONG
#undef RW_DOCUMENT_BOOLEAN
#undef RW_DOCUMENT_VALUE

std::string CRWDocumentProperties::DefaultGridStyleID() { return {}; }

int32_t CRWDocumentProperties::DocumentVersion() { return documentVersion_; }

double CRWDocumentProperties::GridX() { return gridX_; }

double CRWDocumentProperties::GridY() { return gridY_; }

int32_t CRWDocumentProperties::RulerMode() { return rulerMode_; }

void CRWDocumentProperties::SetGridX(double value) {
    SetTrackedProperty(*OwnDocument(), RWPropertyOwner::Document, {}, PropNumber(RWPropertyID::GridX),
                       gridX_, value);
}

void CRWDocumentProperties::SetGridY(double value) {
    SetTrackedProperty(*OwnDocument(), RWPropertyOwner::Document, {}, PropNumber(RWPropertyID::GridY),
                       gridY_, value);
}

// The ruler unit is a designer setting: it is notified but never undone.
void CRWDocumentProperties::SetRulerMode(int32_t mode) {
    if (mode == rulerMode_) return;
    const auto trackers = ChangeTrackersOf(*OwnDocument());
    rulerMode_ = mode;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    NotifyPropertyChange(*trackers.observers, RWPropertyOwner::Document, {},
                         PropNumber(RWPropertyID::RulerMode), errorInfo, status);
}

CRWDocument* CRWDocumentProperties::OwnDocument() const {
    if (!document_) throw RWError::MissingObject("document");
    return document_;
}

void CRWDocumentProperties::Initialize(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Initialize", errorInfo, status, [&] {
        document_ = &document;
        SetStartingValues();
        return RWStatus::Done;
    });
}

void CRWDocumentProperties::Load(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Load", errorInfo, status, [&] {
        const auto definition = QueryInterface<IServerObject>(OwnDocument()->VKBDocumentDefinition());
        if (!definition) throw RWError::MissingObject("document definition");
        Variant version;
        if (RWGetPropertyValueByIndex(definition, kBehaviourSet, kVersionNumber, Variant(int32_t{0}), version,
                                      false)) {
            documentVersion_ = version.ToLong();
        }
        return RWStatus::Done;
    });
}

void CRWDocumentProperties::Save(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Save", errorInfo, status, [&] {
        const auto definition = QueryInterface<IServerObject>(OwnDocument()->VKBDocumentDefinition());
        if (!definition) throw RWError::MissingObject("document definition");
        RWSavePropertyValueByIndex(definition, kBehaviourSet, kVersionNumber, Variant(int32_t{0}),
                                   Variant(kSavedVersion));
        return RWStatus::Done;
    });
}

void CRWDocumentProperties::SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo,
                                      RWStatus& status) {
    RunTraced(kClass, "SaveToXML", errorInfo, status, [&] {
        RWStatus appended = RWStatus::Failed;
        buffer.Append("<eP/>", errorInfo, appended);
        return appended;
    });
}

void CRWDocumentProperties::Terminate(TerminateMode) { document_ = nullptr; }

}  // namespace rw
