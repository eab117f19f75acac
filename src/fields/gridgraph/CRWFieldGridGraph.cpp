/*
 * Works as a handle on one row of the document's field table: getters read the row, and the lets
 * compare, store, log for undo and then notify observers. The header's property table generates
 * the getters, the plain lets and the dispatch by id, so only lets with a rule of their own are
 * written out here. Values that live in the server's template (link, autostyle, data source) also
 * need a server call, and its place relative to the local store decides what has to be put back on
 * failure. PopulateTemplate chains these steps: dataset, data source, server fill, display mode,
 * then an emptied undo log.
 */
#include "fields/gridgraph/CRWFieldGridGraph.h"

#include "core/CRWDocument.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "data/CRWDataset.h"
#include "data/CRWDatasets.h"
#include "fields/CRWFieldsData.h"
#include "fields/gridgraph/CRWFieldGridGraphFace.h"
#include "fields/simple/RWKindValues.h"
#include "properties/modRWPropSets.h"
#include "properties/modRWProperties.h"
#include "reportwriting/server/IAttributeForms.h"
#include "reportwriting/server/IAutostyle.h"
#include "reportwriting/server/IServerSession.h"
#include "reportwriting/server/ServerConstants.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/LoggedSends.h"
#include "tracking/UndoGroup.h"

