#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPRWDataset.h"
#include "reportwriting/IZEPRWGroups.h"
#include "reportwriting/IZEPRWLayoutProperties.h"
#include "reportwriting/IZEPRWLayoutSections.h"
#include "reportwriting/IZEPRWLayoutSubsections.h"
#include "reportwriting/IZEPRWSection.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/Variant.h"

namespace rw {

class IDocumentDefinition;

// One layout of a document as the host sees it. The dialog members (those answering a status:
// 1 applied, 2 cancelled or nothing changed, 3 failed) hand their error information back through
// `errorInfo` and never raise; every other member raises a ComError when it fails, also once the
// document is gone.
class IZEPRWLayout : public virtual IUnknown {
public:
    // Takes over the formatting of the style document; raises the failure of the autostyle. The
    // second argument and the result carry nothing.
    virtual Variant ApplyAutostyle(const std::shared_ptr<IDocumentDefinition>& style, const Variant& reserved) = 0;
    // Whether a strip of the detail header, detail or detail footer is selected.
    virtual bool CanShowDetailPropertiesDialog() = 0;
    // Always false.
    virtual bool CanShowHyperlinkEditor() = 0;
    // Null while the layout has none.
    virtual std::shared_ptr<IZEPRWDataset> DefaultDataset() = 0;
    // A dataset that is not one of the document's is ignored (the failure reported); raises nothing.
    virtual void SetDefaultDataset(const std::shared_ptr<IZEPRWDataset>& dataset) = 0;
    // The auto-text macro of a code: "{&PAGE}" for 5, "{&}" for a code without one.
    virtual std::string GetAutoTextFromCode(int32_t code) = 0;
    virtual std::shared_ptr<IZEPRWGroups> Groups() = 0;
    // Always false.
    virtual bool HasInvalidObjects() = 0;
    virtual std::string ID() = 0;
    virtual std::shared_ptr<IZEPRWSection> PageFooter() = 0;
    virtual std::shared_ptr<IZEPRWSection> PageHeader() = 0;
    // The layout's page setup and formatting; some of it no save writes (IZEPRWLayoutProperties).
    virtual std::shared_ptr<IZEPRWLayoutProperties> Properties() = 0;
    virtual std::shared_ptr<IZEPRWLayoutSections> Sections() = 0;
    // The detail dialog on the selected detail strip's body; 3 without one.
    virtual RWStatus ShowDetailPropertiesDialog(ErrorInfoPtr& errorInfo) = 0;
    virtual RWStatus ShowDetailPropertiesDialog2(const std::string& caption, ErrorInfoPtr& errorInfo) = 0;
    // The group-level dialog on the level `groupID` of this layout; 3 for an ID of no such level.
    // The caption is not used.
    virtual RWStatus ShowGroupPropertiesDialog(const std::string& groupID, ErrorInfoPtr& errorInfo) = 0;
    virtual RWStatus ShowGroupPropertiesDialog2(const std::string& groupID, const std::string& caption,
                                                ErrorInfoPtr& errorInfo) = 0;
    virtual RWStatus ShowHTMLEditor(ErrorInfoPtr& errorInfo) = 0;
    virtual RWStatus ShowHyperlinkEditor(ErrorInfoPtr& errorInfo) = 0;
    // Edits the host's own hyperlink settings in the hyperlink editor; the five arguments change
    // only when the user confirms (status 1).
    virtual RWStatus ShowHyperlinkEditor2(std::string& hyperlink, std::string& hyperlinks, bool& isHyperlink,
                                          bool& openInNewWindow, std::string& text, ErrorInfoPtr& errorInfo) = 0;
    virtual RWStatus ShowPageSetupDialog(const std::string& caption, ErrorInfoPtr& errorInfo) = 0;
    virtual RWStatus ShowSectionsDialog(const std::string& caption, ErrorInfoPtr& errorInfo) = 0;
    virtual RWStatus ShowSelectorDialog(const std::string& caption, ErrorInfoPtr& errorInfo) = 0;
    virtual RWStatus ShowSortingDialog(const std::string& caption, ErrorInfoPtr& errorInfo) = 0;
    virtual std::shared_ptr<IZEPRWLayoutSubsections> Subsections() = 0;
};

}  // namespace rw
