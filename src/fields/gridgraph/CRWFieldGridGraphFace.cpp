/*
 * Passes host calls on a grid/graph handle to the CRWFieldGridGraph behind it: CallKind hands each
 * lambda the field, and the field's answer goes back as the result. Where the field's method
 * reports through an error object and a status, HostCall is nested inside to supply both. No state
 * is kept here.
 */
#include "fields/gridgraph/CRWFieldGridGraphFace.h"

#include "core/modRWCommon.h"
#include "fields/CRWFieldsCollection.h"
#include "reportwriting/IZEPRWFieldsCollection.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

namespace {
using GridGraph = CRWFieldGridGraph;
}

std::shared_ptr<IServerObject> CRWFieldGridGraphFace::AutoStyle() {
    return CallKind<GridGraph>([](GridGraph& field) { return field.AutoStyle(); });
}

void CRWFieldGridGraphFace::SetAutoStyle(const std::shared_ptr<IServerObject>& style) {
    CallKind<GridGraph>([&](GridGraph& field) { field.SetAutoStyle(style); });
}

std::shared_ptr<IDataSourceHandle> CRWFieldGridGraphFace::DataSource() {
    return CallKind<GridGraph>([](GridGraph& field) { return field.DataSource(); });
}

void CRWFieldGridGraphFace::SetDataSource(const std::shared_ptr<IServerObject>& source) {
    CallKind<GridGraph>([&](GridGraph& field) { field.SetDataSource(source); });
}

// The field builds a new collection at each call, so the host holds a snapshot: a grid/graph added
// to the document later is not in it.
std::shared_ptr<IZEPRWFieldsCollection> CRWFieldGridGraphFace::GetValidSDPs() {
    return CallKind<GridGraph>([](GridGraph& field) { return field.ValidSDPs()->Face(); });
}

void CRWFieldGridGraphFace::PopulateTemplate(const std::shared_ptr<IServerObject>& dataSource, int32_t mode) {
    CallKind<GridGraph>([&](GridGraph& field) {
        HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) {
            field.PopulateTemplate(dataSource, mode, errorInfo, status);
        });
    });
}

std::string CRWFieldGridGraphFace::TemplateID() {
    // RWRequire stands before the dereference, so a null Template() raises instead of being read
    // through.
    return CallKind<GridGraph>([](GridGraph& field) { return RWRequire(field.Template(), "template")->ID(); });
}

std::string CRWFieldGridGraphFace::TemplateName() {
    return CallKind<GridGraph>([](GridGraph& field) { return RWRequire(field.Template(), "template")->Name(); });
}

}  // namespace rw
