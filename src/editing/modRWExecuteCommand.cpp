#include "editing/modRWExecuteCommand.h"

#include <array>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/RWRuntime.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWUserMessages.h"
#include "editing/CRWDocumentSelection.h"
#include "data/CRWDatasets.h"
#include "data/CRWSort.h"
#include "data/CRWSorts.h"
#include "fields/CRWField.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "fields/IRWField.h"
#include "fields/IRWFieldContainer.h"
#include "fields/panels/CRWFieldPanel.h"
#include "fields/panels/CRWPanels.h"
#include "fields/panels/IRWFieldSelector.h"
#include "fields/panels/CRWSelectorTargets.h"
#include "formatting/CRWDocumentProperties.h"
#include "formatting/CRWLayoutProperties.h"
#include "layout/CRWBody.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroupUnit.h"
#include "layout/CRWGroupUnits.h"
#include "layout/CRWGroups.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "platform/xml/XMLDOMDocument.h"
#include "properties/modRWProperties.h"
#include "tracking/CRWCommand.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/RWCommandRecords.h"
#include "tracking/RWCommandType.h"

namespace rw {

namespace {

constexpr const char* kModule = "modRWExecuteCommand";

// The values a record carries, read as the replays need them: IDs and XML as text, the property
// as a 32-bit integer, the new value as stored (an object value stays an object). A record
// without a parameter its type needs is a failure of the replay, not an empty ID.
Variant ParamRequired(CRWCommand& command, const char* name) {
    Variant value = command.Params()->Item(name);
    if (value.IsEmpty()) throw RWError(errors::InvalidProcedureCall, std::string("The record holds no ") + name);
    return value;
}
std::string ParamText(CRWCommand& command, const char* name) { return ParamRequired(command, name).ToString(); }
// Raises 6 for a value outside 32 bits.
int32_t ParamProperty(CRWCommand& command) { return ParamRequired(command, kParamProperty).ToLong(); }
// An empty new value is a value like any other (no panel, no default dataset, an emptied
// property), so it is never required.
Variant ParamNewValue(CRWCommand& command) { return command.Params()->Item(kParamNewValue); }

// Where a logged fragment holds the element its replay re-creates.
enum class Holds { Root, Anywhere };

// The "`name`" element of the fragment logged under `param`: its root, or its first such element
// in document order. Found before anything is looked up or changed, so that text that does not
// parse (which raises) or lacks the element (raises 5) fails the replay with nothing changed.
XMLDOMElement LoggedElement(CRWCommand& command, const char* param, std::string_view name, Holds where) {
    XMLDOMDocument xml;
    xml.Load(ParamText(command, param));
    XMLDOMElement element;
    if (where == Holds::Root) {
        element = xml.DocumentElement();
        if (element.NodeName() != name) element = XMLDOMElement();
    } else if (auto all = xml.GetElementsByTagName(name); !all.empty()) {
        element = std::move(all.front());
    }
    if (element.IsNull()) throw RWError(errors::InvalidProcedureCall, "The record holds no " + std::string(name));
    return element;
}

// The object registered under `id`; null, and nothing reported, when none is (it was removed since).
std::shared_ptr<IRWObject> LoggedObject(CRWDocument& document, const std::string& id) {
    const auto& registry = RWRequire(document.Storage(), "object registry");
    return registry->IsRegistered(id) ? registry->GetObject(id) : nullptr;
}

// The object registered under `id` as `Model`; null when none is (it was removed since). One of
// another kind raises type mismatch (13): the record does not fit the document.
template <class Model>
std::shared_ptr<Model> Registered(CRWDocument& document, const std::string& id) {
    const auto object = LoggedObject(document, id);
    auto model = QueryInterface<Model>(object);
    if (object && !model) throw RWError(errors::TypeMismatch, "The record's " + id + " is an object of another kind");
    return model;
}

// Raised by a lookup that finds a record's object gone from the document, taken away by a change
// the history does not hold (a layout removed with what a step added to it): the record has
// nothing left to replay either way. The replay marks it gone, and the undo manager lets it go.
struct GoneFromTheDocument {};

// `found`, which the record needs either way; gone from the document when the lookup found none.
template <class Found>
Found Needed(Found found) {
    if (!found) throw GoneFromTheDocument{};
    return found;
}

// Layouts are found through the document's list, every other object through the registry; a
// layout removed since is gone.
std::shared_ptr<CRWLayout> LoggedLayout(CRWDocument& document, CRWCommand& command) {
    const std::string id = ParamText(command, "PARAM_LAYOUTID");
    auto layout = RWRequire(document.Layouts(), "layouts")->ItemByID(id);
    if (!layout && LoggedObject(document, id))
        throw RWError(errors::TypeMismatch, "The record's " + id + " is an object of another kind");
    return Needed(std::move(layout));
}

// One replay procedure: re-applies the change of `command` through the model's own operations.
// Status 3 when the change did not happen, so that the undo manager leaves the step where it
// was; status 1 also when there is nothing left to replay (the target removed since), the record
// marked gone when what it needs either way is gone.
using ReplayProcedure = RWStatus (*)(CRWDocument& document, CRWCommand& command,
                                     ErrorInfoPtr& errorInfo);

struct ReplayRow {
    RWCommandType type;
    const char* procedure;
    ReplayProcedure replay;
};

// ---- Document properties ----

RWStatus ExecuteCommandDocumentProperty(CRWDocument& document, CRWCommand& command,
                                        ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RWRequire(document.Properties(), "document properties")
        ->ChangeProperty(ParamProperty(command), ParamNewValue(command), errorInfo, status);
    return status;
}

// ---- Sections and subsections ----

std::shared_ptr<CRWSubsections> SubsectionsOf(CRWDocument& document, CRWCommand& command) {
    const auto section = Needed(Registered<CRWSection>(document, ParamText(command, "PARAM_SECTIONID")));
    return RWRequire(section->Subsections(), "subsections");
}

RWStatus ExecuteCommandAddSubsection(CRWDocument& document, CRWCommand& command, ErrorInfoPtr& errorInfo) {
    const XMLDOMElement root = LoggedElement(command, "PARAM_SUBSECTIONDATA", "eSu", Holds::Root);
    const auto subsections = SubsectionsOf(document, command);
    std::shared_ptr<CRWSubsection> added;
    RWStatus status = RWStatus::Failed;
    subsections->AddFromXML(root, added, errorInfo, status);
    return status;
}

RWStatus ExecuteCommandRemoveSubsection(CRWDocument& document, CRWCommand& command, ErrorInfoPtr& errorInfo) {
    const std::string id = ParamText(command, "PARAM_SUBSECTIONID");
    const auto subsections = SubsectionsOf(document, command);
    RWStatus status = RWStatus::Failed;
    subsections->Remove(id, errorInfo, status);
    return status;
}

// The object registered under the command's `idParam`, as `Model`, changes the logged property.
template <class Model>
RWStatus ChangeLoggedProperty(CRWDocument& document, CRWCommand& command, const char* idParam,
                              ErrorInfoPtr& errorInfo) {
    const std::string id = ParamText(command, idParam);
    const int32_t property = ParamProperty(command);
    const auto object = Needed(Registered<Model>(document, id));
    RWStatus status = RWStatus::Failed;
    object->ChangeProperty(property, ParamNewValue(command), errorInfo, status);
    return status;
}

RWStatus ExecuteCommandSectionProperty(CRWDocument& document, CRWCommand& command, ErrorInfoPtr& errorInfo) {
    return ChangeLoggedProperty<CRWSection>(document, command, "PARAM_SECTIONID", errorInfo);
}

RWStatus ExecuteCommandSubsectionProperty(CRWDocument& document, CRWCommand& command, ErrorInfoPtr& errorInfo) {
    return ChangeLoggedProperty<CRWSubsection>(document, command, "PARAM_SUBSECTIONID", errorInfo);
}

// ---- Group levels ----

// The body's flags are logged under its ID, as the chain's innermost part.
RWStatus ExecuteCommandGroupProperty(CRWDocument& document, CRWCommand& command, ErrorInfoPtr& errorInfo) {
    const std::string id = ParamText(command, "PARAM_GROUPID");
    const int32_t property = ParamProperty(command);
    RWStatus status = RWStatus::Done;
    if (const auto body = QueryInterface<CRWBody>(LoggedObject(document, id))) {
        body->ChangeProperty(property, ParamNewValue(command), errorInfo, status);
    } else {
        Needed(Registered<CRWGroup>(document, id))->ChangeProperty(property, ParamNewValue(command), errorInfo, status);
    }
    return status;
}

// ---- Layout properties ----

RWStatus ExecuteCommandLayoutProperty(CRWDocument& document, CRWCommand& command, ErrorInfoPtr& errorInfo) {
    const int32_t property = ParamProperty(command);
    const auto layout = LoggedLayout(document, command);
    RWStatus status = RWStatus::Failed;
    RWRequire(layout->Properties(), "layout properties")->ChangeProperty(property, ParamNewValue(command), errorInfo, status);
    return status;
}

// ---- Detail sorts ----

// The detail sorts of the logged body (its registry child of kind Sorts) replaced by the sorts of
// the first "eSs" element of the logged value, so that replaying a list never doubles it.
RWStatus ExecuteCommandChangeDetailSorts(CRWDocument& document, CRWCommand& command, ErrorInfoPtr& errorInfo) {
    const std::string bodyId = ParamText(command, kParamBodyId);
    Needed(LoggedObject(document, bodyId));
    std::shared_ptr<CRWSorts> sorts;
    const auto children = document.Storage()->GetChildren(bodyId);
    while (!sorts && children->MoveNext()) sorts = QueryInterface<CRWSorts>(children->Current());
    RWStatus status = RWStatus::Failed;
    RWRequire(sorts, "detail sorts")->ReplaceFromXML(ParamText(command, kParamNewValue), errorInfo, status);
    return status;
}

// A level's sort takes back the logged "eS" element.
RWStatus ExecuteCommandChangeGroupSort(CRWDocument& document, CRWCommand& command, ErrorInfoPtr& errorInfo) {
    const XMLDOMElement element = LoggedElement(command, kParamNewValue, "eS", Holds::Root);
    const auto level = Needed(Registered<CRWGroup>(document, ParamText(command, kParamGroupId)));
    const auto unit = RWRequire(RWRequire(level->Units(), "group units")->ItemByIndex(1), "group unit");
    RWStatus status = RWStatus::Failed;
    RWRequire(unit->Sort(), "unit sort")->RestoreFromXML(element, errorInfo, status);
    return status;
}

// ---- Datasets ----
// No edit logs these types (dataset edits clear the history); a record of them still replays.

RWStatus ExecuteCommandAddDataset(CRWDocument& document, CRWCommand& command, ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RWRequire(document.Datasets(), "datasets")
        ->AddDatasetFromXML(ParamText(command, "PARAM_DATASETID"), ParamText(command, "PARAM_DATASETDATA"), nullptr,
                            errorInfo, status);
    return status;
}

RWStatus ExecuteCommandRemoveDataset(CRWDocument& document, CRWCommand& command, ErrorInfoPtr& errorInfo) {
    constexpr int32_t kReplayRemoval = 1;  // no question, no cascade
    RWStatus status = RWStatus::Failed;
    RWRequire(document.Datasets(), "datasets")->Remove(ParamText(command, "PARAM_DATASETID"), kReplayRemoval, errorInfo, status);
    return status;
}

// ---- The current layout ----

// The logged layout becomes current again; one removed since (or a document without layouts)
// leaves the current one as it is.
RWStatus ExecuteCommandChangeCurrentLayout(CRWDocument& document, CRWCommand& command, ErrorInfoPtr&) {
    const std::string id = ParamText(command, kParamNewValue);
    const auto& layouts = document.Layouts();
    const auto layout = layouts ? layouts->ItemByID(id) : nullptr;
    if (layout) RWRequire(document.Selection(), "document selection")->SetCurrentLayout(layout);
    return RWStatus::Done;
}

// ---- Group-by levels and the default dataset ----

std::shared_ptr<CRWGroups> LoggedChain(CRWDocument& document, CRWCommand& command) {
    return RWRequire(LoggedLayout(document, command)->Groups(), "group-by chain");
}

RWStatus ExecuteCommandAddGroupBy(CRWDocument& document, CRWCommand& command, ErrorInfoPtr& errorInfo) {
    const XMLDOMElement level = LoggedElement(command, "PARAM_GROUPBYDATA", "eG", Holds::Anywhere);
    const auto chain = LoggedChain(document, command);
    std::shared_ptr<CRWGroup> added;
    RWStatus status = RWStatus::Failed;
    chain->AddFromXML(level, added, errorInfo, status);
    return status;
}

RWStatus ExecuteCommandRemoveGroupBy(CRWDocument& document, CRWCommand& command, ErrorInfoPtr& errorInfo) {
    const std::string id = ParamText(command, "PARAM_GROUPID");
    const auto chain = LoggedChain(document, command);
    RWStatus status = RWStatus::Failed;
    chain->Remove(id, Variant(int32_t{-1}), errorInfo, status);
    return status;
}

// An empty logged ID stands for no default dataset, which the replay sets like any other. The
// user is never asked; a change the layout refuses is shown to the user once and counts as
// replayed, as the user can do nothing about it from the undo list.
// A change the layout refused is shown to the user, and fails the replay: the manager then keeps
// its step where it was, as the layout kept its default dataset. A failure after the layout took
// the change (a host's handler of its event) is shown too, and fails nothing: the change stands on
// both sides, as the edit's own does.
RWStatus ExecuteCommandChangeDefaultDataset(CRWDocument& document, CRWCommand& command, ErrorInfoPtr& errorInfo) {
    const std::string id = ParamText(command, kParamNewValue);
    const auto layout = LoggedLayout(document, command);
    const auto dataset =
        id.empty() ? nullptr : RWRequire(RWRequire(document.Datasets(), "datasets")->Item(id), "logged dataset");
    RWStatus status = RWStatus::Failed;
    layout->ChangeDefaultDataset(dataset, false, errorInfo, status);
    if (status == RWStatus::Failed) RWDisplayError(errorInfo);
    return layout->DefaultDatasetID() == id ? RWStatus::Done : status;
}

// ---- Fields ----

// A logged container ID names a field collection, or a panel stack whose panel list stands for
// its fields; a container removed since is gone.
std::shared_ptr<IRWFields> LoggedFields(CRWDocument& document, const std::string& id) {
    const auto object = Needed(LoggedObject(document, id));
    if (auto fields = QueryInterface<IRWFields>(object)) return fields;
    const auto container = QueryInterface<IRWFieldContainer>(object);
    return RWRequire(container ? container->FieldCollection() : nullptr, "logged field collection");
}

// The field comes back under its logged ID at its logged place, unselected and unlogged.
RWStatus ExecuteCommandAddField(CRWDocument& document, CRWCommand& command, ErrorInfoPtr& errorInfo) {
    const XMLDOMElement field = LoggedElement(command, kParamFieldData, "eF", Holds::Root);
    const auto fields = LoggedFields(document, ParamText(command, kParamFieldContainerId));
    int32_t index = -1;
    return fields->AddFromXML(index, field, 4, errorInfo, -1.0, -1.0);
}

// A field no longer in its container has nothing left to remove. The record table keeps a removed
// field's row and key, so the row is asked for only while the field is live there.
RWStatus ExecuteCommandRemoveField(CRWDocument& document, CRWCommand& command, ErrorInfoPtr& errorInfo) {
    const std::string id = ParamText(command, kParamFieldId);
    const auto fields = LoggedFields(document, ParamText(command, kParamFieldContainerId));
    const int32_t index = RWRequire(fields->Data(), "field records")->LiveRow(id);
    if (index < 0) return RWStatus::Done;
    return fields->Remove(index, true, errorInfo);
}

constexpr int32_t kZOrderProperty = 219;

// A panel's z-order is its place among its stack's panels, and its let moves its node on the server
// too: a move the server refused is reported by the let, which answers nothing. So the place the
// panel stands at tells whether the move was made. Any other field, or a place its list no longer
// holds (nothing left to do), counts as made.
bool PanelStandsAt(CRWDocument& document, IRWField& field, const Variant& place) {
    if (field.FieldType() != RWFieldType::Panel) return true;
    const int32_t wanted = place.ToLong();
    CRWStorage& storage = *RWRequire(document.Storage(), "object registry");
    const int32_t panels = storage.GetChildCount(storage.GetParentID(field.ID()));
    return wanted < 1 || wanted > panels || field.ZOrder() == wanted;
}

// The kind's own ChangeProperty, with its rules off so that the logged value is taken as it is
// (each dependent change was logged and is replayed on its own); they are on again afterwards
// whatever they were. A common property the
// kind does not offer (a line's width and height) is refused by its ChangeProperty, yet a format
// load lets it through the field and logs it, so it goes back the same way.
RWStatus ExecuteCommandFieldProperty(CRWDocument& document, CRWCommand& command, ErrorInfoPtr& errorInfo) {
    const std::string id = ParamText(command, kParamFieldId);
    const int32_t property = ParamProperty(command);
    const auto field = Needed(Registered<IRWField>(document, id));
    const Variant value = ParamNewValue(command);
    const bool refused = RWIsCommonFieldProp(property) &&
                         !RWDoesFieldSupportProperty(static_cast<int32_t>(field->FieldType()), property);
    const auto letBack = [&] {
        CRWField::LetThroughField(*field, property, value);
        return RWStatus::Done;
    };
    field->SetPropagatePropertyChanges(false);
    const RWStatus status = refused ? Trapped(kModule, "ExecuteCommandFieldProperty", errorInfo, letBack)
                                    : field->ChangeProperty(property, value, errorInfo);
    field->SetPropagatePropertyChanges(true);
    if (status == RWStatus::Done && property == kZOrderProperty && !PanelStandsAt(document, *field, value))
        return Trapped(kModule, "ExecuteCommandFieldProperty", errorInfo, [&]() -> RWStatus {
            throw RWError(errors::InvalidProcedureCall, "The panel " + id + " could not be moved to " + value.ToString());
        });
    return status;
}

// ---- Panels ----

// The logged panel (the new one, or the old one when undoing) becomes current; none names none.
// A panel removed since has nothing left to select.
RWStatus ExecuteCommandChangeCurrentPanel(CRWDocument& document, CRWCommand& command, ErrorInfoPtr& errorInfo) {
    const std::string panelsID = ParamText(command, kParamPanelsId);
    const std::string id = ParamText(command, kParamNewValue);
    const auto panels = Needed(Registered<CRWPanels>(document, panelsID));
    if (id.empty()) return RWStatus::Done;
    const auto panel = std::dynamic_pointer_cast<CRWFieldPanel>(panels->ItemByID(id));
    return panel ? panels->SetCurrent(panel, errorInfo) : RWStatus::Done;
}

// ---- Selector targets ----

// A selector removed since is gone; a field of another kind raises.
std::shared_ptr<CRWSelectorTargets> LoggedTargets(CRWDocument& document, CRWCommand& command) {
    const auto object = Needed(LoggedObject(document, ParamText(command, kParamFieldId)));
    const auto selector = std::dynamic_pointer_cast<IRWFieldSelector>(object);
    return RWRequire(RWRequire(selector, "logged selector")->SelectorTargets(), "selector targets");
}

RWStatus ExecuteCommandAddTarget(CRWDocument& document, CRWCommand& command, ErrorInfoPtr& errorInfo) {
    const std::string id = ParamText(command, kParamTargetId);
    const auto targets = LoggedTargets(document, command);
    RWStatus status = RWStatus::Failed;
    targets->Add(id, false, errorInfo, status);
    return status;
}

// A target already gone (its field removed meanwhile) has nothing left to undo.
RWStatus ExecuteCommandRemoveTarget(CRWDocument& document, CRWCommand& command, ErrorInfoPtr& errorInfo) {
    const std::string id = ParamText(command, kParamTargetId);
    const auto targets = LoggedTargets(document, command);
    if (!targets->Exists(id)) return RWStatus::Done;
    RWStatus status = RWStatus::Failed;
    targets->Remove(id, false, errorInfo, status);
    return status;
}

// One row per command type that has a replay; a type without a row (3, 8, 13, 18, 22, or a
// number outside the kinds) is done at once.
constexpr std::array kReplays{
    ReplayRow{RWCommandType::AddSubsection, "ExecuteCommandAddSubsection", ExecuteCommandAddSubsection},
    ReplayRow{RWCommandType::ChangeDetailSorts, "ExecuteCommandChangeDetailSorts", ExecuteCommandChangeDetailSorts},
    ReplayRow{RWCommandType::ChangeGroupSort, "ExecuteCommandChangeGroupSort", ExecuteCommandChangeGroupSort},
    ReplayRow{RWCommandType::DocumentProperty, "ExecuteCommandDocumentProperty", ExecuteCommandDocumentProperty},
    ReplayRow{RWCommandType::GroupProperty, "ExecuteCommandGroupProperty", ExecuteCommandGroupProperty},
    ReplayRow{RWCommandType::SectionProperty, "ExecuteCommandSectionProperty", ExecuteCommandSectionProperty},
    ReplayRow{RWCommandType::SubsectionProperty, "ExecuteCommandSubsectionProperty", ExecuteCommandSubsectionProperty},
    ReplayRow{RWCommandType::RemoveSubsection, "ExecuteCommandRemoveSubsection", ExecuteCommandRemoveSubsection},
    ReplayRow{RWCommandType::LayoutProperty, "ExecuteCommandLayoutProperty", ExecuteCommandLayoutProperty},
    ReplayRow{RWCommandType::AddDataset, "ExecuteCommandAddDataset", ExecuteCommandAddDataset},
    ReplayRow{RWCommandType::RemoveDataset, "ExecuteCommandRemoveDataset", ExecuteCommandRemoveDataset},
    ReplayRow{RWCommandType::AddGroupBy, "ExecuteCommandAddGroupBy", ExecuteCommandAddGroupBy},
    ReplayRow{RWCommandType::RemoveGroupBy, "ExecuteCommandRemoveGroupBy", ExecuteCommandRemoveGroupBy},
    ReplayRow{RWCommandType::SelectLayout, "ExecuteCommandChangeCurrentLayout", ExecuteCommandChangeCurrentLayout},
    ReplayRow{RWCommandType::ChangeDefaultDataset, "ExecuteCommandChangeDefaultDataset",
              ExecuteCommandChangeDefaultDataset},
    ReplayRow{RWCommandType::AddField, "ExecuteCommandAddField", ExecuteCommandAddField},
    ReplayRow{RWCommandType::FieldProperty, "ExecuteCommandFieldProperty", ExecuteCommandFieldProperty},
    ReplayRow{RWCommandType::RemoveField, "ExecuteCommandRemoveField", ExecuteCommandRemoveField},
    ReplayRow{RWCommandType::ChangeCurrentPanel, "ExecuteCommandChangeCurrentPanel", ExecuteCommandChangeCurrentPanel},
    ReplayRow{RWCommandType::AddTarget, "ExecuteCommandAddTarget", ExecuteCommandAddTarget},
    ReplayRow{RWCommandType::RemoveTarget, "ExecuteCommandRemoveTarget", ExecuteCommandRemoveTarget},
};

// The records of the group-by chain hold their layout's rebuild and their notifications back while
// they follow one another in a replayed run (docs/body-and-group-levels.md); any other record has
// them done first, so that it finds the layouts whole and its notification comes after theirs.
bool JoinsHeldRun(int32_t type) {
    return type == static_cast<int32_t>(RWCommandType::AddGroupBy) ||
           type == static_cast<int32_t>(RWCommandType::RemoveGroupBy);
}

const ReplayRow* FindReplay(int32_t type) {
    for (const ReplayRow& row : kReplays)
        if (static_cast<int32_t>(row.type) == type) return &row;
    return nullptr;
}

// The library's own replay, used whenever the host or a test installed none.
class ModelUndoReplay : public IRWUndoReplay {
public:
    RWStatus ExecuteUndoCommand(CRWDocument& document, CRWCommand& command, Variant&,
                                ErrorInfoPtr& errorInfo) override {
        const ReplayRow* row = FindReplay(command.CommandType());
        if (!row) return RWStatus::Done;
        return Trapped(kModule, row->procedure, errorInfo, [&] {
            try {
                return row->replay(document, command, errorInfo);
            } catch (const GoneFromTheDocument&) {
                command.MarkGone();
                return RWStatus::Done;
            }
        });
    }
};

}  // namespace

RWStatus ExecuteUndoCommand(CRWDocument& document, CRWCommand& command, Variant& reserved,
                            ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(kModule, "ExecuteUndoCommand", errorInfo, status, [&] {
        // Kept alive for the replay's duration. The library's own replay holds nothing, so one
        // serves every command of every thread.
        static ModelUndoReplay model;
        if (!JoinsHeldRun(command.CommandType()) && document.UndoStack()) document.UndoStack()->EndReplayRun();
        const std::shared_ptr<IRWUndoReplay> replay = RWRuntime::Current()->UndoReplay();
        return (replay ? *replay : model).ExecuteUndoCommand(document, command, reserved, errorInfo);
    });
    return status;
}

ScopedUndoReplay::ScopedUndoReplay(std::shared_ptr<IRWUndoReplay> replay)
    : ScopedRuntimeSlot(&RWRuntime::UndoReplay, std::move(replay)) {}

}  // namespace rw
