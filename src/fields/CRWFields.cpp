/*
 * Keeps the fields of one container: creates them from requests or XML, looks them up, saves them
 * and removes them. Each field is a row in data_ and a node in the registry, whose tree gives the
 * order of the walks. The adding methods and LoadFromXML lead to AddField, which has MakeField
 * build the row, the server's node and the formatting, and relies on Creation and EditBatch to
 * take a failed attempt back. Remove goes to the server first and then runs TerminateField twice.
 * Construct has to come before any other use, and Terminate ends that use except in its
 * ContentsOnly mode.
 */
#include "fields/CRWFields.h"

#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWExactCast.h"
#include "core/RWXMLElementStage.h"
#include "core/RWXMLWriter.h"
#include "core/modRWCalls.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWXML.h"
#include "fields/CRWFieldsData.h"
#include "fields/IRWFieldContainer.h"
#include "fields/RWFieldKindTable.h"
#include "fields/simple/CRWFieldKind.h"
#include "fields/FieldXMLAttributes.h"
#include "fields/FieldXMLReading.h"
#include "fields/gridgraph/CRWFieldGridGraph.h"
#include "fields/gridgraph/CRWReferences.h"
#include "fields/panels/CRWFieldSelector.h"
#include "core/CRWNameManager.h"
#include "core/RWRuntime.h"
#include "editing/CRWLayoutSelection.h"
#include "formatting/CRWCondFmt.h"
#include "formatting/CRWDefaults.h"
#include "formatting/CRWDocumentProperties.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSubsection.h"
#include "reportwriting/server/IFieldDefinitions.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/EditBatch.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/NotificationLock.h"
#include "tracking/RecordingPaused.h"
#include "tracking/UndoGroup.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWFields";

}  // namespace

void CRWFields::Construct(CRWDocument& document, const std::string& id, ErrorInfoPtr& errorInfo,
                          RWStatus& status) {
    RunTraced(kClass, "Construct", errorInfo, status, [&] {
        id_ = id;
        // A plain pointer that owns nothing. Terminate sets it to null, and from then on Storage
        // and Document raise a missing-object error instead of following it.
        document_ = &document;
        RWStatus constructed = RWStatus::Failed;
        data_ = CRWFieldsData::MakeBound(document, id_, errorInfo, constructed);
        return constructed;
    });
}

// Raises when the collection has ended or the document has no registry, so callers use the
// reference without a check. Terminate and Subsection must cope with either case and therefore
// test both before they call this.
CRWStorage& CRWFields::Storage() const {
    if (!document_) throw RWError::MissingObject("document of the fields");
    return *RWRequire(document_->Storage(), "registry");
}

int32_t CRWFields::Count() { return Storage().GetChildCount(id_); }

// After Terminate data_ is null, and the answer is then false rather than an error.
bool CRWFields::Exists(const std::string& id) { return data_ && data_->IsLive(id); }

// Each field's row takes the state; a panel or panel stack then passes it on to what it holds.
RWStatus CRWFields::ChangeStateOfAllFields(int32_t state, ErrorInfoPtr& errorInfo) {
    return Trapped(kClass, "ChangeStateOfAllFields", errorInfo, [&] {
        auto& storage = Storage();
        auto& data = *RWRequire(data_, "field records");
        for (auto key = storage.GetFirstChildID(id_); !key.empty(); key = storage.GetNextSiblingID(key)) {
            int32_t index = -1;
            RWStatus found = RWStatus::Failed;
            data.GetIndex(key, index, errorInfo, found);
            if (found == RWStatus::Failed) return RWStatus::Failed;
            data.SetState(index, state);
            // For the kinds that are not lasting, the row is all there is to change. A lasting
            // kind also has an object in the registry, which leads to the collection of what it
            // holds.
            if (!IsLastingFieldKind(static_cast<RWFieldType>(data.FieldType(index)))) continue;
            const auto container = std::dynamic_pointer_cast<IRWFieldContainer>(storage.GetObject(key));
            const auto inner = container ? container->FieldCollection() : nullptr;
            // A container that gives no collection is passed over. A failure further down ends the
            // walk at once, and the states set up to then stay as they are.
            if (inner && inner->ChangeStateOfAllFields(state, errorInfo) == RWStatus::Failed) {
                return RWStatus::Failed;
            }
        }
        return RWStatus::Done;
    });
}

std::shared_ptr<IRWField> CRWFields::ItemByID(const std::string& id) {
    // A live key is one the key index holds, so its row comes with the answer (no traced GetIndex:
    // a replay writes no trace lines for it).
    const int32_t row = data_ ? data_->LiveRow(id) : -1;
    // A row of -1 stands for two cases: the collection has ended and has no records, or the ID is
    // not that of a live field here.
    if (row < 0) throw RWError(errors::InvalidProcedureCall, "No field " + id);
    auto& data = *data_;
    // A lasting kind has an object in the registry, and that object is returned. Any other kind
    // exists only as a row, so a handle onto the row is made for the caller.
    if (IsLastingFieldKind(static_cast<RWFieldType>(data.FieldType(row)))) {
        return RWRequire(QueryInterface<IRWField>(Storage().GetObject(id)), "field object");
    }
    return MakeFieldHandle(*document_, data_, row);
}

// Walks in direction 0. Unlike the overload below, it raises a failure as an error, so a caller
// does not get Failed back as a status.
RWStatus CRWFields::GetIterator(std::shared_ptr<IZEPIterator>& iterator, ErrorInfoPtr& errorInfo) {
    std::shared_ptr<CRWFieldsIterator> fields;
    RWStatus status = RWStatus::Failed;
    GetIterator(0, fields, errorInfo, status);
    if (status == RWStatus::Failed) RWRaiseError(errorInfo);
    iterator = std::move(fields);
    return status;
}

