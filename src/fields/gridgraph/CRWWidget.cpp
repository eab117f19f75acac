#include "fields/gridgraph/CRWWidget.h"

#include <string_view>

#include "core/RWRuntime.h"
#include "core/modRWErrorTrap.h"
#include "platform/xml/XMLDOMElement.h"
#include "reportwriting/IMessageService.h"
#include "reportwriting/Variant.h"

namespace rw {

namespace {

// Any other scope, 52 included, lists the entry with the grid/graph widgets.
constexpr int32_t kSelectorScope = 111;
constexpr std::string_view kHeatMapClass = "com.veldantrix.flex.viewer.HeatMapViewer";
constexpr std::string_view kHeatMapPath = "../swf/HeatMapWidget.swf";

// A Long the entry takes only when it is written as a number; anything else keeps the default. A
// number too large for a Long still fails the entry.
void TakeNumeric(int32_t& member, const std::string& text) {
    const Variant value(text);
    try {
        value.ToDouble();
    } catch (const RWError&) {
        return;
    }
    member = value.ToLong();
}

}  // namespace

// How each attribute the catalogue knows becomes a member; numbers and Booleans raise as the
// platform's conversion does (13, or 6 for a number too large for a Long).
struct CRWWidget::AttributeRow {
    std::string_view name;
    void (*apply)(CRWWidget& widget, const std::string& text);
};

const CRWWidget::AttributeRow CRWWidget::kAttributes[] = {
    {"id", [](CRWWidget& w, const std::string& text) { w.id_ = text; }},
    {"scope",
     [](CRWWidget& w, const std::string& text) {
         w.scopeIndex_ = Variant(text).ToLong() == kSelectorScope ? kSelectorList : kGridGraphList;
     }},
    {"title", [](CRWWidget& w, const std::string& text) { w.title_ = text; }},
    {"titleDESCId", [](CRWWidget& w, const std::string& text) { TakeNumeric(w.titleDescId_, text); }},
    {"fqcn", [](CRWWidget& w, const std::string& text) { w.fqcn_ = text; }},
    {"rslPath", [](CRWWidget& w, const std::string& text) { w.rslPath_ = text; }},
    {"isApp", [](CRWWidget& w, const std::string& text) { w.isApp_ = Variant(text).ToBool(); }},
    {"minSecondaryProviders", [](CRWWidget& w, const std::string& text) { w.minProviders_ = Variant(text).ToLong(); }},
    {"maxSecondaryProviders", [](CRWWidget& w, const std::string& text) { w.maxProviders_ = Variant(text).ToLong(); }},
    {"defaultDHTMLStyle", [](CRWWidget& w, const std::string& text) { TakeNumeric(w.defaultDHTMLStyle_, text); }},
};

void CRWWidget::Construct(const XMLDOMElement& element, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced("CRWWidget", "Construct", errorInfo, status, [&] {
        defaultDHTMLStyle_ = 2;
        titleDescId_ = -1;
        element.ForEachAttribute([&](std::string_view name, std::string_view value) {
            for (const AttributeRow& row : kAttributes) {
                if (row.name == name) row.apply(*this, std::string(value));
            }
        });
        if (rslPath_.empty() && fqcn_ == kHeatMapClass) rslPath_ = kHeatMapPath;
        if (title_.empty()) title_ = id_;
        return RWStatus::Done;
    });
}

std::string CRWWidget::Title() const {
    Pass();
    if (titleDescId_ < 0) return title_;
    try {
        std::string text = RWRuntime::Current()->MessageService()->GetString(titleDescId_);
        return text.empty() ? title_ : text;
    } catch (...) {
        // A resource the message service does not have leaves the catalogue's own title.
        return title_;
    }
}

}  // namespace rw
