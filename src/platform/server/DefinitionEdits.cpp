/*
 * Builds and copies pieces of a definition's node trees and splices them in or out. A new layout,
 * level or copy gets its children first; Place or Wrap can then put it into a tree, with
 * ChainTarget picking what a group-by level encloses. The undo closures keep the child positions
 * they saw, so several edits must be taken back in reverse order. They hold the definition or the
 * server by reference, which must outlive them, and the nodes they move by shared pointer.
 */
#include "platform/server/DefinitionEdits.h"

#include <algorithm>
#include <utility>

#include "platform/server/CFormatFactory.h"
#include "platform/server/CNodeBuilder.h"
#include "platform/server/CObjectSource.h"
#include "platform/server/CServer.h"
#include "platform/server/CTemplate.h"
#include "platform/server/ServerCommon.h"

namespace rw::server {

namespace {

// Builds outside the trees: nothing is indexed until the top node is attached.
std::shared_ptr<CDefinitionNode> AppendSection(CDocumentDefinition& definition, CDefinitionNode& parent,
                                               int32_t sectionType) {
    auto child = definition.NewNode(kNodeSection, sectionType, definition.IssueKey());
    parent.InsertChild(parent.Children().Size(), child);
    return child;
}

// A band with its one subsection.
std::shared_ptr<CDefinitionNode> AppendBand(CDocumentDefinition& definition, CDefinitionNode& parent,
                                            int32_t sectionType) {
    auto band = AppendSection(definition, parent, sectionType);
    AppendSection(definition, *band, kSectionSubsection);
    return band;
}

// These two bands belong to the level itself: Unwrap lets them leave with it and moves the other
// children up.
bool IsLevelBand(const CDefinitionNode& node) {
    return node.SectionType() == kSectionGroupHeader || node.SectionType() == kSectionGroupFooter;
}

std::shared_ptr<CDefinitionNode> ChildOfSection(const CDefinitionNode& node, int32_t sectionType) {
    for (const auto& child : node.Children().Items()) {
        if (child->SectionType() == sectionType) return child;
    }
    return nullptr;
}

std::shared_ptr<CDefinitionNode> NewContainer(CDocumentDefinition& definition) {
    return definition.NewNode(kNodeSection, kSectionContainer, definition.IssueKey());
}

// Fills a node that already has its key, leaving the children to CopySubtree. Sorts, units, fields
// and controls are reached through the Existing calls, so a list the source never made is not made
// in the copy either.
void CopyNodeContents(CDocumentDefinition& target, CFormatFactory& formats, const CDefinitionNode& source,
                      CDefinitionNode& node, SubtreeCopy& copy) {
    node.SetName(source.Name());
    node.SetPageByStyle(source.PageByStyle());
    node.SetCurrentElement(source.CurrentElement());
    for (const auto& [index, format] : source.Formats()) node.SetOwnFormat(index, formats.CloneFormat(format));
    if (const auto& sorts = source.ExistingSorts()) {
        for (const auto& entry : sorts->Entries()) *node.SortList()->Append(entry->SortType()) = *entry;
    }
    if (const auto& units = source.ExistingUnits()) {
        for (const auto& unit : units->Units()) node.UnitList()->Add(unit->Object(), unit->GroupByUnitType());
    }
    if (const auto& fields = source.ExistingFields()) {
        for (const auto& field : fields->Fields().Items()) {
            auto twin = std::make_shared<CFieldNode>(target.IssueKey(), field->ControlType());
            twin->SetName(field->Name());
            twin->SetValue(field->Value());
            twin->SetOwnFormat(formats.CloneFormat(field->OwnFormat()));
            node.FieldList()->Insert(node.FieldList()->Fields().Size(), twin);
        }
    }
    if (const auto& controls = source.ExistingControls()) {
        for (const auto& control : controls->Items().Items()) {
            // The copy constructor also brings the source's key and format pointer; both are
            // replaced, or two controls would carry one key and share one format object.
            auto twin = std::make_shared<CControl>(*control);
            twin->key = target.IssueKey();
            twin->format = formats.CloneFormat(control->format);
            node.Controls()->Insert(node.Controls()->Size(), twin);
        }
    }
    auto templateObject = std::dynamic_pointer_cast<CTemplate>(source.Content());
    if (!templateObject) {
        node.SetContent(source.Content());
        return;
    }
    // The twin is listed in the copy because it is not in the repository yet: AdoptObjects takes
    // such a list, adds the templates and marks them as held by their nodes.
    auto twin = CopyTemplateObject(*target.OwnServer(), *templateObject);
    node.SetContent(twin);
    copy.templates.push_back(twin);
}

}  // namespace

// The state is copied as a value, so the twin has its own lists of metrics and units that point to
// the same objects. Units added through the axes and threshold entries lie outside that state and
// do not come along.
std::shared_ptr<CTemplate> CopyTemplateObject(CServer& server, const CTemplate& source) {
    auto twin = std::static_pointer_cast<CTemplate>(server.MakeObject(kTypeTemplate, server.NewObjectID()));
    twin->SetName(source.StoredName());
    twin->SetState(source.State());
    if (const CPropertySets* sets = source.ExistingSets()) twin->Sets()->CopyFrom(*sets);
    return twin;
}

bool IsLayoutNode(const CDefinitionNode& node) {
    const auto parent = node.OwnParent();
    return parent && !parent->OwnParent() && node.Tree() == kTreeContent &&
           node.SectionType() == kSectionContainer;
}

void Place(CDocumentDefinition& definition, CDefinitionNode& parent, int32_t position,
           const std::shared_ptr<CDefinitionNode>& node) {
    const std::size_t count = parent.Children().Size();
    // Among three children, position 1 gives index 0 and 3 gives index 2, while 4 and 9 both end
    // at index 3. Negative positions append as 0 does.
    const std::size_t index = position >= 1 ? std::min<std::size_t>(position - 1, count) : count;
    definition.Attach(parent, index, node);
}

std::shared_ptr<CDefinitionNode> ChainOwner(const CDocumentDefinition& definition, int32_t tree) {
    auto owner = definition.Root(tree);
    if (auto layout = ChildOfSection(*owner, kSectionContainer); layout && tree == kTreeContent) owner = layout;
    return owner;
}

std::shared_ptr<CDefinitionNode> ChainOwnerOf(const CDocumentDefinition& definition, const CDefinitionNode& node) {
    // The walk starts at the parent, so a layout node passed in is answered with the root, not
    // with itself.
    for (auto parent = node.OwnParent(); parent; parent = parent->OwnParent()) {
        if (IsLayoutNode(*parent)) return parent;
    }
    return definition.Root(node.Tree());
}

// The chain is walked only down to the target: a level put back at the top of a deep chain, as
// the undo of a cascade puts back each of its levels, costs no walk of the levels below.
std::shared_ptr<CDefinitionNode> ChainTarget(const CDefinitionNode& owner, int32_t position) {
    // With level A around level B, position 2 gives A and 3 gives B. Position 4 runs out of levels
    // and gets the body inside B, as do 0 and 1, which the depth counter never equals.
    constexpr int32_t kOutermost = 2;
    const CDefinitionNode* innermost = &owner;  // the last level walked, else the owner
    for (int32_t at = kOutermost;; ++at) {
        auto level = ChildOfSection(*innermost, kSectionGroupBy);
        if (!level) break;
        if (at == position) return level;
        innermost = level.get();  // held by its parent, as the owner is
    }
    auto body = ChildOfSection(*innermost, kSectionBody);
    if (!body) Fail(failures::InvalidArgument, "The chain has no body to group");
    return body;
}

Undo Wrap(CDocumentDefinition& definition, const std::shared_ptr<CDefinitionNode>& wrapper,
          CDefinitionNode& target, std::size_t innerIndex) {
    const auto parent = target.OwnParent();
    const auto index = target.Index();
    if (!parent || !index) Fail(failures::InvalidArgument, "A root cannot be wrapped");
    // With the target at index 2, the wrapper goes in at 2 and pushes it to 3 before it moves
    // inside. The undo puts the target back at 3, just behind the wrapper, and detaching the
    // wrapper brings it to 2 again.
    definition.Attach(*parent, *index, wrapper);
    definition.Relink(target, *wrapper, innerIndex);
    auto held = target.shared_from_this();
    return [&definition, wrapper, held, parent, index] {
        definition.Relink(*held, *parent, *index + 1);
        definition.Detach(*wrapper);
    };
}

Undo Unwrap(CDocumentDefinition& definition, CDefinitionNode& node) {
    // Held from here: the caller may hold the node through the tree only, which lets go of it.
    auto held = node.shared_from_this();
    const auto parent = node.OwnParent();
    const auto index = node.Index();
    if (!parent || !index) Fail(failures::InvalidArgument, "A root cannot be taken out");
    // Collected before anything moves, since relinking changes the child list being walked. The
    // index kept with each child is its old place in the node, which the undo needs.
    std::vector<std::pair<std::shared_ptr<CDefinitionNode>, std::size_t>> inner;
    for (std::size_t i = 0; i < node.Children().Size(); ++i) {
        if (!IsLevelBand(*node.Children().At(i))) inner.emplace_back(node.Children().At(i), i);
    }
    // For a level at index 1 holding header, body and footer, the body moves to 1 and pushes the
    // level to 2, where it is detached. The undo attaches the level at 1 + 1 = 2, behind the body,
    // and relinks the body to its old index 1 between the two bands.
    for (std::size_t i = 0; i < inner.size(); ++i) definition.Relink(*inner[i].first, *parent, *index + i);
    definition.Detach(node);
    return [&definition, held, parent, index, inner] {
        definition.Attach(*parent, *index + inner.size(), held);
        for (const auto& [child, at] : inner) definition.Relink(*child, *held, at);
    };
}

Undo SplitIntoLayouts(CDocumentDefinition& definition) {
    const auto root = definition.Root(kTreeContent);
    const auto& children = root->Children().Items();
    if (children.empty() || std::all_of(children.begin(), children.end(), [](const auto& child) {
            return child->SectionType() == kSectionContainer;
        })) {
        return [] {};
    }
    // A copy of the list, not a reference: each Relink below takes a band out of the root's
    // children.
    const std::vector<std::shared_ptr<CDefinitionNode>> bands = children;
    auto layout = NewContainer(definition);
    AppendBand(definition, *layout, kSectionPageHeader);
    AppendBand(definition, *layout, kSectionPageFooter);
    definition.Attach(*root, 0, layout);
    // The new page header is at 0 and the footer at 1, so two bands enter at 1 and 2 and push the
    // footer to 3. In the undo the bands return behind the layout at root index 0 and move up by
    // one when it is detached.
    for (std::size_t i = 0; i < bands.size(); ++i) definition.Relink(*bands[i], *layout, i + 1);
    return [&definition, root, layout, bands] {
        for (std::size_t i = 0; i < bands.size(); ++i) definition.Relink(*bands[i], *root, i + 1);
        definition.Detach(*layout);
    };
}

std::shared_ptr<CDefinitionNode> NewLayout(CDocumentDefinition& definition, CFormatFactory& formats) {
    auto layout = NewContainer(definition);
    auto frame = formats.NewFormat();
    for (const char* side : {"TopStyle", "LeftStyle", "BottomStyle", "RightStyle"}) {
        SetNamedProperty(*frame, "FormattingBorder", side, Variant(int32_t{1}));
    }
    layout->SetOwnFormat(1, frame);
    AppendBand(definition, *layout, kSectionPageHeader);
    AppendBand(definition, *layout, kSectionReportHeader);
    // Children follow the order of the calls, so the body must be appended between the report
    // header and the report footer. Unlike those bands it gets no subsection, only the three
    // detail bands.
    auto body = AppendSection(definition, *layout, kSectionBody);
    for (int32_t band : {kSectionDetailHeader, kSectionDetail, kSectionDetailFooter}) {
        AppendBand(definition, *body, band);
    }
    AppendBand(definition, *layout, kSectionReportFooter);
    AppendBand(definition, *layout, kSectionPageFooter);
    return layout;
}

std::shared_ptr<CDefinitionNode> NewGroupByLevel(CDocumentDefinition& definition,
                                                 const std::vector<std::shared_ptr<IServerObject>>& units) {
    auto level = definition.NewNode(kNodeSection, kSectionGroupBy, definition.IssueKey());
    for (const auto& unit : units) level->UnitList()->Add(unit, 1);
    // With the header at 0 and the footer at 1, a node wrapped at inner index 1 lands between
    // them.
    AppendSection(definition, *level, kSectionGroupHeader);
    AppendSection(definition, *level, kSectionGroupFooter);
    return level;
}

void CopySubtree(CDocumentDefinition& target, CFormatFactory& formats, const CDefinitionNode& source,
                 SubtreeCopy& copy) {
    // Walks without recursion: a copy keeps the source's order below each node.
    auto top = target.NewNode(source.NodeType(), source.Subtype(), target.IssueKey());
    std::vector<std::pair<const CDefinitionNode*, CDefinitionNode*>> pending{{&source, top.get()}};
    while (!pending.empty()) {
        // Copied out before the pop, which destroys the stack's entry. The raw pointers stay valid
        // because each twin is held by its parent and the first one by `top`.
        auto [from, to] = pending.back();
        pending.pop_back();
        CopyNodeContents(target, formats, *from, *to, copy);
        for (const auto& child : from->Children().Items()) {
            auto twin = target.NewNode(child->NodeType(), child->Subtype(), target.IssueKey());
            to->InsertChild(to->Children().Size(), twin);
            // A panel stack's current panel is the copy of the source's.
            if (child->NodeKey() == from->CurrentNodeKey()) to->SetCurrentNodeKey(twin->NodeKey());
            pending.emplace_back(child.get(), twin.get());
        }
    }
    copy.nodes.push_back(top);
}

SubtreeCopy CopyLayouts(CDocumentDefinition& target, CFormatFactory& formats, const CDocumentDefinition& source) {
    SubtreeCopy copy;
    const auto& content = *source.Root(kTreeContent);
    // Split as a reader of the document tells it: only a root that holds nothing but layout nodes
    // is; bands beside a container are the bands of the one layout.
    const auto& children = content.Children().Items();
    const bool split = !children.empty() && std::all_of(children.begin(), children.end(),
                                                        [](const auto& child) { return IsLayoutNode(*child); });
    if (split) {
        for (const auto& layout : content.Children().Items()) CopySubtree(target, formats, *layout, copy);
        return copy;
    }
    // Gathered apart, because these copies become children of one layout rather than layouts
    // themselves. Two content bands give four parts: page header, both bands, page footer. An
    // empty content root also comes here and yields a layout with header and footer alone.
    SubtreeCopy parts;
    CopySubtree(target, formats, *source.Root(kTreePageHeader), parts);
    for (const auto& band : content.Children().Items()) CopySubtree(target, formats, *band, parts);
    CopySubtree(target, formats, *source.Root(kTreePageFooter), parts);
    auto layout = NewContainer(target);
    for (const auto& part : parts.nodes) layout->InsertChild(layout->Children().Size(), part);
    copy.nodes.push_back(layout);
    copy.templates = std::move(parts.templates);
    return copy;
}

Undo AdoptObjects(CServer& server, const std::vector<std::shared_ptr<CServerObject>>& objects) {
    std::size_t added = 0;
    const auto withdraw = [&server, objects](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) server.Objects()->Withdraw(objects[i]->ID());
    };
    // The copies are the templates of the copied template nodes: each is its node's own.
    for (const auto& object : objects) {
        if (const auto copied = std::dynamic_pointer_cast<CTemplate>(object)) copied->SetHeldByNode(true);
    }
    try {
        // `added` counts finished additions only. If the third of three objects fails, it is 2,
        // the first two are withdrawn and the error goes on to the caller, so a failed call leaves
        // none of them behind.
        for (; added < objects.size(); ++added) server.Objects()->Add(objects[added]);
    } catch (...) {
        withdraw(added);
        throw;
    }
    return [withdraw, added] { withdraw(added); };
}

}  // namespace rw::server
