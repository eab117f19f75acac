#include "core/CRWDocument.h"

#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "platform/com/ServiceCall.h"
#include "core/CRWDocumentFace.h"
#include "core/CRWNameManager.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWExactCast.h"
#include "core/RWXMLWriter.h"
#include "core/RWRuntime.h"
#include "core/modCommonFunctions.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWXML.h"
#include "data/CRWDataset.h"
#include "data/CRWDatasets.h"
#include "dialogs/RWDialogs.h"
#include "dialogs/forms/frmRWPickDataset.h"
#include "dialogs/forms/frmRWTemplateFilter.h"
#include "editing/CRWDocumentSelection.h"
#include "editing/CRWLayoutSelection.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsCollection.h"
#include "fields/CRWSelectedFields.h"
#include "fields/IRWField.h"
#include "fields/simple/CRWPictureCache.h"
#include "fields/gridgraph/CRWFieldGridGraph.h"
#include "fields/gridgraph/CRWGridGraphTargets.h"
#include "fields/gridgraph/CRWSDP.h"
#include "fields/gridgraph/CRWReferences.h"
#include "fields/gridgraph/CRWWidgets.h"
#include "formatting/CRWCondFmt.h"
#include "formatting/CRWDefaults.h"
#include "formatting/CRWDocumentProperties.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutSubsections.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsection.h"
#include "layout/RWSectionType.h"
#include "properties/modRWProperties.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/IPreferencesReader.h"
#include "reportwriting/server/IDefinitionNode.h"
#include "reportwriting/server/IDocumentDefinition.h"
#include "reportwriting/server/ServerConstants.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/EditBatch.h"
#include "tracking/LoggedSends.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWDocument";
constexpr int32_t kInstanceService = 32;
constexpr int32_t kNewBuilderCapacity = 1000;
// The trees cleaned before the first structural edit, in the order they are cleaned.
constexpr int32_t kTreesToClean[] = {server::kTreeContent, server::kTreePageFooter, server::kTreePageHeader};

// A group header or footer: what leaves with a control group-by section when the clean-up
// unwraps it, as the section's own bands.
bool IsLevelBand(const std::shared_ptr<IDefinitionNode>& node) {
    if (node->NodeType() != server::kNodeSection) return false;
    const auto section = QueryInterfaceByClass<ISectionNode>(node);
    const int32_t type = section ? section->SectionType() : 0;
    return type == server::kSectionGroupHeader || type == server::kSectionGroupFooter;
}

// Makes one part and keeps it only when its construction succeeds; false stops the chain.
template <class Part, class Init>
bool ConstructPart(std::shared_ptr<Part>& member, ErrorInfoPtr& errorInfo, Init&& init) {
    auto part = std::make_shared<Part>();
    RWStatus status = RWStatus::Failed;
    init(*part, errorInfo, status);
    if (status == RWStatus::Failed) return false;
    member = std::move(part);
    return true;
}

// Runs `call(errorInfo, status)` and answers the status.
template <class Call>
RWStatus StatusOf(ErrorInfoPtr& errorInfo, Call&& call) {
    RWStatus status = RWStatus::Failed;
    call(errorInfo, status);
    return status;
}

// Calls `object.member(args…, errorInfo, status)` and answers whether it failed.
template <class Object, class Member, class... Args>
bool FailedCall(ErrorInfoPtr& errorInfo, Object& object, Member member, Args&&... args) {
    RWStatus status = RWStatus::Failed;
    (object.*member)(std::forward<Args>(args)..., errorInfo, status);
    return status == RWStatus::Failed;
}

// Walks `iterator` and answers true at the first item of which `found` holds.
template <class T, class Found>
bool AnyOf(IZEPIterator& iterator, Found&& found) {
    while (iterator.MoveNext()) {
        if (found(*RWRequire(QueryInterface<T>(iterator.Current()), "item"))) return true;
    }
    return false;
}

bool IsGridGraph(IRWField& field) { return field.FieldType() == RWFieldType::GridGraph; }

