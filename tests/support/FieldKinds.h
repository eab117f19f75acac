#pragma once

#include <memory>
#include <string>

#include "fields/gridgraph/CRWFieldGridGraph.h"
#include "fields/IRWFieldContainer.h"
#include "fields/panels/CRWFieldPanelStack.h"
#include "fields/panels/IRWFieldSelector.h"
#include "fields/panels/CRWSelectorTargets.h"
#include "fields/simple/CRWFieldImage.h"
#include "fields/simple/CRWFieldLine.h"
#include "fields/simple/CRWFieldShape.h"
#include "properties/modRWProperties.h"
#include "reportwriting/server/IServerObject.h"
#include "support/RegistryObjects.h"

// Stand-ins for every field kind: each getter of the kind answers from the field's `stub`.
namespace rw::test {

#define RW_STUB_FONT                     \
    RW_STUB(bool, FontBold)              \
    RW_STUB(int32_t, FontCharset)        \
    RW_STUB(bool, FontItalic)            \
    RW_STUB(std::string, FontName)       \
    RW_STUB(int32_t, FontSize)           \
    RW_STUB(bool, FontStrikethru)        \
    RW_STUB(bool, FontUnderline)         \
    RW_STUB(int32_t, ForeColor)          \
    RW_STUB(int32_t, HorizontalAlignment)

#define RW_STUB_TITLE_BAR                      \
    RW_STUB(bool, ShowTitleBar)                \
    RW_STUB(std::string, Title)                \
    RW_STUB(int32_t, TitleBackColor)           \
    RW_STUB(int32_t, TitleBackStyle)           \
    RW_STUB(int32_t, TitleBorderBottomColor)   \
    RW_STUB(int32_t, TitleBorderBottomStyle)   \
    RW_STUB(int32_t, TitleBorderLeftColor)     \
    RW_STUB(int32_t, TitleBorderLeftStyle)     \
    RW_STUB(int32_t, TitleBorderRightColor)    \
    RW_STUB(int32_t, TitleBorderRightStyle)    \
    RW_STUB(int32_t, TitleBorderTopColor)      \
    RW_STUB(int32_t, TitleBorderTopStyle)      \
    RW_STUB(bool, TitleFontBold)               \
    RW_STUB(int32_t, TitleFontCharset)         \
    RW_STUB(bool, TitleFontItalic)             \
    RW_STUB(std::string, TitleFontName)        \
    RW_STUB(int32_t, TitleFontSize)            \
    RW_STUB(bool, TitleFontStrikethru)         \
    RW_STUB(bool, TitleFontUnderline)          \
    RW_STUB(int32_t, TitleForeColor)           \
    RW_STUB(int32_t, TitleGradientColor)       \
    RW_STUB(int32_t, TitleGradientVariant)     \
    RW_STUB(double, TitleHeight)               \
    RW_STUB(int32_t, TitleHorizontalAlignment) \
    RW_STUB(int32_t, TitleVerticalAlignment)   \
    RW_STUB(int32_t, TransitionDuration)       \
    RW_STUB(int32_t, TransitionType)

// A grid/graph by its kind code only, like the line.
class TestGridGraph : public TestField {
public:
    explicit TestGridGraph(std::string id) : TestField(std::move(id), RWFieldType::GridGraph) {}
};

// A grid/graph handle bound to no record: it answers its ID and a given autostyle, and notes what
// it is asked to populate its template from.
class StubGridGraph : public CRWFieldGridGraph {
public:
    explicit StubGridGraph(std::string id) : id_(std::move(id)) {}
    std::string ID() override { return id_; }
    bool Supports(int32_t propertyId) override { return RWDoesFieldSupportProperty(1, propertyId); }
    std::shared_ptr<IServerObject> AutoStyle() override { return autoStyle; }
    void PopulateTemplate(const std::shared_ptr<IServerObject>& dataset, int32_t mode, ErrorInfoPtr&,
                          RWStatus& status) override {
        populated = dataset;
        populateMode = mode;
        status = populateStatus;
    }

