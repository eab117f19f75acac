#include "layout/CRWLayout.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWXMLWriter.h"
#include "core/modRWCalls.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWUserMessages.h"
#include "data/CRWDataset.h"
#include "data/CRWDatasets.h"
#include "data/CRWSort.h"
#include "data/CRWSorts.h"
#include "editing/CRWLayoutSelection.h"
#include "formatting/CRWLayoutProperties.h"
#include "layout/CRWBody.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroupUnit.h"
#include "layout/CRWGroupUnits.h"
#include "layout/CRWGroups.h"
#include "layout/CRWLayoutFace.h"
#include "layout/CRWLayoutSections.h"
#include "layout/CRWLayoutSubsections.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "layout/RWBandLookups.h"
#include "properties/modRWPropSets.h"
#include "reportwriting/server/IDocumentDefinition.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/HeldRecords.h"
#include "tracking/LoggedSends.h"
#include "tracking/NotificationLock.h"
#include "tracking/UndoGroup.h"
#include "tracking/EditBatch.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWLayout";

// What reading one band node does, by the node's server section type.
enum class NodeAction { Nothing, ReportHeader, ReportFooter, PageHeader, PageFooter, Level, Body };

struct NodeRow {
    int32_t serverType;
    NodeAction action;
    bool enter;  // whether the node's children are read after it
};

constexpr NodeRow kLoadNodeRows[] = {
    {1, NodeAction::Nothing, true},        // container
    {2, NodeAction::ReportHeader, false},  //
    {3, NodeAction::ReportFooter, false},  //
    {4, NodeAction::PageHeader, false},    // a tree root fills the document's own
    {5, NodeAction::PageFooter, false},    // a tree root fills the document's own
    {6, NodeAction::Level, true},          // group-by level: its header and footer are its own to read
    {9, NodeAction::Body, false},          // the body reads its detail sections
    // A control's group-by section stands for the bands it wraps: the clean-up before the first
    // edit lifts them into its place (CRWDocument::ClearControls).
    {server::kSectionControlGroupBy, NodeAction::Nothing, true},
};
constexpr NodeRow kOtherNode{0, NodeAction::Nothing, false};

const NodeRow& RowOf(int32_t serverType) {
    for (const auto& row : kLoadNodeRows) {
        if (row.serverType == serverType) return row;
    }
    return kOtherNode;
}

int32_t ServerSectionType(const IDefinitionNode& node) {
    const auto face = QueryInterface<ISectionNode>(const_cast<IDefinitionNode&>(node).Definition());
    return face ? face->SectionType() : 0;
}

// A layout node's format keeps the name its layout showed when that is not the node's own name.
// An unnamed node would otherwise be given a default name by its place among the layouts, which a
// move changes, and a rename would not outlive the document.
constexpr const char* kNameSet = "FormattingAppearance";
constexpr const char* kNameProperty = "Name";
constexpr const char* kDefaultDatasetProperty = "DefaultDatasetID";

std::string SavedName(const std::shared_ptr<IServerObject>& format) {
    Variant name;
    if (!RWGetPropertyValue(RWGetPropertySet(format, kNameSet), kNameProperty, name) || name.IsNull()) return {};
    return name.ToString();
}

// The name a layout node gives its layout: the one saved with it, else the node's own.
std::string NameOf(const IDefinitionNode& node) {
    const std::string saved = SavedName(node.Format());
    return saved.empty() ? node.Name() : saved;
}

// Each layout of `document` keeps its default dataset where a reload reads it; status 3 at the
// first that fails.
RWStatus KeepEveryDefaultDatasetForReload(CRWDocument& document, ErrorInfoPtr& errorInfo) {
    const auto layouts = RWRequire(document.Layouts(), "layouts")->GetIterator();
    while (layouts->MoveNext()) {
        if (RWCallFailed(errorInfo, *RWRequire(QueryInterface<CRWLayout>(layouts->Current()), "layout"),
                         &CRWLayout::KeepDefaultDatasetForReload))
            return RWStatus::Failed;
    }
    return RWStatus::Done;
}

// The report ID of the definition's default dataset; empty without one.
std::string DefinitionDefaultDataset(CRWDocument& document) {
    const auto entries = RWRequire(document.VKBDocumentDefinition(), "document definition")->Datasets();
    const auto entry = entries ? entries->Default() : nullptr;
    const auto report = entry ? entry->Report() : nullptr;
    return report ? report->ID() : std::string();
}

