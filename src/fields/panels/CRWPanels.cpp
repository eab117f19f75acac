#include "fields/panels/CRWPanels.h"

#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWExactCast.h"
#include "core/RWRuntime.h"
#include "core/RWXMLWriter.h"
#include "core/modRWCalls.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "fields/FieldXMLAttributes.h"
#include "fields/panels/CRWFieldPanel.h"
#include "fields/panels/IRWPanelsContainer.h"
#include "formatting/CRWDefaults.h"
#include "properties/modRWPropSets.h"
#include "reportwriting/IKeyedObjectTree.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/EditBatch.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/LoggedSends.h"
#include "tracking/NotificationLock.h"
#include "tracking/RecordingPaused.h"
#include "tracking/UndoGroup.h"
#include "tracking/WholeEdit.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWPanels";
constexpr int32_t kPanelNameResource = 10735;
constexpr int32_t kRemovePanelCaption = 10737;
constexpr int32_t kAddFieldCaption = 1280;
constexpr int32_t kZOrder = 219;
constexpr int32_t kNewPanel = 0;
constexpr int32_t kUndoReplay = 4;

std::string Message(int32_t resourceId) { return RWRuntime::Current()->MessageService()->GetString(resourceId); }

bool IsPanelElement(const XMLDOMElement& element) {
    return element.GetAttribute("aF").value_or("") == std::to_string(static_cast<int32_t>(RWFieldType::Panel));
}

// The fill a new panel takes from the panel defaults: (pattern property, record member).
struct DefaultFill {
    const char* property;
    void (CRWFieldsData::*set)(int32_t, int32_t);
};
constexpr DefaultFill kDefaultFill[] = {
    {"FillColor", &CRWFieldsData::SetBackColor},
    {"FillStyle", &CRWFieldsData::SetBackStyle},
    {"GradientColor", &CRWFieldsData::SetGradientColor},
};

}  // namespace

// ---- Binding and lookups ----

void CRWPanels::Construct(CRWDocument& document, const std::string& id, ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = Trapped(kClass, "Construct", errorInfo, [&] {
        id_ = id;
        document_ = &document;
        RWStatus constructed = RWStatus::Failed;
        data_ = CRWFieldsData::MakeBound(document, id_, errorInfo, constructed);
        return constructed;
    });
}

CRWDocument& CRWPanels::Document() const {
    if (!document_) throw RWError::MissingObject("document of the panels");
    return *document_;
}

CRWStorage& CRWPanels::Storage() const { return *RWRequire(Document().Storage(), "registry"); }

int32_t CRWPanels::Count() { return Storage().GetChildCount(id_); }

std::shared_ptr<CRWFieldPanel> CRWPanels::Current() {
    if (!current_) current_ = ItemByIndex(1);
    return current_;
}

RWStatus CRWPanels::SetCurrent(const std::shared_ptr<CRWFieldPanel>& panel, ErrorInfoPtr& errorInfo) {
    return Trapped(kClass, "Current", errorInfo, [&] {
        if (!panel) return RWStatus::Done;
        const std::string newID = panel->ID();
        if (!Exists(newID)) throw RWError(errors::InvalidProcedureCall, "Panel " + newID + " is not one of these");
        const std::string oldID = current_ ? current_->ID() : std::string();
        if (current_ && oldID == newID) return RWStatus::Done;
        current_ = panel;
        auto& document = Document();
        RWRequire(document.UndoStack(), "undo log")->LogCmdChangeCurrentPanel(id_, oldID, newID);
        RWCallIgnoringStatus(*RWRequire(document.Observers(), "observers"), &CRWDocumentObservers::OnChangeCurrentPanel,
                             newID);
        return RWStatus::Done;
    });
}

int32_t CRWPanels::CurrentIndex() { return current_ ? GetIndex(current_->ID()) : 0; }

int32_t CRWPanels::GetIndex(const std::string& panelID) { return Storage().GetChildIndex(id_, panelID); }

