#include "formatting/CRWDefaults.h"

#include <string_view>

#include "core/CRWDocument.h"
#include "core/RWRuntime.h"
#include "core/modRWErrorTrap.h"
#include "properties/modRWPropSets.h"
#include "reportwriting/IMessageService.h"
#include "reportwriting/server/IDocumentDefinition.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWDefaults";

// A value of the table: a number of its own type, or (textId not 0) the message text of a resource.
struct DefaultValue {
    std::string_view set;
    std::string_view property;
    Variant value;
    int32_t textId = 0;
};

struct DefaultObject {
    int32_t kind;
    std::vector<DefaultValue> values;
};

Variant Long(int32_t value) { return Variant(value); }
Variant Short(int16_t value) { return Variant(value); }

// The library's default formatting, by default object in the order written.
const std::vector<DefaultObject>& DefaultObjects() {
    constexpr int32_t kGrey = 10987431;        // 0xA7A7A7
    constexpr int32_t kLightGrey = 15395562;   // 0xEAEAEA
    constexpr int32_t kTitleGrey = 11776947;   // 0xB3B3B3
    constexpr int32_t kWhite = 16777215;       // 0xFFFFFF
    const auto borderStyles = [](int32_t style) {
        return std::vector<DefaultValue>{{"FormattingBorder", "BottomStyle", Long(style)},
                                         {"FormattingBorder", "LeftStyle", Long(style)},
                                         {"FormattingBorder", "RightStyle", Long(style)},
                                         {"FormattingBorder", "TopStyle", Long(style)}};
    };
    const auto padding = std::vector<DefaultValue>{{"FormattingPadding", "BottomPadding", Short(0)},
                                                   {"FormattingPadding", "LeftPadding", Short(0)},
                                                   {"FormattingPadding", "RightPadding", Short(0)},
                                                   {"FormattingPadding", "TopPadding", Short(0)}};
    const auto join = [](std::initializer_list<std::vector<DefaultValue>> parts) {
        std::vector<DefaultValue> all;
        for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    // The title bars of grid/graphs (15) and of panel stacks (16) differ in alignment and colour only.
    const auto titleBar = [&](int32_t horizontal, int32_t vertical, bool withColor) {
        std::vector<DefaultValue> color;
        if (withColor) color.push_back({"FormattingFont", "Color", Long(kWhite)});
        return join({{{"FormattingAlignment", "Horizontal", Long(horizontal)},
                      {"FormattingAlignment", "Vertical", Long(vertical)}},
                     borderStyles(0),
                     color,
                     {{"FormattingFont", "Name", Variant(), 10916}, {"FormattingFont", "Size", Variant(), 10918}},
                     padding,
                     {{"FormattingPatterns", "FillColor", Long(kTitleGrey)},
                      {"FormattingPatterns", "FillStyle", Long(2)},
                      {"FormattingPatterns", "GradientAngle", Short(90)},
                      {"FormattingPatterns", "GradientColor", Long(kLightGrey)},
                      {"FormattingPatterns", "GradientYOffset", Short(100)},
                      {"FormattingSize", "Height", Variant(0.2)}}});
    };
    static const std::vector<DefaultObject> objects = {
        {4,
         {{"FormattingBorder", "BottomColor", Long(kGrey)}, {"FormattingBorder", "BottomStyle", Long(0)},
          {"FormattingBorder", "LeftColor", Long(kGrey)}, {"FormattingBorder", "LeftStyle", Long(0)},
          {"FormattingBorder", "RightColor", Long(kGrey)}, {"FormattingBorder", "RightStyle", Long(0)},
          {"FormattingBorder", "TopColor", Long(kGrey)}, {"FormattingBorder", "TopStyle", Long(0)},
          {"FormattingPatterns", "FillStyle", Long(1)}}},
        {10, join({{{"FormattingAppearance", "HasRoundedCorners", Variant(true)},
                    {"FormattingBorder", "BottomColor", Long(kGrey)},
                    {"FormattingBorder", "LeftColor", Long(kGrey)},
                    {"FormattingBorder", "RightColor", Long(kGrey)},
                    {"FormattingBorder", "TopColor", Long(kGrey)}},
                   padding,
                   {{"FormattingPatterns", "FillColor", Long(kLightGrey)},
                    {"FormattingSize", "Height", Short(3)},
                    {"FormattingSize", "Width", Short(4)},
                    {"FormattingView", "ShowTitleBar", Variant(true)}}})},
        {11, join({{{"FormattingAlignment", "Horizontal", Long(0)}, {"FormattingAlignment", "Vertical", Long(0)}},
                   borderStyles(0),
                   {{"FormattingFont", "Name", Variant(), 10915}, {"FormattingFont", "Size", Variant(), 10917}},
                   padding,
                   {{"FormattingPatterns", "FillStyle", Long(1)},
                    {"FormattingSize", "Height", Variant(0.2)},
                    {"FormattingSize", "HeightMode", Long(2)}}})},
        {6,
         {{"FormattingAppearance", "BottomLeftCornerRadius", Short(4)},
          {"FormattingAppearance", "BottomRightCornerRadius", Short(4)},
          {"FormattingAppearance", "TopLeftCornerRadius", Short(4)},
          {"FormattingAppearance", "TopRightCornerRadius", Short(4)}}},
        {15, titleBar(0, 0, true)},
        {16, titleBar(2, 1, false)},
    };
    return objects;
}

}  // namespace

