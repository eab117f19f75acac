#include "layout/CRWLayouts.h"

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWXMLWriter.h"
#include "core/modRWCalls.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWXML.h"
#include "editing/CRWDocumentSelection.h"
#include "layout/CRWGroup.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutsFace.h"
#include "layout/CRWSection.h"
#include "layout/RWBandLookups.h"
#include "layout/RWModelFace.h"
#include "reportwriting/server/IDocumentDefinition.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWLayouts";

[[noreturn]] void NotYet(const char* what) {
    throw RWError(errors::InvalidProcedureCall, std::string("Layouts cannot be ") + what + " yet");
}

// Once a layout was added or imported, the server keeps each layout as a container right below the
// content root; before that the root holds the bands of the one layout.
bool HoldsLayoutNodes(const IDefinitionNode& contentRoot) {
    auto child = contentRoot.FirstChild();
    if (!child) return false;
    for (; child; child = child->NextSibling()) {
        const auto face = QueryInterface<ISectionNode>(child->Definition());
        if (!face || face->SectionType() != server::kSectionContainer) return false;
    }
    return true;
}

}  // namespace

void CRWLayouts::Construct(CRWDocument& document, const std::string& id, ErrorInfoPtr& errorInfo,
                           RWStatus& status) {
    RunTraced(kClass, "Construct", errorInfo, status, [&] {
        id_ = id.empty() ? document.NextID() : id;
        document_ = &document;
        return RWStatus::Done;
    });
}

std::shared_ptr<CRWLayoutsFace> CRWLayouts::Face() { return RWFaceOf<CRWLayoutsFace, CRWLayouts>(face_, document_, id_); }

// ---- Lookups ----

int32_t CRWLayouts::Count() {
    return document_ && document_->Storage() ? document_->Storage()->GetChildCount(id_) : 0;
}

std::shared_ptr<CRWLayout> CRWLayouts::ItemByID(const std::string& id) {
    if (!document_ || !document_->Storage() || id.empty()) return nullptr;
    return QueryInterface<CRWLayout>(document_->Storage()->GetChildByID(id_, id));
}

std::shared_ptr<CRWLayout> CRWLayouts::ItemByIndex(int32_t index) {
    if (!document_ || !document_->Storage()) return nullptr;
    return QueryInterface<CRWLayout>(document_->Storage()->GetChildByIndex(id_, index));
}

std::shared_ptr<IZEPIterator> CRWLayouts::GetIterator() {
    if (!document_) throw RWError::MissingObject("document");
    return RWRequire(document_->Storage(), "object registry")->GetChildren(id_);
}

template <class Body>
void CRWLayouts::ForEachLayout(Body&& body) {
    const auto layouts = GetIterator();
    while (layouts->MoveNext()) body(*RWRequire(QueryInterface<CRWLayout>(layouts->Current()), "layout"));
}

// ---- Loading ----

std::shared_ptr<CRWLayout> CRWLayouts::NewLayout(ErrorInfoPtr& errorInfo) {
    return RWNewChild<CRWLayout>(RWBoundDocument(document_), id_, std::string(), errorInfo);
}

void CRWLayouts::Load(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Load", errorInfo, status, [&] {
        auto& document = RWBoundDocument(document_);
        const auto definition = RWRequire(document.VKBDocumentDefinition(), "document definition");
        const auto content = RWRequire(definition->GetTree(server::kTreeContent), "content tree");
        const auto pageHeader = RWRequire(definition->GetTree(server::kTreePageHeader), "page header tree");
        const auto pageFooter = RWRequire(definition->GetTree(server::kTreePageFooter), "page footer tree");
        if (HoldsLayoutNodes(*content)) {
            // One layout per node; the document's own page sections come from their trees.
            for (auto node = content->FirstChild(); node; node = node->NextSibling()) {
                const auto layout = NewLayout(errorInfo);
                if (!layout || RWCallFailed(errorInfo, *layout, &CRWLayout::Load, node)) return RWStatus::Failed;
            }
            auto& first = *RWRequire(ItemByIndex(1), "layout");
            if (RWCallFailed(errorInfo, first, &CRWLayout::LoadNode, pageHeader, std::string()) ||
                RWCallFailed(errorInfo, first, &CRWLayout::LoadNode, pageFooter, std::string()))
                return RWStatus::Failed;
        } else {
            const auto layout = NewLayout(errorInfo);
            if (!layout ||
                RWCallFailed(errorInfo, *layout, &CRWLayout::LoadNoGenericNodes, content, pageHeader, pageFooter))
                return RWStatus::Failed;
        }
        RWStatus reset = RWStatus::Done;
        ForEachLayout([&](CRWLayout& layout) {
            if (reset != RWStatus::Failed) layout.Reset(errorInfo, reset);
        });
        if (reset == RWStatus::Failed) return RWStatus::Failed;
        RWRequire(document.Selection(), "selection")->SetCurrentLayout(ItemByIndex(1));
        return RWStatus::Done;
    });
}