// Whether some layout holds a grid/graph directly in one of its subsections (fields inside panels
// are not searched); Failed when a list cannot be walked.
RWStatus FindGridGraph(CRWLayouts& layouts, bool& found, ErrorInfoPtr& errorInfo) {
    const auto layoutItems = RWRequire(layouts.GetIterator(), "iterator");
    while (layoutItems->MoveNext()) {
        auto& layout = *RWRequire(QueryInterface<CRWLayout>(layoutItems->Current()), "layout");
        std::shared_ptr<CRWLayoutSubsectionsIterator> subsections;
        if (FailedCall(errorInfo, *RWRequire(layout.Subsections(), "subsections"),
                       &CRWLayoutSubsections::GetIterator, subsections)) {
            return RWStatus::Failed;
        }
        while (RWRequire(subsections, "iterator")->MoveNext()) {
            const auto fields =
                RWRequire(QueryInterface<CRWSubsection>(subsections->Current()), "subsection")->Fields();
            if (!fields) continue;
            std::shared_ptr<CRWFieldsIterator> fieldItems;
            if (StatusOf(errorInfo, [&](auto& info, auto& st) { fields->GetIterator(0, fieldItems, info, st); }) ==
                RWStatus::Failed) {
                return RWStatus::Failed;
            }
            if (AnyOf<IRWField>(*RWRequire(fieldItems, "iterator"), IsGridGraph)) {
                found = true;
                return RWStatus::Done;
            }
        }
    }
    return RWStatus::Done;
}

// The grid step for a grid preference: 1/4, 1/8 and 1/16 inch, or 1, 0.5 and 0.1 cm in inches;
// a preference outside 0-2 counts as 1.
double GridStep(int32_t preference, int32_t rulerMode) {
    constexpr double kInches[] = {0.25, 0.125, 0.0625};
    constexpr double kCentimetres[] = {1.0, 0.5, 0.1};
    const auto row = static_cast<std::size_t>(preference >= 0 && preference <= 2 ? preference : 1);
    const double divisor = 2.54;
    return rulerMode == 0 ? kInches[row] : (1 / divisor) * kCentimetres[row];
}

}  // namespace

CRWDocument::CRWDocument() : runtime_(RWRuntime::Current()) {}

// A destructor must not throw: should the error reporter fail during teardown, nothing more can
// be done.
CRWDocument::~CRWDocument() {
    TrapSilently(0, [&] {
        Terminate();
        return 0;
    });
}

std::shared_ptr<CRWDocument> CRWDocument::Create() {
    return std::shared_ptr<CRWDocument>(new CRWDocument());
}

// ---- Construction ----

void CRWDocument::Construct(const UnknownPtr& parent, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Construct", errorInfo, status, [&] {
        id_ = NextID();
        if (!ConstructParts(parent, errorInfo)) return RWStatus::Failed;
        modRWProperties::Initialize();
        return RWStatus::Done;
    });
}

// The parts in the order later ones rely on; the first that fails ends construction.
bool CRWDocument::ConstructParts(const UnknownPtr& parent, ErrorInfoPtr& errorInfo) {
    const auto initialized = [&](auto& member) {
        return ConstructPart(member, errorInfo, [&](auto& part, ErrorInfoPtr& info, RWStatus& status) {
            part.Initialize(*this, info, status);
        });
    };
    const auto constructed = [&](auto& member) {
        return ConstructPart(member, errorInfo, [&](auto& part, ErrorInfoPtr& info, RWStatus& status) {
            part.Construct(*this, info, status);
        });
    };
    // The manipulator lives inside the document, so it reads the document through a pointer that
    // does not own it.
    const auto manipulated = [&] {
        return ConstructPart(documentManipulator_, errorInfo,
                             [&](CRWDocumentManipulator& part, ErrorInfoPtr& info, RWStatus& status) {
                                 part.Initialize(std::shared_ptr<IRWManipulatorDocument>(std::shared_ptr<void>(), this),
                                                 info, status);
                             });
    };
    const auto parented = [&] {
        parent_ = parent;
        return true;
    };
    return constructed(storage_) && initialized(nameManager_) && initialized(condFmt_) &&
           constructed(defaults_) && initialized(datasets_) && constructed(gridGraphTargets_) &&
           manipulated() && initialized(observers_) && initialized(properties_) &&
           constructed(references_) && parented() && initialized(selection_) &&
           initialized(undoStack_) && initialized(widgets_);
}