std::shared_ptr<CRWFieldPanel> CRWPanels::ItemByIndex(int32_t position) {
    return QueryInterface<CRWFieldPanel>(Storage().GetChildByIndex(id_, position));
}

std::shared_ptr<IRWField> CRWPanels::ItemByID(const std::string& id) {
    if (!Exists(id)) return nullptr;
    return QueryInterface<IRWField>(Storage().GetObject(id));
}

bool CRWPanels::Exists(const std::string& id) { return data_ && data_->IsLive(id); }

std::shared_ptr<IRWPanelsContainer> CRWPanels::Container() {
    if (auto kept = container_.lock()) return kept;
    auto& storage = Storage();
    auto found = RWRequire(QueryInterface<IRWPanelsContainer>(storage.GetObject(storage.GetParentID(id_))),
                           "panel stack of the panels");
    container_ = found;
    return found;
}

double CRWPanels::ContainerAbsoluteLeft() { return Container()->GetAbsoluteLeft(); }
double CRWPanels::ContainerAbsoluteTop() { return Container()->GetAbsoluteTop(); }
double CRWPanels::ContainerHeight() { return Container()->GetHeight(); }
double CRWPanels::ContainerWidth() { return Container()->GetWidth(); }

std::string CRWPanels::StackKey() {
    return RWRequire(QueryInterface<IRWField>(Container()), "panel stack as a field")->COMKey();
}

void CRWPanels::RequirePosition(int32_t position) {
    if (position < 1 || position > Count())
        throw RWError(errors::SubscriptOutOfRange, "No panel at position " + std::to_string(position));
}

RWStatus CRWPanels::GetIterator(std::shared_ptr<IZEPIterator>& iterator, ErrorInfoPtr& errorInfo) {
    const RWStatus status =
        Trapped(kClass, "GetIterator", errorInfo, [&] {
            iterator = Storage().GetChildren(id_);
            return RWStatus::Done;
        });
    if (status == RWStatus::Failed) RWRaiseError(errorInfo);
    return status;
}

// ---- Inserting ----

// What one InsertPanel has made. Unless the insertion completes, the destructor takes the model's
// part back — the panel's contents and its registry node — so a failed insertion leaves the list
// and the registry as they were; only the row and its ID stay. The server's part is the batch's:
// the step around the insertion takes back what it sent, after the destructor's own work.
class CRWPanels::Insertion {
public:
    explicit Insertion(CRWPanels& panels) : panels_(panels) {}
    ~Insertion() {
        if (done_ || !panel_) return;
        ReportAndSwallow(kClass, "InsertPanel", 0, [&] {
            const std::string id = panel_->ID();
            panel_->Terminate(TerminateMode::Field);
            if (panels_.current_ == panel_) panels_.current_ = previous_;
            RWCallIgnoringStatus(panels_.Storage(), &CRWStorage::Remove, id);
            return 0;
        });
    }
    Insertion(const Insertion&) = delete;
    Insertion& operator=(const Insertion&) = delete;

    void Panel(std::shared_ptr<CRWFieldPanel> panel) {
        panel_ = std::move(panel);
        previous_ = panels_.current_;
    }
    void Done() { done_ = true; }

private:
    CRWPanels& panels_;
    std::shared_ptr<CRWFieldPanel> panel_;
    std::shared_ptr<CRWFieldPanel> previous_;
    bool done_ = false;
};