namespace rw {

namespace {

// These ids repeat the Id column of the header's property tables and have to stay equal to it. The
// hand-written lets log and notify under them, while ChangeKindProperty takes the ids of the
// record properties from the table.
enum : int32_t {
    kDataSource = 23,
    kAutoStyle = 49,
    kGridDisplayMode = 50,
    kLinked = 78,
    kSecondaryDataProviders = 122,
};

// The flags the server takes for a new autostyle that captures a template.
constexpr int32_t kCaptureFlags = 0x60000;

// The display mode a report's view gives: grid, graph, both; -1 keeps the display mode.
int32_t DisplayModeOfView(int32_t view) {
    // View 7 gives 2, which PopulateTemplate hands to SetGridDisplayMode, so the size modes are
    // reset as well; view 3 gives -1 and that let is not called.
    switch (view) {
        case 1: return 0;
        case 2: return 1;
        case 7: return 2;
        default: return -1;
    }
}

// Null passes through as null, since SetDataSource takes it to mean no data source; only an object
// of the wrong kind raises.
std::shared_ptr<IDataSourceHandle> DataSourceOf(const std::shared_ptr<IServerObject>& source) {
    auto handle = QueryInterface<IDataSourceHandle>(source);
    if (source && !handle) throw RWError(errors::TypeMismatch, "The object is no data source");
    return handle;
}

std::string ReportID(IDataSourceHandle& source) {
    return RWRequire(source.ServerObject(), "report of the data source")->ID();
}

}  // namespace

// ---- The record's values ----

#define RW_GRID_GRAPH_GET(Type, Name, Id, Attribute, Rule) \
    Type CRWFieldGridGraph::Name() { return Table().Name(RowIndex()); }
// The row for WindowState, for example, becomes a getter returning
// Table().WindowState(RowIndex()), so CRWFieldsData needs a getter of the same name and type for
// each row of the table.
RW_GRID_GRAPH_RECORD_PROPERTIES(RW_GRID_GRAPH_GET)
#undef RW_GRID_GRAPH_GET

// ---- The lets ----

#define RW_GRID_GRAPH_PLAIN_Plain(Type, Name, Id)                                            \
    void CRWFieldGridGraph::Set##Name(Type value) {                                          \
        ChangeOwn<Type>(Id, &CRWFieldsData::Name, &CRWFieldsData::Set##Name, std::move(value)); \
    }
#define RW_GRID_GRAPH_PLAIN_DisplayMode(Type, Name, Id)
#define RW_GRID_GRAPH_PLAIN_SizeReset(Type, Name, Id)
#define RW_GRID_GRAPH_PLAIN_BackColor(Type, Name, Id)
#define RW_GRID_GRAPH_PLAIN_Gradient(Type, Name, Id)
#define RW_GRID_GRAPH_PLAIN_Linked(Type, Name, Id)
#define RW_GRID_GRAPH_PLAIN(Type, Name, Id, Attribute, Rule) RW_GRID_GRAPH_PLAIN_##Rule(Type, Name, Id)
RW_GRID_GRAPH_RECORD_PROPERTIES(RW_GRID_GRAPH_PLAIN)
#undef RW_GRID_GRAPH_PLAIN
#undef RW_GRID_GRAPH_PLAIN_Linked
#undef RW_GRID_GRAPH_PLAIN_Gradient
#undef RW_GRID_GRAPH_PLAIN_BackColor
#undef RW_GRID_GRAPH_PLAIN_SizeReset
#undef RW_GRID_GRAPH_PLAIN_DisplayMode
#undef RW_GRID_GRAPH_PLAIN_Plain

template <class T, class Dependents>
void CRWFieldGridGraph::ChangeInGroup(int32_t propertyId, Getter<T> get, Setter<T> set, T value,
                                      Dependents&& dependents) {
    // Read before the store, because the undo record needs the former value.
    const T old = (Table().*get)(RowIndex());
    if (old == value) return;
    // Stands before the store, so a removed field raises with its record untouched.
    RequireLive();
    (Table().*set)(RowIndex(), value);
    // Opened before the first record, so what `dependents` logs joins this change in one undo
    // step.
    UndoGroup group(Document().UndoStack(), RWGetPropertyName(propertyId));
    Record(propertyId, Variant(old), Variant(value));
    dependents(value);
    // Closed before the notification, so the group holds only this change and its dependents.
    group.Close();
    Announce(propertyId);
}

// The end state is the same either way; the flag only settles which let runs first. The display
// mode asks for width first, the two size-reset lets for height first.
void CRWFieldGridGraph::ResetSizeModes(bool heightFirst) {
    if (heightFirst) SetHeightMode(0);
    SetWidthMode(0);
    if (!heightFirst) SetHeightMode(0);
}

// The reset also runs while values are loaded or replayed.
void CRWFieldGridGraph::SetGridDisplayMode(int32_t value) {
    ChangeInGroup<int32_t>(kGridDisplayMode, &CRWFieldsData::GridDisplayMode, &CRWFieldsData::SetGridDisplayMode,
                           value, [this](int32_t mode) {
                               // Going from 0 to 2 resets width and height in the same undo group;
                               // going from 2 to 0 leaves the size modes alone. There is no test
                               // of PropagatePropertyChanges() here, unlike in the size-reset lets
                               // below.
                               if (mode == 1 || mode == 2) ResetSizeModes(false);
                           });
}

// Switching the flag off, or on while PropagatePropertyChanges() is false, changes the flag alone,
// so size modes set during such a phase are not overwritten.
#define RW_GRID_GRAPH_SIZE_RESET_LET(Name, Id)                                                           \
    void CRWFieldGridGraph::Set##Name(bool value) {                                                      \
        ChangeInGroup<bool>(Id, &CRWFieldsData::Name, &CRWFieldsData::Set##Name, value, [this](bool on) { \
            if (on && PropagatePropertyChanges()) ResetSizeModes(true);                                  \
        });                                                                                              \
    }
// The literals 54 and 142 have to match the header's rows; otherwise the change would be logged
// and notified under another id than the one ChangeKindProperty accepts for it.
RW_GRID_GRAPH_SIZE_RESET_LET(GridPrefetch, 54)
RW_GRID_GRAPH_SIZE_RESET_LET(ShowTitleBar, 142)
#undef RW_GRID_GRAPH_SIZE_RESET_LET

void CRWFieldGridGraph::SetTitleBackColor(int32_t value) { ChangeTitleBackColor(value); }

void CRWFieldGridGraph::SetTitleGradientColor(int32_t value) {
    ChangeTitleGradient(169, &CRWFieldsData::TitleGradientColor, &CRWFieldsData::SetTitleGradientColor, value);
}

void CRWFieldGridGraph::SetTitleGradientVariant(int32_t value) {
    RWRequireGradientVariant(value);
    ChangeTitleGradient(170, &CRWFieldsData::TitleGradientVariant, &CRWFieldsData::SetTitleGradientVariant, value);
}