std::string CRWDocument::NextID() {
    if (idCounter_ == std::numeric_limits<int32_t>::max()) {
        throw RWError(errors::Overflow, "Overflow");
    }
    std::string id = "R";
    id += std::to_string(++idCounter_);
    return id;
}

void CRWDocument::GetFieldsCollection(std::shared_ptr<CRWFieldsCollection>& collection,
                                      ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "GetFieldsCollection", errorInfo, status, [&] {
        auto made = std::make_shared<CRWFieldsCollection>();
        RWStatus initialized = RWStatus::Failed;
        made->Initialize(shared_from_this(), errorInfo, initialized);
        collection = std::move(made);
        return initialized;
    });
}

// ---- The server side ----

std::shared_ptr<IDocumentDefinition> CRWDocument::VKBDocumentDefinition() const {
    return documentDefinition_;
}

std::shared_ptr<IRWWidgets> CRWDocument::Widgets() const { return widgets_; }

std::shared_ptr<IRWReferences> CRWDocument::References() const { return references_; }

std::string CRWDocument::FieldCOMKey(const std::string& objectID) const {
    const auto field = QueryInterface<IRWField>(RWRequire(storage_, "object registry")->GetObject(objectID));
    if (!field) throw RWError(errors::InvalidProcedureCall, "No field " + objectID);
    return field->COMKey();
}

std::shared_ptr<IRWReference> CRWDocument::NewSDP(const std::string& referringID, const std::string& targetNodeKey,
                                                  ErrorInfoPtr& errorInfo, RWStatus& status) {
    std::shared_ptr<CRWSDP> provider;
    RunTraced(kClass, "NewSDP", errorInfo, status, [&] {
        auto made = std::make_shared<CRWSDP>();
        RWStatus constructed = RWStatus::Failed;
        made->Construct1(referringID, targetNodeKey, errorInfo, constructed);
        if (constructed == RWStatus::Failed) return RWStatus::Failed;
        provider = std::move(made);
        return RWStatus::Done;
    });
    return provider;
}

// ---- Accessors ----

std::shared_ptr<CRWLayouts> CRWDocument::Layouts() {
    if (!storage_) return nullptr;
    auto children = storage_->GetChildren(id_);
    while (children->MoveNext()) {
        auto child = QueryInterface<IRWObject>(children->Current());
        if (child && child->ObjectType() == RWObjectType::Layouts) {
            return std::dynamic_pointer_cast<CRWLayouts>(child);
        }
    }
    return nullptr;
}

std::shared_ptr<CRWDocumentManipulator> CRWDocument::DocumentManipulator(bool skipClear) {
    if (!skipClear && !manipulatorPrepared_ && documentDefinition_) {
        // Set first: the clean-up's own manipulations come back here.
        manipulatorPrepared_ = true;
        ClearDefinitionControls();
    }
    return documentManipulator_;
}

void CRWDocument::ClearDefinitionControls() {
    for (const int32_t tree : kTreesToClean) {
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Failed;
        const auto root = ReportAndSwallow(kClass, "DocumentManipulator", std::shared_ptr<IDefinitionNode>(),
                                           [&] { return documentDefinition_->GetTree(tree); });
        if (root) ClearControls(root, errorInfo, status);
    }
}

// A tree from outside can be deeper than the stack, so it is walked without recursion: the nodes
// are listed root first, each before its children, and worked from the end of the list. Each node
// is thus worked after everything below it and children from the last, so removing a control
// group-by section never shifts a node still to come.
void CRWDocument::ClearControls(const std::shared_ptr<IDefinitionNode>& root, ErrorInfoPtr& errorInfo,
                                RWStatus& status) {
    RunTraced(kClass, "ClearControls", errorInfo, status, [&] {
        const auto nodes = NodesRootFirst(RWRequire(root, "node"));
        for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
            if ((*node)->NodeType() == server::kNodeTemplate) {
                const auto templateNode = RWRequire(QueryInterface<ITemplateNode>(*node), "template node");
                if (const auto controls = templateNode->ControlList()) controls->Clear();
            }
            if (*node != root && IsControlGroupBySection(*node)) {
                RWStatus removed = RWStatus::Failed;
                RWRequire(DocumentManipulator(false), "document manipulator")
                    ->ManipRemoveControlGroupBySection((*node)->NodeKey(), errorInfo, removed);
                if (removed == RWStatus::Failed) return RWStatus::Failed;
            }
        }
        return RWStatus::Done;
    });
}

