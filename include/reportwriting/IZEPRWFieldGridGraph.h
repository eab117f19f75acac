#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPRWField.h"
#include "reportwriting/IZEPRWFieldsCollection.h"
#include "reportwriting/server/IAttributeForms.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

// A grid/graph's own members as the host sees them, in slot order. Lets apply without asking
// whether the property is offered. Every member raises a ComError on failure (13 for a value of
// the wrong kind, 91 for a template member of a field without template; 5, the old value kept,
// for a text the document could not keep, a title height that is not finite, a title gradient
// variant outside 0-5, and a provider list naming anything but other grid/graphs of the
// document, each once).
class IZEPRWFieldGridGraph : public virtual IUnknown {
public:
    static constexpr std::string_view IID = "{7C2E94A1-3B5D-4E8F-A6D0-91F4B2C85E3A}";

#define RW_ZEPRW_GRID_GRAPH_MEMBER(Type, Argument, Name) \
    virtual Type Name() = 0;                             \
    virtual void Set##Name(Argument value) = 0;
// The grid members, from GridAreaPercent to Linked.
#define RW_ZEPRW_GRID_GRAPH_GRID_MEMBERS(X) \
    X(int32_t, int32_t, GridAreaPercent)    \
    X(int32_t, int32_t, GridDisplayMode)    \
    X(int32_t, int32_t, GridExportOverflow) \
    X(int32_t, int32_t, GridOverflow)       \
    X(int32_t, int32_t, GridPosition)       \
    X(bool, bool, GridPrefetch)             \
    X(bool, bool, Linked)
#define RW_ZEPRW_GRID_GRAPH_VIEW_MEMBERS(X)                 \
    X(std::string, const std::string&, SecondaryDataProviders) \
    X(bool, bool, ShowTitleBar)
// The title, transition and widget members after the template members, in slot order.
#define RW_ZEPRW_GRID_GRAPH_TITLE_MEMBERS(X)          \
    X(std::string, const std::string&, Title)       \
    X(int32_t, int32_t, TitleBackColor)              \
    X(int32_t, int32_t, TitleBackStyle)              \
    X(int32_t, int32_t, TitleBorderBottomColor)      \
    X(int32_t, int32_t, TitleBorderBottomStyle)      \
    X(int32_t, int32_t, TitleBorderLeftColor)        \
    X(int32_t, int32_t, TitleBorderLeftStyle)        \
    X(int32_t, int32_t, TitleBorderRightColor)       \
    X(int32_t, int32_t, TitleBorderRightStyle)       \
    X(int32_t, int32_t, TitleBorderTopColor)         \
    X(int32_t, int32_t, TitleBorderTopStyle)         \
    X(bool, bool, TitleFontBold)                     \
    X(int32_t, int32_t, TitleFontCharset)            \
    X(bool, bool, TitleFontItalic)                   \
    X(std::string, const std::string&, TitleFontName) \
    X(int32_t, int32_t, TitleFontSize)               \
    X(bool, bool, TitleFontStrikethru)               \
    X(bool, bool, TitleFontUnderline)                \
    X(int32_t, int32_t, TitleForeColor)              \
    X(int32_t, int32_t, TitleGradientColor)          \
    X(int32_t, int32_t, TitleGradientVariant)        \
    X(double, double, TitleHeight)                   \
    X(int32_t, int32_t, TransitionType)              \
    X(int32_t, int32_t, TransitionDuration)          \
    X(int32_t, int32_t, WidgetID)                    \
    X(int32_t, int32_t, WidgetNonFlashRendering)     \
    X(int32_t, int32_t, TitleHorizontalAlignment)    \
    X(int32_t, int32_t, TitleVerticalAlignment)      \
    X(int32_t, int32_t, WindowState)

    // The autostyle the template selects; a null style does nothing.
    virtual std::shared_ptr<IServerObject> AutoStyle() = 0;
    virtual void SetAutoStyle(const std::shared_ptr<IServerObject>& style) = 0;
    virtual std::shared_ptr<IDataSourceHandle> DataSource() = 0;
    virtual void SetDataSource(const std::shared_ptr<IServerObject>& source) = 0;
    virtual std::string DataSourceID() = 0;
    // The same object as a field.
    virtual std::shared_ptr<IZEPRWField> FieldInfo() = 0;
    // A new set of the grid/graphs that may serve this one as secondary data providers.
    virtual std::shared_ptr<IZEPRWFieldsCollection> GetValidSDPs() = 0;
    RW_ZEPRW_GRID_GRAPH_GRID_MEMBERS(RW_ZEPRW_GRID_GRAPH_MEMBER)
    // Fills the template from the data source the host picked.
    virtual void PopulateTemplate(const std::shared_ptr<IServerObject>& dataSource, int32_t mode) = 0;
    RW_ZEPRW_GRID_GRAPH_VIEW_MEMBERS(RW_ZEPRW_GRID_GRAPH_MEMBER)
    // Null when the field has none.
    virtual std::shared_ptr<IServerObject> Template() = 0;
    virtual std::string TemplateID() = 0;
    virtual std::string TemplateName() = 0;
    // The key of the field's node in the server definition, as IZEPRWField.COMKey.
    virtual std::string TemplateNodeKey() = 0;
    RW_ZEPRW_GRID_GRAPH_TITLE_MEMBERS(RW_ZEPRW_GRID_GRAPH_MEMBER)
#undef RW_ZEPRW_GRID_GRAPH_MEMBER
};

}  // namespace rw