// Runs `part`'s member with the trailing error information and status; true when it failed.
template <class Part, class Member, class... Args>
bool Fails(ErrorInfoPtr& errorInfo, const std::shared_ptr<Part>& part, const char* what, Member member, Args&&... args) {
    return RWCallFailed(errorInfo, *RWRequire(part, what), member, std::forward<Args>(args)...);
}

// A new companion, initialised with `init`, kept in `companion` when that succeeds.
template <class Companion, class Init>
bool MadeCompanion(std::shared_ptr<Companion>& companion, Init init, ErrorInfoPtr& errorInfo, CRWDocument& document,
                   CRWLayout& layout) {
    auto made = std::make_shared<Companion>();
    if (RWCallFailed(errorInfo, *made, init, document, layout)) return false;
    companion = std::move(made);
    return true;
}

}  // namespace

void CRWLayout::Construct(CRWDocument& document, const std::string& id, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Construct", errorInfo, status, [&] {
        document_ = &document;
        id_ = id.empty() ? document.NextID() : id;
        // Each companion is kept only once it is initialised; those after a failure stay unset.
        return MadeCompanion(properties_, &CRWLayoutProperties::Initialize, errorInfo, document, *this) &&
                       MadeCompanion(sections_, &CRWLayoutSections::Construct, errorInfo, document, *this) &&
                       MadeCompanion(selection_, &CRWLayoutSelection::Initialize, errorInfo, document, *this) &&
                       MadeCompanion(subsections_, &CRWLayoutSubsections::Construct, errorInfo, document, *this)
                   ? RWStatus::Done
                   : RWStatus::Failed;
    });
}

void CRWLayout::ConstructChildren(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ConstructChildren", errorInfo, status, [&] {
        auto& document = RWBoundDocument(document_);
        const auto section = [&](RWSectionType type) {
            return RWNewChild<CRWSection>(document, id_, std::string(), errorInfo, type) != nullptr;
        };
        const bool made = section(RWSectionType::PageHeader) && section(RWSectionType::ReportHeader) &&
                          RWNewChild<CRWGroups>(document, id_, std::string(), errorInfo) != nullptr &&
                          section(RWSectionType::ReportFooter) && section(RWSectionType::PageFooter);
        return made ? RWStatus::Done : RWStatus::Failed;
    });
}

// ---- Bands ----

CRWDocument& CRWLayout::OwnerDocument() { return RWBoundDocument(document_); }

std::shared_ptr<CRWSection> CRWLayout::PageHeader() { return RWSectionOf(document_, id_, RWSectionType::PageHeader); }
std::shared_ptr<CRWSection> CRWLayout::ReportHeader() { return RWSectionOf(document_, id_, RWSectionType::ReportHeader); }
std::shared_ptr<CRWSection> CRWLayout::ReportFooter() { return RWSectionOf(document_, id_, RWSectionType::ReportFooter); }
std::shared_ptr<CRWSection> CRWLayout::PageFooter() { return RWSectionOf(document_, id_, RWSectionType::PageFooter); }

std::shared_ptr<CRWGroups> CRWLayout::Groups() {
    if (!document_ || !document_->Storage()) return nullptr;
    return QueryInterface<CRWGroups>(RWFirstChildOfType(*document_->Storage(), id_, RWObjectType::Groups));
}

std::shared_ptr<CRWBody> CRWLayout::GroupsBody() {
    const auto groups = Groups();
    return groups ? groups->GetBody() : nullptr;
}

std::shared_ptr<CRWBody> CRWLayout::Body() {
    if (auto body = GroupsBody()) return body;
    const auto groups = Groups();
    for (auto level = groups ? groups->GetChild() : nullptr; level; level = level->Child()) {
        if (auto body = level->Body()) return body;
    }
    return nullptr;
}

std::shared_ptr<CRWDataset> CRWLayout::DefaultDataset() {
    if (defaultDatasetID_.empty() || !document_ || !document_->Datasets()) return nullptr;
    return document_->Datasets()->Item(defaultDatasetID_);
}

// ---- Loading ----