std::vector<std::shared_ptr<IDefinitionNode>> CRWDocument::NodesRootFirst(
    const std::shared_ptr<IDefinitionNode>& root) {
    std::vector<std::shared_ptr<IDefinitionNode>> nodes;
    std::vector<std::shared_ptr<IDefinitionNode>> pending{root};
    std::vector<std::shared_ptr<IDefinitionNode>> children;
    while (!pending.empty()) {
        nodes.push_back(std::move(pending.back()));
        pending.pop_back();
        children.clear();
        for (auto child = nodes.back()->FirstChild(); child; child = child->NextSibling()) {
            children.push_back(child);
        }
        // Pushed from the last so that the first child is the next taken.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return nodes;
}

// The node type first: a cast that fails costs a search of every base. Every node is of the
// server's one node class, so where its section face lies is learnt once.
bool CRWDocument::IsControlGroupBySection(const std::shared_ptr<IDefinitionNode>& node) {
    if (node->NodeType() != server::kNodeSection) return false;
    const auto section = QueryInterfaceByClass<ISectionNode>(node);
    return section && section->SectionType() == server::kSectionControlGroupBy;
}

// Walked without recursion, in document order: a wrapper's children are worked before its next
// sibling.
std::vector<std::shared_ptr<IDefinitionNode>> CRWDocument::CleanedChildren(const IDefinitionNode& node) {
    struct Pending {
        std::shared_ptr<IDefinitionNode> node;
        bool wrapped;  // a child of a control group-by section
    };
    std::vector<std::shared_ptr<IDefinitionNode>> children;
    std::vector<Pending> pending{{node.FirstChild(), false}};
    while (!pending.empty()) {
        auto [child, wrapped] = std::move(pending.back());
        pending.pop_back();
        if (!child) continue;
        pending.push_back({child->NextSibling(), wrapped});
        if (IsControlGroupBySection(child)) pending.push_back({child->FirstChild(), true});
        else if (!wrapped || !IsLevelBand(child)) children.push_back(std::move(child));
    }
    return children;
}

std::shared_ptr<CRWSection> CRWDocument::PageFooter() {
    return storage_ ? storage_->FindSection(id_, RWSectionType::PageFooter) : nullptr;
}

std::shared_ptr<CRWSection> CRWDocument::PageHeader() {
    return storage_ ? storage_->FindSection(id_, RWSectionType::PageHeader) : nullptr;
}

std::shared_ptr<CRWDocumentFace> CRWDocument::Face() {
    auto face = face_.lock();
    if (!face) {
        face = std::make_shared<CRWDocumentFace>(shared_from_this());
        face_ = face;
    }
    return face;
}

// ---- Load ----

void CRWDocument::Load(const std::shared_ptr<IServerSession>& session,
                       const std::shared_ptr<IDocumentDefinition2>& definition, bool loadPreferences,
                       ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Load", errorInfo, status, [&] {
        // A second load would register a second set of children beside the first.
        if (RWRequire(storage_, "object registry")->GetChildCount(id_) > 0) {
            throw RWError(errors::InvalidProcedureCall, "The document is already loaded");
        }
        // The definition is needed only to make an instance: a host that set the instance first
        // may load without one (the currency settings then keep their defaults).
        const auto source = QueryInterface<IDefinitionSource>(definition);
        if (!documentInstance_) RWRequire(source, "definition source");  // before anything is built
        RWLoadCurrencySettings(source, projectDefaults_);
        if (FailedCall(errorInfo, *this, &CRWDocument::ConstructChildren)) return RWStatus::Failed;
        session_ = session;
        if (!documentInstance_) {
            const auto service = QueryInterface<IInstanceService>(
                RWRequire(session, "server session")->GetService(kInstanceService));
            documentInstance_ = RWRequire(service, "instance service")->CreateInstance(source, nullptr, 0, nullptr);
        }
        documentDefinition_ = RWRequire(documentInstance_, "document instance")->Definition();
        return LoadParts(loadPreferences, errorInfo);
    });
}

