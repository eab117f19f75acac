#pragma once

#include <cstdint>
#include <memory>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class IDocumentDefinition;
class IDocumentDefinition2;
class ISectionNodeList;
class IServerSession;

// Builds a new, empty server document definition with the standard sections, and writes a fixed
// set of default formatting into a definition's default formats. It keeps nothing between calls;
// the library's own documents never use it.
class CRWDocumentCreator {
public:
    // Status 1.
    void Initialize(ErrorInfoPtr& errorInfo, RWStatus& status);
    void Terminate() {}

    // With a definition already given: status 1 and the definition untouched. Otherwise a new
    // definition of the session's server with a page header (tree 2), a page footer (tree 3) and
    // a content tree of report header, body (detail header, detail, detail footer) and report
    // footer, each section with one subsection. Status 3 with `errorInfo`, and no definition handed
    // back, when any step fails (a missing session among them).
    void CreateEmptyDocument(const std::shared_ptr<IServerSession>& session,
                             std::shared_ptr<IDocumentDefinition2>& definition, ErrorInfoPtr& errorInfo,
                             RWStatus& status);
    // Adds a section of that server section type, with one subsection whose "Expanded" is the flag,
    // as the parent's last child. Status 3 with `errorInfo` when the definition or the parent is
    // missing or the server refuses the node; what was added before the failure stays.
    void CreateLeafNode(const std::shared_ptr<IDocumentDefinition2>& definition,
                        const std::shared_ptr<ISectionNodeList>& parent, int32_t sectionType, bool expanded,
                        ErrorInfoPtr& errorInfo, RWStatus& status);
    // Writes the default formatting of grid/graphs, images, lines, shapes, texts and subsections
    // into the definition's default formats. Stops at the first value that cannot be written, with
    // status 3 and `errorInfo`; the values written before it stay.
    void PopulateDefaults(const std::shared_ptr<IDocumentDefinition>& definition, ErrorInfoPtr& errorInfo,
                          RWStatus& status);
};

}  // namespace rw
