/*
 * Answers whether a document's definition carries conditional formatting and whether any of it is
 * enabled, and opens the dialog that edits it. The first question after the cache is invalidated
 * walks the definition trees from sections to subsections, then to the fields and templates inside
 * them. The walk only raises two shared flags, and the enabled flag also serves as its stop
 * signal. Edits that may bring in thresholds drop the cached answer, so the next question walks
 * again.
 */
#include "formatting/CRWCondFmt.h"

#include <exception>

#include "core/CRWDocument.h"
#include "core/modRWCommon.h"
#include "core/RWExactCast.h"
#include "core/modRWErrorTrap.h"
#include "dialogs/RWDialogs.h"
#include "properties/modRWPropSets.h"
#include "reportwriting/server/IDefinitionNode.h"
#include "reportwriting/server/IDocumentDefinition.h"
#include "reportwriting/server/IThresholds.h"
#include "reportwriting/server/ServerConstants.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWCondFmt";

// The template value that says whether the server applies the thresholds of a grid/graph's
// entries: anything but 1 (an empty value reads as -1) leaves them out.
constexpr int32_t kTemplateThresholdsValue = 25;

enum class SectionWalk { Sections, Subsections };

// What the walk does with a section node, by its section type; a type the table leaves out
// holds nothing that can carry thresholds.
struct SectionDispatch {
    // Both ends of the range are included; a row for a single type repeats it.
    int32_t firstType;
    int32_t lastType;
    SectionWalk walk;
};

constexpr SectionDispatch kSectionDispatch[] = {
    {server::kSectionContainer, server::kSectionContainer, SectionWalk::Sections},
    {server::kSectionGroupBy, server::kSectionGroupBy, SectionWalk::Sections},
    {server::kSectionBody, server::kSectionBody, SectionWalk::Sections},
    {server::kSectionReportHeader, server::kSectionReportFooter, SectionWalk::Subsections},
    {server::kSectionPageHeader, server::kSectionPageFooter, SectionWalk::Subsections},
    {server::kSectionGroupHeader, server::kSectionGroupFooter, SectionWalk::Subsections},
    {server::kSectionDetailHeader, server::kSectionDetailFooter, SectionWalk::Subsections},
};

const SectionDispatch* DispatchOf(int32_t sectionType) {
    for (const auto& row : kSectionDispatch) {
        if (sectionType >= row.firstType && sectionType <= row.lastType) return &row;
    }
    return nullptr;
}

// The walk's trees in the order it visits them: the content, then the page footer and header.
constexpr int32_t kWalkedTrees[] = {server::kTreeContent, server::kTreePageFooter, server::kTreePageHeader};

}  // namespace

void CRWCondFmt::Initialize(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Initialize", errorInfo, status, [&] {
        document_ = &document;
        // Answers found for a previous document must not be given for this one.
        cacheValid_ = false;
        return RWStatus::Done;
    });
}

bool CRWCondFmt::HasConditionalFormatting() {
    // If the walk did not complete, the cache stays invalid and the next question tries again.
    if (!cacheValid_) QueryCF();
    return hasConditionalFormatting_;
}

bool CRWCondFmt::HasEnabledConditionalFormatting() {
    if (!cacheValid_) QueryCF();
    return hasEnabledConditionalFormatting_;
}

void CRWCondFmt::NoteThresholdCarrier(const XMLDOMElement& element) {
    ReportAndSwallow(kClass, "NoteThresholdCarrier", 0, [&] {
        for (const auto& sets : element.GetElementsByTagName("eTs")) {
            // An empty threshold list changes no answer, so the cache is dropped only when a list
            // holds an entry. One such list is enough, hence the break.
            if (!sets.FirstElementByTagName("eT").IsNull()) {
                InvalidateCache();
                break;
            }
        }
        return 0;
    });
}

void CRWCondFmt::NoteThresholdCarrier(std::string_view xml) {
    // A plain text search avoids parsing the fragment. It also matches a list with no entries,
    // which costs no more than one extra walk.
    if (xml.find("<eTs>") != std::string_view::npos) InvalidateCache();
}

RWStatus CRWCondFmt::ShowCFDialog(ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(kClass, "ShowCFDialog", errorInfo, status, [&] {
        if (!document_) throw RWError::MissingObject("document");
        const RWStatus shown = RWDialogs().ShowCondFormattingDialog(*document_, errorInfo);
        // Only a completed dialog counts as a change; after any other outcome the cached answer
        // and the document's dirty flag stay as they are.
        if (shown == RWStatus::Done) {
            InvalidateCache();
            document_->SetIsDirty(true);
        }
        return shown;
    });
    return status;
}

void CRWCondFmt::QueryCF() {
    // The flags are cleared here because the walk itself never lowers them.
    hasConditionalFormatting_ = false;
    hasEnabledConditionalFormatting_ = false;
    ReportAndSwallow(kClass, "QueryCF", false, [&] {
        if (!document_) throw RWError::MissingObject("document");
        const auto definition = RWRequire(document_->VKBDocumentDefinition(), "document definition");
        for (const int32_t tree : kWalkedTrees) {
            // An enabled set settles both questions, as it also proves that formatting exists, so
            // the remaining trees need no visit.
            if (hasEnabledConditionalFormatting_) break;
            ProcessSectionNode(RWRequire(definition->GetTree(tree), "definition tree"));
        }
        // Set last, so that an error that reaches this trap, such as a missing document or tree,
        // is not cached as an answer.
        cacheValid_ = true;
        return true;
    });
}