// Logged as a field added to the stack, as a removed panel is logged as a field removed from it, and
// as the change of the current panel the insertion made: undoing gives the list back the panel it
// showed, then takes the new one out; redoing puts it back at its place and shows it again.
RWStatus CRWPanels::Insert(int32_t position, std::shared_ptr<CRWFieldPanel>& panel, ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    EditBatch batch(document_);
    RunTraced(kClass, "Insert", errorInfo, status, [&] {
        auto& undoLog = *RWRequire(Document().UndoStack(), "undo log");
        int32_t row = -1;
        if (!undoLog.Recording()) return InsertPanel(kNewPanel, position, XMLDOMElement(), panel, row, errorInfo);
        const auto shown = current_ ? current_ : ItemByIndex(1);
        const std::string shownID = shown ? shown->ID() : std::string();
        CRWStringConcatenator xml;
        if (InsertPanel(kNewPanel, position, XMLDOMElement(), panel, row, errorInfo, &xml) == RWStatus::Failed)
            return RWStatus::Failed;
        batch.Keep();
        const std::string id = panel->ID();
        UndoGroup group(undoLog, Message(kAddFieldCaption));
        undoLog.LogCmdAddField(Container()->ID(), id, xml.GetString());
        undoLog.LogCmdChangeCurrentPanel(id_, shownID, id);
        group.Close();
        return RWStatus::Done;
    });
    return batch.End(errorInfo, status);
}

RWStatus CRWPanels::WritePanel(CRWFieldPanel& panel, CRWStringConcatenator& xml, ErrorInfoPtr& errorInfo) {
    if (RWCallFailed(errorInfo, xml, &CRWStringConcatenator::Initialize, int32_t{1000})) return RWStatus::Failed;
    return panel.AsIRWField().SaveToXML(xml, errorInfo);
}