void CRWFields::GetIterator(int32_t direction, std::shared_ptr<CRWFieldsIterator>& iterator,
                            ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "GetIterator", errorInfo, status, [&] {
        if (!document_) throw RWError::MissingObject("document of the fields");
        auto made = std::make_shared<CRWFieldsIterator>();
        RWStatus initialized = RWStatus::Failed;
        made->Initialize(*document_, id_, data_, direction, errorInfo, initialized);
        // The caller's pointer is replaced only after Initialize has succeeded; on a failure it
        // keeps what it held before.
        if (initialized == RWStatus::Done) iterator = std::move(made);
        return initialized;
    });
}

void CRWFields::LoadFromXML(int32_t loadMode, const XMLDOMElement& element, ErrorInfoPtr& errorInfo,
                            RWStatus& status) {
    RunTraced(kClass, "LoadFromXML", errorInfo, status, [&] {
        if (element.IsNull()) throw RWError::MissingObject("fields element");
        if (loadMode < 1 || loadMode > 4) throw RWError(errors::InvalidProcedureCall, "No load mode " + std::to_string(loadMode));
        // The whole payload is checked before the first field is made; each field is made from
        // what its check read.
        std::vector<FieldXMLReading> fields;
        for (auto node = element.FirstChild(); !node.IsNull(); node = node.NextSibling()) {
            // Text and comment nodes between the fields are skipped. Building the reading is
            // itself the check, so an element that is refused stops the load before the document
            // has changed.
            if (node.IsElement()) fields.emplace_back(node.AsElement());
        }
        for (const auto& field : fields) {
            // Only mode 1 places a field by these two values. AddRead works out the position for
            // mode 2 from the element and the grid, and in modes 3 and 4 it does not look at x and
            // y.
            const double x = loadMode == 1 ? field.Values().Left : 0;
            const double y = loadMode == 1 ? field.Values().Top : 0;
            int32_t index = -1;
            // A failure ends the load here. AddField takes back the field that failed, but this
            // method does not remove the ones added before it.
            if (AddFromXML(loadMode, index, field, errorInfo, x, y) == RWStatus::Failed) return RWStatus::Failed;
        }
        return RWStatus::Done;
    });
}

void CRWFields::SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "SaveToXML", errorInfo, status, [&] {
        RWXMLWriter xml(buffer, errorInfo);
        RWXMLElementStage stage(xml);
        // The closing tag is still on the stage when AppendXML returns, so without this flush it
        // would not reach the buffer.
        return AppendXML(stage, buffer, errorInfo) == RWStatus::Failed ? RWStatus::Failed : stage.Flush();
    });
}

// Serves a save that is already under way: the closing tag, and for an empty collection the
// opening one too, stays on the caller's stage. The caller has to flush that stage in the end.
RWStatus CRWFields::SaveToXMLInWalk(RWXMLElementStage& stage, CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo) {
    return Trapped(kClass, "SaveToXML", errorInfo, [&] { return AppendXML(stage, buffer, errorInfo); });
}

RWStatus CRWFields::AppendXML(RWXMLElementStage& stage, CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo) {
    // Most strips hold no field: their start and end stay on the stage with what came before.
    stage.Text("<eFs").Attribute("aID", id_).Text(">");
    auto& data = *RWRequire(data_, "field records");
    // A table that never had a row has no live field: the registry is not asked (at 100k strips
    // its lookup was most of a section's text).
    std::vector<std::string_view> keys;
    // The views own no text, so whatever holds the keys has to stay unchanged until the records
    // have been written below.
    if (!data.IsArrayEmpty()) Storage().GetChildKeys(data.ContainerID(), keys);
    // The records write straight into the buffer, past the stage. The stage is therefore flushed
    // first, or the fields would land ahead of the opening tag. Without keys neither happens, and
    // both tags stay staged.
    if (!keys.empty() &&
        (stage.Flush() == RWStatus::Failed || data.SaveLiveFieldsToXML(buffer, keys, errorInfo) == RWStatus::Failed))
        return RWStatus::Failed;
    return stage.Text("</eFs>").Status();
}

// Each field leaves on its own; a field that cannot be removed is passed over so that the walk
// always ends, and the collection then leaves the registry with whatever stayed.
void CRWFields::Terminate(TerminateMode mode) {
    ReportAndSwallow(kClass, "Terminate", 0, [&] {
        if (!document_ || !data_) return 0;
        // When the whole document ends, the fields are not taken out one by one and the
        // collection's own node is not removed from the registry; only the record table is told to
        // end.
        if (mode != TerminateMode::WholeDocument && document_->Storage()) {
            auto& storage = Storage();
            for (auto key = storage.GetFirstChildID(id_); !key.empty();) {
                // The next sibling is read before the field goes, because the removal takes the
                // key out of the tree that the walk follows.
                const std::string next = storage.GetNextSiblingID(key);
                int32_t index = -1;
                ErrorInfoPtr ignored;
                RWStatus found = RWStatus::Failed;
                data_->GetIndex(key, index, ignored, found);
                if (found == RWStatus::Done) TerminateField(mode, index, ignored);
                key = next;
            }
            // This mode clears out what the fields hold and the references to them, while their
            // rows and registry nodes remain. The collection must stay usable for the later call
            // that removes it.
            if (mode == TerminateMode::ContentsOnly) return 0;
        }
        data_->Terminate(mode);
        if (mode != TerminateMode::WholeDocument && document_->Storage())
            RWCallIgnoringStatus(Storage(), &CRWStorage::Remove, id_);
        return 0;
    });
    // The return inside the block above leaves only the lambda, so the mode is tested again here
    // to keep the document and the records in place.
    if (mode == TerminateMode::ContentsOnly) return;
    document_ = nullptr;
    EndLifetime();
    data_.reset();
    subsection_.reset();
}