void CRWLayout::LoadNoGenericNodes(const std::shared_ptr<IDefinitionNode>& contentRoot,
                                   const std::shared_ptr<IDefinitionNode>& pageHeaderRoot,
                                   const std::shared_ptr<IDefinitionNode>& pageFooterRoot, ErrorInfoPtr& errorInfo,
                                   RWStatus& status) {
    RunTraced(kClass, "LoadNoGenericNodes", errorInfo, status, [&] {
        auto& document = RWBoundDocument(document_);
        const auto definition = RWRequire(document.VKBDocumentDefinition(), "document definition");
        if (RWCallFailed(errorInfo, *this, &CRWLayout::ConstructChildren)) return RWStatus::Failed;
        comKey_ = RWRequire(contentRoot, "content root")->NodeKey();
        if (Fails(errorInfo, properties_, "layout properties", &CRWLayoutProperties::Load,
                  QueryInterface<IServerObject>(definition), std::shared_ptr<IServerObject>(contentRoot->Format())))
            return RWStatus::Failed;
        const auto datasets = definition->Datasets();
        if (const auto entry = datasets ? datasets->Default() : nullptr)
            defaultDatasetID_ = RWRequire(entry->Report(), "dataset report")->ID();
        // The layout's own page sections stay unread: they would only hold a second copy of the
        // strips of the document's, which edits through either copy leave behind the other. The
        // layout gets page sections of its own once it has a layout node.
        const bool loaded =
            !RWCallFailed(errorInfo, *this, &CRWLayout::LoadDocumentPageSection, pageHeaderRoot,
                          RWRequire(document.PageHeader(), "page header")) &&
            !RWCallFailed(errorInfo, *this, &CRWLayout::LoadNode, contentRoot, std::string()) &&
            !RWCallFailed(errorInfo, *this, &CRWLayout::LoadDocumentPageSection, pageFooterRoot,
                          RWRequire(document.PageFooter(), "page footer"));
        if (!loaded) return RWStatus::Failed;
        // A document read as one layout is named as a reading of it split into layouts names its
        // first, so a layout added or imported later takes the next name.
        RWRequire(properties_, "layout properties")->SetName(contentRoot->Name());
        SettleHorizontalHeight();
        return RWStatus::Done;
    });
}

void CRWLayout::Load(const std::shared_ptr<IDefinitionNode>& node, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Load", errorInfo, status, [&] {
        auto& document = RWBoundDocument(document_);
        if (RWCallFailed(errorInfo, *this, &CRWLayout::ConstructChildren)) return RWStatus::Failed;
        comKey_ = RWRequire(node, "layout node")->NodeKey();
        const std::shared_ptr<IServerObject> format = node->Format();
        // The default dataset is settled before the bands are read, so that the sorts they hold are
        // checked against it.
        Variant candidate;
        RWGetPropertyValue(RWGetPropertySet(format, propset::FormattingLayout), kDefaultDatasetProperty, candidate);
        std::string datasetID = candidate.IsEmpty() || candidate.IsNull() ? std::string() : candidate.ToString();
        const auto datasets = RWRequire(document.VKBDocumentDefinition(), "document definition")->Datasets();
        if (datasetID.empty() && datasets && datasets->Count() > 0) {
            if (const auto entry = datasets->Default()) datasetID = RWRequire(entry->Report(), "dataset report")->ID();
        }
        if (!datasetID.empty()) defaultDatasetID_ = datasetID;
        for (auto child = node->FirstChild(); child; child = child->NextSibling()) {
            if (RWCallFailed(errorInfo, *this, &CRWLayout::LoadNode, child, std::string())) return RWStatus::Failed;
        }
        RWRequire(properties_, "layout properties")->SetName(NameOf(*node));
        if (RWCallFailed(errorInfo, *properties_, &CRWLayoutProperties::Load, format, format)) return RWStatus::Failed;
        SettleHorizontalHeight();
        return RWStatus::Done;
    });
}

void CRWLayout::LoadDocumentPageSection(const std::shared_ptr<IDefinitionNode>& root,
                                        const std::shared_ptr<CRWSection>& section, ErrorInfoPtr& errorInfo,
                                        RWStatus& status) {
    RunTraced(kClass, "LoadDocumentPageSection", errorInfo, status, [&] {
        if (RWCallFailed(errorInfo, *this, &CRWLayout::LoadNode, root, std::string())) return RWStatus::Failed;
        // The tree's root is the document's page section whatever type it records: left unread,
        // the section would be saved, and shown, as hidden.
        if (section->COMKey() == root->NodeKey()) return RWStatus::Done;
        return RWCallFailed(errorInfo, *section, &CRWSection::Load, root) ? RWStatus::Failed : RWStatus::Done;
    });
}

