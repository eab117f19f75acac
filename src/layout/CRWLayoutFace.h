#pragma once

#include <memory>
#include <string>

#include "core/RWModelFace.h"
#include "reportwriting/IZEPRWLayout.h"
#include "reportwriting/IZEPRWObject.h"

namespace rw {

class CRWLayout;

// A layout as the host sees it; each member forwards to the layout's own or to a dialog. The
// dialog members answer a status with the error information (3, and 91, once the layout or the
// document is gone); the others raise a ComError.
class CRWLayoutFace : public IZEPRWLayout, public IZEPRWObject, public RWModelFace<CRWLayout> {
public:
    using RWModelFace::RWModelFace;

    // IZEPRWLayout
    Variant ApplyAutostyle(const std::shared_ptr<IDocumentDefinition>& style, const Variant& reserved) override;
    bool CanShowDetailPropertiesDialog() override;
    bool CanShowHyperlinkEditor() override { return Passed(false); }
    std::shared_ptr<IZEPRWDataset> DefaultDataset() override;
    void SetDefaultDataset(const std::shared_ptr<IZEPRWDataset>& dataset) override;
    std::string GetAutoTextFromCode(int32_t code) override;
    std::shared_ptr<IZEPRWGroups> Groups() override;
    bool HasInvalidObjects() override { return Passed(false); }
    std::string ID() override;
    std::shared_ptr<IZEPRWSection> PageFooter() override;
    std::shared_ptr<IZEPRWSection> PageHeader() override;
    std::shared_ptr<IZEPRWLayoutProperties> Properties() override;
    std::shared_ptr<IZEPRWLayoutSections> Sections() override;
    RWStatus ShowDetailPropertiesDialog(ErrorInfoPtr& errorInfo) override;
    RWStatus ShowDetailPropertiesDialog2(const std::string& caption, ErrorInfoPtr& errorInfo) override;
    RWStatus ShowGroupPropertiesDialog(const std::string& groupID, ErrorInfoPtr& errorInfo) override;
    RWStatus ShowGroupPropertiesDialog2(const std::string& groupID, const std::string& caption,
                                        ErrorInfoPtr& errorInfo) override;
    RWStatus ShowHTMLEditor(ErrorInfoPtr& errorInfo) override;
    RWStatus ShowHyperlinkEditor(ErrorInfoPtr& errorInfo) override;
    RWStatus ShowHyperlinkEditor2(std::string& hyperlink, std::string& hyperlinks, bool& isHyperlink,
                                  bool& openInNewWindow, std::string& text, ErrorInfoPtr& errorInfo) override;
    RWStatus ShowPageSetupDialog(const std::string& caption, ErrorInfoPtr& errorInfo) override;
    RWStatus ShowSectionsDialog(const std::string& caption, ErrorInfoPtr& errorInfo) override;
    RWStatus ShowSelectorDialog(const std::string& caption, ErrorInfoPtr& errorInfo) override;
    RWStatus ShowSortingDialog(const std::string& caption, ErrorInfoPtr& errorInfo) override;
    std::shared_ptr<IZEPRWLayoutSubsections> Subsections() override;

    // IZEPRWObject
    ZEPRWObjectType Type() override { return Passed(ZEPRWObjectType::Layout); }

private:
    // Runs a dialog member on the layout and its document under the trap of `procedure`: a failure
    // (the layout or the document gone among them) is reported and answers 3 with `errorInfo`.
    template <class Body>
    RWStatus Dialog(const char* procedure, ErrorInfoPtr& errorInfo, Body&& body);

    std::weak_ptr<IZEPRWLayoutProperties> properties_;
};

}  // namespace rw
