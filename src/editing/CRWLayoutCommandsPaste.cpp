/*
 * Pastes the clipboard's fields either into the one selected container or as duplicates into the
 * containers they were copied from. PasteFields picks the route, opens the undo group and the
 * whole edit, and runs one of two routines that differ in their target and in what they leave out.
 * Both feed the payload's readings through one shared loop, which records the new IDs, then select
 * what landed and tell the user about skipped fields. The count they hand back decides whether the
 * edges are checked afterwards, and on the single-container route it also shapes the final undo
 * caption.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWUserMessages.h"
#include "editing/CRWLayoutCommands.h"
#include "editing/CRWLayoutSelection.h"
#include "editing/RWClipboardPayload.h"
#include "editing/RWLiveFieldContainer.h"
#include "fields/CRWFieldsCollection.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "fields/FieldXMLReading.h"
#include "fields/CRWSelectedFields.h"
#include "fields/IRWFieldContainer.h"
#include "fields/IRWFields.h"
#include "layout/CRWLayout.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsection.h"
#include "platform/desktop/WaitPointer.h"
#include "reportwriting/IMessageBox.h"
#include "reportwriting/server/IDocumentDefinition.h"
#include "reportwriting/server/IServerObject.h"
#include "tracking/UndoGroup.h"
#include "tracking/WholeEdit.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWLayoutCommands";
constexpr int32_t kDuplicateModeLoad = 2;
constexpr int32_t kPasteModeLoad = 3;
// Undo captions: the duplicate route from the selection, the single-container route opened by
// count and renamed from what landed.
constexpr int32_t kDuplicateFieldCaption = 2497;
constexpr int32_t kDuplicateFieldsCaption = 2485;
constexpr int32_t kPasteFieldCaption = 1301;
constexpr int32_t kPasteFieldsCaption = 1302;
constexpr int32_t kPastedFieldCaption = 2493;
constexpr int32_t kPastedFieldsCaption = 2494;
// What the user is told when fields were left out.
constexpr int32_t kForeignFieldsSkipped = 5997;
constexpr int32_t kFieldsSkipped = 10462;

// What one paste routine made.
struct Landed {
    std::shared_ptr<CRWFieldsCollection> ids;
    int32_t count = 0;
    int32_t kind = -1;  // the kind of all that landed; 0 mixed, -1 none yet
    bool skipped = false;
};

bool Is(const FieldXMLReading& node, RWFieldType type) { return node.FieldType() == static_cast<int32_t>(type); }

// The fields of a container, which take a field from what the payload's check read.
CRWFields& FieldsOf(IRWFieldContainer& container) {
    return *RWRequire(QueryInterface<CRWFields>(container.FieldCollection()), "fields of the container");
}

// Adds every node that `skip` lets through to the fields `target` gives for it, in `mode`,
// noting what landed. Answers 3 at the first node that fails; what landed before stays.
template <class Target, class Skip>
RWStatus AddEach(const std::vector<FieldXMLReading>& nodes, int32_t mode, Target&& target, Skip&& skip,
                 Landed& landed, ErrorInfoPtr& errorInfo) {
    for (std::size_t at = 0; at < nodes.size(); ++at) {
        if (skip(nodes[at])) {
            landed.skipped = true;
            continue;
        }
        // The index counts skipped nodes too, so it still points at the matching entry when the
        // caller keeps one container per node.
        CRWFields& fields = target(at);
        int32_t row = -1;
        if (fields.AddFromXML(mode, row, nodes[at], errorInfo, 0.0, 0.0) != RWStatus::Done) return RWStatus::Failed;
        const auto data = RWRequire(fields.Data(), "field records");
        RWStatus noted = RWStatus::Failed;
        landed.ids->Add(data->ID(row), errorInfo, noted);
        if (noted != RWStatus::Done) return RWStatus::Failed;
        ++landed.count;
        const int32_t type = data->FieldType(row);
        // Field kinds 7, 7, 9 and 7 take the value from -1 to 7, 7, 0 and 0: once mixed, it stays
        // 0.
        landed.kind = landed.kind == -1 || landed.kind == type ? type : 0;
    }
    return RWStatus::Done;
}

// A new record of what lands, with an empty list of keys of the document.
Landed StartLanding(CRWDocument& document) {
    Landed landed;
    HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) { document.GetFieldsCollection(landed.ids, errorInfo, status); });
    return landed;
}

// Selects what landed (nothing changes when nothing did) and tells the user, with `message`,
// when something was left out.
RWStatus SelectLanded(CRWLayoutSelection& selection, const Landed& landed, int32_t message, ErrorInfoPtr& errorInfo) {
    RWStatus selected = RWStatus::Failed;
    selection.SelectFields(landed.ids, errorInfo, selected);
    if (selected != RWStatus::Done) return RWStatus::Failed;
    // The message waits until the selection has succeeded, so a failure to select is reported
    // without it.
    if (landed.skipped) RWMsgBox(RWResourceText(message), msgbox::OkOnly + msgbox::Information);
    return RWStatus::Done;
}

}  // namespace

// Fields copied from container A go into B when B is selected. With A itself selected, or when the
// copies came from both A and B, each is duplicated in its own container. A payload of another
// document can only go into a single selected container; without one, DuplicateTargets raises.
void CRWLayoutCommands::PasteFields(std::string_view text, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "PasteFields", errorInfo, status, [&] {
        CRWDocument& document = Document();
        const auto definition = QueryInterface<IServerObject>(document.VKBDocumentDefinition());
        const RWClipboardPayload payload(text, RWRequire(definition, "document definition")->ID());

        std::string selectedID;
        std::string copiedFromID;
        const bool single = IsSingleFieldContainerSelected(selectedID);
        // A foreign payload's container IDs name objects of its own document, never this one's.
        const bool intoSelected =
            single && (!payload.SameDocument() ||
                       (DoCopiedFieldsBelongToSingleContainer(payload.Fields(), copiedFromID) &&
                        copiedFromID != selectedID));
        std::vector<std::shared_ptr<IRWFieldContainer>> containers;
        // Resolved before the undo group and the edit open, so a container that is gone stops the
        // paste while nothing has changed.
        if (!intoSelected) containers = DuplicateTargets(payload);

        WaitPointer wait;
        const auto undoLog = RWRequire(document.UndoStack(), "undo log");
        const std::shared_ptr<CRWLayout> layout = Selection().Layout();
        int32_t count = 0;
        RWStatus pasted = RWStatus::Failed;
        // The copies land together or not at all, on the server as in the model; the hold goes
        // inside the undo group, which keeps what it hands on.
        std::optional<WholeEdit> edit;
        if (intoSelected) {
            // The caption at opening goes by what was copied, the one at closing by what landed:
            // of three fields with two left out, the group opens with the plural text and closes
            // with count == 1.
            UndoGroup group(undoLog, RWResourceText(payload.Fields().size() == 1 ? kPasteFieldCaption
                                                                                  : kPasteFieldsCaption));
            edit.emplace(document);
            int32_t kind = -1;
            PasteFieldsIntoSingleContainer(payload, selectedID, count, kind, errorInfo, pasted);
            // End comes before the group closes and takes the routine's status; its answer, not
            // the routine's, is what counts from here on.
            pasted = edit->End(pasted, errorInfo);
            group.Close(RWGenerateMacroCaption(layout, RWResourceText(kPastedFieldCaption),
                                               RWResourceText(kPastedFieldsCaption), false, count == 1, kind));
        } else {
            UndoGroup group(undoLog, RWGenerateMacroCaption(layout, RWResourceText(kDuplicateFieldCaption),
                                                            RWResourceText(kDuplicateFieldsCaption), true, false, 0));
            edit.emplace(document);
            DuplicateFieldsFromXML(payload, containers, count, errorInfo, pasted);
            pasted = edit->End(pasted, errorInfo);
            group.Close();
        }
        // With nothing pasted the selection is still the old one, whose strips must not grow.
        if (pasted != RWStatus::Done || count == 0) return pasted;
        // SelectLanded has made the copies the selection by now, and the undo group is closed. The
        // outcome of this check becomes the status of the whole paste.
        RWStatus checked = RWStatus::Failed;
        ExecuteCmdCheckEdges(errorInfo, checked);
        return checked;
    });
}

// True when the selection names one container: the one all selected fields share, or the selected
// subsection itself, whose ID serves as the container ID. In other modes containerID is left as it
// was.
bool CRWLayoutCommands::IsSingleFieldContainerSelected(std::string& containerID) {
    CRWLayoutSelection& selection = Selection();
    switch (selection.Mode()) {
        case RWSelectionMode::Fields:
            return RWRequire(selection.SelectedFields(), "selected fields")->ContainedInSingleContainer(containerID);
        case RWSelectionMode::Subsection:
            containerID = RWRequire(selection.SelectedSubsection(), "selected subsection")->ID();
            return true;
        default:
            return false;
    }
}

// An empty list belongs to no container, and a single field always to one. containerID is written
// only when the answer is true, so callers must not read it otherwise.
bool CRWLayoutCommands::DoCopiedFieldsBelongToSingleContainer(const std::vector<XMLDOMElement>& fields,
                                                              std::string& containerID) {
    if (fields.empty()) return false;
    const std::string first = RWClipboardPayload::ContainerIDOf(fields.front());
    for (std::size_t at = 1; at < fields.size(); ++at) {
        if (RWClipboardPayload::ContainerIDOf(fields[at]) != first) return false;
    }
    containerID = first;
    return true;
}

// Gives one container per payload field, in the payload's order and with repeats: fields from A, A
// and B give A, A, B. DuplicateFieldsFromXML looks the containers up by that position, so dropping
// repeats would send fields to the wrong place. One ID that cannot be resolved raises for the
// whole list.
std::vector<std::shared_ptr<IRWFieldContainer>> CRWLayoutCommands::DuplicateTargets(const RWClipboardPayload& payload) {
    if (!payload.SameDocument())
        throw RWError(errors::InvalidProcedureCall, "Fields of another document have no container here");
    CRWStorage& storage = *RWRequire(Document().Storage(), "object registry");
    std::vector<std::shared_ptr<IRWFieldContainer>> containers;
    containers.reserve(payload.Fields().size());
    for (const XMLDOMElement& node : payload.Fields()) {
        const std::string id = RWClipboardPayload::ContainerIDOf(node);
        auto container = RWLiveFieldContainer(storage, id);
        if (!container) throw RWError(errors::InvalidProcedureCall, "'" + id + "' is no container of fields here");
        containers.push_back(std::move(container));
    }
    return containers;
}

// Each copy goes back into the container of its original, found by position in `containers`; the
// lookup raises if that list is shorter than the readings.
void CRWLayoutCommands::DuplicateFieldsFromXML(const RWClipboardPayload& payload,
                                               const std::vector<std::shared_ptr<IRWFieldContainer>>& containers,
                                               int32_t& count, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "DuplicateFieldsFromXML", errorInfo, status, [&] {
        Landed landed = StartLanding(Document());
        const bool foreign = !payload.SameDocument();
        const RWStatus added = AddEach(
            payload.Readings(), kDuplicateModeLoad, [&](std::size_t at) -> CRWFields& { return FieldsOf(*containers.at(at)); },
            [&](const FieldXMLReading& node) { return foreign && Is(node, RWFieldType::GridGraph); }, landed,
            errorInfo);
        count = landed.count;
        if (added != RWStatus::Done) return RWStatus::Failed;
        return SelectLanded(Selection(), landed, kForeignFieldsSkipped, errorInfo);
    });
}

void CRWLayoutCommands::PasteFieldsIntoSingleContainer(const RWClipboardPayload& payload,
                                                       const std::string& containerID, int32_t& count, int32_t& kind,
                                                       ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "PasteFieldsIntoSingleContainer", errorInfo, status, [&] {
        const auto container = RWLiveFieldContainer(*RWRequire(Document().Storage(), "object registry"), containerID);
        if (!container) throw RWError(errors::InvalidProcedureCall, "'" + containerID + "' is no container of fields");
        const auto subsection = RWRequire(container->Subsection(), "subsection of the container");
        const bool inDetail = RWRequire(subsection->Section(), "section")->SectionType() == RWSectionType::Detail;
        // A subsection is its own container, so equal IDs mean the fields go straight into it; a
        // different ID means the container is a panel inside the subsection.
        const bool isPanel = container->ID() != subsection->ID();
        const bool foreign = !payload.SameDocument();
        CRWFields& fields = FieldsOf(*container);
        Landed landed = StartLanding(Document());
        const RWStatus added = AddEach(
            payload.Readings(), kPasteModeLoad, [&](std::size_t) -> CRWFields& { return fields; },
            [&](const FieldXMLReading& node) {
                // A grid/graph is left out of detail sections, and also whenever it comes from
                // another document; a panel stack out of detail sections and panels; a selector
                // out of detail sections only, so a panel elsewhere takes it. Other kinds pass.
                if (Is(node, RWFieldType::GridGraph)) return foreign || inDetail;
                if (Is(node, RWFieldType::PanelStack)) return inDetail || isPanel;
                if (Is(node, RWFieldType::Selector)) return inDetail;
                return false;
            },
            landed, errorInfo);
        count = landed.count;
        // With nothing landed this is -1, with several kinds 0; PasteFields passes it on to the
        // closing undo caption.
        kind = landed.kind;
        if (added != RWStatus::Done) return RWStatus::Failed;
        return SelectLanded(Selection(), landed, foreign ? kForeignFieldsSkipped : kFieldsSkipped, errorInfo);
    });
}

}  // namespace rw