// The server first: a refused change leaves the field as it was.
void CRWFieldGridGraph::SetLinked(bool value) {
    // Tested here as well because the server call comes before ChangeOwn; an unchanged value would
    // otherwise still reach the server.
    if (value == Linked()) return;
    RequireLive();
    ErrorInfoPtr errorInfo;
    // Starts as Failed, so a call that returns without setting it counts as refused.
    RWStatus status = RWStatus::Failed;
    {
        // The enclosing braces end this object's life before ChangeOwn runs, so it spans the
        // server call only.
        const LoggedSends covered(Document().UndoStack());  // the record ChangeOwn logs takes it back
        RWRequire(Document().DocumentManipulator(false), "document manipulator")
            ->ManipChangeTemplateNodeOrigin(COMKey(), value, errorInfo, status);
    }
    if (status == RWStatus::Failed) RWRaiseError(errorInfo);
    ChangeOwn<bool>(kLinked, &CRWFieldsData::Linked, &CRWFieldsData::SetLinked, value);
}

// ---- The template and its autostyle ----

std::shared_ptr<IServerObject> CRWFieldGridGraph::Template() {
    // An exception inside becomes the null fallback, so a caller that cannot do without the
    // template has to test for it, as SetAutoStyle does with RWRequire.
    return ReportAndSwallow(ClassName(), "Get Template", std::shared_ptr<IServerObject>(),
                            [&] { return Table().Template(RowIndex()); });
}

std::shared_ptr<IDefinitionNode> CRWFieldGridGraph::TemplateNode() {
    return ReportAndSwallow(ClassName(), "Get TemplateNode", std::shared_ptr<IDefinitionNode>(),
                            [&] { return Table().GetTemplateNode(RowIndex()); });
}

std::shared_ptr<IServerObject> CRWFieldGridGraph::AutoStyle() { return Table().SelectedAutostyleID(RowIndex()); }

// Undo applies the capture again through this same let.
void CRWFieldGridGraph::SetAutoStyle(const std::shared_ptr<IServerObject>& style) {
    if (!style) return;
    RequireLive();
    // Checked before the session is used, so an object of the wrong kind leaves the template as it
    // was.
    const auto given = QueryInterface<IAutostyle>(style);
    if (!given) throw RWError(errors::TypeMismatch, "The object is no autostyle");
    const auto shown = RWRequire(Template(), "template of the grid/graph");
    const auto session = RWRequire(Document().VKBSession(), "server session");
    const auto captured = RWRequire(session->ObjectSource(), "object source")
                              ->NewObject(server::kTypeAutostyle, kCaptureFlags, nullptr);
    // The capture has to precede ApplyToTemplate: taken afterwards it would hold the new
    // formatting, and undo would have nothing to go back to.
    RWRequire(QueryInterface<IAutostyle>(captured), "new autostyle")->SaveFromTemplate(shown);
    given->ApplyToTemplate(shown);
    Record(kAutoStyle, Variant(UnknownPtr(captured)), Variant(UnknownPtr(style)));
    Announce(kAutoStyle);
}

// ---- The data source ----

std::shared_ptr<IDataSourceHandle> CRWFieldGridGraph::DataSource() { return Table().DataSource(RowIndex()); }

std::string CRWFieldGridGraph::DataSourceID() {
    const auto source = DataSource();
    return source ? ReportID(*source) : std::string();
}

std::string CRWFieldGridGraph::SecondaryDataProviders() { return Table().SecondaryDataProviders(RowIndex()); }

// Never logged. A refused server call puts the former source back and notifies nothing.
void CRWFieldGridGraph::SetDataSource(const std::shared_ptr<IServerObject>& source) {
    const auto handle = DataSourceOf(source);
    const auto old = DataSource();
    // Compares report IDs, not handles, so a second handle on the same report is dropped and the
    // stored one stays. Null over null does not stop here: it goes on to the server and notifies.
    if (old && handle && ReportID(*old) == ReportID(*handle)) return;
    RequireLive();
    // Stored ahead of the server call, so each way that call can fail, an exception or a Failed
    // status, has to put `old` back.
    Table().SetDataSource(RowIndex(), source);
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    try {
        RWRequire(Document().DocumentManipulator(false), "document manipulator")
            ->ManipEditDataSource(Document(), COMKey(), Template(), handle ? handle->ServerObject() : nullptr,
                                  errorInfo, status);
    } catch (...) {
        Table().SetDataSource(RowIndex(), old);
        throw;
    }
    if (status == RWStatus::Failed) {
        Table().SetDataSource(RowIndex(), old);
        RWRaiseError(errorInfo);
    }
    Announce(kDataSource);
}