// Band nodes are read in document order with a stack of their parents' remaining children, so a
// chain of any depth costs constant stack.
void CRWLayout::LoadNode(const std::shared_ptr<IDefinitionNode>& node, const std::string& parentLevelID,
                         ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "LoadNode", errorInfo, status, [&] {
        struct Remaining {
            std::shared_ptr<IDefinitionNode> next;
            std::string parentLevelID;
        };
        std::vector<Remaining> pending;
        const auto read = [&](const std::shared_ptr<IDefinitionNode>& band, std::string parent) {
            bool enter = false;
            if (LoadOneNode(band, parent, enter, errorInfo) == RWStatus::Failed) return false;
            if (enter) pending.push_back({band->FirstChild(), std::move(parent)});
            return true;
        };
        if (!read(RWRequire(node, "band node"), parentLevelID)) return RWStatus::Failed;
        while (!pending.empty()) {
            auto current = pending.back().next;
            if (!current) {
                pending.pop_back();
                continue;
            }
            pending.back().next = current->NextSibling();
            if (!read(current, pending.back().parentLevelID)) return RWStatus::Failed;
        }
        return RWStatus::Done;
    });
}

RWStatus CRWLayout::LoadOneNode(const std::shared_ptr<IDefinitionNode>& node, std::string& parentLevelID, bool& enter,
                                ErrorInfoPtr& errorInfo) {
    auto& document = RWBoundDocument(document_);
    const NodeRow& row = RowOf(ServerSectionType(*node));
    enter = row.enter;
    const auto loadSection = [&](const std::shared_ptr<CRWSection>& section) {
        return Fails(errorInfo, section, "section", &CRWSection::Load, node) ? RWStatus::Failed : RWStatus::Done;
    };
    const bool root = node->Parent() == nullptr;
    switch (row.action) {
        case NodeAction::Nothing: return RWStatus::Done;
        case NodeAction::ReportHeader: return loadSection(ReportHeader());
        case NodeAction::ReportFooter: return loadSection(ReportFooter());
        case NodeAction::PageHeader: return loadSection(root ? document.PageHeader() : PageHeader());
        case NodeAction::PageFooter: return loadSection(root ? document.PageFooter() : PageFooter());
        case NodeAction::Level: {
            auto level = std::make_shared<CRWGroup>();
            if (RWCallFailed(errorInfo, *level, &CRWGroup::Construct, document, std::string()) ||
                Place(level, parentLevelID, errorInfo) == RWStatus::Failed ||
                RWCallFailed(errorInfo, *level, &CRWGroup::Load, node))
                return RWStatus::Failed;
            parentLevelID = level->ID();
            return RWStatus::Done;
        }
        case NodeAction::Body: {
            auto body = std::make_shared<CRWBody>();
            const bool loaded = !RWCallFailed(errorInfo, *body, &CRWBody::Construct, document, std::string()) &&
                                Place(body, parentLevelID, errorInfo) == RWStatus::Done &&
                                !RWCallFailed(errorInfo, *body, &CRWBody::Load, node);
            return loaded ? RWStatus::Done : RWStatus::Failed;
        }
    }
    return RWStatus::Done;
}

RWStatus CRWLayout::Place(const std::shared_ptr<IRWObject>& band, const std::string& parentLevelID,
                          ErrorInfoPtr& errorInfo) {
    auto& storage = *RWRequire(RWBoundDocument(document_).Storage(), "object registry");
    if (parentLevelID.empty()) {
        return RWCallFailed(errorInfo, storage, &CRWStorage::Add1, band, RWRequire(Groups(), "group levels")->ID())
                   ? RWStatus::Failed
                   : RWStatus::Done;
    }
    const auto parent = RWRequire(QueryInterface<CRWGroup>(storage.GetObject(parentLevelID)), "group-by level");
    // A level whose node has no header still holds its content: first, where the header would
    // stand before it.
    const auto header = parent->GroupHeader();
    const bool placed =
        header ? !RWCallFailed(errorInfo, storage, &CRWStorage::Insert1, band, header->ID(), TreeRelation::After)
               : !RWCallFailed(errorInfo, storage, &CRWStorage::InsertByIndex1, band, parentLevelID, int32_t{1});
    return placed ? RWStatus::Done : RWStatus::Failed;
}

void CRWLayout::SettleHorizontalHeight() {
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    sections_->Reset(errorInfo, status);
    if (status == RWStatus::Failed) return;
    double tallest = 0;
    for (int32_t index = 1; index <= sections_->Count(); ++index) {
        const auto section = sections_->ItemByIndex(index);
        const auto subsections = section && section->RenderHorizontally() ? section->Subsections() : nullptr;
        if (!subsections) continue;
        const auto strips = subsections->GetIterator();
        while (strips->MoveNext()) {
            if (const auto strip = QueryInterface<CRWSubsection>(strips->Current()))
                tallest = std::max(tallest, strip->OwnHeight());
        }
    }
    horizontalHeight_ = tallest;
}

