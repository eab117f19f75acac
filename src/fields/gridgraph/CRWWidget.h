#pragma once

#include <cstdint>
#include <string>

#include "core/RWDoorway.h"
#include "fields/gridgraph/IRWWidgets.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IZEPRWWidget.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class XMLDOMElement;

// One entry of the widget catalogue, read from a `widget` element; it faces the host as it is.
class CRWWidget : public IRWWidget, public IZEPRWWidget, private RWOwnDoor {
public:
    // The list 0 (grid/graph widgets) and 1 (selector widgets) an entry's scope selects.
    static constexpr int32_t kGridGraphList = 0;
    static constexpr int32_t kSelectorList = 1;

    // Reads the element's attributes (names exact, others ignored). Status 3 with `errorInfo`
    // when a number or Boolean does not convert (13) or does not fit a Long (6); the entry is
    // then unusable.
    void Construct(const XMLDOMElement& element, ErrorInfoPtr& errorInfo, RWStatus& status);

    std::string ID() const override {
        Pass();
        return id_;
    }
    std::string Fqcn() const override { return fqcn_; }
    std::string RslPath() const override { return rslPath_; }
    bool IsApp() const override { return isApp_; }
    int32_t MinSecondaryProviders() const override {
        Pass();
        return minProviders_;
    }
    int32_t MaxSecondaryProviders() const override {
        Pass();
        return maxProviders_;
    }
    int32_t ScopeIndex() const { return scopeIndex_; }
    int32_t TitleDESCId() const { return titleDescId_; }
    int32_t DefaultDHTMLStyle() const { return defaultDHTMLStyle_; }
    // The message text of TitleDESCId, or the stored title when there is none (or it is empty).
    std::string Title() const override;

private:
    struct AttributeRow;
    static const AttributeRow kAttributes[];

    std::string id_;
    std::string title_;
    int32_t titleDescId_ = -1;
    std::string fqcn_;
    std::string rslPath_;
    bool isApp_ = false;
    int32_t minProviders_ = 0;
    int32_t maxProviders_ = 0;
    int32_t defaultDHTMLStyle_ = 2;
    int32_t scopeIndex_ = kGridGraphList;
};

}  // namespace rw