// Each child's next sibling is asked for before the child is visited: in a large definition the
// sibling is a cache miss, which then overlaps with the visit instead of following it. A sibling
// that cannot be had fails after the visit, as when it was asked for then.
template <class Visit>
void CRWCondFmt::ForEachChild(const IDefinitionNode& node, Visit&& visit) {
    // The enabled flag is shared by the nested loops, so a find deep in the tree ends each
    // enclosing loop without passing a result upwards.
    for (auto child = node.FirstChild(); child && !hasEnabledConditionalFormatting_;) {
        std::shared_ptr<IDefinitionNode> next;
        std::exception_ptr noNext;
        try {
            next = child->NextSibling();
        } catch (...) {
            noNext = std::current_exception();
        }
        visit(child);
        if (noNext) std::rethrow_exception(noNext);
        child = std::move(next);
    }
}

void CRWCondFmt::ProcessSectionNode(const std::shared_ptr<IDefinitionNode>& node) {
    // Each node has its own trap: a section that fails is reported here, and the caller's loop
    // goes on with its siblings.
    ReportAndSwallow(kClass, "ProcessSectionNode", false, [&] {
        const auto section = RWRequire(QueryInterfaceByClass<ISectionNodeList>(node), "section node");
        const SectionDispatch* row = DispatchOf(section->SectionType());
        // A section type outside the table ends this branch without visiting its children.
        if (!row) return true;
        ForEachChild(*node, [&](const std::shared_ptr<IDefinitionNode>& child) {
            if (row->walk == SectionWalk::Sections) {
                ProcessSectionNode(child);
            } else {
                ProcessSubsectionNode(child);
            }
        });
        return true;
    });
}

void CRWCondFmt::ProcessSubsectionNode(const std::shared_ptr<IDefinitionNode>& node) {
    ReportAndSwallow(kClass, "ProcessSubsectionNode", false, [&] {
        const auto own = RWRequire(QueryInterfaceByClass<IThresholdSetOwner>(node), "subsection thresholds");
        // The subsection's own sets are checked before its children, which are skipped when one of
        // these sets is already enabled.
        if (NoteThresholds(*RWRequire(own->ThresholdSets(), "threshold list"))) return true;
        ForEachChild(*node, [&](const std::shared_ptr<IDefinitionNode>& child) {
            // The answers of the two calls are not needed here, because the loop itself tests the
            // enabled flag before the next child.
            switch (child->NodeType()) {
                case server::kNodeFieldGroup: NoteFieldGroup(child); break;
                case server::kNodeTemplate: NoteTemplate(child); break;
                default: break;
            }
        });
        return true;
    });
}

bool CRWCondFmt::NoteThresholds(const IThresholdSetList& list) {
    const int32_t count = list.Count();
    // A disabled set still counts as conditional formatting, so this depends on the count alone.
    // With three sets of which only the second is enabled, both flags are raised and the third is
    // not read.
    if (count > 0) hasConditionalFormatting_ = true;
    // Positions in the list start at 1, so the last one equals the count.
    for (int32_t position = 1; position <= count; ++position) {
        if (RWRequire(list.Item(position), "threshold set")->IsEnabled()) {
            hasEnabledConditionalFormatting_ = true;
            return true;
        }
    }
    return false;
}

bool CRWCondFmt::NoteFieldGroup(const std::shared_ptr<IDefinitionNode>& group) {
    const auto fields = RWRequire(RWRequire(QueryInterfaceByClass<IThresholdsOwner>(group), "field group")->FieldNodes(),
                                  "field list");
    const int32_t count = fields->Count();
    for (int32_t position = 1; position <= count; ++position) {
        const auto node = fields->Item(Variant(position));
        const auto field = RWRequire(QueryInterfaceByClass<IThresholdSetOwner>(node), "field thresholds");
        // The first enabled set ends the search through the group; until then each field can still
        // raise the flag for formatting that is present but disabled.
        if (NoteThresholds(*RWRequire(field->ThresholdSets(), "threshold list"))) return true;
    }
    return false;
}

bool CRWCondFmt::NoteTemplate(const std::shared_ptr<IDefinitionNode>& templateNode) {
    const auto holder = RWRequire(QueryInterface<ITemplateNode>(templateNode), "template node")->Template();
    Variant applied;
    // The template is passed over only when a value was obtained and it differs from 1. When the
    // lookup answers false, the entries below are examined as if the thresholds applied.
    if (RWGetPropertyValueByIndex(holder, propset::ConditionalFormattingId, kTemplateThresholdsValue, Variant(-1),
                                  applied, false) &&
        !VariantEquals(applied, Variant(1))) {
        return false;
    }
    const auto entries = QueryInterface<IThresholdEntries>(holder);
    // Unlike the required interfaces above, this one is optional: a template without threshold
    // entries adds nothing and raises no error.
    if (!entries) return false;
    for (const auto& entry : entries->ThresholdEntries()) {
        if (NoteThresholds(*RWRequire(RWRequire(entry, "template entry")->ThresholdSets(), "threshold list"))) {
            return true;
        }
    }
    return false;
}

}  // namespace rw
