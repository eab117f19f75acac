#pragma once

#include <memory>
#include <string_view>

#include "platform/xml/XMLDOMElement.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;
class IDefinitionNode;
class IThresholdSetList;

// The document's conditional-formatting state: whether the server definition carries thresholds
// and whether one of them is enabled. Both answers come from one walk of the definition, kept
// until the document says they may have changed. The members stay virtual so that tests can
// stand in for it.
class CRWCondFmt : public virtual IUnknown {
public:
    // Keeps the document; the answers are stale until first asked. Status 3 with `errorInfo` on
    // failure.
    virtual void Initialize(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Some subsection, field or grid/graph entry has a threshold. Walks the definition only when
    // the answers are stale; a walk that fails is reported and answers what it found so far.
    virtual bool HasConditionalFormatting();
    // Some threshold is enabled; walks as HasConditionalFormatting does.
    virtual bool HasEnabledConditionalFormatting();
    // The answers are computed again when next asked.
    virtual void InvalidateCache() { cacheValid_ = false; }
    // Makes the answers stale when a field or subsection that an edit adds from `element`, or
    // removes as `xml` (the library's own text of it), carries thresholds: an "eTs" holding an
    // "eT" anywhere inside. The library's writers put out "<eTs>" only around at least one "eT"
    // and escape "<" in every value, so the text is searched as it stands. Never raises.
    void NoteThresholdCarrier(const XMLDOMElement& element);
    void NoteThresholdCarrier(std::string_view xml);
    // Shows the conditional-formatting dialog for the document: 1 applied (the answers are stale
    // and the document dirty), 2 cancelled, 3 failed with `errorInfo` (also before Initialize);
    // neither 2 nor 3 changes the answers or the dirty mark.
    virtual RWStatus ShowCFDialog(ErrorInfoPtr& errorInfo);

    bool CacheValid() const { return cacheValid_; }

private:
    // Walks the content tree, then the page footer and the page header, until an enabled
    // threshold turns up. A failure leaves the answers stale.
    void QueryCF();
    // Each walk reports its own failure and ends there; the walk of the parent goes on.
    void ProcessSectionNode(const std::shared_ptr<IDefinitionNode>& node);
    void ProcessSubsectionNode(const std::shared_ptr<IDefinitionNode>& node);
    // Walks the children in order while no enabled threshold is found.
    template <class Visit>
    void ForEachChild(const IDefinitionNode& node, Visit&& visit);
    // Notes the list's thresholds; true when one is enabled, which ends the subsection's walk.
    bool NoteThresholds(const IThresholdSetList& list);
    bool NoteFieldGroup(const std::shared_ptr<IDefinitionNode>& group);
    bool NoteTemplate(const std::shared_ptr<IDefinitionNode>& templateNode);

    CRWDocument* document_ = nullptr;  // the document owns its state
    bool cacheValid_ = false;
    bool hasConditionalFormatting_ = false;
    bool hasEnabledConditionalFormatting_ = false;
};

}  // namespace rw