    std::shared_ptr<IServerObject> autoStyle;
    RWStatus populateStatus = RWStatus::Done;
    std::shared_ptr<IServerObject> populated;
    int32_t populateMode = 0;

private:
    std::string id_;
};

// An HTML field by its kind code only, like the line.
class TestHTMLField : public TestField {
public:
    explicit TestHTMLField(std::string id) : TestField(std::move(id), RWFieldType::HTML) {}
};

// An image by its kind code only, like the line: the real image class is a handle over a record
// row.
class TestImageField : public TestField {
public:
    explicit TestImageField(std::string id) : TestField(std::move(id), RWFieldType::Image) {}
};

// A line by its kind code only: the real line class is a handle over a record row, so tests
// that want its own values bind one to a row.
class TestLineField : public TestField {
public:
    explicit TestLineField(std::string id) : TestField(std::move(id), RWFieldType::Line) {}
};

// A panel or panel stack as a container: no server keys, the geometry of its field stand-in.
#define RW_TEST_PANEL_CONTAINER                                            \
    bool IsFieldContainer() override { return true; }                     \
    std::string COMFieldGroupKey() override { return {}; }                \
    std::string COMKey() override { return {}; }                          \
    RW_TEST_CONTAINER_REST                                                \
    std::string ID() override { return TestField::ID(); }                 \
    double Height() override { return TestField::Height(); }              \
    double Left() override { return TestField::Left(); }                  \
    double Top() override { return TestField::Top(); }                    \
    double Width() override { return TestField::Width(); }

// The panel class is a real one; its stand-in is a field that holds fields.
class TestPanel : public TestField, public virtual IRWFieldContainer {
public:
    explicit TestPanel(std::string id) : TestField(std::move(id), RWFieldType::Panel) {}
    RW_TEST_PANEL_CONTAINER
};

// The panel stack class is a real one; its stand-in is a field that holds fields.
class TestPanelStack : public TestField, public virtual IRWFieldContainer {
public:
    explicit TestPanelStack(std::string id) : TestField(std::move(id), RWFieldType::PanelStack) {}
    RW_TEST_PANEL_CONTAINER
};

// A selector as the property readers and the selection see it: each getter names itself and can
// be made to fail. The selector's own tests use the real class; this one has no targets.
class TestSelector : public TestField, public IRWFieldSelector {
public:
    explicit TestSelector(std::string id) : TestField(std::move(id), RWFieldType::Selector) {}
    RW_STUB_FONT
    RWStatus Save(ErrorInfoPtr&) override { return RWStatus::Failed; }
    RW_STUB(std::string, COMControlNodeKey)
    RW_STUB(int32_t, SelectorActionType)
    RW_STUB(std::string, SelectorAliasForAll)
    RW_STUB(int32_t, SelectorDHTMLStyle)
    RW_STUB(int32_t, SelectorFlashStyle)
    RW_STUB(bool, SelectorHoverAction)
    RW_STUB(int32_t, SelectorItemSpacing)
    RW_STUB(bool, SelectorItemWidthMode)
    RW_STUB(bool, SelectorMultiselect)
    RW_STUB(int32_t, SelectorOrientation)
    RW_STUB(std::string, SelectorCurrentElement)
    RW_STUB(bool, SelectorShowOptionAll)
    RW_STUB(std::string, SelectorSourceID)
    std::shared_ptr<CRWSelectorTargets> SelectorTargets() override {
        stub.lastGetter = "SelectorTargets";
        return nullptr;
    }
    RW_STUB(bool, SelectorUseDesiredElement)
    RW_STUB(int32_t, VerticalAlignment)
    std::shared_ptr<IServerObject> SourceUnit() override { return nullptr; }
};

// A shape by its kind code only, like the line.
class TestShape : public TestField {
public:
    explicit TestShape(std::string id) : TestField(std::move(id), RWFieldType::Shape) {}
};

// A text field by its kind code only, like the line.
class TestTextField : public TestField {
public:
    explicit TestTextField(std::string id) : TestField(std::move(id), RWFieldType::Text) {}
};

// A field of `kind`, as the stand-in of that kind.
inline std::shared_ptr<TestField> MakeField(RWFieldType kind, const std::string& id) {
    switch (kind) {
        case RWFieldType::GridGraph: return std::make_shared<TestGridGraph>(id);
        case RWFieldType::HTML: return std::make_shared<TestHTMLField>(id);
        case RWFieldType::Image: return std::make_shared<TestImageField>(id);
        case RWFieldType::Line: return std::make_shared<TestLineField>(id);
        case RWFieldType::Panel: return std::make_shared<TestPanel>(id);
        case RWFieldType::PanelStack: return std::make_shared<TestPanelStack>(id);
        case RWFieldType::Selector: return std::make_shared<TestSelector>(id);
        case RWFieldType::Shape: return std::make_shared<TestShape>(id);
        case RWFieldType::Text: return std::make_shared<TestTextField>(id);
    }
    return nullptr;
}

}  // namespace rw::test