RWStatus CRWPanels::InsertPanel(int32_t mode, int32_t position, const XMLDOMElement& element,
                                std::shared_ptr<CRWFieldPanel>& panel, int32_t& row, ErrorInfoPtr& errorInfo,
                                CRWStringConcatenator* written) {
    RWStatus status = RWStatus::Failed;
    // Made before the insertion, so that the model lets go of what it made before the batch takes
    // back what was sent.
    EditBatch batch(document_);
    RunTraced(kClass, "InsertPanel", errorInfo, status, [&] {
        if (mode < kNewPanel || mode > kUndoReplay) throw RWError(errors::InvalidProcedureCall, "No load mode " + std::to_string(mode));
        if (position < 0) throw RWError(errors::SubscriptOutOfRange, "No position " + std::to_string(position));
        if (mode != kNewPanel && element.IsNull()) throw RWError::MissingObject("panel element");
        auto& document = Document();
        auto& data = *RWRequire(data_, "panel records");
        std::shared_ptr<CRWFieldPanel> made;
        {
            NotificationLock lock(document.Observers(), NotificationLock::Summary::Follows);
            RecordingPaused paused(document.UndoStack(), RecordingPaused::Then::Logged);
            Insertion insertion(*this);
            const RWStatus stands = Trapped(kClass, "InsertPanel", errorInfo, [&] {
                RWStatus step = RWStatus::Failed;
                if (mode == kNewPanel) data.AddNew(RWFieldType::Panel, row, errorInfo, position, step);
                else data.AddFromXML(mode, element, row, errorInfo, step);
                if (step == RWStatus::Failed) return RWStatus::Failed;
                made = RWRequire(QueryInterface<CRWFieldPanel>(Storage().GetObject(data.ID(row))), "new panel");
                insertion.Panel(made);
                if (made->Load(nullptr, errorInfo, CRWFieldPanel::KeptFieldsID(mode, element)) == RWStatus::Failed)
                    return RWStatus::Failed;
                // A stack outside any strip has no node on the server, and so its panels have none.
                if (const std::string stackKey = StackKey(); !stackKey.empty()) {
                    std::string key;
                    const int32_t serverPosition = mode == kNewPanel ? position : GetIndex(made->ID());
                    RWRequire(document.DocumentManipulator(false), "manipulator")
                        ->ManipAddPanelToPanelStack(stackKey, serverPosition, key, errorInfo, step);
                    if (step == RWStatus::Failed) return RWStatus::Failed;
                    made->SetCOMKey(key);
                }
                if (mode == kNewPanel) {
                    FillNewPanel(row);
                    if (SetCurrent(made, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
                } else {
                    data.LoadFromXML(mode, row, element, -1, mode <= 2 ? 2 : 0, errorInfo, step);
                    if (step == RWStatus::Failed) return RWStatus::Failed;
                }
                // Written while the insertion can still be taken back: a panel that cannot be written
                // would otherwise stay with no record for undo to remove it by.
                if (written && WritePanel(*made, *written, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
                return RWStatus::Done;
            });
            if (stands == RWStatus::Failed) return RWStatus::Failed;
            insertion.Done();
            batch.Keep();
            lock.Unlock();
        }
        panel = made;
        RWCallIgnoringStatus(*RWRequire(document.Observers(), "observers"), &CRWDocumentObservers::OnAddField,
                             made->ID());
        return RWStatus::Done;
    });
    return batch.End(errorInfo, status);
}

// The fill of the current panel, or of the panel defaults when the new panel is the first; a
// new name; visible. Straight into the record.
void CRWPanels::FillNewPanel(int32_t row) {
    auto& data = *data_;
    const auto current = Current();
    if (current && current->RowIndex() != row) {
        const int32_t from = current->RowIndex();
        data.SetBackColor(row, data.BackColor(from));
        data.SetBackStyle(row, data.BackStyle(from));
        data.SetGradientColor(row, data.GradientColor(from));
        data.SetGradientVariant(row, data.GradientVariant(from));
    } else {
        std::shared_ptr<IFormatObject> defaults;
        ErrorInfoPtr errorInfo;
        if (RWCallFailed(errorInfo, *RWRequire(Document().Defaults(), "defaults"), &CRWDefaults::GetFieldDefaults,
                         static_cast<int32_t>(RWFieldType::Panel), defaults))
            RWRaiseError(errorInfo);
        const std::shared_ptr<IServerObject> format = defaults;
        const auto patterns = RWGetPropertySet(format, "FormattingPatterns");
        for (const DefaultFill& fill : kDefaultFill) {
            Variant value;
            if (RWGetPropertyValue(patterns, fill.property, value)) (data.*fill.set)(row, value.ToLong());
        }
        data.SetGradientVariant(row, RWLoadGradientVariant(format));
    }
    data.SetName(row, GenerateNewPanelName());
    data.SetVisible(row, true);
}

// One walk over the panels marks which numbers after the stem are taken; the first free one wins.
std::string CRWPanels::GenerateNewPanelName() {
    return TracedReportAndSwallow(kClass, "GenerateNewPanelName", std::string(), [&] {
        const std::string stem = Message(kPanelNameResource);
        const auto count = static_cast<size_t>(Count());
        std::vector<bool> taken(count + 2, false);
        const auto walk = Storage().GetChildren(id_);
        while (walk->MoveNext()) {
            // The panels of a list are all of one class: no search through the bases per panel.
            const auto panel = QueryInterfaceExactFirst<CRWFieldPanel>(walk->Current());
            if (!panel) continue;
            const std::string& name = data_->Record(panel->RowIndex()).Name;
            if (name.size() <= stem.size() || name.compare(0, stem.size(), stem) != 0 || name[stem.size()] == '0')
                continue;
            size_t number = 0;
            for (size_t i = stem.size(); i < name.size() && number <= count + 1; ++i) {
                if (name[i] < '0' || name[i] > '9') {
                    number = 0;
                    break;
                }
                number = number * 10 + static_cast<size_t>(name[i] - '0');
            }
            if (number >= 1 && number <= count + 1) taken[number] = true;
        }
        size_t free = 1;
        while (taken[free]) ++free;
        return stem + std::to_string(free);
    });
}

// ---- Removing and moving ----

RWStatus CRWPanels::Remove(int32_t position, ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(kClass, "Remove", errorInfo, status, [&] { return RemovePanel(position, false, errorInfo); });
    return status;
}

RWStatus CRWPanels::RemovePanelFields(CRWFieldPanel& panel, ErrorInfoPtr& errorInfo) {
    const auto fields = panel.Fields();
    if (!fields) return RWStatus::Done;
    auto& storage = Storage();
    for (auto key = storage.GetFirstChildID(fields->ID()); !key.empty(); key = storage.GetFirstChildID(fields->ID())) {
        int32_t row = -1;
        if (RWCallFailed(errorInfo, *fields->Data(), &CRWFieldsData::GetIndex, key, row) ||
            fields->Remove(row, true, errorInfo) == RWStatus::Failed)
            return RWStatus::Failed;
    }
    return RWStatus::Done;
}

RWStatus CRWPanels::RemovePanel(int32_t position, bool keepCurrent, ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(kClass, "RemovePanel", errorInfo, status, [&] {
        RequirePosition(position);
        auto& document = Document();
        const auto panel = RWRequire(ItemByIndex(position), "panel");
        const std::string panelID = panel->ID();
        const std::string shownID = current_ ? current_->ID() : std::string();
        // The panel goes with its fields and the change of current panel, or nothing goes: a
        // refusal part-way takes back what went before it, on the server as in the model.
        WholeEdit edit(document);
        if (edit.End(RemovePanelSteps(position, *panel, keepCurrent, errorInfo), errorInfo) != RWStatus::Done) {
            // A stack losing its last panel shows none, which no record logs: it shows again what
            // it showed.
            if (!current_ && !shownID.empty()) current_ = QueryInterface<CRWFieldPanel>(ItemByID(shownID));
            return RWStatus::Failed;
        }
        RWCallIgnoringStatus(*RWRequire(document.Observers(), "observers"), &CRWDocumentObservers::OnRemoveField,
                             panelID);
        return RWStatus::Done;
    });
    return status;
}

RWStatus CRWPanels::RemovePanelSteps(int32_t position, CRWFieldPanel& panel, bool keepCurrent,
                                     ErrorInfoPtr& errorInfo) {
    auto& document = Document();
    const auto shown = current_ ? current_ : ItemByIndex(1);
    if (!keepCurrent || shown.get() == &panel) {
        const auto neighbour = ItemByIndex(position == 1 ? 2 : position - 1);
        if (!neighbour) {
            current_.reset();
        } else if (SetCurrent(neighbour, errorInfo) == RWStatus::Failed) {
            return RWStatus::Failed;
        }
    }
    if (RemovePanelFields(panel, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
    CRWStringConcatenator xml;
    if (WritePanel(panel, xml, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
    const std::string key = panel.AsIRWField().COMKey();
    if (!key.empty() && RWCallFailed(errorInfo, *RWRequire(document.DocumentManipulator(false), "manipulator"),
                                     &CRWDocumentManipulator::ManipRemoveSubsection, document, key))
        return RWStatus::Failed;
    const std::string panelID = panel.ID();
    UndoGroup group(document.UndoStack(), Message(kRemovePanelCaption));
    panel.Terminate(TerminateMode::Field);
    if (RWCallFailed(errorInfo, Storage(), &CRWStorage::Remove, panelID)) return RWStatus::Failed;
    RWRequire(document.UndoStack(), "undo log")->LogCmdRemoveField(Container()->ID(), panelID, xml.GetString());
    group.Close();
    return RWStatus::Done;
}

// A panel's place among its stack's panels is its z-order: the move is logged as the panel's own
// z-order change, whose replay moves it back through this list, on the server too.
RWStatus CRWPanels::Move(int32_t from, int32_t to, ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(kClass, "Move", errorInfo, status, [&] {
        auto& undoLog = *RWRequire(Document().UndoStack(), "undo log");
        {
            const LoggedSends covered(undoLog);  // the z-order record below moves it back
            if (MovePanel(from, to, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        }
        if (from != to && undoLog.Recording())
            undoLog.LogCmdFieldProperty(RWRequire(ItemByIndex(to), "moved panel")->ID(), kZOrder, Variant(from), Variant(to));
        return RWStatus::Done;
    });
    return status;
}

RWStatus CRWPanels::MovePanel(int32_t from, int32_t to, ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(kClass, "MovePanel", errorInfo, status, [&] {
        RequirePosition(from);
        RequirePosition(to);
        if (from == to) return RWStatus::Done;
        auto& document = Document();
        auto& storage = Storage();
        const std::string moved = storage.GetChildIDByIndex(id_, from);
        const std::string relative = storage.GetChildIDByIndex(id_, to);
        const auto panel = RWRequire(ItemByIndex(from), "panel");
        const std::string stackKey = StackKey();  // none outside any strip: nothing to move there
        if (!stackKey.empty() &&
            RWCallFailed(errorInfo, *RWRequire(document.DocumentManipulator(false), "manipulator"),
                         &CRWDocumentManipulator::ManipMovePanel, stackKey, panel->AsIRWField().COMKey(),
                         std::to_string(to)))
            return RWStatus::Failed;
        RWStatus placed = RWStatus::Failed;
        storage.Move(moved, relative, to > from ? TreeRelation::After : TreeRelation::Before, -1, errorInfo, placed);
        return placed;
    });
    return status;
}

RWStatus CRWPanels::Scroll(int32_t step, ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(kClass, "Scroll", errorInfo, status, [&] {
        const int32_t target = CurrentIndex() + step;
        RequirePosition(target);
        return SetCurrent(ItemByIndex(target), errorInfo);
    });
    return status;
}

// ---- The field collection face ----

RWStatus CRWPanels::AddFromXML(int32_t& index, const XMLDOMElement& element, int32_t mode, ErrorInfoPtr& errorInfo,
                               double x, double y) {
    return Trapped(kClass, "IRWFields_AddFromXML", errorInfo, [&] {
        if (element.IsNull()) throw RWError::MissingObject("field element");
        if (IsPanelElement(element)) {
            CheckFieldElement(element);
            const int32_t position =
                mode == kUndoReplay ? static_cast<int32_t>(Variant(element.GetAttribute("aIx").value_or("0")).ToLong()) : 0;
            std::shared_ptr<CRWFieldPanel> panel;
            return InsertPanel(mode, position, element, panel, index, errorInfo);
        }
        const auto current = RWRequire(Current(), "current panel");
        return RWRequire(current->Fields(), "fields of the current panel")->AddFromXML(index, element, mode, errorInfo, x, y);
    });
}

RWStatus CRWPanels::Remove(int32_t index, bool, ErrorInfoPtr& errorInfo) {
    return Trapped(kClass, "IRWFields_Remove", errorInfo, [&] {
        const std::string id = RWRequire(data_, "panel records")->ID(index);
        if (!Exists(id)) throw RWError(errors::InvalidProcedureCall, "No panel " + id + " here");
        return RemovePanel(GetIndex(id), true, errorInfo);
    });
}

RWStatus CRWPanels::ChangeStateOfAllFields(int32_t state, ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(kClass, "IRWFields_ChangeStateOfAllFields", errorInfo, status, [&] {
        for (int32_t position = 1; position <= Count(); ++position) {
            const auto fields = RWRequire(ItemByIndex(position), "panel")->Fields();
            if (fields && fields->ChangeStateOfAllFields(state, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        }
        return RWStatus::Done;
    });
    return status;
}

// ---- Server definition and XML ----

RWStatus CRWPanels::Load(const std::shared_ptr<IDefinitionNode>& stackNode, ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(kClass, "Load", errorInfo, status, [&] {
        RWStatus loaded = RWStatus::Failed;
        RWRequire(data_, "panel records")->LoadSubsectionFields(stackNode, errorInfo, loaded);
        if (loaded == RWStatus::Failed) return RWStatus::Failed;
        const auto stack = QueryInterface<IPanelStackNode>(stackNode);
        const std::string currentKey = stack ? stack->CurrentNodeKey() : std::string();
        std::shared_ptr<CRWFieldPanel> chosen;
        for (int32_t position = 1; !currentKey.empty() && !chosen && position <= Count(); ++position) {
            const auto panel = ItemByIndex(position);
            if (panel && panel->AsIRWField().COMKey() == currentKey) chosen = panel;
        }
        return SetCurrent(chosen ? chosen : ItemByIndex(1), errorInfo);
    });
    return status;
}

RWStatus CRWPanels::LoadFromXML(int32_t mode, const XMLDOMElement& element, ErrorInfoPtr& errorInfo) {
    return Trapped(kClass, "LoadFromXML", errorInfo, [&] {
        if (element.IsNull() || element.NodeName() != "ePs") throw RWError(errors::InvalidProcedureCall, "No panel list element");
        // The whole element is checked before the first panel is made.
        int32_t currentPosition = 0;
        std::vector<XMLDOMElement> panels;
        for (auto node = element.FirstChild(); !node.IsNull(); node = node.NextSibling()) {
            if (!node.IsElement()) continue;
            const XMLDOMElement child = node.AsElement();
            if (child.NodeName() == "eP") {
                if (const auto position = child.GetAttribute("aCE")) currentPosition = Variant(*position).ToLong();
            } else if (child.NodeName() == "eF") {
                if (!IsPanelElement(child)) throw RWError(errors::InvalidProcedureCall, "A panel list holds only panels");
                CheckFieldElement(child);
                panels.push_back(child);
            }
        }
        for (const auto& panel : panels) {
            const int32_t position = Variant(panel.GetAttribute("aIx").value_or("0")).ToLong();
            std::shared_ptr<CRWFieldPanel> made;
            int32_t row = -1;
            if (InsertPanel(mode, position, panel, made, row, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        }
        // A current position past the panels read names none: the first panel is current then.
        auto current = currentPosition > 0 ? ItemByIndex(currentPosition) : nullptr;
        if (!current) current = ItemByIndex(1);
        return SetCurrent(current, errorInfo);
    });
}

RWStatus CRWPanels::Save(ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(kClass, "Save", errorInfo, status, [&] {
        RWStatus saved = RWStatus::Failed;
        RWRequire(data_, "panel records")->SaveSubsectionFields(errorInfo, saved);
        return saved;
    });
    return status;
}

RWStatus CRWPanels::SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo) {
    return Trapped(kClass, "SaveToXML", errorInfo, [&] {
        RWXMLWriter xml(buffer, errorInfo);
        if (xml.Text("<ePs").Attribute("aID", id_).Text("><eP").Attribute("aCE", CurrentIndex()).Text("/>").Status() ==
            RWStatus::Failed)
            return RWStatus::Failed;
        if (RWRequire(data_, "panel records")->SaveLiveFieldsToXML(buffer, errorInfo) == RWStatus::Failed)
            return RWStatus::Failed;
        return xml.Text("</ePs>").Status();
    });
}

void CRWPanels::Terminate(TerminateMode mode) {
    ReportAndSwallow(kClass, "Terminate", 0, [&] {
        if (!document_ || !data_) return 0;
        if (mode == TerminateMode::ContentsOnly) {
            for (int32_t position = 1; position <= Count(); ++position) {
                if (const auto panel = ItemByIndex(position)) panel->Terminate(mode);
            }
            return 0;
        }
        if (mode != TerminateMode::WholeDocument && document_->Storage()) {
            auto& storage = Storage();
            // Each panel ends its own parts; its registry node is the list's to remove.
            for (auto key = storage.GetFirstChildID(id_); !key.empty(); key = storage.GetFirstChildID(id_)) {
                if (const auto panel = QueryInterface<CRWFieldPanel>(storage.GetObject(key))) panel->Terminate(mode);
                ErrorInfoPtr errorInfo;
                if (RWCallFailed(errorInfo, storage, &CRWStorage::Remove, key)) break;
            }
            data_->Terminate(mode);
            RWCallIgnoringStatus(storage, &CRWStorage::Remove, id_);
        } else {
            data_->Terminate(mode);
        }
        return 0;
    });
    if (mode == TerminateMode::ContentsOnly) return;
    current_.reset();
    container_.reset();
    data_.reset();
    document_ = nullptr;
    EndLifetime();
}

}  // namespace rw