void CRWFieldGridGraph::PopulateTemplate(const std::shared_ptr<IServerObject>& dataSource, int32_t mode,
                                         ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(ClassName(), "PopulateTemplate", errorInfo, status, [&] {
        // Null is refused here although SetDataSource accepts it, because filling needs a report;
        // this happens before the datasets are touched.
        const auto handle = RWRequire(DataSourceOf(dataSource), "data source");
        const auto report = RWRequire(handle->ServerObject(), "report of the data source");
        CRWDatasets& datasets = *RWRequire(Document().Datasets(), "datasets");
        RWStatus step = RWStatus::Failed;
        // The report joins the datasets before the field is bound to it, since DataSourceNamed can
        // resolve an ID only through them.
        if (!datasets.Exists(report->ID())) {
            std::shared_ptr<CRWDataset> added;
            datasets.Add(0, report, nullptr, added, errorInfo, step);
            if (step == RWStatus::Failed) return RWStatus::Failed;
        }
        // Returns no status: a refusal leaves as an exception, which ends the lambda before the
        // node is populated.
        SetDataSource(dataSource);
        RWRequire(Document().DocumentManipulator(false), "document manipulator")
            ->ManipPopulateTemplateNodeFromDataset(COMKey(), mode, report, errorInfo, step);
        if (step == RWStatus::Failed) return RWStatus::Failed;
        if (mode == 1) {
            const int32_t displayMode = DisplayModeOfView(handle->ViewMode());
            if (displayMode >= 0) SetGridDisplayMode(displayMode);
        }
        // Comes after SetGridDisplayMode, which logs its own change; cleared earlier, the log
        // would keep that record. The notification that follows is sent even if the display mode
        // stayed the same, a case in which that let says nothing.
        RWRequire(Document().UndoStack(), "undo log")->Clear();
        // A notification held back by a lock is no failure: the hub answers 3 only for an error.
        RWRequire(Document().Observers(), "notification hub")
            ->OnChangeFieldProp(kGridDisplayMode, ID(), errorInfo, step);
        // The hub's answer is the result, so an error while notifying is returned as a failure
        // although the template is already filled.
        return step;
    });
}

// ---- Property changes by id ----

void CRWFieldGridGraph::ChangeKindProperty(int32_t propertyId, const Variant& value) {
    // Values arriving by id go through the same lets as direct calls, with their checks, logging
    // and resets. The display mode and the link have no case of their own below because the table
    // generates them; a second one would not compile. Unknown ids are ignored.
    switch (propertyId) {
#define RW_GRID_GRAPH_CASE(Type, Name, Id, Attribute, Rule) \
    case Id: Set##Name(kindvalues::As<Type>(value)); break;
        RW_GRID_GRAPH_RECORD_PROPERTIES(RW_GRID_GRAPH_CASE)
#undef RW_GRID_GRAPH_CASE
        case kAutoStyle: SetAutoStyle(QueryInterface<IServerObject>(value.ToObject())); break;
        case kDataSource: SetDataSource(DataSourceNamed(value)); break;
        case kSecondaryDataProviders: SetSecondaryDataProviders(value.ToString()); break;
        default: break;
    }
}

// A dataset ID names the dataset's report (an ID no dataset has names none); a field element's
// load gives the report itself.
std::shared_ptr<IServerObject> CRWFieldGridGraph::DataSourceNamed(const Variant& value) {
    if (value.Type() == VariantType::Object) return QueryInterface<IServerObject>(value.ToObject());
    const std::string id = value.ToString();
    const CRWDatasets& datasets = *RWRequire(Document().Datasets(), "datasets");
    // Item is asked only for an ID that exists; the null given otherwise makes SetDataSource
    // unbind the field.
    return datasets.Exists(id) ? datasets.Item(id)->Object() : nullptr;
}

std::shared_ptr<CRWFieldKindFace> CRWFieldGridGraph::MakeFace() {
    // The unchecked cast relies on Self() handing back this same object under a base type.
    return std::make_shared<CRWFieldGridGraphFace>(std::static_pointer_cast<CRWFieldGridGraph>(Self()));
}

}  // namespace rw