void CRWDefaults::Construct(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Construct", errorInfo, status, [&] {
        document_ = &document;
        return RWStatus::Done;
    });
}

void CRWDefaults::Initialize(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Initialize", errorInfo, status, [&] {
        if (!document_) throw RWError::MissingObject("document");
        const auto definition = document_->VKBDocumentDefinition();
        if (!definition) throw RWError::MissingObject("document definition");
        const auto messages = RWRuntime::Current()->MessageService();
        for (const auto& object : DefaultObjects()) {
            const auto format = QueryInterface<IServerObject>(definition->DefaultFormat(object.kind));
            for (const auto& entry : object.values) {
                const Variant value = entry.textId ? Variant(messages->GetString(entry.textId)) : entry.value;
                RWSaveVKBPropertyValue(RWGetPropertySet(format, entry.set), entry.property, value);
            }
        }
        return RWStatus::Done;
    });
}

void CRWDefaults::GetSubsectionDefaults(std::shared_ptr<IFormatObject>& format, ErrorInfoPtr& errorInfo,
                                        RWStatus& status) {
    RunTraced(kClass, "GetSubsectionDefaults", errorInfo, status, [&] {
        constexpr int32_t kSubsectionDefaults = 7;
        if (!document_) throw RWError::MissingObject("document");
        format = RWRequire(RWRequire(document_->VKBDocumentDefinition(), "document definition")
                               ->DefaultFormat(kSubsectionDefaults),
                           "default subsection format");
        return RWStatus::Done;
    });
}

// The definition's default object of each field kind, by field type 1-9; 0 for none (HTML).
constexpr int32_t kFieldDefaults[] = {0, 4, 0, 3, 5, 17, 10, 11, 6, 2};

void CRWDefaults::GetFieldDefaults(int32_t fieldType, std::shared_ptr<IFormatObject>& format, ErrorInfoPtr& errorInfo,
                                   RWStatus& status) {
    RunTraced(kClass, "GetFieldDefaults", errorInfo, status, [&] {
        const int32_t kind = fieldType >= 1 && fieldType <= 9 ? kFieldDefaults[fieldType] : 0;
        if (kind == 0) throw RWError(errors::InvalidProcedureCall, "No default format of field kind " + std::to_string(fieldType));
        if (!document_) throw RWError::MissingObject("document");
        format = RWRequire(RWRequire(document_->VKBDocumentDefinition(), "document definition")->DefaultFormat(kind),
                           "default field format");
        return RWStatus::Done;
    });
}

}  // namespace rw
