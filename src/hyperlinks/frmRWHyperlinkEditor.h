#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/forms/RWLibraryForm.h"
#include "hyperlinks/CRWHyperlink.h"
#include "hyperlinks/RWAvailableAttributes.h"
#include "hyperlinks/RWHyperlinkProperties.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CListItem;
class CListView;
class CRWDocument;

// The hyperlink editor: the ordered links of one field in lvwItems(0), each item's tag holding
// its link; the controls of the link shown (address or server target, prompt answers, chosen
// attributes, new window); buttons to add, remove, move, rename and make a link the default.
// The edits of the link shown belong to it once another link is shown or OK is pressed. OK and
// Cancel hide the form; its caller lets it go.
//
// Every operation with an error information and a status answers 1, or 3 with the reporter's
// error information; the handlers pass their failures to CheckErrorType.
class frmRWHyperlinkEditor : public RWLibraryForm {
public:
    frmRWHyperlinkEditor();

    // Runs the editor modally on `properties`: status 1 when the user confirms (the record then
    // holds the edited values), 2 when the user cancels, 3 with `errorInfo` when it fails (the
    // record untouched).
    virtual void LoadForm(CRWDocument& document, RWHyperlinkProperties& properties, ErrorInfoPtr& errorInfo,
                          RWStatus& status);

    // The link the edit controls show; null before the first is shown.
    const std::shared_ptr<CRWHyperlink>& CurrentHyperlink() const { return current_; }
    // True only while a link is being shown in the edit controls.
    bool IsLoading() const { return isLoading_; }
    const RWAvailableAttributes& AvailableAttributes() const { return available_; }

    // ---- The list of links ----
    // Adds the attribute picture (resource 108) as image 3; a failure is reported.
    void InitializeControls();
    // Shows and selects the first default link; none shown when no link is one.
    void SelectDefaultHyperlink(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Appends a link named by resource 1161 with the address "http://", shows it and starts
    // renaming it; 3 when the renaming fails (the link stays).
    void CreateNewHyperlink(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Moves the selected link one place up or down; past either end nothing moves. The link
    // shown and its edits stay. 3 when no link is selected.
    void MoveHyperlink(bool up, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Removes the selected link with the unsaved edits of the link shown, then shows the link now
    // at its place (or the new last); a removed default passes to the first link. 3, with
    // nothing changed, when no link is selected or none was shown yet.
    void RemoveHyperlink(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Starts editing the selected link's name in the list; 3 when none is selected.
    void RenameHyperlink(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Makes the selected link the only default link; nothing changes when none is selected or it
    // is the default already.
    void SetAsDefault(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Enables remove, up, down and set-as-default by the list and its selection; a state that
    // cannot be told (no selection) stays as it was. Never fails.
    void UpdateButtons();
    void lvwItems_ItemClick(int16_t index, CListItem& item);
    void lvwItems_AfterLabelEdit(int16_t index, int16_t& cancel, std::string& newText);
    void tmrRename_Timer();

    // ---- The link's data ----
    // Collects the available attributes, then fills the list from the record; arms the rename
    // timer when the record has neither links nor text.
    void LoadData(const RWHyperlinkProperties& properties, ErrorInfoPtr& errorInfo, RWStatus& status);
    // The edit controls into the link shown, then the list into the record; 3 with the record
    // untouched when no link was ever shown.
    void SaveData(RWHyperlinkProperties& properties, ErrorInfoPtr& errorInfo, RWStatus& status);
    // The edit controls into the link shown; 3 when none is shown.
    void SaveHyperlink(ErrorInfoPtr& errorInfo, RWStatus& status);

    // ---- Commands ----
    void Form_KeyDown(int16_t& keyCode, int16_t shift) override;
    void SetCaptions();
    void SetTabOrder();
    // Fits the button column beside the list of links to the widest of its measured captions and
    // places every control from it. A setting the form refuses, or one whose value cannot be
    // measured or read, is skipped and the rest are made; never fails.
    void ArrangeControls();
    // Top + Height and Left + Width, each rounded half to even; a sum past a Long raises 6.
    int32_t GetBottom(const CControl& control) const;
    int32_t GetRight(const CControl& control) const;

    // ---- Link type, target and attributes ----
    void InitializeAvailableAttributes(ErrorInfoPtr& errorInfo, RWStatus& status);
    // While a link is being shown, fills that side's controls from it; then enables the controls
    // of the type `index` and disables the other type's.
    void optHyperlinkType_Click(int16_t index);
    // Lets the user pick the selected link's target; a choice is written into the link at once,
    // a cancel changes nothing. 3 when no link is selected or the dialog fails.
    void BrowseForVKBObject(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Moves the selected attribute of `source` to the end of `destination`. 3, with both lists
    // unchanged, when `source` has no selected item.
    void MoveAttribute(CListView& source, CListView& destination, ErrorInfoPtr& errorInfo, RWStatus& status);

protected:
    void Design() override;
    void RunCommand(int16_t index) override;

private:
    // The document of the run; 91 outside LoadForm.
    CRWDocument& Document() const;
    CListView& List(int16_t index);
    CListItem& AddLinkItem(int32_t position, const std::shared_ptr<CRWHyperlink>& link);
    void ShowHyperlink(const std::shared_ptr<CRWHyperlink>& link);
    void SetFrameCaption(const std::string& name);
    // Fills one type's side from the link shown; false when the link is not of that type.
    bool FillType(int16_t index);
    void FillTarget(const CRWHyperlink& link);
    void FillAttributes(const CRWHyperlink& link);
    void EnableType(bool server);
    // The link type's controls and the prompt options, then the attribute lists, inside the
    // properties frame of that inner width.
    void ArrangeLinkType(float frameWidth);
    void ArrangeAttributes(float frameWidth);

    CRWDocument* document_ = nullptr;  // during LoadForm
    std::shared_ptr<CRWHyperlink> current_;
    bool isLoading_ = false;
    RWAvailableAttributes available_;
};

}  // namespace rw