void CRWLayouts::AddFromXML(const XMLDOMElement& element, std::shared_ptr<CRWLayout>& layout, ErrorInfoPtr& errorInfo,
                            RWStatus& status) {
    RunTraced(kClass, "AddFromXML", errorInfo, status, [&] {
        auto& document = RWBoundDocument(document_);
        Variant id, index;
        RWGetXMLAttribute(id, element, "aID");
        RWGetXMLAttributeDefault(index, element, "aIx", Variant(int32_t{0}));
        const int32_t position = index.ToLong();  // a malformed position fails before anything is made
        auto made = std::make_shared<CRWLayout>();
        if (RWCallFailed(errorInfo, *made, &CRWLayout::Construct, document, id.IsNull() ? std::string() : id.ToString()))
            return RWStatus::Failed;
        auto& storage = *RWRequire(document.Storage(), "object registry");
        const auto before = ItemByIndex(position);
        const bool placed =
            before ? !RWCallFailed(errorInfo, storage, &CRWStorage::Insert1, std::shared_ptr<IRWObject>(made),
                                   before->ID(), TreeRelation::Before)
                   : !RWCallFailed(errorInfo, storage, &CRWStorage::Add1, std::shared_ptr<IRWObject>(made), id_);
        if (!placed) return RWStatus::Failed;
        layout = made;
        return RWStatus::Done;
    });
}

// ---- Edits ----

void CRWLayouts::Import(const std::string&, const UnknownPtr&, std::shared_ptr<CRWLayout>&,
                        ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Import", errorInfo, status, [&]() -> RWStatus { NotYet("imported"); });
}

void CRWLayouts::Insert(const std::string&, const std::shared_ptr<CRWLayout>&, ErrorInfoPtr& errorInfo,
                        RWStatus& status) {
    RunTraced(kClass, "Insert", errorInfo, status, [&]() -> RWStatus { NotYet("inserted"); });
}

void CRWLayouts::Remove(const std::string&, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Remove", errorInfo, status, [&]() -> RWStatus { NotYet("removed"); });
}

// ---- Persistence ----

void CRWLayouts::Save(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Save", errorInfo, status, [&] {
        RWStatus saved = RWStatus::Done;
        ForEachLayout([&](CRWLayout& layout) {
            if (saved != RWStatus::Failed) layout.Save(errorInfo, saved);
        });
        return saved;
    });
}

void CRWLayouts::SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "SaveToXML", errorInfo, status, [&] {
        RWXMLWriter xml(buffer, errorInfo);
        if (xml.Text("<eLs").Attribute("aID", id_).Text(">").Status() == RWStatus::Failed) return RWStatus::Failed;
        const auto children = GetIterator();
        while (children->MoveNext()) {
            const auto child = children->Current();
            if (const auto level = QueryInterface<CRWGroup>(child)) {
                if (RWCallFailed(errorInfo, *level, &CRWGroup::SaveToXML, int32_t{-1}, buffer)) return RWStatus::Failed;
            } else if (const auto section = QueryInterface<CRWSection>(child)) {
                if (RWCallFailed(errorInfo, *section, &CRWSection::SaveToXML, buffer)) return RWStatus::Failed;
            }
        }
        return xml.Text("</eLs>").Status();
    });
}

void CRWLayouts::Terminate(TerminateMode mode) {
    if (document_ && document_->Storage()) {
        ForEachLayout([&](CRWLayout& layout) { layout.Terminate(mode); });
    }
    document_ = nullptr;  // the host may hold this list longer than the document lives
}

}  // namespace rw
