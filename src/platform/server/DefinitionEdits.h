#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/server/CDocumentDefinition.h"

// The structural edits a manipulator makes to a definition when it commits: each answers how to
// take itself back. Nodes made for an edit are built outside the trees first, so that their keys
// can be handed out before the edit is committed.
namespace rw::server {

class CFormatFactory;
class CServer;
class CTemplate;

using Undo = std::function<void()>;

// A container section standing directly below the root of the content tree.
bool IsLayoutNode(const CDefinitionNode& node);

// Attaches `node` under `parent` at a position as AddNode counts it: 0 (or past the end)
// appends, p >= 1 makes it the p-th child.
void Place(CDocumentDefinition& definition, CDefinitionNode& parent, int32_t position,
           const std::shared_ptr<CDefinitionNode>& node);

// The node whose chain of group-by levels a call names by no layout: the tree's root or, once
// the content is split into layouts, its first layout.
std::shared_ptr<CDefinitionNode> ChainOwner(const CDocumentDefinition& definition, int32_t tree);
// The layout node (or root) whose chain holds `node`.
std::shared_ptr<CDefinitionNode> ChainOwnerOf(const CDocumentDefinition& definition, const CDefinitionNode& node);
// What a group-by level placed at that position of the owner's chain wraps: the level at depth
// position - 1 (2 the outermost), or the body for positions below 2 and past the last level.
// Fails with InvalidArgument when there is no body.
std::shared_ptr<CDefinitionNode> ChainTarget(const CDefinitionNode& owner, int32_t position);

// Puts `wrapper` in the place of `target` and `target` into `wrapper` before `innerIndex`.
Undo Wrap(CDocumentDefinition& definition, const std::shared_ptr<CDefinitionNode>& wrapper,
          CDefinitionNode& target, std::size_t innerIndex);
// Takes a wrapping node out: what it wraps (every child but a group header or footer) takes its
// place, the rest goes with it.
Undo Unwrap(CDocumentDefinition& definition, CDefinitionNode& node);

// A content tree that holds bands rather than layouts becomes one layout: its bands, between a
// page header and a page footer of their own, move into a new layout node, the root's only child.
Undo SplitIntoLayouts(CDocumentDefinition& definition);
// A new template of the server (not yet in its repository) with the name, state and property sets
// of `source`.
std::shared_ptr<CTemplate> CopyTemplateObject(CServer& server, const CTemplate& source);

// A blank layout outside the trees: a page header, a report header, a body with its detail
// header, detail and detail footer, a report footer and a page footer, each band holding one
// subsection. The server frames a new layout: its border styles are 1.
std::shared_ptr<CDefinitionNode> NewLayout(CDocumentDefinition& definition, CFormatFactory& formats);

// A new group-by level outside the trees, with a group header and a group footer.
std::shared_ptr<CDefinitionNode> NewGroupByLevel(CDocumentDefinition& definition,
                                                 const std::vector<std::shared_ptr<IServerObject>>& units);

// A copy, under new keys, of a subtree: formats, fields, controls, units and sorts are copied,
// a template is copied into a new template object; other contents are shared.
struct SubtreeCopy {
    std::vector<std::shared_ptr<CDefinitionNode>> nodes;
    // The templates the copy made; they join the repository when the copy joins the definition.
    std::vector<std::shared_ptr<CServerObject>> templates;
};
void CopySubtree(CDocumentDefinition& target, CFormatFactory& formats, const CDefinitionNode& source,
                 SubtreeCopy& copy);
// Copies of the layouts of `source`: each layout node, or one layout made of its page header,
// its content and its page footer when it is not split into layouts.
SubtreeCopy CopyLayouts(CDocumentDefinition& target, CFormatFactory& formats,
                        const CDocumentDefinition& source);

// Puts objects into the server's repository.
Undo AdoptObjects(CServer& server, const std::vector<std::shared_ptr<CServerObject>>& objects);

}  // namespace rw::server
