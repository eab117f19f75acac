/*
 * Declares the host-facing wrapper of a grid/graph field. Members with logic of their own are
 * written out, while plain getters and setters come from macros, partly driven by shared member
 * lists.
 */
#pragma once

#include <memory>
#include <string>

#include "fields/gridgraph/CRWFieldGridGraph.h"
#include "fields/simple/CRWFieldKindFace.h"
#include "reportwriting/IZEPRWFieldGridGraph.h"

namespace rw {

// A grid/graph handle as the host sees it, as a field and as a grid/graph; any failure reaches
// the host as a ComError.
class CRWFieldGridGraphFace : public CRWFieldKindFace, public IZEPRWFieldGridGraph {
public:
    // The field goes straight to the base; this class adds no data member of its own.
    explicit CRWFieldGridGraphFace(std::shared_ptr<CRWFieldGridGraph> field) : CRWFieldKindFace(std::move(field)) {}

    std::shared_ptr<IServerObject> AutoStyle() override;
    void SetAutoStyle(const std::shared_ptr<IServerObject>& style) override;
    std::shared_ptr<IDataSourceHandle> DataSource() override;
    void SetDataSource(const std::shared_ptr<IServerObject>& source) override;
    RW_KIND_FACE_GET(CRWFieldGridGraph, std::string, DataSourceID)
    std::shared_ptr<IZEPRWField> FieldInfo() override { return Passed(AsField()); }
    std::shared_ptr<IZEPRWFieldsCollection> GetValidSDPs() override;
    void PopulateTemplate(const std::shared_ptr<IServerObject>& dataSource, int32_t mode) override;
    RW_KIND_FACE_GET(CRWFieldGridGraph, std::shared_ptr<IServerObject>, Template)
    // Raise 91 for a field without template.
    std::string TemplateID() override;
    std::string TemplateName() override;
    // Answers with the field's own key, so unlike the ID and the name it does not ask for a
    // template.
    std::string TemplateNodeKey() override { return COMKey(); }
// Adds the field class to what the member lists pass. It is undefined after them so that including
// files do not inherit the name.
#define RW_GRID_GRAPH_FACE_MEMBER(Type, Argument, Name) RW_KIND_FACE_PAIR_OF(CRWFieldGridGraph, Type, Argument, Name)
    RW_ZEPRW_GRID_GRAPH_GRID_MEMBERS(RW_GRID_GRAPH_FACE_MEMBER)
    RW_ZEPRW_GRID_GRAPH_VIEW_MEMBERS(RW_GRID_GRAPH_FACE_MEMBER)
    RW_ZEPRW_GRID_GRAPH_TITLE_MEMBERS(RW_GRID_GRAPH_FACE_MEMBER)
#undef RW_GRID_GRAPH_FACE_MEMBER
};

}  // namespace rw