void CRWLayout::LoadFromXML(const XMLDOMElement& element, const std::string&, ErrorInfoPtr& errorInfo,
                            RWStatus& status) {
    status = Trapped(kClass, "LoadFromXML", errorInfo, [&] {
        RWFirstElementBelow(element, "eP");  // the properties are not read back
        return RWStatus::Done;
    });
}

// ---- Changes and persistence ----

std::shared_ptr<CRWLayoutSections> CRWLayout::Sections() {
    if (resetOwed_) RWCallIgnoringStatus(*this, &CRWLayout::PayOwedReset);
    return sections_;
}

std::shared_ptr<CRWLayoutSubsections> CRWLayout::Subsections() {
    if (resetOwed_) RWCallIgnoringStatus(*this, &CRWLayout::PayOwedReset);
    return subsections_;
}

void CRWLayout::PayOwedReset(ErrorInfoPtr& errorInfo, RWStatus& status) {
    if (!resetOwed_) {
        status = RWStatus::Done;
        return;
    }
    Reset(errorInfo, status);
}

void CRWLayout::Reset(ErrorInfoPtr& errorInfo, RWStatus& status) {
    resetOwed_ = false;
    RunTraced(kClass, "Reset", errorInfo, status, [&] {
        auto& document = RWBoundDocument(document_);
        NotificationLock lock(document.Observers());
        if (Fails(errorInfo, sections_, "section list", &CRWLayoutSections::Reset) ||
            Fails(errorInfo, subsections_, "subsection list", &CRWLayoutSubsections::Reset))
            return RWStatus::Failed;
        for (int32_t index = 1; index <= sections_->Count(); ++index) {
            const auto subsections = RWRequire(sections_->ItemByIndex(index), "section")->Subsections();
            if (subsections && RWCallFailed(errorInfo, *subsections, &CRWSubsections::RenameSubsections))
                return RWStatus::Failed;
        }
        return RWStatus::Done;
    });
}

RWStatus CRWLayout::SaveOwnPageSection(const std::shared_ptr<CRWSection>& section,
                                       const std::shared_ptr<CRWSection>& shared, ErrorInfoPtr& errorInfo) {
    if (!section || section->COMKey().empty()) return RWStatus::Done;
    if (shared && shared->COMKey() == section->COMKey()) return RWStatus::Done;  // the document saves it
    return RWCallFailed(errorInfo, *section, &CRWSection::Save) ? RWStatus::Failed : RWStatus::Done;
}

void CRWLayout::Save(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Save", errorInfo, status, [&] {
        auto& document = RWBoundDocument(document_);
        std::shared_ptr<IDefinitionNode> node;
        if (RWFindVKBNode(document, 1, comKey_, node, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        RWRequire(node, "layout node");
        // Only the one-layout form, whose layout is the content tree's root, keeps its page setup
        // in the definition; a layout node below the root reads its own format back on load.
        if (IsContentRoot(*node)) {
            if (Fails(errorInfo, properties_, "layout properties", &CRWLayoutProperties::Save,
                      QueryInterface<IServerObject>(document.VKBDocumentDefinition()),
                      std::shared_ptr<IServerObject>(node->Format())))
                return RWStatus::Failed;
        } else {
            const std::shared_ptr<IServerObject> format = RWGetNodeFormat(document, node);
            if (Fails(errorInfo, properties_, "layout properties", &CRWLayoutProperties::Save, format, format))
                return RWStatus::Failed;
            const std::string name = properties_->Name();
            RWSaveVKBPropertyValue(RWGetPropertySet(format, kNameSet), kNameProperty,
                                   Variant(name == node->Name() ? std::string() : name));
            KeepDefaultDatasetIn(format);
        }
        const bool saved = SaveOwnPageSection(PageHeader(), document.PageHeader(), errorInfo) == RWStatus::Done &&
                           !Fails(errorInfo, ReportHeader(), "report header", &CRWSection::Save) &&
                           !Fails(errorInfo, Groups(), "group levels", &CRWGroups::Save) &&
                           !Fails(errorInfo, ReportFooter(), "report footer", &CRWSection::Save) &&
                           SaveOwnPageSection(PageFooter(), document.PageFooter(), errorInfo) == RWStatus::Done;
        return saved ? RWStatus::Done : RWStatus::Failed;
    });
}