namespace {

constexpr int32_t kRemoveFieldCaption = 1288;

// The kinds AddFieldToCOMTree mirrors with one plain field node. MakeField sends grid/graph,
// panel, panel stack and selector to methods of their own and refuses any further kind inside a
// subsection.
bool IsPlainServerKind(int32_t type) {
    switch (static_cast<RWFieldType>(type)) {
        case RWFieldType::HTML:
        case RWFieldType::Image:
        case RWFieldType::Line:
        case RWFieldType::Shape:
        case RWFieldType::Text:
            return true;
        default:
            return false;
    }
}

// The load mode's masks of the record's XML read: bit 1 skips the name, bit 2 the position.
constexpr int32_t kExceptByMode[] = {0, 2, 3, 1, 0};

std::string Message(int32_t resourceId) { return RWRuntime::Current()->MessageService()->GetString(resourceId); }

// The element a field of an XML load mode is made from, as its check read it.
const FieldXMLReading& ReadingOf(const FieldCreateInfo& info) {
    // AddRead sets the reading for modes 1 to 4. In mode 0 there is none, so this must not be
    // called then.
    if (!info.Reading) throw RWError::MissingObject("field element read");
    return *info.Reading;
}

}  // namespace

// What one AddField has made so far. Unless the creation completes, the destructor takes the
// model's part back — references, registry node, the thresholds read — so a failed creation leaves
// the model as it was; only the row and the ID it consumed stay. The server's part is the batch's:
// the step around the creation takes back what it sent, after the destructor's own work, and a
// field group made on the way goes with it (its container forgets the key).
class CRWFields::Creation {
public:
    explicit Creation(CRWFields& fields) : fields_(fields) {}
    ~Creation() {
        // The row stays -1 until MakeField passes one on, so a request refused before that has
        // nothing to take back.
        if (done_ || row_ < 0) return;
        // An exception that left a destructor would end the program, so a failure while taking
        // back is reported and stops here.
        TracedReportAndSwallow(kClass, "AddField", 0, [&] {
            TakeBack();
            return 0;
        });
    }
    Creation(const Creation&) = delete;
    Creation& operator=(const Creation&) = delete;

    void Row(int32_t row) { row_ = row; }
    void Done() { done_ = true; }

private:
    void TakeBack() {
        // A host's handler may have ended the document meanwhile: nothing is left to take back.
        if (!fields_.data_ || !fields_.document_) return;
        auto& data = *fields_.data_;
        const std::string id = data.ID(row_);
        // References go in both directions: those the field makes and those that point at it. They
        // and the lasting object go before the registry node, while the ID can still be found.
        fields_.DropReferences(id, true, true);
        fields_.TerminateLasting(TerminateMode::Field, row_);
        data.Record(row_).ThresholdsXML = nullptr;
        // The creation may have failed before its ID became live, and then the registry has no
        // node to remove.
        if (data.IsLive(id)) RWCallIgnoringStatus(fields_.Storage(), &CRWStorage::Remove, id);
    }

    CRWFields& fields_;
    int32_t row_ = -1;
    bool done_ = false;
};

CRWDocument& CRWFields::Document() const {
    if (!document_) throw RWError::MissingObject("document of the fields");
    return *document_;
}

// The container is the parent of this collection's node in the registry. Any failure gives null
// without a report, so callers that cannot do without it wrap the call in RWRequire.
std::shared_ptr<IRWFieldContainer> CRWFields::Container() {
    return TrapSilently(std::shared_ptr<IRWFieldContainer>(), [&] {
        auto& storage = Storage();
        return QueryInterfaceByClass<IRWFieldContainer>(storage.GetObject(storage.GetParentID(id_)));
    });
}

// The ancestor found is remembered weakly, so the collection does not keep its subsection alive. A
// null answer is not remembered and is looked for again at the next call. Null also tells
// MakeField that the fields lie outside a subsection and get no node on the server.
std::shared_ptr<CRWSubsection> CRWFields::Subsection() {
    if (auto kept = subsection_.lock()) return kept;
    if (!document_ || !document_->Storage()) return nullptr;
    auto found = TrapSilently(std::shared_ptr<CRWSubsection>(), [&] {
        return QueryInterface<CRWSubsection>(Storage().GetAncestor(id_, RWObjectType::Subsection));
    });
    subsection_ = found;
    return found;
}

// Unlike ItemByID, a failure here is reported and gives null instead of being raised. This method
// also makes no check of its own that the row's field is still live.
std::shared_ptr<IRWField> CRWFields::ItemByIndex(int32_t index) {
    return TracedReportAndSwallow(kClass, "ItemByIndex", std::shared_ptr<IRWField>(), [&] {
        auto& data = *RWRequire(data_, "field records");
        if (IsLastingFieldKind(static_cast<RWFieldType>(data.FieldType(index)))) {
            return QueryInterface<IRWField>(Storage().GetObject(data.ID(index)));
        }
        return std::shared_ptr<IRWField>(MakeFieldHandle(Document(), data_, index));
    });
}

// ---- Creation ----

