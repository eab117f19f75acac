#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/TerminateMode.h"
#include "editing/RWSelectionMode.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/Variant.h"

namespace rw {

class CRWDocument;
class CRWDocumentSelectionFace;
class CRWLayout;
class CRWLayoutSelection;
class IThresholdSetList;
class IZEPRWSelection;

// The document's selection: which layout is current, and through it what is selected. Everything
// about selected objects belongs to the current layout's selection; the document selection itself
// carries out toggling all conditional formatting (command 229). The members stay virtual so that
// tests can stand in for it.
class CRWDocumentSelection : public virtual IUnknown, public std::enable_shared_from_this<CRWDocumentSelection> {
public:
    // Keeps the document. Status 3 with `errorInfo` on failure.
    virtual void Initialize(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Releases the current layout and the document. Never raises.
    virtual void Terminate(TerminateMode mode);

    // Null while no layout is current.
    virtual std::shared_ptr<CRWLayout> CurrentLayout() { return currentLayout_; }
    // Makes `layout` the current one: a select-layout record (old ID, new ID) while the undo log
    // records, then OnSelectLayout. Null, or the current layout's ID, changes nothing. Never
    // raises: a failure is reported and the new layout stays current.
    virtual void SetCurrentLayout(const std::shared_ptr<CRWLayout>& layout);
    // The mode of the current layout's selection. Raises 91 while no layout is current.
    virtual RWSelectionMode Mode();
    // The current layout's selection. Raises 91 while no layout is current.
    CRWLayoutSelection& LayoutSelection();

    // The current layout selection's answers; false, reported, when there is none.
    virtual bool CanShowProperty(int32_t propertyId, int32_t rule);
    virtual bool CanShowProperty2(int32_t propertyId, int32_t rule, Variant& value);
    // The current layout selection's QuerySupportedValues; status 3 when there is none.
    virtual void QuerySupportedValues(int32_t propertyId, int32_t rule, bool flag, std::vector<Variant>& values,
                                      ErrorInfoPtr& errorInfo, RWStatus& status);

    // Command 229 with `argument` as its show flag (a Boolean or a number); any other command
    // does nothing, status 1. Nothing is queried first.
    virtual void Execute(int32_t command, const Variant& argument, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Whether the command is enabled, and (QueryCmd with `withState`, Query2) its state: for 229
    // the walk of QueryCmdToggleAllCondFormatting, for another id whether its property applies to
    // the current selection (one supporting field is enough) and the selection's value of it. An
    // id outside 0-266 is disabled. Status 3 when the walk or the selection cannot be read.
    virtual void QueryCmd(int32_t command, bool withState, Variant& state, bool& enabled, ErrorInfoPtr& errorInfo,
                          RWStatus& status);
    virtual void Query2(int32_t command, Variant& state, bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status);
    virtual void Query(int32_t command, bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status);

    // Shows (`show`) or hides every conditional format of the document on the server. Once the
    // server accepted, the conditional-formatting answers are stale and the document is changed
    // (no undo record, no notification). Status 3 with the server's error, nothing else changed,
    // when it refuses.
    virtual void ExecuteCmdToggleAllCondFormatting(bool show, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Walks every subsection of every layout, and every field in it, until an enabled threshold:
    // `enabled` whether some threshold exists (false whatever the walk found when the document
    // does not allow the toggle), `state` (a Boolean) whether one is enabled. A grid/graph counts
    // only when its template applies its thresholds. Status 3 when a layout's subsections cannot
    // be walked, leaving what was found so far.
    virtual void QueryCmdToggleAllCondFormatting(bool& enabled, Variant& state, ErrorInfoPtr& errorInfo,
                                                 RWStatus& status);

    // The selection as the host sees it: the same face while the host holds it.
    std::shared_ptr<IZEPRWSelection> Face();

private:
    // Notes the list's thresholds; true when one is enabled, which ends the walk.
    static bool NoteThresholds(const std::shared_ptr<IThresholdSetList>& list, bool& enabled, Variant& state);
    // The walk over one layout; true once an enabled threshold was met.
    bool WalkLayout(CRWLayout& layout, bool& enabled, Variant& state, ErrorInfoPtr& errorInfo, RWStatus& status);
    CRWDocument& Document() const;

    CRWDocument* document_ = nullptr;  // the document owns its selection
    std::shared_ptr<CRWLayout> currentLayout_;
    std::weak_ptr<CRWDocumentSelectionFace> face_;
};

}  // namespace rw