RWStatus CRWDocument::LoadParts(bool loadPreferences, ErrorInfoPtr& errorInfo) {
    constexpr RWStatus failed = RWStatus::Failed;
    auto& properties = *RWRequire(properties_, "document properties");
    if (loadPreferences && FailedCall(errorInfo, *this, &CRWDocument::LoadPreferences)) return failed;
    if (FailedCall(errorInfo, properties, &CRWDocumentProperties::Load)) return failed;
    if (FailedCall(errorInfo, *RWRequire(datasets_, "datasets"), &CRWDatasets::Load)) return failed;
    // A document stored before version 1 carries no default formatting of its own.
    if (properties.DocumentVersion() < 1 &&
        FailedCall(errorInfo, *RWRequire(defaults_, "defaults"), &CRWDefaults::Initialize)) {
        return failed;
    }
    // The layouts and fields are read anew: names gathered before stand for nothing now.
    if (nameManager_) nameManager_->ForgetNamesInScope();
    if (FailedCall(errorInfo, *RWRequire(Layouts(), "layouts"), &CRWLayouts::Load)) return failed;
    if (FailedCall(errorInfo, *RWRequire(references_, "references"), &CRWReferences::FinalizeLoad)) {
        return failed;
    }
    RWRequire(condFmt_, "conditional formatting")->InvalidateCache();
    isDirty_ = false;
    RWRequire(undoStack_, "undo log")->Clear();
    return RWStatus::Done;
}

// The document's own children, in registry order: its page header, the layout list, its page
// footer. Each is registered only once it is constructed.
void CRWDocument::ConstructChildren(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ConstructChildren", errorInfo, status, [&] {
        auto& storage = *RWRequire(storage_, "object registry");
        const auto registerChild = [&](const std::shared_ptr<IRWObject>& child) {
            return !FailedCall(errorInfo, storage, &CRWStorage::Add1, child, id_);
        };
        const auto section = [&](RWSectionType type) {
            auto made = std::make_shared<CRWSection>();
            return !FailedCall(errorInfo, *made, &CRWSection::Construct, *this, std::string(), type) &&
                   registerChild(made);
        };
        const auto layouts = [&] {
            auto made = std::make_shared<CRWLayouts>();
            return !FailedCall(errorInfo, *made, &CRWLayouts::Construct, *this, std::string()) &&
                   registerChild(made);
        };
        const bool made = section(RWSectionType::PageHeader) && layouts() && section(RWSectionType::PageFooter);
        return made ? RWStatus::Done : RWStatus::Failed;
    });
}

namespace {

struct Preferences {
    bool read = false;
    int32_t rulerUnit = 0;
    int32_t gridSize = 0;
};

// The user's settings, read as a call of the preferences reader: not read (`errorInfo` filled)
// when it cannot initialise; raises what it raises.
Preferences ReadPreferences(const std::shared_ptr<IServerSession>& session, ErrorInfoPtr& errorInfo) {
    const ServiceCall running(service::Preferences);
    const auto reader = RWRequire(CreateComponent<IPreferencesReader>(clsid::PreferencesReader), "preferences reader");
    if (FailedCall(errorInfo, *reader, &IPreferencesReader::Initialize, session)) return {};
    const auto group = RWRequire(RWRequire(reader->Root(), "preferences")->Group(), "preferences");
    return {true, group->RulerUnit(), group->GridSize()};
}

}  // namespace

void CRWDocument::LoadPreferences(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "LoadPreferences", errorInfo, status, [&] {
        auto& properties = *RWRequire(properties_, "document properties");
        const Preferences preferences = ReadPreferences(session_, errorInfo);
        if (!preferences.read) return RWStatus::Failed;
        const int32_t ruler = preferences.rulerUnit;
        if (ruler == 0 || ruler == 1) {
            properties.SetRulerMode(ruler);
        } else {
            const int32_t measurement = GetMeasurementSystem();
            if (measurement == 0 || measurement == 1) properties.SetRulerMode(1 - measurement);
        }
        const int32_t grid = preferences.gridSize;
        const int32_t rulerMode = properties.RulerMode();
        if (rulerMode == 0 || rulerMode == 1) {
            const double step = GridStep(grid, rulerMode);
            properties.SetGridX(step);
            properties.SetGridY(step);
        }
        return RWStatus::Done;
    });
}