void CRWLayout::SaveDefaultDataset(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "SaveDefaultDataset", errorInfo, status, [&] {
        auto& document = RWBoundDocument(document_);
        std::shared_ptr<IDefinitionNode> node;
        if (RWFindVKBNode(document, 1, comKey_, node, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        if (!IsContentRoot(*RWRequire(node, "layout node"))) KeepDefaultDatasetIn(RWGetNodeFormat(document, node));
        return RWStatus::Done;
    });
}

void CRWLayout::KeepDefaultDatasetForReload(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "KeepDefaultDatasetForReload", errorInfo, status, [&] {
        auto& document = RWBoundDocument(document_);
        std::shared_ptr<IDefinitionNode> node;
        if (RWFindVKBNode(document, 1, comKey_, node, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        if (IsContentRoot(*RWRequire(node, "layout node"))) return RWStatus::Done;
        if (node->Format() || defaultDatasetID_ != DefinitionDefaultDataset(document))
            KeepDefaultDatasetIn(RWGetNodeFormat(document, node));
        return RWStatus::Done;
    });
}

// Only a move of the definition's default changes what another layout's node reads: a change
// that leaves it where it was touches this layout's node alone, so that one layout after another
// given the same default is no walk over every layout each.
RWStatus CRWLayout::KeepDefaultDatasetsForReload(CRWDocument& document, const std::string& definitionDefaultBefore,
                                                 ErrorInfoPtr& errorInfo) {
    if (DefinitionDefaultDataset(document) != definitionDefaultBefore)
        return KeepEveryDefaultDatasetForReload(document, errorInfo);
    RWStatus kept = RWStatus::Failed;
    KeepDefaultDatasetForReload(errorInfo, kept);
    return kept;
}

bool CRWLayout::IsContentRoot(const IDefinitionNode& node) { return ServerSectionType(node) == 1 && !node.Parent(); }

// The definition keeps one default dataset, the one changed last; each layout node keeps its own
// layout's, which a reload reads before the definition's.
void CRWLayout::KeepDefaultDatasetIn(const std::shared_ptr<IServerObject>& format) {
    RWSaveVKBPropertyValue(RWGetPropertySet(format, propset::FormattingLayout), kDefaultDatasetProperty,
                           Variant(defaultDatasetID_));
}

void CRWLayout::SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "SaveToXML", errorInfo, status, [&] {
        RWXMLWriter xml(buffer, errorInfo);
        if (xml.Text("<eL").Attribute("aID", id_).Text(">").Status() == RWStatus::Failed) return RWStatus::Failed;
        const auto band = [&](const std::shared_ptr<CRWSection>& section, const char* what) {
            return !Fails(errorInfo, section, what, &CRWSection::SaveToXML, buffer);
        };
        const bool written =
            !Fails(errorInfo, properties_, "layout properties", &CRWLayoutProperties::SaveToXML, buffer) &&
            band(PageHeader(), "page header") && band(ReportHeader(), "report header") &&
            !Fails(errorInfo, Groups(), "group levels", &CRWGroups::SaveToXML, buffer) &&
            band(ReportFooter(), "report footer") && band(PageFooter(), "page footer");
        return written ? xml.Text("</eL>").Status() : RWStatus::Failed;
    });
}

void CRWLayout::Terminate(TerminateMode mode) {
    ReportAndSwallow(kClass, "Terminate", 0, [&] {
        if (const auto groups = Groups()) groups->Terminate(mode);
        for (const auto& section : {PageFooter(), PageHeader()}) {
            if (section) section->Terminate(mode);
        }
        if (properties_) properties_->Terminate(mode);
        for (const auto& section : {ReportFooter(), ReportHeader()}) {
            if (section) section->Terminate(mode);
        }
        if (sections_) sections_->Terminate(mode);
        if (subsections_) subsections_->Terminate(mode);
        if (selection_) selection_->Terminate(mode);
        return 0;
    });
    document_ = nullptr;
    resetOwed_ = false;
    EndLifetime();
    properties_.reset();
    sections_.reset();
    subsections_.reset();
    selection_.reset();
}

// ---- Default dataset ----

void CRWLayout::SetDefaultDataset(const std::shared_ptr<CRWDataset>& dataset) {
    TracedReportAndSwallow(kClass, "DefaultDataset", false, [&] {
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Failed;
        ChangeDefaultDataset(dataset, true, errorInfo, status);
        return true;
    });
}

