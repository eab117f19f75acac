// The grid/graph members of the field collection: the adding members and the template node that
// mirrors each grid/graph on the server's definition.
#include <string>
#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/modCommonFunctions.h"
#include "core/modRWCalls.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "data/CRWDataset.h"
#include "data/CRWDatasets.h"
#include "data/CRWDerivedMetrics.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "fields/IRWFieldContainer.h"
#include "fields/RWFieldType.h"
#include "formatting/CRWDocumentProperties.h"
#include "properties/modRWPropSets.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/server/IAttributeForms.h"
#include "reportwriting/server/IDefinitionNode.h"
#include "reportwriting/server/IFieldDefinitions.h"
#include "reportwriting/server/ServerConstants.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/EditBatch.h"

namespace rw {

namespace {

constexpr int32_t kGridGraph = static_cast<int32_t>(RWFieldType::GridGraph);
constexpr int32_t kDefinitionTree = 1;
constexpr int32_t kGridGraphTitleFormat = 15;

// Where a new grid/graph's template comes from.
enum Source : int32_t { kEmpty = 0, kDatasetCopy = 1, kWorkingSet = 2, kUnits = 3, kLinked = 4 };

// Whether a grid/graph's style element ("eS", null for none) says it is linked to its dataset.
bool LinkedIn(const XMLDOMElement& style) {
    // A style element without "aLd" counts as not linked. The null test comes first, so the
    // attribute is asked only of an element that exists.
    return !style.IsNull() && Variant(style.GetAttribute("aLd").value_or("False")).ToBool();
}

// The display mode a template copied from a dataset starts in, by the data source's display type
// code: a grid (2) shows as 1, a graph (7) as 2, anything else as 0.
int32_t GridDisplayModeOf(const std::shared_ptr<IServerObject>& dataSource) {
    const auto display = QueryInterface<IDataSourceDisplay>(dataSource);
    // A data source without the display interface gets code 0 and so ends in mode 0, like a code
    // that is neither 2 nor 7.
    const int32_t code = display ? display->DisplayType() : 0;
    return code == 2 ? 1 : code == 7 ? 2 : 0;
}

// Null in, null out: an empty grid/graph may go without a dataset, and a caller that needs one has
// to test the result itself.
std::shared_ptr<IServerObject> DataSourceOf(const std::shared_ptr<CRWDataset>& dataset) {
    return dataset ? dataset->Object() : nullptr;
}

// Turns a request down before AddField is called, by status and errorInfo instead of an exception.
RWStatus Refused(ErrorInfoPtr& errorInfo, const std::string& description) {
    errorInfo = std::make_shared<ErrorInfo>(errors::InvalidProcedureCall, description, "CRWFields");
    return RWStatus::Failed;
}

}  // namespace

// ---- The adding members ----

namespace {

// The source and the dataset travel together in the request; AddTemplateToCOMTreeNew later
// branches on the source to choose how the template is made.
FieldCreateInfo GridGraphRequest(int32_t source, const std::shared_ptr<CRWDataset>& dataset, double left, double top,
                                 double width, double height) {
    auto info = NewFieldRequest(kGridGraph, left, top, width, height);
    info.GridGraphSource = source;
    info.Dataset = dataset;
    return info;
}

}  // namespace

RWStatus CRWFields::AddGridGraph(double left, double top, double width, double height, int32_t& index,
                                 ErrorInfoPtr& errorInfo) {
    auto info = GridGraphRequest(kEmpty, nullptr, left, top, width, height);
    return AddField(0, info, XMLDOMElement(), index, errorInfo);
}

RWStatus CRWFields::AddGridGraphFromDataset(const std::shared_ptr<CRWDataset>& dataset, bool copyTemplate,
                                            double left, double top, double width, double height, int32_t& index,
                                            ErrorInfoPtr& errorInfo) {
    if (!dataset) return Refused(errorInfo, "A grid/graph from a dataset needs the dataset");
    // With copyTemplate the dataset's own template is copied; without it a new template is built
    // from the units of the dataset's working set.
    auto info = GridGraphRequest(copyTemplate ? kDatasetCopy : kWorkingSet, dataset, left, top, width, height);
    return AddField(0, info, XMLDOMElement(), index, errorInfo);
}

RWStatus CRWFields::AddGridGraphFromUnits(const std::shared_ptr<CRWDataset>& dataset,
                                          const std::shared_ptr<IServerObjectList>& templateUnits, double left,
                                          double top, double width, double height, int32_t& index,
                                          ErrorInfoPtr& errorInfo) {
    if (!dataset) return Refused(errorInfo, "A grid/graph from template units needs their dataset");
    // Only the number of units is tested, not their kind. A list made up of derived metrics alone
    // passes, and the template is then built from an empty unit list before the metrics are added
    // to it.
    if (!templateUnits || templateUnits->Count() == 0)
        return Refused(errorInfo, "A grid/graph from template units needs at least one unit");
    auto info = GridGraphRequest(kUnits, dataset, left, top, width, height);
    info.TemplateUnits = templateUnits;
    return AddField(0, info, XMLDOMElement(), index, errorInfo);
}

RWStatus CRWFields::AddGridGraphLinked(const std::shared_ptr<CRWDataset>& dataset, double left, double top,
                                       double width, double height, int32_t& index, ErrorInfoPtr& errorInfo) {
    if (!dataset) return Refused(errorInfo, "A linked grid/graph needs the dataset it is linked to");
    auto info = GridGraphRequest(kLinked, dataset, left, top, width, height);
    return AddField(0, info, XMLDOMElement(), index, errorInfo);
}

// ---- What an element asks of its template ----

void CRWFields::ReadTemplateRequest(const XMLDOMElement& style, FieldCreateInfo& info) {
    const auto datasetID = style.IsNull() ? std::nullopt : style.GetAttribute("aDS");
    // An ID the document has no dataset for raises here, before a template node is asked for.
    // Without the attribute the request keeps the dataset it came with.
    if (datasetID) {
        const auto datasets = Document().Datasets();
        info.Dataset = datasets ? datasets->Item(*datasetID) : nullptr;
        if (!info.Dataset) throw RWError(errors::InvalidProcedureCall, "The document has no dataset " + *datasetID);
    }
}

// ---- Making the template node ----

RWStatus CRWFields::AddTemplateToCOMTree(int32_t mode, int32_t index, FieldCreateInfo& info,
                                         const XMLDOMElement& element, ErrorInfoPtr& errorInfo) {
    // Mode 0 builds from the request alone, and modes 1 to 4 build from the element. Any other
    // mode makes no node, yet answers Done, and the row gets no key from here.
    if (mode == 0) return AddTemplateToCOMTreeNew(index, info, errorInfo);
    if (mode >= 1 && mode <= 4) return AddTemplateToCOMTreeFromXML(index, info, element, errorInfo);
    return RWStatus::Done;
}

// Works in a fixed order: the units are parted from the derived metrics, the node is made, and
// only then is the template filled, because the filling steps find the node by the key its maker
// stored in the row. The data source is set last, so a failure on the way leaves the row without
// it.
RWStatus CRWFields::AddTemplateToCOMTreeNew(int32_t index, FieldCreateInfo& info, ErrorInfoPtr& errorInfo) {
    auto& data = *data_;
    auto& document = Document();
    const auto dataSource = DataSourceOf(info.Dataset);
    // Sources 1 to 4 all draw on the dataset, so a missing one raises before any node is made.
    // Source 0 is let through with a null data source.
    if (info.GridGraphSource >= kDatasetCopy && info.GridGraphSource <= kLinked && !dataSource)
        throw RWError::MissingObject("dataset of the grid/graph");
    // Derived metrics are no template units: they join the template after it is made.
    std::vector<std::string> derived;
    if (info.GridGraphSource == kWorkingSet) {
        info.TemplateUnits = info.Dataset->GetWorkingSetUnits();
        // The dataset is looked up again by its ID, so the derived metrics are those of the
        // document's own entry. Only their IDs are kept, which is what the manipulation that adds
        // them takes.
        const auto found = RWRequire(RWRequire(document.Datasets(), "datasets")->Item(dataSource->ID()), "dataset");
        const auto metrics = RWRequire(RWRequire(found->DerivedMetrics(), "derived metrics")->GetUnits(), "derived metrics");
        for (int32_t position = 1; position <= metrics->Count(); ++position)
            derived.push_back(metrics->Item(Variant(position))->ID());
    } else if (info.GridGraphSource == kUnits) {
        auto& metrics = *RWRequire(info.Dataset->DerivedMetrics(), "derived metrics");
        const auto given = RWRequire(info.TemplateUnits, "template units");
        std::vector<std::shared_ptr<IServerObject>> kept;
        // The list is walked from its end, so both results fill in reverse. For units A, M, B, N
        // with M and N derived, kept becomes B, A and derived becomes N, M. The loop below turns
        // kept round to A, B again, while derived stays as it is.
        for (int32_t position = given->Count(); position >= 1; --position) {
            auto unit = given->Item(Variant(position));
            if (metrics.Exists(unit->ID())) derived.push_back(unit->ID());
            else kept.push_back(std::move(unit));
        }
        // The units go into a new list, so the one the caller handed in is not changed. Without
        // derived metrics the request keeps the caller's list.
        if (!derived.empty()) {
            info.TemplateUnits = CreateComponent<IServerObjectList>(clsid::ServerObjectList);
            for (auto unit = kept.rbegin(); unit != kept.rend(); ++unit) info.TemplateUnits->Add(*unit);
        }
    }
    switch (info.GridGraphSource) {
        // StoreGraphInfo looks the node up by the row's key, so it can run only after the maker
        // has stored that key.
        case kEmpty:
            if (AddEmptyTemplateViaManipulation(index, dataSource, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
            return StoreGraphInfo(index, errorInfo);
        case kDatasetCopy:
            if (AddTemplateFromDatasetViaManipulation(index, dataSource, errorInfo) == RWStatus::Failed)
                return RWStatus::Failed;
            data.SetDataSource(index, dataSource);
            // Only a template copied from a dataset has its display mode set here, from the data
            // source's type; the other sources leave the row's mode alone.
            data.SetGridDisplayMode(index, GridDisplayModeOf(dataSource));
            return RWStatus::Done;
        case kWorkingSet:
        case kUnits: {
            if (AddEmptyTemplateViaManipulation(index, dataSource, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
            const auto properties = RWRequire(document.Properties(), "document properties");
            // The row's template can be asked for only now that its node exists. The graph
            // settings are written after the units are in, and not at all when building the
            // template failed.
            if (GetNewTemplateObject(document.VKBSession(), info.TemplateUnits, data.Template(index),
                                     properties->DefaultGridStyle(), errorInfo) == RWStatus::Failed ||
                StoreGraphInfo(index, errorInfo) == RWStatus::Failed)
                return RWStatus::Failed;
            // Aliases are a nicety: a unit left without one does not stop the creation.
            ErrorInfoPtr aliasError;
            CopyAliases(data.Template(index), dataSource, aliasError);
            // Unlike a missing alias, a derived metric that cannot be added fails the creation,
            // and the row's data source is then not set.
            if (AddDerivedMetrics(index, derived, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
            data.SetDataSource(index, dataSource);
            return RWStatus::Done;
        }
        case kLinked:
            if (AddLinkedTemplateViaManipulation(index, dataSource, errorInfo) == RWStatus::Failed)
                return RWStatus::Failed;
            data.SetDataSource(index, dataSource);
            return RWStatus::Done;
        default:
            return RWStatus::Done;
    }
}

// A template copied from a live source, or made with the content of the one the element names,
// comes with that template's origin, which may have changed since the element was written (the
// source linked or unlinked since): the node is then linked or unlinked as the element says.
RWStatus CRWFields::AddTemplateToCOMTreeFromXML(int32_t index, FieldCreateInfo& info, const XMLDOMElement& element,
                                                ErrorInfoPtr& errorInfo) {
    if (element.IsNull()) throw RWError::MissingObject("field element");
    const bool linked = LinkedIn(element.FirstElementByTagName("eS"));
    // The order matters: LinkTemplateAsField finds the node by the key that AddTemplateNodeFromXML
    // stores, and compares the node's state after its origin has settled it.
    if (AddTemplateNodeFromXML(index, info, element, linked, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
    return LinkTemplateAsField(index, linked, errorInfo);
}

RWStatus CRWFields::LinkTemplateAsField(int32_t index, bool linked, ErrorInfoPtr& errorInfo) {
    std::shared_ptr<IDefinitionNode> node;
    if (RWFindVKBNode(Document(), kDefinitionTree, data_->COMKey(index), node, errorInfo) == RWStatus::Failed)
        return RWStatus::Failed;
    const auto view = QueryInterface<ITemplateNodeView>(RWRequire(node, "template node"));
    // Nothing is sent to the manipulator when the node already stands as asked, or when it has no
    // view that tells whether it is linked.
    if (!view || view->TemplateLinked() == linked) return RWStatus::Done;
    RWStatus status = RWStatus::Failed;
    RWRequire(Document().DocumentManipulator(false), "manipulator")
        ->ManipChangeTemplateNodeOrigin(data_->COMKey(index), linked, errorInfo, status);
    return status;
}

// Tries the origins in order: first a grid/graph still in the registry that holds the named
// template, then the template the server has under that ID, and last the dataset. A source field
// ends the search, so the server is not asked for the template then.
RWStatus CRWFields::AddTemplateNodeFromXML(int32_t index, FieldCreateInfo& info, const XMLDOMElement& element,
                                           bool linked, ErrorInfoPtr& errorInfo) {
    std::shared_ptr<IRWFieldContainer> source;
    const int32_t sourceIndex = TemplateSource(index, element, source);
    if (source) return CopyTemplateViaManipulation(index, source, sourceIndex, errorInfo);
    // The ID is a hint: a template the server no longer has leaves the new one empty. One it has
    // is asked for in the manipulation that makes the node, which gives the node a template of its
    // own with that template's content, so that no two grids share one. A template no node holds
    // any more (its field moved across, cut, or removed and brought back) becomes the node's own
    // again, ID and all, linked or not, so the field reads as it did; the caller then links or
    // unlinks the node as the element says. Only a linked element whose template the server lacks
    // is linked to its dataset anew (one whose dataset was removed since gets an empty template).
    const auto found = NamedTemplate(element.FirstElementByTagName("eS"));
    if (linked && info.Dataset && !found)
        return AddLinkedTemplateViaManipulation(index, DataSourceOf(info.Dataset), errorInfo);
    // The template found takes precedence over the dataset's data source. With neither, a null
    // source is passed and the node is made without one.
    return AddEmptyTemplateViaManipulation(index, found ? found : DataSourceOf(info.Dataset), errorInfo);
}

// Answers null for a style without a template ID and for a lookup that raises, so the caller can
// fall back on the dataset. The session and the object source are fetched outside the trap, so
// their absence still raises.
std::shared_ptr<IServerObject> CRWFields::NamedTemplate(const XMLDOMElement& style) {
    const auto templateID = style.IsNull() ? std::nullopt : style.GetAttribute("aTID");
    if (!templateID || templateID->empty()) return nullptr;
    const auto objects = RWRequire(RWRequire(Document().VKBSession(), "session")->ObjectSource(), "object source");
    return TrapSilently(std::shared_ptr<IServerObject>(), [&] {
        return objects->FindObject(*templateID, server::kTypeTemplate, 0, nullptr, 0, 0);
    });
}

// Looks for the field the element describes: "aPID" names its container, "aID" the field and
// "aTID" the template it should still have. When one test fails the answer is -1 and `source`
// stays null, and it is `source` that the caller checks.
int32_t CRWFields::TemplateSource(int32_t index, const XMLDOMElement& element,
                                  std::shared_ptr<IRWFieldContainer>& source) {
    source = nullptr;
    const auto parentID = element.GetAttribute("aPID");
    const auto fieldID = element.GetAttribute("aID");
    const XMLDOMElement style = element.FirstElementByTagName("eS");
    const auto templateID = style.IsNull() ? std::nullopt : style.GetAttribute("aTID");
    if (!parentID || !fieldID || !templateID || templateID->empty()) return -1;
    auto& storage = Storage();
    // A container another document or a removed strip had is passed over without a report.
    const bool registered = TrapSilently(false, [&] {
        // Called only for whether it raises; the parent's ID is dropped. GetObject below is thus
        // reached only for an ID the registry holds.
        storage.GetParentID(*parentID);
        return true;
    });
    if (!registered) return -1;
    const auto container = QueryInterface<IRWFieldContainer>(storage.GetObject(*parentID));
    const auto fields = container ? container->FieldCollection() : nullptr;
    if (!fields || !fields->Exists(*fieldID)) return -1;
    const auto table = fields->Data();
    // A failed lookup of the row is no error here, only a sign that there is no source, so its
    // errorInfo goes into a local and is dropped.
    int32_t row = -1;
    ErrorInfoPtr ignored;
    RWStatus found = RWStatus::Failed;
    table->GetIndex(*fieldID, row, ignored, found);
    // The field being made has the element's ID when undo re-makes it: it is no source.
    if (found != RWStatus::Done || (table == data_ && row == index) || table->FieldType(row) != kGridGraph) return -1;
    // CopyTemplateViaManipulation starts from the key of the source's node, so a grid/graph
    // without a node cannot serve as one.
    if (!table->GetTemplateNode(row)) return -1;
    const auto current = table->Template(row);
    // The field may have got another template since the element was written; copying that one
    // would give the new field content the element does not name.
    if (!current || current->ID() != *templateID) return -1;
    source = container;
    return row;
}

// ---- The template-node makers ----

RWStatus CRWFields::AddEmptyTemplateViaManipulation(int32_t index, const std::shared_ptr<IServerObject>& dataSource,
                                                    ErrorInfoPtr& errorInfo) {
    auto& document = Document();
    std::string key;
    // Starting from Failed means that a manipulation which returns without setting the status
    // counts as failed, and no key is stored for it. The other makers do the same.
    RWStatus status = RWStatus::Failed;
    // The container's key says under which node the new one goes. This manipulation hands the new
    // key back itself, while the three makers below have to read it from the tree.
    RWRequire(document.DocumentManipulator(false), "manipulator")
        ->ManipAddTemplateNode(document, RWRequire(Container(), "field container")->COMKey(), dataSource, errorInfo,
                               key, status);
    if (status == RWStatus::Done) data_->SetCOMKey(index, key);
    return status;
}

RWStatus CRWFields::AddLinkedTemplateViaManipulation(int32_t index, const std::shared_ptr<IServerObject>& dataSource,
                                                     ErrorInfoPtr& errorInfo) {
    auto& document = Document();
    RWStatus status = RWStatus::Failed;
    RWRequire(document.DocumentManipulator(false), "manipulator")
        ->ManipAddLinkedTemplate(dataSource, RWRequire(Container(), "field container")->COMKey(), errorInfo, status);
    // The key has to be read straight after the manipulation: LastTemplateKey takes the
    // container's last child, so another node added in between would be mistaken for this one.
    if (status == RWStatus::Done) data_->SetCOMKey(index, LastTemplateKey());
    return status;
}

RWStatus CRWFields::AddTemplateFromDatasetViaManipulation(int32_t index,
                                                          const std::shared_ptr<IServerObject>& dataSource,
                                                          ErrorInfoPtr& errorInfo) {
    auto& document = Document();
    RWStatus status = RWStatus::Failed;
    RWRequire(document.DocumentManipulator(false), "manipulator")
        ->ManipAddCopyTemplateNodeFromDataset(document, dataSource, RWRequire(Container(), "field container")->COMKey(),
                                              Variant::Missing(), errorInfo, status);
    if (status == RWStatus::Done) data_->SetCOMKey(index, LastTemplateKey());
    return status;
}

RWStatus CRWFields::CopyTemplateViaManipulation(int32_t index, const std::shared_ptr<IRWFieldContainer>& source,
                                                int32_t sourceIndex, ErrorInfoPtr& errorInfo) {
    auto& document = Document();
    // The key comes from the records of the source's collection, which may be another than this
    // one, so sourceIndex must not be used on data_.
    const std::string sourceKey =
        RWRequire(RWRequire(source->FieldCollection(), "source fields")->Data(), "source records")->COMKey(sourceIndex);
    RWStatus status = RWStatus::Failed;
    RWRequire(document.DocumentManipulator(false), "manipulator")
        ->ManipCopyTemplate(document, sourceKey, RWRequire(Container(), "field container")->COMKey(), Variant::Missing(),
                            errorInfo, status);
    // The key stored is that of the copy, not sourceKey; the two fields then each have a node of
    // their own.
    if (status == RWStatus::Done) data_->SetCOMKey(index, LastTemplateKey());
    return status;
}

// Relies on a new template node being the last child of its container. Children count from 1, so
// with three of them Child(3) is taken.
std::string CRWFields::LastTemplateKey() {
    auto& document = Document();
    const std::string containerKey = RWRequire(Container(), "field container")->COMKey();
    int32_t tree = kDefinitionTree;
    ErrorInfoPtr errorInfo;
    // The container's node may stand in another tree than the one assumed at first, so the tree is
    // worked out from the key. The method returns only the key, which is why a failure is raised.
    if (RWGetCOMTreeTypeFromNodeKey(document, containerKey, tree, errorInfo) == RWStatus::Failed) RWRaiseError(errorInfo);
    const auto definition = RWRequire(document.VKBDocumentDefinition(), "document definition");
    const auto node = RWRequire(definition->FindNode(tree, containerKey), "container node");
    return RWRequire(node->Child(node->ChildCount()), "new template node")->NodeKey();
}

// ---- Filling the new template ----

RWStatus CRWFields::StoreGraphInfo(int32_t index, ErrorInfoPtr& errorInfo) {
    std::shared_ptr<IDefinitionNode> node;
    if (RWFindVKBNode(Document(), kDefinitionTree, data_->COMKey(index), node, errorInfo) == RWStatus::Failed)
        return RWStatus::Failed;
    const auto templateNode = QueryInterface<ITemplateNode>(RWRequire(node, "template node"));
    // A template without these settings raises here instead of returning a status.
    const auto set = RWGetPropertySet(RWRequire(templateNode, "template node")->Template(), propset::GraphInfo);
    if (!set) throw RWError::MissingObject("graph settings of the template");
    // The second value is written only when the first went in, so a raise can leave the first one
    // already changed.
    if (!RWSaveVKBPropertyValue(set, "LayoutMode", Variant(int32_t{2})) ||
        !RWSaveVKBPropertyValue(set, "EnhancedSeriesEffect", Variant(int32_t{1})))
        throw RWError(errors::InvalidProcedureCall, "The template's graph settings cannot be written");
    return RWStatus::Done;
}

RWStatus CRWFields::AddDerivedMetrics(int32_t index, const std::vector<std::string>& metricIDs,
                                      ErrorInfoPtr& errorInfo) {
    // Returning here keeps a grid/graph without derived metrics from opening an edit batch for
    // nothing.
    if (metricIDs.empty()) return RWStatus::Done;
    auto& document = Document();
    auto& manipulator = *RWRequire(document.DocumentManipulator(false), "manipulator");
    // A step of the paste or undo it runs in: a failure here fails their edit.
    EditBatch batch(&document);
    RWStatus status = RWStatus::Done;
    // The first failure stops the loop, and the metrics after it are not tried. The status goes on
    // to batch.End, so the batch is closed with the outcome of its steps.
    for (std::size_t at = 0; at < metricIDs.size() && status == RWStatus::Done; ++at)
        manipulator.ManipAddDerivedMetricsToGridGraph(document, data_->COMKey(index), metricIDs[at], errorInfo, status);
    return batch.End(errorInfo, status);
}

RWStatus CRWFields::ReadTemplateTitle(int32_t index, ErrorInfoPtr& errorInfo) {
    auto& document = Document();
    std::shared_ptr<IDefinitionNode> node;
    if (RWFindVKBNode(document, kDefinitionTree, data_->COMKey(index), node, errorInfo) == RWStatus::Failed)
        return RWStatus::Failed;
    // The node itself is not read further; requiring it makes a row whose node cannot be found
    // fail here, before the title is loaded from the document's default format.
    RWRequire(node, "template node");
    const auto format = RWRequire(document.VKBDocumentDefinition(), "document definition")->DefaultFormat(kGridGraphTitleFormat);
    RWStatus status = RWStatus::Failed;
    data_->LoadFromFormatTitle(index, format, 0, errorInfo, status);
    return status;
}

// ---- Removal ----

RWStatus CRWFields::RemoveTemplateViaManipulation(int32_t index, ErrorInfoPtr& errorInfo) {
    auto& document = Document();
    // A grid/graph the server never got (one outside a subsection) has nothing to remove there.
    if (data_->COMKey(index).empty()) return RWStatus::Done;
    // The row keeps its key after the node is removed, as nothing here clears it; a caller that
    // goes on using the row must not take the key for a node that still exists.
    RWStatus status = RWStatus::Failed;
    RWRequire(document.DocumentManipulator(false), "manipulator")
        ->ManipRemoveTemplate(document, data_->COMKey(index), errorInfo, status);
    return status;
}

}  // namespace rw