// ---- Save ----

// The save is one step: a part that fails takes back what the parts before it sent and wrote, so
// the server holds the whole save or nothing of it, and the document stays to be saved.
void CRWDocument::Save(ErrorInfoPtr& errorInfo, RWStatus& status) {
    EditBatch step(this);
    RunTraced(kClass, "Save", errorInfo, status, [&] {
        // Opened before anything is written: a save writes into the definition's formats in place.
        if (step.OpenNow(errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        // Dropped by the server, a save leaves nothing of the model to take back but the keys it kept
        // of nodes made on the way, which the batch's take-back makes it forget, and its saved state.
        std::optional<LoggedSends> covered;
        if (undoStack_) covered.emplace(*undoStack_);
        const auto saved = [&](const auto& part, const char* what) {
            auto& required = *RWRequire(part, what);
            return !FailedCall(errorInfo, required, &std::remove_reference_t<decltype(required)>::Save);
        };
        const bool allSaved = saved(datasets_, "datasets") && saved(Layouts(), "layouts") &&
                              saved(PageFooter(), "page footer") && saved(PageHeader(), "page header") &&
                              saved(properties_, "document properties");
        return allSaved ? RWStatus::Done : RWStatus::Failed;
    });
    if (step.End(errorInfo, status) == RWStatus::Failed) return;
    // Only a save that stood tells the properties what the definition holds now.
    std::function<void()> keptBefore = properties_ ? properties_->Saved() : nullptr;
    // Made inside another call, the save goes with that call should it fall.
    if (documentManipulator_) {
        documentManipulator_->OnCallFalls(
            [this, dirty = isDirty_, prepared = manipulatorPrepared_, keptBefore = std::move(keptBefore)] {
                isDirty_ = dirty;
                manipulatorPrepared_ = prepared;
                if (keptBefore) keptBefore();
            });
    }
    isDirty_ = false;
    manipulatorPrepared_ = false;
}

void CRWDocument::SaveToXML(std::shared_ptr<CRWStringConcatenator>& buffer, ErrorInfoPtr& errorInfo,
                            RWStatus& status) {
    RunTraced(kClass, "SaveToXML", errorInfo, status, [&] {
        if (!buffer) {
            // Sized from the last whole text, with room to grow, so that a save rarely moves it.
            const auto estimate = std::min<std::size_t>(lastXMLSize_ + lastXMLSize_ / 8, INT32_MAX);
            auto made = std::make_shared<CRWStringConcatenator>();
            if (FailedCall(errorInfo, *made, &CRWStringConcatenator::Initialize,
                           std::max(kNewBuilderCapacity, static_cast<int32_t>(estimate)))) {
                return RWStatus::Failed;
            }
            buffer = std::move(made);
        }
        const RWStatus written = AppendDocumentXML(*buffer, errorInfo);
        if (written == RWStatus::Done) lastXMLSize_ = buffer->Length();
        return written;
    });
}

namespace {

// Each item of `items` writes its own element; the first that fails ends the walk.
template <class Item>
bool AllWrite(IZEPIterator& items, CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo) {
    return !AnyOf<Item>(items, [&](Item& item) {
        return FailedCall(errorInfo, item, &Item::SaveToXML, buffer);
    });
}

}  // namespace

// "eD" holds, in this order: the properties, the datasets, the page header, the layouts and the
// page footer.
RWStatus CRWDocument::AppendDocumentXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo) {
    const auto text = [&](std::string_view xml) {
        return !FailedCall(errorInfo, buffer, &CRWStringConcatenator::Append, xml);
    };
    const auto part = [&](const auto& writer, const char* what) {
        auto& required = *RWRequire(writer, what);
        return !FailedCall(errorInfo, required, &std::remove_reference_t<decltype(required)>::SaveToXML, buffer);
    };
    const auto layouts = [&] {
        const auto items = RWRequire(Layouts(), "layouts")->GetIterator();
        return AllWrite<CRWLayout>(*RWRequire(items, "iterator"), buffer, errorInfo);
    };
    const bool written = RWXMLWriter(buffer, errorInfo).Text("<eD").Attribute("aID", id_).Text(">").Status() ==
                             RWStatus::Done &&
                         part(properties_, "document properties") && part(datasets_, "datasets") &&
                         part(PageHeader(), "page header") && layouts() && part(PageFooter(), "page footer") &&
                         text("</eD>");
    return written ? RWStatus::Done : RWStatus::Failed;
}

// ---- Dialogs ----

RWStatus CRWDocument::ShowPickDatasetDialog(ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(kClass, "ShowPickDatasetDialog", errorInfo, status, [&] {
        std::shared_ptr<IServerObject> picked;
        bool takeFormatting = false;
        const RWStatus shown = StatusOf(errorInfo, [&](auto& info, auto& st) {
            RWRequire(RWDialogs().NewPickDataset(), "dataset dialog")->LoadForm(*this, picked, takeFormatting, info, st);
        });
        if (shown != RWStatus::Done) return shown;
        const auto layout = RWRequire(RWRequire(selection_, "selection")->CurrentLayout(), "current layout");
        const auto field = RWCastToFieldGridGraph(
            RWRequire(RWRequire(layout->Selection(), "layout selection")->SelectedField(), "selected field"));
        const RWStatus populated = StatusOf(errorInfo, [&](auto& info, auto& st) {
            RWRequire(field, "selected grid/graph")->PopulateTemplate(picked, takeFormatting ? 1 : 2, info, st);
        });
        return populated == RWStatus::Failed ? RWStatus::Failed : RWStatus::Done;
    });
    return status;
}

RWStatus CRWDocument::ShowViewFilterDialog(bool flag, ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(kClass, "ShowViewFilterDialog", errorInfo, status, [&] {
        const RWStatus shown = StatusOf(errorInfo, [&](auto& info, auto& st) {
            RWRequire(RWDialogs().NewTemplateFilter(), "view filter dialog")->LoadForm(*this, flag, info, st);
        });
        return shown == RWStatus::NotApplicable || shown == RWStatus::Failed ? shown : RWStatus::Done;
    });
    return status;
}

// ---- Which dialogs may be shown ----

RWSelectionMode CRWDocument::SelectionMode() { return RWRequire(selection_, "selection")->Mode(); }

void CRWDocument::CanShowCondFormattingDialog(bool forSelection, bool& result, ErrorInfoPtr& errorInfo,
                                              RWStatus& status) {
    RunTraced(kClass, "CanShowCondFormattingDialog", errorInfo, status, [&] {
        if (!forSelection) {
            result = true;
            return RWStatus::Done;
        }
        const RWSelectionMode mode = SelectionMode();
        const auto layoutSelection = RWRequire(RWRequire(selection_->CurrentLayout(), "current layout")->Selection(),
                                               "layout selection");
        if (mode == RWSelectionMode::Fields) {
            std::shared_ptr<CRWSelectedFieldsIterator> fields;
            if (StatusOf(errorInfo, [&](auto& info, auto& st) {
                    RWRequire(layoutSelection->SelectedFields(), "selected fields")->GetIterator(fields, info, st);
                }) == RWStatus::Failed) {
                return RWStatus::Failed;
            }
            if (AnyOf<IRWField>(*RWRequire(fields, "iterator"), [](IRWField& field) { return !IsGridGraph(field); })) {
                result = true;
            }
        } else if (mode == RWSelectionMode::Subsection) {
            const auto subsection = RWRequire(layoutSelection->SelectedSubsection(), "selected subsection");
            if (RWRequire(subsection->Section(), "section")->SectionType() != RWSectionType::Detail) result = true;
        }
        return RWStatus::Done;
    });
}

void CRWDocument::CanShowFormattingDialog(bool& result, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "CanShowFormattingDialog", errorInfo, status, [&] {
        const RWSelectionMode mode = SelectionMode();
        if (mode == RWSelectionMode::Fields || mode == RWSelectionMode::Subsection) result = true;
        return RWStatus::Done;
    });
}

