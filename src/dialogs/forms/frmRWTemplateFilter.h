#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/forms/RWLibraryForm.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IFilterExpressionControl.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;
class IFilterExpression;

// One grid/graph of the document as the view-filter dialog lists it.
struct TemplateFilterEntry {
    std::string COMKey;        // the field's node key on the server
    std::string DataSourceID;  // the dataset the grid/graph shows
    std::string ID;
    std::string Name;          // what the list shows
    // The filter being edited: none until the entry is first shown; a copy of ViewFilter (or a new
    // filter) from then on, so the template itself changes only through what OK sends.
    std::shared_ptr<IFilterExpression> Expression;
    // The template's filter when the dialog was prepared; none when it had none.
    std::shared_ptr<IFilterExpression> ViewFilter;
};

// The view-filter dialog: the filters of the templates of every grid/graph of the document, one
// at a time in the filter-expression control; OK sends every filter that differs from its
// template's in one batch of the document manipulator. In read-only mode it only shows them.
// OK and Cancel unload it; Escape does nothing.
class frmRWTemplateFilter : public RWLibraryForm {
public:
    frmRWTemplateFilter();

    // Shows the dialog modally: status 1 when OK sent the changed filters, 2 when cancelled or
    // closed (and always in read-only mode, `flag`), 3 with `errorInfo` when it fails — a
    // document without grid/graphs fails with no error information.
    virtual void LoadForm(CRWDocument& document, bool flag, ErrorInfoPtr& errorInfo, RWStatus& status);

    const std::vector<TemplateFilterEntry>& Entries() const { return entries_; }
    int32_t EntryCount() const { return static_cast<int32_t>(entries_.size()); }
    // The entry whose filter the control shows.
    int32_t CurrentIndex() const { return currentIndex_; }
    const std::shared_ptr<IFilterExpressionEditor>& FilterEditor() const { return filterEditor_; }
    bool IsLoading() const { return isLoading_; }
    CRWDocument* Document() const { return document_; }

    // The captions; an error is reported and ends the procedure.
    void LoadDescriptors(bool readOnly);
    // Places the list in its border and frame and sets the control up for `readOnly`.
    void InitializeControls(bool readOnly, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Tab indexes only; an error is reported and ends the procedure.
    void SetTabOrder();
    // One entry per grid/graph of the document's subsections, panels included, in layout order.
    // Status 3 with no error information when there is none, with the error when a walk fails.
    void PopulateDataStructure(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Lists the entries and selects the one to show: the single selected grid/graph (the first
    // entry of its name), else the first.
    void PopulateListControl(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Shows another entry, storing the one shown first; a store that fails is shown to the user
    // and the list goes back to the entry shown.
    void cboGrigGraphs_Click();
    // Sets the control up for `entry` and shows its filter, making its working filter the first
    // time: a copy of the template's filter, or a new one. Status 3 with the error, the entry
    // unchanged, when the control, the editor or the server refuses.
    void InitializeFilterExpression(TemplateFilterEntry& entry, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Writes what the user changed into the entry's working filter; status 3 with the editor's
    // error when it refuses.
    void StoreFilterExpression(TemplateFilterEntry& entry, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Sends every changed filter in one batch, in list order; any refusal cancels the batch, so
    // the server keeps none of them (status 3 with the error).
    void SaveModifiedExpressions(ErrorInfoPtr& errorInfo, RWStatus& status);
    // F1 runs Help; no other key is handled.
    void Form_KeyDown(int16_t& keyCode, int16_t shift) override;

protected:
    void Design() override;
    void AcceptChanges(ErrorInfoPtr& errorInfo, RWStatus& status) override;

private:
    void Prepare(bool readOnly, ErrorInfoPtr& errorInfo, RWStatus& status);
    // The document given to LoadForm; 91 before.
    CRWDocument& TheDocument() const;
    IFilterExpressionControl& FilterControl();
    // The position of the single selected grid/graph's name in the list; 0 when there is none.
    int32_t PositionToShow();
    // Puts the list back on the entry shown without running its handler.
    void ReselectShownEntry();
    bool Changed(const TemplateFilterEntry& entry);
    std::shared_ptr<IFilterExpression> NewFilter();

    CRWDocument* document_ = nullptr;
    std::vector<TemplateFilterEntry> entries_;
    int32_t currentIndex_ = 0;
    std::shared_ptr<IFilterExpressionEditor> filterEditor_;
    bool isLoading_ = false;
    bool reselecting_ = false;
};

}  // namespace rw