bool CRWLayout::HasGroupingsToLose() {
    if (!GroupsBody()) return true;
    const auto body = Body();
    const auto sorts = body ? body->Sorts() : nullptr;
    return sorts && sorts->Count() > 0;
}

void CRWLayout::ForEachSort(const std::function<void(CRWSort&)>& visit) {
    const auto take = [&visit](const std::shared_ptr<IZEPIterator>& sorts) {
        while (sorts && sorts->MoveNext())
            if (const auto sort = QueryInterface<CRWSort>(sorts->Current())) visit(*sort);
    };
    auto& storage = *RWRequire(RWBoundDocument(document_).Storage(), "object registry");
    for (auto level = RWRequire(Groups(), "group-by chain")->GetChild(); level; level = level->Child()) {
        const auto units = level->Units();
        const auto walk = units ? units->GetIterator() : nullptr;
        while (walk && walk->MoveNext())
            if (const auto unit = QueryInterface<CRWGroupUnit>(walk->Current())) take(storage.GetChildren(unit->ID()));
    }
    const auto body = Body();
    if (const auto sorts = body ? body->Sorts() : nullptr) take(sorts->GetIterator());
}

std::vector<std::pair<std::string, bool>> CRWLayout::SortValidity() {
    std::vector<std::pair<std::string, bool>> validity;
    ForEachSort([&validity](CRWSort& sort) { validity.emplace_back(sort.ID(), sort.IsValid()); });
    return validity;
}

void CRWLayout::ValidateSorts() {
    ForEachSort([](CRWSort& sort) { sort.Validate(); });
}

// A sort of a level the take-back could not make again went with it, which that take-back reported.
void CRWLayout::RestoreSortValidity(const std::vector<std::pair<std::string, bool>>& validity) {
    auto& storage = *RWRequire(RWBoundDocument(document_).Storage(), "object registry");
    for (const auto& [id, valid] : validity) {
        if (!storage.IsRegistered(id)) continue;
        if (const auto sort = QueryInterface<CRWSort>(storage.GetObject(id))) sort->SetIsValid(valid);
    }
}

void CRWLayout::ChangeDefaultDataset(const std::shared_ptr<CRWDataset>& dataset, bool check, ErrorInfoPtr& errorInfo,
                                     RWStatus& status) {
    EditBatch batch(document_);
    RunTraced(kClass, "ChangeDefaultDataset", errorInfo, status, [&] {
        auto& document = RWBoundDocument(document_);
        const auto datasets = document.Datasets();
        if (dataset && (!datasets || datasets->Item(dataset->ID()) != dataset))
            throw RWError(errors::InvalidProcedureCall, "The dataset " + dataset->ID() + " is not one of this document's");
        const std::string newID = dataset ? dataset->ID() : std::string();
        if (check) {
            const auto current = DefaultDataset();
            if (current && current->ID() == newID) return RWStatus::Done;
            if (HasGroupingsToLose() && !RWAskYesNo(RWResourceText(1231))) return RWStatus::Done;
        }
        const std::string oldID = defaultDatasetID_;
        const auto undoStack = RWRequire(document.UndoStack(), "undo log");
        UndoGroup group(undoStack, DefaultDatasetCaption());
        // The levels the change drops are held back until the server took the change: a refusal
        // at any server call on the way takes them back, and the sorts are as valid as they were.
        HeldRecords dropped(undoStack);
        const auto validity = check ? SortValidity() : std::vector<std::pair<std::string, bool>>{};
        const std::string definitionDefault = DefinitionDefaultDataset(document);
        defaultDatasetID_ = newID;
        const RWStatus changed = Trapped(kClass, "ChangeDefaultDataset", errorInfo, [&] {
            if (check && RWCallFailed(errorInfo, *RWRequire(Groups(), "group-by chain"),
                                      &CRWGroups::RemoveOutstandingGroups))
                return RWStatus::Failed;
            if (!dataset) return RWStatus::Done;
            const LoggedSends covered(undoStack);  // the record logged below takes it back
            auto& manipulator = *RWRequire(document.DocumentManipulator(false), "manipulator");
            // The definition may hold this default already (the undo that left a layout without
            // one, after its own went with its dataset, sends nothing): told as any change, it
            // leaves the server as it was, and a replay of it that falls has nothing to take back.
            std::optional<CRWDocumentManipulator::Unchanging> unchanging;
            if (newID == definitionDefault) unchanging.emplace(manipulator);
            return RWCallFailed(errorInfo, manipulator, &CRWDocumentManipulator::ManipSetDefaultDataset,
                                dataset->Object())
                       ? RWStatus::Failed
                       : RWStatus::Done;
        });
        if (changed == RWStatus::Failed) {
            defaultDatasetID_ = oldID;
            batch.TakeBack(dropped);
            RestoreSortValidity(validity);
            return RWStatus::Failed;
        }
        // A reload validates the sorts against the dataset the server now holds as default. A
        // change with check validated the levels it kept and (below) the detail sorts; one without
        // (an undo, a removed dataset's replacement) validated none. Without a dataset nothing was
        // sent, and the sorts keep what they were.
        if (!check && dataset) ValidateSorts();
        // The detail sorts live in the model alone, so they go once the server agreed; a failure
        // there is shown and the change stands with what was removed before it.
        RWStatus sorted = RWStatus::Done;
        if (check) RemoveOutstandingSorts(errorInfo, sorted);
        if (sorted == RWStatus::Failed) errorInfo = RWDisplayError(errorInfo);
        // The definition's default is now this layout's, which a layout node without an entry of
        // its own reads on load, and this layout's node may hold the entry of the last save: so
        // that a reload without a save reads what every layout holds, this layout's node is given
        // its own, and every other one too when the definition's default moved. A layout whose
        // node is gone is shown, as the sorts are.
        if (KeepDefaultDatasetsForReload(document, definitionDefault, errorInfo) == RWStatus::Failed)
            errorInfo = RWDisplayError(errorInfo);
        dropped.Keep();
        undoStack->LogCmdChangeDefaultDataset(id_, oldID, newID);
        group.Close();
        batch.Keep();
        RWStatus notified = RWStatus::Failed;
        RWRequire(document.Observers(), "observers")->OnChangeDefaultDataset(id_, newID, errorInfo, notified);
        return notified;
    });
    batch.End(errorInfo, status);
}