void CRWDocument::CanShowPropertiesDialog(bool& result, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "CanShowPropertiesDialog", errorInfo, status, [&] {
        const RWSelectionMode mode = SelectionMode();
        if (mode == RWSelectionMode::Fields || mode == RWSelectionMode::Subsection) result = true;
        return RWStatus::Done;
    });
}

void CRWDocument::CanShowPickDatasetDialog(bool& result, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "CanShowPickDatasetDialog", errorInfo, status, [&] {
        if (SelectionMode() != RWSelectionMode::Fields) return RWStatus::Done;
        const auto layout = RWRequire(selection_->CurrentLayout(), "current layout");
        const auto field = RWRequire(layout->Selection(), "layout selection")->SelectedField();
        if (field && IsGridGraph(*field)) result = true;
        return RWStatus::Done;
    });
}

void CRWDocument::CanShowViewFilterDialog(bool forSelection, bool& result, ErrorInfoPtr& errorInfo,
                                          RWStatus& status) {
    RunTraced(kClass, "CanShowViewFilterDialog", errorInfo, status, [&] {
        if (forSelection) {
            if (SelectionMode() != RWSelectionMode::Fields) return RWStatus::Done;
            const auto layout = RWRequire(selection_->CurrentLayout(), "current layout");
            const auto selected = RWRequire(RWRequire(layout->Selection(), "layout selection")->SelectedFields(),
                                            "selected fields");
            if (selected->Count() != 1) return RWStatus::Done;
            std::shared_ptr<CRWSelectedFieldsIterator> fields;
            if (StatusOf(errorInfo, [&](auto& info, auto& st) { selected->GetIterator(fields, info, st); }) ==
                RWStatus::Failed) {
                return RWStatus::Failed;
            }
            if (AnyOf<IRWField>(*RWRequire(fields, "iterator"), IsGridGraph)) result = true;
            return RWStatus::Done;
        }
        // Before a load there are no layouts to search: that is an error, as for the other rules.
        bool found = false;
        if (FindGridGraph(*RWRequire(Layouts(), "layouts"), found, errorInfo) == RWStatus::Failed) {
            return RWStatus::Failed;
        }
        if (found) result = true;
        return RWStatus::Done;
    });
}

