// The record table's load from and save to the server's document definition.
#include <map>
#include <string>
#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/modRWCalls.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "fields/CRWFieldsData.h"
#include "fields/IRWFieldContainer.h"
#include "fields/RWFieldKindTable.h"
#include "fields/gridgraph/CRWGridGraphTargets.h"
#include "fields/simple/CRWPictureCache.h"
#include "properties/RWPropertyID.h"
#include "properties/modRWPropSets.h"
#include "properties/modRWProperties.h"
#include "reportwriting/server/IAttributeForms.h"
#include "reportwriting/server/IDefinitionNode.h"
#include "reportwriting/server/IFieldDefinitions.h"
#include "reportwriting/server/IPropertySets.h"
#include "reportwriting/server/IThresholds.h"
#include "reportwriting/server/ServerConstants.h"
#include "tracking/CRWDocumentManipulator.h"

namespace rw {

namespace {

// Turns a container's definition nodes into rows of the record table with entries in the registry,
// and writes those rows back to the nodes. A load first counts the rows its children need, makes
// room for them, then passes one running row index through the node-kind loaders, which meet in
// LoadField; pictures come last, in one batch. A save walks the container's children in registry
// order, finds the row by key and sends its formats and content through the document manipulator.
// Both directions report through a status, and the loops stop at the first Failed.
constexpr const char* kClass = "CRWFieldsData";

// Server view modes of a template by the grid/graph's display mode (0 grid, 1 graph, 2 both).
constexpr int32_t kViewModes[] = {1, 2, 7};

// The display mode of a view mode; -1 for a view mode that has none.
int32_t DisplayModeOfView(int32_t viewMode) {
    // Searches the table backwards: view mode 7 sits at index 2 and gives display mode 2, while
    // view mode 3 is not in the table and gives -1. LoadGridGraph then leaves the row's display
    // mode alone.
    for (int32_t mode = 0; mode < 3; ++mode) {
        if (kViewModes[mode] == viewMode) return mode;
    }
    return -1;
}

// The view mode sent for a display mode; one outside 0-2 (the host sets none) is sent as a grid.
int32_t ViewOfDisplayMode(int32_t displayMode) {
    // The range test comes before the table is indexed, so an odd value cannot read past its end:
    // 2 sends 7, while 5 or -1 sends 1.
    return displayMode >= 0 && displayMode < 3 ? kViewModes[displayMode] : kViewModes[0];
}

int32_t SectionCode(const std::shared_ptr<IDefinitionNode>& node) {
    // A node whose definition is no section gives 0, which SectionFieldType treats like a section
    // of a type it does not know.
    const auto section = QueryInterface<ISectionNode>(node->Definition());
    return section ? section->SectionType() : 0;
}

std::shared_ptr<IFieldNodeList> FieldList(const std::shared_ptr<IDefinitionNode>& node) {
    // Both the group interface and its list are required, so a group without a list counts as an
    // error and is not mistaken for an empty one.
    return RWRequire(RWRequire(QueryInterface<IThresholdsOwner>(node), "field group")->FieldNodes(),
                     "field list");
}

IControlNodeControls& Controls(const std::shared_ptr<IDefinitionNode>& node) {
    return *RWRequire(QueryInterface<IControlNodeControls>(node), "control node");
}

// The rows a resolved child gives: sections and templates one, field groups and control nodes
// one per field or control.
int32_t CountOf(const std::shared_ptr<IDefinitionNode>& child) {
    // Must agree with how far LoadChild moves the index for the same child. A section, a group of
    // three fields and a control node with two controls need 1 + 3 + 2 = 6 rows; a node kind added
    // here but not there, or the reverse, would shift every later row.
    switch (child->NodeType()) {
        case server::kNodeSection:
        case server::kNodeTemplate: return 1;
        case server::kNodeFieldGroup: return FieldList(child)->Count();
        case server::kNodeControl: return Controls(child).ControlCount();
        default: return 0;
    }
}

// The kind a section node's row takes; 0 for a section of another type.
RWFieldType SectionFieldType(const std::shared_ptr<IDefinitionNode>& node) {
    switch (SectionCode(node)) {
        case server::kSectionPanelStack: return RWFieldType::PanelStack;
        case server::kSectionPanel: return RWFieldType::Panel;
        default: return static_cast<RWFieldType>(0);
    }
}

// A lasting kind is loaded only when its class can make and read it; otherwise its node is passed
// over and stays as it is in the definition.
bool CanLoadLasting(RWFieldType type) {
    // Both functions are needed because LoadField calls them one after the other without testing
    // either for null.
    const RWFieldKindEntry entry = FieldKindEntry(type);
    return entry.makeLasting && entry.loadDefinition;
}

// Folds every status other than Failed into Done, so that a saver's finer outcome does not reach
// callers that tell just these two apart.
RWStatus DoneUnlessFailed(RWStatus status) { return status == RWStatus::Failed ? RWStatus::Failed : RWStatus::Done; }

}  // namespace

// The z-indexes of the fields this load placed, in registry order: a new field goes before the
// first placed field of a greater z-index, found by binary search, so a load of n fields costs
// O(n log n) whatever the order of its z-indexes. Equal values keep their load order, and a load
// `inNodeOrder` keeps its load order alone.
class CRWFieldsData::ZOrder {
public:
    explicit ZOrder(bool inNodeOrder) : inNodeOrder_(inNodeOrder) {}
    // The row of the first placed field whose z-index is greater; -1 when there is none.
    int32_t SiblingOf(int32_t zIndex) const {
        // With -1 for every field LoadField appends to the container, which keeps the node order.
        if (inNodeOrder_) return -1;
        // upper_bound skips equal values, so a field goes behind those of its own z-index. With
        // z-indexes 1, 5 and 5 placed, a new 3 goes before the first 5, and a new 5 finds nothing
        // greater and is appended.
        const auto found = placed_.upper_bound(zIndex);
        return found == placed_.end() ? -1 : found->second;
    }
    void Placed(int32_t zIndex, int32_t row) {
        // The hint is the end of the run of equal keys, so a later row stays behind earlier ones
        // of the same z-index. SiblingOf relies on this: the first entry above a value is then
        // also the first in the registry.
        if (!inNodeOrder_) placed_.emplace_hint(placed_.upper_bound(zIndex), zIndex, row);
    }

private:
    bool inNodeOrder_;
    // Z-index to row number. Rows are kept here instead of IDs; LoadField looks the ID up when it
    // needs a sibling.
    std::multimap<int32_t, int32_t> placed_;
};

// The image rows of one load: their sources are fetched together once every row is read.
struct CRWFieldsData::PendingPictures {
    // Runs parallel to sources: rows[i] is the row that takes the picture loaded from sources[i],
    // so the two must be appended together.
    std::vector<int32_t> rows;
    std::vector<std::string> sources;
};

void CRWFieldsData::LoadSubsectionFields(const std::shared_ptr<IDefinitionNode>& node,
                                         ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "LoadSubsectionFields", errorInfo, status, [&] {
        if (!node) return RWStatus::Done;
        // The children as the clean-up before the first edit leaves them: what a control group-by
        // section wraps is read in its place, as it stands once the section is taken away.
        const auto children = CRWDocument::CleanedChildren(*node);
        // Summed in 64 bits, so that many large groups cannot wrap the total before it is checked
        // against the 32-bit row count.
        int64_t found = 0;
        for (const auto& child : children) found += CountOf(child);
        if (found == 0) return RWStatus::Done;
        // New rows follow those already in the table: with 10 records and 4 found, this load fills
        // rows 10 to 13 and the count becomes 14.
        const int32_t first = recordCount_;
        // The limit is compared with the remaining space, since first + found could overflow once
        // narrowed to 32 bits.
        if (found > INT32_MAX - first) throw RWError(errors::Overflow, "Too many field records");
        recordCount_ = first + static_cast<int32_t>(found);
        RWStatus room = RWStatus::Failed;
        EnsureCapacity(recordCount_, errorInfo, room);
        if (room == RWStatus::Failed) throw RWError(errors::OutOfMemory, "No room for the field records");

        // A stack's panels stand in the order of its node's children, which each insertion, move
        // and removal of a panel sends as it is made; the z-index in a panel's format is written
        // only by a save, and read first it put the panels back in the order of the last save.
        ZOrder order(SectionFieldType(node) == RWFieldType::PanelStack);
        PendingPictures pictures;
        // Passed by reference through LoadChild, so each child starts at the row after the last
        // one taken by the child before it.
        int32_t index = first;
        for (const auto& child : children) {
            // A failed child ends the load at once, before any picture is fetched.
            if (LoadChild(child, index, order, pictures, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        }
        // Results are matched to rows by position, so this depends on the answers coming in the
        // order of the sources.
        const auto loaded = Document().PictureCache().LoadPictures(pictures.sources);
        for (size_t at = 0; at < loaded.size(); ++at) {
            FieldRecord& row = Row(pictures.rows[at]);
            if (loaded[at].status == static_cast<int32_t>(RWStatus::Done)) {
                row.Picture = loaded[at].picture;
                row.PictureHeight = loaded[at].height;
                row.PictureWidth = loaded[at].width;
            } else {
                // A picture that cannot be loaded just leaves its row without one; the load as a
                // whole still succeeds.
                row.Picture = nullptr;
            }
        }
        return RWStatus::Done;
    });
}

RWStatus CRWFieldsData::LoadChild(const std::shared_ptr<IDefinitionNode>& child, int32_t& index, ZOrder& order,
                                  PendingPictures& pictures, ErrorInfoPtr& errorInfo) {
    switch (child->NodeType()) {
        // Selectors and field groups advance the index themselves, one row per item. The
        // single-row kinds get the old value through index++, so the row counts as used even when
        // the loader passes the node over.
        case server::kNodeControl: return LoadSelectors(child, index, order, errorInfo);
        case server::kNodeFieldGroup: return LoadFieldGroup(child, index, order, pictures, errorInfo);
        case server::kNodeSection: return LoadSection(child, index++, order, errorInfo);
        case server::kNodeTemplate: return LoadGridGraph(child, index++, order, errorInfo);
        default: return RWStatus::Done;
    }
}

RWStatus CRWFieldsData::LoadSelectors(const std::shared_ptr<IDefinitionNode>& node, int32_t& index, ZOrder& order,
                                      ErrorInfoPtr& errorInfo) {
    IControlNodeControls& controls = Controls(node);
    const int32_t count = controls.ControlCount();
    // Controls are numbered from 1, rows from 0. The index also moves on when a control is
    // skipped, because CountOf has already reserved a row for it.
    for (int32_t position = 1; position <= count; ++position, ++index) {
        if (!CanLoadLasting(RWFieldType::Selector)) continue;
        const auto control = RWRequire(controls.ControlItem(position), "control");
        // Kind and node key are filled in before LoadField, which picks its branch by the kind and
        // hands the row to the function that makes the object. Controls of one node share the same
        // node key.
        Row(index).FieldType = static_cast<int32_t>(RWFieldType::Selector);
        Row(index).COMControlNodeKey = node->NodeKey();
        RWStatus status = RWStatus::Failed;
        LoadField(index, node, control, control->FormatByIndex(1), order, errorInfo, status);
        if (status == RWStatus::Failed) return status;
        Row(index).SelectorUseDesiredElement = control->ElementMode() == 3;
    }
    return RWStatus::Done;
}

RWStatus CRWFieldsData::LoadFieldGroup(const std::shared_ptr<IDefinitionNode>& node, int32_t& index, ZOrder& order,
                                       PendingPictures& pictures, ErrorInfoPtr& errorInfo) {
    const auto list = FieldList(node);
    const int32_t count = list->Count();
    for (int32_t position = 1; position <= count; ++position, ++index) {
        const auto field = RWRequire(list->Item(Variant(position)), "field node");
        const auto type = RWGetGUIFieldTypeFromCOMFieldType(field->ControlType());
        Row(index).FieldType = type;
        // A field that owns no format is still loaded; LoadField is then given a null format.
        const auto owner = QueryInterface<IFormatOwnerNode>(field);
        RWStatus status = RWStatus::Failed;
        LoadField(index, node, nullptr, owner ? owner->Format() : nullptr, order, errorInfo, status);
        if (status == RWStatus::Failed) return status;
        FieldRecord& row = Row(index);
        // The key is what SavePlainField later uses to find this field in its group again, so it
        // has to be the server's own key and not the ID drawn in LoadField.
        row.COMKey = field->Key();
        row.Name = field->Name();
        if (type == static_cast<int32_t>(RWFieldType::Image)) {
            row.ImageSource = field->ImageSource();
            // Only noted here; LoadSubsectionFields fetches the picture once all children are
            // read.
            pictures.rows.push_back(index);
            pictures.sources.push_back(row.ImageSource);
        } else if (type == static_cast<int32_t>(RWFieldType::Text)) {
            row.Text = field->Text();
        }
    }
    return RWStatus::Done;
}

RWStatus CRWFieldsData::LoadSection(const std::shared_ptr<IDefinitionNode>& node, int32_t index, ZOrder& order,
                                    ErrorInfoPtr& errorInfo) {
    const RWFieldType type = SectionFieldType(node);
    // A section of another type, or a kind not built, is passed over: its row stays zero.
    if (type == static_cast<RWFieldType>(0) || !CanLoadLasting(type)) return RWStatus::Done;
    // Set before LoadField, which reads the kind from the row to choose between a lasting object
    // and a plain record.
    Row(index).FieldType = static_cast<int32_t>(type);
    RWStatus status = RWStatus::Failed;
    LoadField(index, node, nullptr, RWGetNodeFormat(Document(), node), order, errorInfo, status);
    return status;
}

RWStatus CRWFieldsData::LoadGridGraph(const std::shared_ptr<IDefinitionNode>& node, int32_t index, ZOrder& order,
                                      ErrorInfoPtr& errorInfo) {
    const auto view = RWRequire(QueryInterface<ITemplateNodeView>(node), "template node");
    Row(index).FieldType = static_cast<int32_t>(RWFieldType::GridGraph);
    // The holder is synchronized before the format, data source, link and view mode are read from
    // the node.
    RWRequire(view->TemplateHolder(), "template holder")->Synchronize();
    RWStatus status = RWStatus::Failed;
    LoadField(index, node, nullptr, node->Format(), order, errorInfo, status);
    if (status == RWStatus::Failed) return status;
    Row(index).COMKey = node->NodeKey();
    SetDataSource(index, view->TemplateDataSource());
    // The link lives only in the node: a reload that missed it would show the node's own template.
    Row(index).Linked = view->TemplateLinked();
    // A view mode without a display mode leaves the row's value as it stands, so -1 never gets
    // into the record.
    if (const int32_t mode = DisplayModeOfView(view->TemplateViewMode()); mode >= 0) Row(index).GridDisplayMode = mode;
    // The targets are filed under the row's ID, which LoadField assigns, so this cannot move ahead
    // of that call.
    RWRequire(Document().GridGraphTargets(), "grid/graph targets")->LoadTargets(Row(index).ID, node, errorInfo, status);
    return status;
}

void CRWFieldsData::LoadField(int32_t index, const std::shared_ptr<IDefinitionNode>& node,
                              const std::shared_ptr<ISelectorDefinition>& control,
                              const std::shared_ptr<IServerObject>& format, ZOrder& order,
                              ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "LoadField", errorInfo, status, [&] {
        CRWDocument& document = Document();
        FieldRecord& row = Row(index);
        row.ID = document.NextID();
        MarkFiled(index, false);
        Variant zIndex;
        if (RWGetPropertyValueByIndex(format, propset::ZIndexId, 1, Variant(int32_t{1}), zIndex, false)) {
            // A value that does not convert to a number is swallowed, and the row keeps the
            // z-index it had; a bad z-index does not fail the load.
            TrapSilently(0, [&] { return row.ZIndex = zIndex.ToLong(); });
        }
        // Copied now because the loaders below may write the row's ZIndex; the registry position
        // and the final value both come from this copy.
        const int32_t zValue = row.ZIndex;
        const int32_t siblingRow = order.SiblingOf(zValue);
        // An empty ID stands for no sibling and selects appending to the container in both
        // branches below.
        const std::string sibling = siblingRow < 0 ? std::string() : Row(siblingRow).ID;
        CRWStorage& storage = *RWRequire(document.Storage(), "registry");
        const auto type = static_cast<RWFieldType>(row.FieldType);
        RWStatus step = RWStatus::Failed;
        if (IsLastingFieldKind(type)) {
            const RWFieldKindEntry entry = FieldKindEntry(type);
            // The object is made, then entered in the registry, and only then reads its
            // definition, so it already has its place when loadDefinition runs.
            const auto object = entry.makeLasting(document, *this, index, errorInfo, step);
            if (step == RWStatus::Failed) return RWStatus::Failed;
            if (sibling.empty()) storage.Add1(object, containerID_, errorInfo, step);
            else storage.Insert1(object, sibling, TreeRelation::Before, errorInfo, step);
            if (step == RWStatus::Failed) return RWStatus::Failed;
            entry.loadDefinition(*object, node, control, errorInfo, step);
            if (step == RWStatus::Failed) return RWStatus::Failed;
        } else {
            // A plain field has no object: the registry holds just its ID, and its properties are
            // read from the format into the row.
            if (sibling.empty()) storage.Add2(row.ID, containerID_, errorInfo, step);
            else storage.Insert2(row.ID, sibling, TreeRelation::Before, errorInfo, step);
            if (step == RWStatus::Failed || RWCallFailed(errorInfo, *this, &CRWFieldsData::LoadFromFormat, index, format, 0))
                return RWStatus::Failed;
            if (RWDoesFieldSupportProperty(row.FieldType, static_cast<int32_t>(RWPropertyID::ShowTitleBar))) {
                const auto numbered = QueryInterface<IControlContainerNode>(node);
                // Format 2 of a container node is the title's, the same number SaveGridGraph uses
                // for it. A node without numbered formats passes null.
                const std::shared_ptr<IServerObject> title = numbered ? numbered->FormatByIndex(2) : nullptr;
                if (RWCallFailed(errorInfo, *this, &CRWFieldsData::LoadFromFormatTitle, index, title, 0))
                    return RWStatus::Failed;
            }
        }
        // The z-index read first stands: the format's own read above is the same value.
        Row(index).ZIndex = zValue;
        // Makes the row findable by key; SaveSubsectionFields goes from registry key to row
        // through this index and treats a missing key as an error.
        IndexKey(index);
        // Recorded after the registry insertion has succeeded, so a row offered as a sibling is
        // one that is really in the registry.
        order.Placed(zValue, index);
        return RWStatus::Done;
    });
}

void CRWFieldsData::SaveSubsectionFields(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "SaveSubsectionFields", errorInfo, status, [&] {
        CRWStorage& storage = *RWRequire(Document().Storage(), "registry");
        std::shared_ptr<IDefinitionNode> group;  // the container's field group, once a field needs it
        // Follows the registry and not the table, so nodes passed over by the load, which got no
        // registry entry, are not visited and stay untouched.
        for (std::string key = storage.GetFirstChildID(containerID_); !key.empty();
             key = storage.GetNextSiblingID(key)) {
            const int32_t* index = FindKey(key);
            if (!index) throw RWError(errors::InvalidProcedureCall, "No field " + key);
            if (SaveField(*index, group, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        }
        return RWStatus::Done;
    });
}

RWStatus CRWFieldsData::SaveField(int32_t index, std::shared_ptr<IDefinitionNode>& group, ErrorInfoPtr& errorInfo) {
    const auto type = static_cast<RWFieldType>(Row(index).FieldType);
    // Tested before the lasting kinds, so a grid/graph takes its own route whatever the kind table
    // says about it.
    if (type == RWFieldType::GridGraph) return SaveGridGraph(index, errorInfo);
    if (!IsLastingFieldKind(type)) return SavePlainField(index, group, errorInfo);
    const auto saver = FieldKindEntry(type).saveDefinition;
    if (!saver) return RWStatus::Done;  // its node stays as it was loaded
    const auto object = RWRequire(RWRequire(Document().Storage(), "registry")->GetObject(Row(index).ID), "field");
    RWStatus status = RWStatus::Failed;
    saver(*object, errorInfo, status);
    return DoneUnlessFailed(status);
}

RWStatus CRWFieldsData::SaveGridGraph(int32_t index, ErrorInfoPtr& errorInfo) {
    CRWDocument& document = Document();
    CRWDocumentManipulator& manipulator = *RWRequire(document.DocumentManipulator(false), "manipulator");
    std::shared_ptr<IDefinitionNode> node;
    // The node is looked up afresh by the key stored at load; failing to find it fails the save.
    if (RWFindVKBNode(document, server::kTreeContent, Row(index).COMKey, node, errorInfo) == RWStatus::Failed)
        return RWStatus::Failed;
    const auto numbered = RWRequire(QueryInterface<IControlContainerNode>(RWRequire(node, "template node")),
                                    "template node");
    const std::string key = node->NodeKey();
    const std::shared_ptr<IServerObject> format = RWGetNodeFormatByIndex(document, numbered, 1);
    // The row is written into the format first and the format then sent. The || chain stops at the
    // first failure, so a format that could not be filled is not sent.
    if (RWCallFailed(errorInfo, *this, &CRWFieldsData::SaveToFormat, index, format, 0) ||
        RWCallFailed(errorInfo, manipulator, &CRWDocumentManipulator::ManipFormatTemplate, document, key, format))
        return RWStatus::Failed;
    const std::shared_ptr<IServerObject> title = RWGetNodeFormatByIndex(document, numbered, 2);
    if (RWCallFailed(errorInfo, *this, &CRWFieldsData::SaveToFormatTitle, index, title) ||
        RWCallFailed(errorInfo, manipulator, &CRWDocumentManipulator::ManipFormatTemplateTitle, document, key,
                     title) ||
        RWCallFailed(errorInfo, manipulator, &CRWDocumentManipulator::ManipSetGridDisplayMode, document, key,
                     ViewOfDisplayMode(Row(index).GridDisplayMode)))
        return RWStatus::Failed;
    const FieldRecord& row = Row(index);
    // A linked template's data source is not sent, nor is a missing one; the other settings above
    // are saved either way.
    if (!row.Linked && row.DataSource) {
        const auto source = RWRequire(QueryInterface<IServerObject>(row.DataSource), "data source");
        const auto handle = QueryInterface<IDataSourceHandle>(source);
        const auto templateNode = QueryInterface<ITemplateNode>(node);
        // A refused data source fails the save: the definition would otherwise keep another one.
        if (RWCallFailed(errorInfo, manipulator, &CRWDocumentManipulator::ManipEditDataSource, document,
                         row.COMKey, templateNode ? templateNode->Template() : nullptr,
                         handle ? handle->ServerObject() : source))
            return RWStatus::Failed;
    }
    RWRequire(document.GridGraphTargets(), "grid/graph targets")->SaveTargets(row.ID, node);
    return RWStatus::Done;
}

RWStatus CRWFieldsData::SavePlainField(int32_t index, std::shared_ptr<IDefinitionNode>& group,
                                       ErrorInfoPtr& errorInfo) {
    CRWDocument& document = Document();
    // The group is handed back by reference, so the first plain field of a save fetches it and the
    // following ones reuse it. A container with no plain fields never asks for one.
    if (!group) {
        const auto container =
            RWRequire(QueryInterface<IRWFieldContainer>(RWRequire(document.Storage(), "registry")->GetParent(containerID_)),
                      "field container");
        if (container->GetVKBFieldGroupNode(true, group, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        RWRequire(group, "field group node");
    }
    const std::string groupKey = group->NodeKey();
    const FieldRecord& row = Row(index);
    // Looked up by the server key here, whereas the load walks the same list by position.
    const auto field = FieldList(group)->Item(Variant(row.COMKey));
    const auto owner = RWRequire(QueryInterface<IFormatOwnerNode>(field), "field node");
    std::shared_ptr<IServerObject> format = owner->Format();
    // A field without a format gets a new one to fill, so its properties can still be sent.
    if (!format) format = RWNewFormatObject(document);
    CRWDocumentManipulator& manipulator = *RWRequire(document.DocumentManipulator(false), "manipulator");
    if (RWCallFailed(errorInfo, *this, &CRWFieldsData::SaveToFormat, index, format, 0) ||
        RWCallFailed(errorInfo, manipulator, &CRWDocumentManipulator::ManipFormatField, document, groupKey, row.COMKey,
                     format))
        return RWStatus::Failed;
    std::string content;
    // Kinds other than image and text go out with empty content, but the edit is still sent
    // because it also carries the name.
    if (row.FieldType == static_cast<int32_t>(RWFieldType::Image)) content = row.ImageSource;
    else if (row.FieldType == static_cast<int32_t>(RWFieldType::Text)) content = row.Text;
    if (RWCallFailed(errorInfo, manipulator, &CRWDocumentManipulator::ManipEditField, document, groupKey, row.COMKey,
                     row.FieldType, Variant(content), row.Name))
        return RWStatus::Failed;
    return RWCallFailed(errorInfo, *this, &CRWFieldsData::UpdateThresholds, index) ? RWStatus::Failed
                                                                                     : RWStatus::Done;
}

void CRWFieldsData::UpdateThresholds(int32_t index, ErrorInfoPtr& errorInfo, RWStatus& status) {
    // The order matters: colours[i] computed below is written to the property named at position i,
    // so the names and the arguments of RWGet3DBorders must stay in step.
    static constexpr const char* kColours[] = {"Border3DBottomColor", "Border3DLeftColor", "Border3DRightColor",
                                               "Border3DTopColor"};
    RunTraced(kClass, "UpdateThresholds", errorInfo, status, [&] {
        const auto list = Thresholds(index);
        // A field without thresholds counts as zero, so the loop is skipped and the result is
        // Done.
        const int32_t count = list ? list->Count() : 0;
        for (int32_t position = 1; position <= count; ++position) {
            const auto format = RWRequire(list->Item(position), "threshold set")->Format();
            const auto border = RWGetPropertySet(format, "FormattingBorder");
            Variant style;
            if (!RWGetPropertyValue(border, "Border3DStyle", style)) continue;
            // With the style at its default or 0 there is no shading to compute, so the four
            // colours go back to their defaults; otherwise colours from an earlier style would
            // remain.
            if (border->Item("Border3DStyle")->UseDefault() || style.ToLong() == 0) {
                for (const char* name : kColours) border->Item(name)->SetUseDefault(true);
                continue;
            }
            const auto patterns = RWRequire(RWGetPropertySet(format, "FormattingPatterns"), "patterns");
            const auto fill = patterns->Item("FillStyle");
            // The base colour is the threshold's own fill colour, unless its fill style is the
            // default or 1; then the field's BackColor shows the shade to start from.
            const int32_t base = fill->UseDefault() || fill->Value().ToLong() == 1
                                     ? Row(index).BackColor
                                     : patterns->Item("FillColor")->Value().ToLong();
            int32_t colours[4] = {0, 0, 0, 0};
            RWGet3DBorders(base, style.ToLong(), colours[0], colours[1], colours[2], colours[3]);
            for (int32_t at = 0; at < 4; ++at) border->Item(kColours[at])->SetValue(Variant(colours[at]));
        }
        return RWStatus::Done;
    });
}

}  // namespace rw