std::string CRWLayout::DefaultDatasetCaption() { return RWResourceText(1232); }

void CRWLayout::RemoveOutstandingSorts(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "RemoveOutstandingSorts", errorInfo, status, [&] {
        const auto body = RWRequire(Body(), "body");
        const auto sorts = RWRequire(body->Sorts(), "detail sorts");
        if (sorts->Count() == 0) return RWStatus::Done;
        RWStatus step = RWStatus::Failed;
        const std::string before = RWSortsXML(*sorts, errorInfo, step);
        if (step == RWStatus::Failed) return step;
        if (!DefaultDataset()) {
            sorts->Clear(errorInfo, step);
        } else {
            step = RemoveInvalidSorts(*sorts, errorInfo);
        }
        // What was removed before a failure is logged too, so that undo can bring it back.
        RWStatus written = RWStatus::Failed;
        const std::string after = RWSortsXML(*sorts, errorInfo, written);
        if (written == RWStatus::Done && after != before) {
            RWRequire(RWBoundDocument(document_).UndoStack(), "undo log")->LogCmdChangeDetailSorts(body->ID(), before, after);
        }
        return step == RWStatus::Failed ? step : written;
    });
}

RWStatus CRWLayout::RemoveInvalidSorts(CRWSorts& sorts, ErrorInfoPtr& errorInfo) {
    // Collected first, then removed: each sort is validated once and the walk never re-indexes.
    std::vector<std::string> invalid;
    for (int32_t position = sorts.Count(); position >= 1; --position) {
        const auto sort = RWRequire(sorts.Item(position), "sort");
        sort->Validate();
        if (!sort->IsValid()) invalid.push_back(sort->ID());
    }
    for (const auto& id : invalid) {
        if (RWCallFailed(errorInfo, sorts, &CRWSorts::Remove, Variant(id))) return RWStatus::Failed;
    }
    return RWStatus::Done;
}

std::shared_ptr<IServerObject> CRWLayout::GetVKBObjectFromDefaultDataSet(const std::string& objectID,
                                                                         int32_t objectType) {
    return ReportAndSwallow(kClass, "GetVKBObjectFromDefaultDataSet", std::shared_ptr<IServerObject>(), [&] {
        return RWRequire(DefaultDataset(), "default dataset")->GetVKBObjectFromTemplate(objectID, objectType);
    });
}

std::string CRWLayout::GetAutoTextCode(int32_t code) { return RWGetAutoTextCode(code); }

std::shared_ptr<CRWLayoutFace> CRWLayout::Face() { return RWFaceOf<CRWLayoutFace, CRWLayout>(face_, document_, id_); }

UnknownPtr CRWLayout::HostFace() { return Face(); }

}  // namespace rw