// ---- Teardown ----

// Parts are torn down in an order where each still finds what it relies on; one that fails does
// not keep the others from going, so that a broken part never leaks the rest of the document.
// A part that is missing (never made, or the document never loaded) is skipped.
void CRWDocument::Terminate() {
    if (terminated_) return;
    terminated_ = true;
    const auto step = [](auto&& body) {
        // Never raises, not even when the error reporter itself fails.
        TrapSilently(0, [&] {
            return ReportAndSwallow(kClass, "Terminate", 0, [&] {
                body();
                return 0;
            });
        });
    };
    constexpr auto mode = TerminateMode::WholeDocument;
    const auto terminate = [&](const auto& part) {
        step([&] {
            if (part) part->Terminate(mode);
        });
    };
    terminate(datasets_);
    terminate(defaults_);
    terminate(gridGraphTargets_);
    step([&] {
        if (auto layouts = Layouts()) layouts->Terminate(mode);
    });
    terminate(documentManipulator_);
    step([&] {
        if (observers_) observers_->Terminate();
    });
    step([&] {
        if (auto footer = PageFooter()) footer->Terminate(mode);
    });
    step([&] {
        if (auto header = PageHeader()) header->Terminate(mode);
    });
    terminate(properties_);
    terminate(references_);
    terminate(selection_);
    terminate(undoStack_);
    terminate(nameManager_);
    terminate(storage_);
    ReleaseParts();
}

CRWPictureCache& CRWDocument::PictureCache() {
    if (!pictureCache_) pictureCache_ = std::make_shared<CRWPictureCache>();
    return *pictureCache_;
}

void CRWDocument::ReleaseParts() {
    condFmt_.reset();
    datasets_.reset();
    defaults_.reset();
    documentDefinition_.reset();
    documentInstance_.reset();
    session_.reset();
    gridGraphTargets_.reset();
    documentManipulator_.reset();
    nameManager_.reset();
    observers_.reset();
    properties_.reset();
    pictureCache_.reset();
    references_.reset();
    parent_.reset();
    selection_.reset();
    storage_.reset();
    undoStack_.reset();
    widgets_.reset();
}

}  // namespace rw