// One step of the host call: when the creation fails, the model lets go of what it made (the
// Creation), and then the step takes back what was sent.
RWStatus CRWFields::AddField(int32_t mode, FieldCreateInfo& info, const XMLDOMElement& element, int32_t& index,
                             ErrorInfoPtr& errorInfo) {
    // Declared outside the trapped block so that it outlives Creation. On a failure the model's
    // part has been taken back by the time End deals with what was sent to the server.
    EditBatch batch(document_);
    RWStatus added = Trapped(kClass, "AddField", errorInfo, [&] {
        auto& document = Document();
        // Mode 0 makes a new field from the request alone; modes 1 to 4 make it from an XML
        // element and need one.
        if (mode < 0 || mode > 4) throw RWError(errors::InvalidProcedureCall, "No load mode " + std::to_string(mode));
        if (mode != 0 && element.IsNull()) throw RWError::MissingObject("field element");
        int32_t row = -1;
        // Asked before RecordingPaused takes effect below, since the pause would change the
        // answer. Mode 4 is never logged, whatever the undo stack says.
        const bool logged = mode != 4 && document.UndoStack() && document.UndoStack()->Recording();
        CRWStringConcatenator xml;
        {
            // The order of these three matters, as they are destroyed in reverse. Creation goes
            // first and takes a failed field back while the observers are still locked and
            // recording is still paused.
            NotificationLock lock(document.Observers(), NotificationLock::Summary::Follows);
            RecordingPaused paused(document.UndoStack(), RecordingPaused::Then::Logged);
            Creation made(*this);
            // A second trap within the first: an error becomes a Failed status and is noted in
            // errorInfo before Creation's destructor starts making calls of its own.
            const RWStatus stands = Trapped(kClass, "AddField", errorInfo, [&] {
                if (MakeField(mode, info, element, row, made, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
                // The record's element is written while the creation can still be taken back: a
                // field that cannot be written (a size no number text holds) would otherwise stay,
                // with no record for undo to remove it by.
                if (logged && (RWCallFailed(errorInfo, xml, &CRWStringConcatenator::Initialize, int32_t{1000}) ||
                               RWCallFailed(errorInfo, *data_, &CRWFieldsData::SaveToXML, row, xml)))
                    return RWStatus::Failed;
                return RWStatus::Done;
            });
            if (stands == RWStatus::Failed) return RWStatus::Failed;
            // From here on the field stands. Both calls are needed together: the first keeps the
            // model's part and the second what the server was sent, so that the two go on
            // agreeing.
            made.Done();
            batch.Keep();
            lock.Unlock();
        }
        index = row;
        // A copy, because the handler called next may end the document and the record table with
        // it. The notice and the log entry come after the inner scope, in which observers are
        // locked and recording is paused.
        const std::string fieldID = data_->ID(row);
        RWCallIgnoringStatus(*RWRequire(document.Observers(), "observers"), &CRWDocumentObservers::OnAddField, fieldID);
        // A host's handler of the add may have ended the document, its undo log with it.
        if (const auto& undoLog = document.UndoStack(); logged && undoLog) undoLog->LogCmdAddField(id_, fieldID, xml.GetString());
        return RWStatus::Done;
    });
    // The caller gets the batch's result, which is worked out from the outcome of the creation,
    // and not that outcome directly.
    return batch.End(errorInfo, added);
}

// Works in a fixed order: check the request, allocate the row, mirror the field on the server,
// load what panels and stacks need, then fill in the properties. Checks made before the allocation
// leave no row behind. After it, a failure may simply return or raise, because Creation knows the
// row and takes the rest back.
RWStatus CRWFields::MakeField(int32_t mode, FieldCreateInfo& info, const XMLDOMElement& element, int32_t& index,
                              Creation& made, ErrorInfoPtr& errorInfo) {
    auto& data = *RWRequire(data_, "field records");
    XMLDOMElement style;
    if (mode != 0) {
        // In the XML modes the element decides the kind, whatever the request held before.
        info.FieldType = ReadingOf(info).FieldType();
        style = element.FirstElementByTagName("eS");
        if (info.FieldType == static_cast<int32_t>(RWFieldType::Image) && !style.IsNull())
            info.ImageSource = style.GetAttribute("aIS").value_or("");
        if (info.FieldType == static_cast<int32_t>(RWFieldType::GridGraph)) ReadTemplateRequest(style, info);
        if (info.FieldType == static_cast<int32_t>(RWFieldType::Selector)) {
            // A missing style element or attribute counts as 0. The check comes before the
            // allocation, so an unknown style uses up neither a row nor an ID.
            const auto flashStyle = style.IsNull() ? std::nullopt : style.GetAttribute("aSeFS");
            CRWFieldSelector::RequireKnownFlashStyle(Document(), Variant(flashStyle.value_or("0")).ToLong());
        }
    }
    if (mode == 0 && (info.FieldType < 1 || info.FieldType > 9))
        throw RWError(errors::InvalidProcedureCall, "No field kind " + std::to_string(info.FieldType));
    // A place or size no number text holds could not be written for undo: refused before anything
    // is made or read, the kind's default formatting included.
    if (mode == 0 && !(std::isfinite(info.Left) && std::isfinite(info.Top) && std::isfinite(info.Width) &&
                       std::isfinite(info.Height)))
        throw RWError(errors::InvalidProcedureCall, "A field's place and size must be finite numbers");
    RWStatus allocated = RWStatus::Failed;
    if (mode == 0) data.AddNew(static_cast<RWFieldType>(info.FieldType), index, errorInfo, 0, allocated);
    else data.AddFromXML(mode, element, index, errorInfo, allocated);
    // Passed on before the status is looked at, since a failed allocation may still have used a
    // row. If it has not, the index is still the -1 that AddField set, and Creation does nothing.
    made.Row(index);
    if (allocated == RWStatus::Failed) return RWStatus::Failed;
    // Outside a subsection nothing is mirrored on the server, and in mode 0 FillNewField is
    // skipped as well. The loading of panels and panel stacks further down does not depend on
    // this.
    const bool inSubsection = Subsection() != nullptr;
    if (inSubsection && info.FieldType == static_cast<int32_t>(RWFieldType::GridGraph)) {
        if (AddTemplateToCOMTree(mode, index, info, element, errorInfo) == RWStatus::Failed ||
            (mode == 0 && ReadTemplateTitle(index, errorInfo) == RWStatus::Failed))
            return RWStatus::Failed;
    } else if (inSubsection) {
        const bool panel = info.FieldType == static_cast<int32_t>(RWFieldType::Panel);
        const bool stack = info.FieldType == static_cast<int32_t>(RWFieldType::PanelStack);
        const bool selector = info.FieldType == static_cast<int32_t>(RWFieldType::Selector);
        // Raised before any server call, so a kind without a way to mirror it costs only the row
        // already allocated.
        if (!IsPlainServerKind(info.FieldType) && !panel && !stack && !selector)
            throw RWError(errors::InvalidProcedureCall,
                          "Fields of kind " + std::to_string(info.FieldType) + " cannot be mirrored yet");
        const RWStatus mirrored = panel      ? AddPanelToCOMTree(index, errorInfo)
                                  : stack    ? AddPanelStackToCOMTree(index, errorInfo)
                                  : selector ? AddSelectorToCOMTree(index, errorInfo)
                                             : AddFieldToCOMTree(index, errorInfo);
        if (mirrored == RWStatus::Failed) return RWStatus::Failed;
        if (selector && LoadNewSelector(index, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        if (info.FieldType == static_cast<int32_t>(RWFieldType::Image)) {
            data.SetImageSource(index, info.ImageSource);
            data.LetPicture(index);
            // A size of 0 asks for the picture's own. A request with width 200 and height 0 keeps
            // the 200 and takes the height PictureHeight reports. The result goes into the request
            // rather than the row, because FillNewField loads the default formatting into the row
            // before it applies the requested size.
            if (info.Height == 0) info.Height = data.PictureHeight(index);
            if (info.Width == 0) info.Width = data.PictureWidth(index);
        } else if (info.FieldType == static_cast<int32_t>(RWFieldType::Text)) {
            data.SetText(index, info.Text);
            data.LetNoNumberFormat(index);
        }
    }
    if (info.FieldType == static_cast<int32_t>(RWFieldType::Panel) && LoadPanel(mode, index, element, errorInfo) == RWStatus::Failed)
        return RWStatus::Failed;
    if (mode == 0 && info.FieldType == static_cast<int32_t>(RWFieldType::PanelStack) &&
        LoadNewPanelStack(index, errorInfo) == RWStatus::Failed)
        return RWStatus::Failed;
    if (mode == 0) {
        // Comes last, so that an image's size is already settled in the request when it is
        // applied.
        if (inSubsection) FillNewField(index, info, errorInfo);
    } else {
        FillFromXML(mode, index, info, errorInfo);
    }
    return RWStatus::Done;
}

// Fills a field made in mode 0: the kind's defaults first, then the values of the request over
// them. A failure to load the defaults is raised, and the trap in AddField turns it into a failed
// creation.
void CRWFields::FillNewField(int32_t index, const FieldCreateInfo& info, ErrorInfoPtr& errorInfo) {
    auto& data = *data_;
    auto& document = Document();
    std::shared_ptr<IFormatObject> format;
    if (RWCallFailed(errorInfo, *RWRequire(document.Defaults(), "defaults"), &CRWDefaults::GetFieldDefaults,
                     info.FieldType, format) ||
        RWCallFailed(errorInfo, data, &CRWFieldsData::LoadFromFormat, index, std::shared_ptr<IServerObject>(format),
                     int32_t{1}))
        RWRaiseError(errorInfo);
    // Negative positions are moved to the edge: a Left of -5 becomes 0, while 12 stays 12.
    data.SetLeft(index, info.Left > 0 ? info.Left : 0);
    data.SetLinked(index, info.GridGraphSource == 4);
    data.SetName(index, RWRequire(document.NameManager(), "name manager")->GetFieldName(info.FieldType));
    data.SetTooltip(index, std::string());
    data.SetTop(index, info.Top > 0 ? info.Top : 0);
    data.SetVisible(index, true);
    // A height or width of 0 or less means none was asked for, and the size from the defaults
    // stays.
    if (info.Height > 0) data.SetHeight(index, info.Height);
    if (info.Width > 0) data.SetWidth(index, info.Width);
    switch (static_cast<RWFieldType>(info.FieldType)) {
        case RWFieldType::Line:
            if (info.Height <= 0 && info.Width <= 0) break;
            // The longer side decides the direction and the other is set to 0. A request 100 wide
            // and 3 high becomes a line of width 100, height 0 and orientation 0. Equal sides
            // count as orientation 0 too. If neither side is above 0, the break before this leaves
            // size and orientation as the defaults have them.
            if (info.Height > info.Width) {
                data.SetWidth(index, 0);
                data.SetLineOrientation(index, 1);
            } else {
                data.SetHeight(index, 0);
                data.SetLineOrientation(index, 0);
            }
            break;
        case RWFieldType::PanelStack:
            // By now the stack has its name, place and size, and its first panel is added to a
            // stack that is already filled in.
            AddFirstPanel(index);
            break;
        case RWFieldType::Selector:
            FillNewSelector(index, info);
            break;
        case RWFieldType::Shape:
            data.SetRoundedCorners(index, info.RoundedCorners);
            break;
        case RWFieldType::Text:
            // Without the flag the alignment from the defaults stays, since an alignment of 0 in
            // the request may only mean that none was given.
            if (info.HasHorizontalAlignment) data.SetHorizontalAlignment(index, info.HorizontalAlignment);
            break;
        default:
            break;
    }
}

void CRWFields::FillFromXML(int32_t mode, int32_t index, const FieldCreateInfo& info, ErrorInfoPtr& errorInfo) {
    auto& data = *data_;
    if (RWCallFailed(errorInfo, data, &CRWFieldsData::LoadFromReading, mode, index, ReadingOf(info), int32_t{-1},
                     kExceptByMode[mode]))
        RWRaiseError(errorInfo);
    // The two modes whose mask skips the name get a fresh one from the name manager. Modes 1 and 4
    // keep the name in the element.
    if (mode == 2 || mode == 3)
        data.SetName(index, RWRequire(Document().NameManager(), "name manager")->GetFieldName(info.FieldType));
    // The two modes whose mask skips the position take the one AddRead put into the request. It is
    // set as it comes, without the lower limit of 0 that FillNewField applies.
    if (mode == 1 || mode == 2) {
        data.SetLeft(index, info.Left);
        data.SetTop(index, info.Top);
    }
    // The element may carry the state the field had when it was written. State 1 is the one for
    // which TerminateField clears the selection, so a field loaded in this mode starts again at 0.
    if (mode == 4) data.SetState(index, 0);
    // The element is where a grid/graph keeps its providers; the references that point at it
    // came back with the element's read.
    if (info.FieldType == static_cast<int32_t>(RWFieldType::GridGraph)) {
        // The field draws from the data source of the template the server gave its node, as a
        // reading of the definition finds it: a template copied from the source field or made
        // after the one "aTID" names brings its own, whatever "aDS" says.
        if (const auto view = QueryInterface<ITemplateNodeView>(data.GetTemplateNode(index)))
            data.SetDataSource(index, view->TemplateDataSource());
        // The handle is made for this one call. RestoreProviders belongs to the grid/graph type,
        // so a handle of another type gives null from the cast and is raised as an error.
        const auto gridGraph = std::dynamic_pointer_cast<CRWFieldGridGraph>(MakeFieldHandle(Document(), data_, index));
        RWRequire(gridGraph, "grid/graph")->RestoreProviders(data.Record(index).SecondaryDataProviders);
    }
}

// A container without a field group makes one first. Should the server refuse it, the field fails
// with the server's own error, where the field group's empty key would have had the field refused
// for naming no tree.
RWStatus CRWFields::AddFieldToCOMTree(int32_t index, ErrorInfoPtr& errorInfo) {
    auto& data = *data_;
    auto& document = Document();
    const auto container = RWRequire(Container(), "field container");
    if (container->KeptFieldGroupKey().empty()) {
        std::shared_ptr<IDefinitionNode> group;
        if (container->GetVKBFieldGroupNode(true, group, errorInfo) != RWStatus::Done) return RWStatus::Failed;
    }
    const int32_t type = data.FieldType(index);
    // Only a text field sends its content along; every other kind sends an empty string.
    const Variant value = type == static_cast<int32_t>(RWFieldType::Text) ? Variant(data.Text(index)) : Variant(std::string());
    std::string key;
    RWStatus status = RWStatus::Failed;
    RWRequire(document.DocumentManipulator(false), "manipulator")
        ->ManipAddField(document, container->COMFieldGroupKey(), type, key, errorInfo, value, status);
    // The key is kept only on success. A field whose key is still empty is the one
    // RemoveFieldViaManipulation skips, as the server has nothing of it to remove.
    if (status == RWStatus::Done) data.SetCOMKey(index, key);
    return status;
}

// ---- The adding members ----

namespace {

FieldCreateInfo Request(RWFieldType type, double left, double top, double width, double height) {
    return NewFieldRequest(static_cast<int32_t>(type), left, top, width, height);
}

}  // namespace

RWStatus CRWFields::AddHTML(double left, double top, double width, double height, int32_t& index,
                            ErrorInfoPtr& errorInfo) {
    auto info = Request(RWFieldType::HTML, left, top, width, height);
    return AddField(0, info, XMLDOMElement(), index, errorInfo);
}

RWStatus CRWFields::AddImage(const std::string& source, double left, double top, double width, double height,
                             int32_t& index, ErrorInfoPtr& errorInfo) {
    auto info = Request(RWFieldType::Image, left, top, width, height);
    info.ImageSource = source;
    return AddField(0, info, XMLDOMElement(), index, errorInfo);
}

RWStatus CRWFields::AddLine(double left, double top, int32_t orientation, double length, int32_t& index,
                            ErrorInfoPtr& errorInfo) {
    // The length goes into the width for orientation 0 and into the height for 1. A length of 50
    // with orientation 1 becomes 0 by 50, from which FillNewField works out orientation 1 again.
    // Any other orientation gives 0 by 0, and the line then keeps the size and orientation of its
    // defaults.
    auto info = Request(RWFieldType::Line, left, top, orientation == 0 ? length : 0, orientation == 1 ? length : 0);
    return AddField(0, info, XMLDOMElement(), index, errorInfo);
}

RWStatus CRWFields::AddShape(double left, double top, double width, double height, bool roundedCorners,
                             int32_t& index, ErrorInfoPtr& errorInfo) {
    auto info = Request(RWFieldType::Shape, left, top, width, height);
    info.RoundedCorners = roundedCorners;
    return AddField(0, info, XMLDOMElement(), index, errorInfo);
}

RWStatus CRWFields::AddText(const std::string& text, double left, double top, double width, double height,
                            int32_t& index, ErrorInfoPtr& errorInfo) {
    // Passes no alignment at all, which is not the same as passing 0: the text keeps the alignment
    // of its defaults. AddText2 sets the alignment it is given, 0 included.
    return AddTextField(text, std::nullopt, {left, top, width, height}, index, errorInfo);
}

RWStatus CRWFields::AddText2(const std::string& text, int32_t horizontalAlignment, double left, double top,
                             double width, double height, int32_t& index, ErrorInfoPtr& errorInfo) {
    return AddTextField(text, horizontalAlignment, {left, top, width, height}, index, errorInfo);
}

RWStatus CRWFields::AddTextField(const std::string& text, std::optional<int32_t> alignment,
                                 const std::array<double, 4>& geometry, int32_t& index, ErrorInfoPtr& errorInfo) {
    auto info = Request(RWFieldType::Text, geometry[0], geometry[1], geometry[2], geometry[3]);
    info.Text = text;
    info.HorizontalAlignment = alignment.value_or(0);
    // The number alone cannot tell a missing alignment from a requested 0, as both are stored as
    // 0. This flag carries the difference to FillNewField.
    info.HasHorizontalAlignment = alignment.has_value();
    return AddField(0, info, XMLDOMElement(), index, errorInfo);
}

RWStatus CRWFields::AddFromXML(int32_t mode, int32_t& index, const XMLDOMElement& element, ErrorInfoPtr& errorInfo,
                               double x, double y) {
    return Trapped(kClass, "AddFromXML", errorInfo, [&] {
        RequireLoadMode(mode);
        if (element.IsNull()) throw RWError::MissingObject("field element");
        // The reading is a temporary that lives until the end of this full expression, which is
        // long enough for AddRead to borrow it. An element that cannot be read fails here, before
        // AddField has started.
        return AddRead(mode, index, FieldXMLReading(element), errorInfo, x, y);
    });
}

// For a caller that has already read the element, as LoadFromXML has, so that it is not read a
// second time. The reading has to outlive the call.
RWStatus CRWFields::AddFromXML(int32_t mode, int32_t& index, const FieldXMLReading& reading, ErrorInfoPtr& errorInfo,
                               double x, double y) {
    return Trapped(kClass, "AddFromXML", errorInfo, [&] {
        RequireLoadMode(mode);
        return AddRead(mode, index, reading, errorInfo, x, y);
    });
}

void CRWFields::RequireLoadMode(int32_t mode) {
    if (mode < 1 || mode > 4) throw RWError(errors::InvalidProcedureCall, "No load mode " + std::to_string(mode));
}

RWStatus CRWFields::AddRead(int32_t mode, int32_t& index, const FieldXMLReading& reading, ErrorInfoPtr& errorInfo,
                            double x, double y) {
    FieldCreateInfo info;
    // Only the address is stored. MakeField and FillFromXML read through it during AddField, and
    // the request ends with this method, before the reading does.
    info.Reading = &reading;
    if (mode == 1) {
        info.Left = x;
        info.Top = y;
    } else if (mode == 2) {
        // Mode 2 moves the field right and down by one grid step: a Left of 100 with a GridX of 10
        // gives 110. Missing properties are raised in the first sum, so the second can use them
        // without a check.
        const auto properties = Document().Properties();
        info.Left = reading.Values().Left + RWRequire(properties, "document properties")->GridX();
        info.Top = reading.Values().Top + properties->GridY();
    }
    const XMLDOMElement& element = reading.Element();
    const RWStatus added = AddField(mode, info, element, index, errorInfo);
    const auto& condFmt = Document().CondFmt();
    // Reached only when the field was added, so the element of a refused field is not noted. A
    // document may have no conditional formatting object, and then nothing is noted.
    if (added != RWStatus::Failed && condFmt) condFmt->NoteThresholdCarrier(element);
    return added;
}

// ---- Removal ----

void CRWFields::DropReferences(const std::string& fieldID, bool made, bool targeted) {
    const auto references = QueryInterface<CRWReferences>(Document().References());
    if (!references) return;
    // The two flags cover the two ends of a reference: targeted drops those that point at the
    // field, made those that start from it. TerminateField drops the first kind in ContentsOnly
    // mode and the second in the later modes, while a failed creation drops both at once.
    if (targeted) references->RemoveByTargetObject(fieldID);
    if (made) references->RemoveByReferringObject(fieldID);
}

// Removal takes two calls. ContentsOnly drops the references to the field and clears what it
// holds, but leaves its row and registry node; a later call with another mode drops the references
// the field makes and removes the node. With WholeDocument there is nothing to do for a single
// field.
RWStatus CRWFields::TerminateField(TerminateMode mode, int32_t index, ErrorInfoPtr& errorInfo) {
    return Trapped(kClass, "TerminateField", errorInfo, [&] {
        auto& data = *RWRequire(data_, "field records");
        const std::string fieldID = data.ID(index);
        if (mode == TerminateMode::ContentsOnly) {
            DropReferences(fieldID, false, true);
            TerminateLasting(mode, index);
            return RWStatus::Done;
        }
        if (mode == TerminateMode::WholeDocument) return RWStatus::Done;
        if (mode != TerminateMode::Layout && data.State(index) == 1) DropFromSelection(fieldID);
        DropReferences(fieldID, true, false);
        TerminateLasting(mode, index);
        // The node goes last, so that the steps before it can still reach the field by its ID.
        // Only this step's failure is passed on as a status of its own; an error raised earlier is
        // caught by the trap.
        return RWCallFailed(errorInfo, Storage(), &CRWStorage::Remove, fieldID) ? RWStatus::Failed : RWStatus::Done;
    });
}

// Works on a best-effort basis: a missing subsection, layout or selection is passed over, and the
// result of each removal is ignored, so the selection cannot stop a field from going.
void CRWFields::DropFromSelection(const std::string& fieldID) {
    const auto subsection = Subsection();
    const auto own = subsection ? subsection->Layout() : nullptr;
    const auto selection = own ? own->Selection() : nullptr;
    if (selection) RWCallIgnoringStatus(*selection, &CRWLayoutSelection::RemoveFromSelectedFields, fieldID);
    // A paste selects its copies in the layout it runs in, which need not be theirs: no other
    // layout's selection may keep the field once it is gone.
    const auto layouts = Document().Layouts();
    const int32_t count = layouts ? layouts->Count() : 0;
    // Layouts are counted from 1. With fewer than two there is no other selection to search, and
    // the loop does not start.
    for (int32_t index = 1; count > 1 && index <= count; ++index) {
        const auto layout = layouts->ItemByIndex(index);
        const auto other = layout && layout != own ? layout->Selection() : nullptr;
        const auto held = other ? other->SelectedFields() : nullptr;
        if (held && held->Contains(fieldID))
            RWCallIgnoringStatus(*other, &CRWLayoutSelection::RemoveFromSelectedFields, fieldID);
    }
}

RWStatus CRWFields::RemoveFieldViaManipulation(int32_t index, ErrorInfoPtr& errorInfo) {
    auto& data = *data_;
    auto& document = Document();
    // A field the server never got (one outside a subsection) has nothing to remove there.
    if (data.COMKey(index).empty()) return RWStatus::Done;
    const auto manipulator = RWRequire(document.DocumentManipulator(false), "manipulator");
    RWStatus status = RWStatus::Failed;
    // A panel or panel stack is mirrored as a subsection and is removed by its own key alone. Any
    // other field lies in its container's field group, so the server needs the group's key as well
    // as the field's.
    if (IsLastingFieldKind(static_cast<RWFieldType>(data.FieldType(index)))) {
        manipulator->ManipRemoveSubsection(document, data.COMKey(index), errorInfo, status);
    } else {
        manipulator->ManipRemoveField(document, RWRequire(Container(), "field container")->COMFieldGroupKey(),
                                      data.COMKey(index), errorInfo, status);
    }
    return status;
}

// The node that mirrors the field: a grid/graph's template node, a selector's control node, the
// field's own node for every other kind.
RWStatus CRWFields::RemoveFromServer(int32_t index, ErrorInfoPtr& errorInfo) {
    switch (static_cast<RWFieldType>(data_->FieldType(index))) {
        case RWFieldType::GridGraph: return RemoveTemplateViaManipulation(index, errorInfo);
        case RWFieldType::Selector: return RemoveSelectorViaManipulation(index, errorInfo);
        default: return RemoveFieldViaManipulation(index, errorInfo);
    }
}

// Removes a field so that undo can bring it back. The XML is written first, then the server is
// asked, and only then does the model change, so a failure in either of the first two steps leaves
// the model untouched.
RWStatus CRWFields::Remove(int32_t index, bool deselect, ErrorInfoPtr& errorInfo) {
    return Trapped(kClass, "Remove", errorInfo, [&] {
        auto& document = Document();
        auto& data = *RWRequire(data_, "field records");
        const std::string fieldID = data.ID(index);
        // A row stays behind when its field goes, so an index can still lead to the record of a
        // field already removed. Without this check such a field would be removed and logged
        // again.
        if (!data.IsLive(fieldID)) throw RWError(errors::InvalidProcedureCall, "No field " + fieldID + " here");
        CRWStringConcatenator xml;
        // The text has to be taken while the field is whole; after TerminateField its references
        // and contents are gone, and the undo entry could not restore them.
        if (RWCallFailed(errorInfo, xml, &CRWStringConcatenator::Initialize, int32_t{1000}) ||
            RWCallFailed(errorInfo, data, &CRWFieldsData::SaveToXML, index, xml))
            return RWStatus::Failed;
        // The server first, whatever the kind: a refusal leaves the field whole, and selected as it
        // was, with the model and the server agreeing and nothing logged.
        if (RemoveFromServer(index, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        if (deselect) DropFromSelection(fieldID);
        // Whatever the steps below log belongs with the removal itself, so that one undo reverses
        // them together under one caption.
        UndoGroup group(document.UndoStack(), Message(kRemoveFieldCaption));
        // ContentsOnly comes first because it alone drops the references that point at the field.
        // A single call with Field would leave those standing with no target.
        if (TerminateField(TerminateMode::ContentsOnly, index, errorInfo) == RWStatus::Failed ||
            TerminateField(TerminateMode::Field, index, errorInfo) == RWStatus::Failed)
            return RWStatus::Failed;
        const std::string removed = xml.GetString();
        RWRequire(document.UndoStack(), "undo log")->LogCmdRemoveField(id_, fieldID, removed);
        // Closed before the observers are told, so that anything a handler logs does not fall into
        // this group.
        group.Close();
        // The saved text is handed over, as the field itself can no longer be read from the
        // registry.
        if (const auto& condFmt = document.CondFmt()) condFmt->NoteThresholdCarrier(removed);
        RWCallIgnoringStatus(*RWRequire(document.Observers(), "observers"), &CRWDocumentObservers::OnRemoveField,
                             fieldID);
        return RWStatus::Done;
    });
}

}  // namespace rw
