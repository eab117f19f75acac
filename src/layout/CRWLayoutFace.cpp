/*
 * Passes the host's calls on a layout to the CRWLayout behind this face and hands model objects
 * back as faces of their own. Getters and ApplyAutostyle run inside Call and raise their failures
 * to the host. The default dataset's setter reports a failure and swallows it. The dialogs run
 * through Dialog, which turns a failure into a status with error information. Several dialogs work
 * on the whole document and use the layout only as the way to reach it.
 */
#include "layout/CRWLayoutFace.h"

#include "data/CRWDataset.h"
#include "data/CRWDatasetFace.h"
#include "dialogs/RWDialogs.h"
#include "hyperlinks/frmRWHyperlinkEditor.h"
#include "dialogs/modRWHTMLEditor.h"
#include "hyperlinks/modRWHyperlink.h"
#include "dialogs/modRWPropertiesDlg.h"
#include "dialogs/modRWSortingDlg.h"
#include "fields/gridgraph/CRWAutostyle.h"
#include "formatting/CRWLayoutPropertiesFace.h"
#include "layout/CRWGroups.h"
#include "layout/CRWGroupsFace.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutSections.h"
#include "layout/CRWLayoutSectionsFace.h"
#include "layout/CRWLayoutSubsections.h"
#include "layout/CRWLayoutSubsectionsFace.h"
#include "layout/CRWSection.h"
#include "layout/CRWSectionFace.h"

namespace rw {

namespace {

// Failures trapped here are reported under the layout's class name, not the face's.
constexpr const char* kClass = "CRWLayout";

// A layout member with error information and status, answering its status.
template <class Member, class... Args>
RWStatus StatusOf(CRWLayout& layout, Member member, ErrorInfoPtr& errorInfo, const Args&... args) {
    // Failed is the answer if the member returns without setting a status. The member must take
    // `errorInfo` and the status as its last two parameters, after the arguments given here.
    RWStatus status = RWStatus::Failed;
    (layout.*member)(args..., errorInfo, status);
    return status;
}

}  // namespace

// Held supplies the body with the document and the layout. It is called inside Trapped, so a
// failure to reach either of them also comes back as a status instead of a raise. The body is
// forwarded and must therefore be run no more than once.
template <class Body>
RWStatus CRWLayoutFace::Dialog(const char* procedure, ErrorInfoPtr& errorInfo, Body&& body) {
    return Trapped(kClass, procedure, errorInfo, [&] { return Held(std::forward<Body>(body)); });
}

// ---- Forwarded, failures raised ----

// Styles the layout that received the call, which need not be the document's first.
Variant CRWLayoutFace::ApplyAutostyle(const std::shared_ptr<IDocumentDefinition>& style, const Variant&) {
    return Call([&](CRWLayout& layout) -> Variant {
        // ApplyAutostyle answers a status, while this member has only an empty Variant to return;
        // HostCall is what carries a failed status on to the host as a raise.
        HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) {
            status = CRWAutostyle().ApplyAutostyle(layout.OwnerDocument(), layout, style, errorInfo);
        });
        return Variant();
    });
}

bool CRWLayoutFace::CanShowDetailPropertiesDialog() {
    return Call([](CRWLayout& layout) { return layout.CanShowDetailPropertiesDialog(); });
}

std::shared_ptr<IZEPRWDataset> CRWLayoutFace::DefaultDataset() {
    return Call([](CRWLayout& layout) -> std::shared_ptr<IZEPRWDataset> {
        // A layout without a default dataset gives the host null, not an error; the page header
        // and page footer getters treat an absent band the same way.
        return RWFaceOrNull(layout.DefaultDataset());
    });
}

std::string CRWLayoutFace::GetAutoTextFromCode(int32_t code) {
    return Call([&](CRWLayout& layout) { return layout.GetAutoTextCode(code); });
}

std::shared_ptr<IZEPRWGroups> CRWLayoutFace::Groups() {
    // Unlike the optional bands, the level list is required: its absence is a failure, not a null
    // for the host.
    return Call([](CRWLayout& layout) { return RWRequire(layout.Groups(), "group levels")->Face(); });
}

std::string CRWLayoutFace::ID() {
    return Call([](CRWLayout& layout) { return layout.ID(); });
}

std::shared_ptr<IZEPRWSection> CRWLayoutFace::PageFooter() {
    return Call([](CRWLayout& layout) { return RWFaceOrNull(layout.PageFooter()); });
}

std::shared_ptr<IZEPRWSection> CRWLayoutFace::PageHeader() {
    return Call([](CRWLayout& layout) { return RWFaceOrNull(layout.PageHeader()); });
}

std::shared_ptr<IZEPRWLayoutProperties> CRWLayoutFace::Properties() {
    return Call([&](CRWLayout& layout) {
        // The face is held weakly, so the host gets the same object for as long as it keeps a
        // reference. Two calls in a row with the first result still held return one face; once the
        // last reference is dropped, the next call makes a new one.
        auto face = properties_.lock();
        if (!face) {
            face = std::make_shared<CRWLayoutPropertiesFace>(RWRequire(layout.Properties(), "layout properties"));
            properties_ = face;
        }
        return face;
    });
}

std::shared_ptr<IZEPRWLayoutSections> CRWLayoutFace::Sections() {
    // Asking the layout for its list, instead of keeping one here, is what lets an owed rebuild
    // run before the host reads it. Subsections relies on the same.
    return Call([](CRWLayout& layout) { return RWRequire(layout.Sections(), "section list")->Face(); });
}

std::shared_ptr<IZEPRWLayoutSubsections> CRWLayoutFace::Subsections() {
    return Call([](CRWLayout& layout) { return RWRequire(layout.Subsections(), "subsection list")->Face(); });
}

// ---- Raising nothing ----

void CRWLayoutFace::SetDefaultDataset(const std::shared_ptr<IZEPRWDataset>& dataset) {
    HostReportAndSwallow(kClass, "IZEPRWLayout_DefaultDataset", 0, [&] {
        // The cast gives null both for no dataset and for a foreign object, and the next line
        // tells them apart. Null from the host is valid and clears the default dataset; an object
        // that is not a CRWDatasetFace has no model dataset behind it and is refused before the
        // layout is reached.
        const auto own = std::dynamic_pointer_cast<CRWDatasetFace>(dataset);
        if (dataset && !own) throw RWError(errors::TypeMismatch, "The dataset was not made by the library");
        return Held([&](CRWDocument&, CRWLayout& layout) {
            layout.SetDefaultDataset(own ? own->Represented() : nullptr);
            // The setter has no result; the zero only gives the lambdas a value to return.
            return 0;
        });
    });
}

// ---- Dialogs ----

RWStatus CRWLayoutFace::ShowDetailPropertiesDialog(ErrorInfoPtr& errorInfo) {
    // An empty caption makes the layout use the dialog's own undo caption.
    return ShowDetailPropertiesDialog2({}, errorInfo);
}

RWStatus CRWLayoutFace::ShowDetailPropertiesDialog2(const std::string& caption, ErrorInfoPtr& errorInfo) {
    // Both forms of the call end here, so a failure is reported under the one procedure name
    // whichever of them the host used.
    return Dialog("IZEPRWLayout_ShowDetailPropertiesDialog", errorInfo, [&](CRWDocument&, CRWLayout& layout) {
        return StatusOf(layout, &CRWLayout::ShowDetailPropertiesDialog, errorInfo, caption);
    });
}

RWStatus CRWLayoutFace::ShowGroupPropertiesDialog(const std::string& groupID, ErrorInfoPtr& errorInfo) {
    return ShowGroupPropertiesDialog2(groupID, {}, errorInfo);
}

RWStatus CRWLayoutFace::ShowGroupPropertiesDialog2(const std::string& groupID, const std::string& caption,
                                                   ErrorInfoPtr& errorInfo) {
    return Dialog("IZEPRWLayout_ShowGroupPropertiesDialog", errorInfo, [&](CRWDocument&, CRWLayout& layout) {
        // The ID and caption are passed after `errorInfo` here, but StatusOf puts them first when
        // it calls the member.
        return StatusOf(layout, &CRWLayout::ShowGroupPropertiesDialog, errorInfo, groupID, caption);
    });
}

RWStatus CRWLayoutFace::ShowHTMLEditor(ErrorInfoPtr& errorInfo) {
    return Dialog("IZEPRWLayout_ShowHTMLEditor", errorInfo,
                  [&](CRWDocument& document, CRWLayout&) { return RWShowHTMLEditor(document, errorInfo); });
}

RWStatus CRWLayoutFace::ShowHyperlinkEditor(ErrorInfoPtr& errorInfo) {
    return Dialog("IZEPRWLayout_ShowHyperlinkEditor", errorInfo, [&](CRWDocument& document, CRWLayout& layout) {
        // The namespace qualifier is needed: inside this class the plain name finds the member
        // function, which hides the free function and takes other arguments.
        return rw::ShowHyperlinkEditor(document, layout, errorInfo);
    });
}

// The host's own object's hyperlink settings go through the editor's record and come back only
// when the user confirmed.
RWStatus CRWLayoutFace::ShowHyperlinkEditor2(std::string& hyperlink, std::string& hyperlinks, bool& isHyperlink,
                                             bool& openInNewWindow, std::string& text, ErrorInfoPtr& errorInfo) {
    return Dialog("IZEPRWLayout_ShowHyperlinkEditor2", errorInfo, [&](CRWDocument& document, CRWLayout&) {
        // Filled by position, so the values must stay in the order of the record's fields. The
        // record holds the edits apart from the host's variables, which are written only after the
        // form has answered Done; on a cancel or a failure all five keep their values.
        RWHyperlinkProperties record{hyperlink, hyperlinks, isHyperlink, openInNewWindow, text};
        RWStatus result = RWStatus::Failed;
        RWRequire(RWDialogs().NewHyperlinkEditor(), "hyperlink editor")->LoadForm(document, record, errorInfo, result);
        if (result != RWStatus::Done) return result;
        hyperlink = record.Hyperlink;
        hyperlinks = record.Hyperlinks;
        isHyperlink = record.IsHyperlink;
        openInNewWindow = record.OpenInNewWindow;
        text = record.Text;
        return RWStatus::Done;
    });
}

RWStatus CRWLayoutFace::ShowPageSetupDialog(const std::string& caption, ErrorInfoPtr& errorInfo) {
    return Dialog("IZEPRWLayout_ShowPageSetupDialog", errorInfo, [&](CRWDocument& document, CRWLayout&) {
        // The page setup, sections and selector calls open the same properties dialog and differ
        // only in the mode they pass. The dialog gets the document alone, so which of its layouts
        // received the call makes no difference to it.
        return RWShowPropertiesDialog(document, caption, RWPropertiesDialogMode::PageSetup, errorInfo);
    });
}

RWStatus CRWLayoutFace::ShowSectionsDialog(const std::string& caption, ErrorInfoPtr& errorInfo) {
    return Dialog("IZEPRWLayout_ShowSectionsDialog", errorInfo, [&](CRWDocument& document, CRWLayout&) {
        return RWShowPropertiesDialog(document, caption, RWPropertiesDialogMode::Sections, errorInfo);
    });
}

RWStatus CRWLayoutFace::ShowSelectorDialog(const std::string& caption, ErrorInfoPtr& errorInfo) {
    return Dialog("IZEPRWLayout_ShowSelectorDialog", errorInfo, [&](CRWDocument& document, CRWLayout&) {
        return RWShowPropertiesDialog(document, caption, RWPropertiesDialogMode::Selector, errorInfo);
    });
}

RWStatus CRWLayoutFace::ShowSortingDialog(const std::string& caption, ErrorInfoPtr& errorInfo) {
    return Dialog("IZEPRWLayout_ShowSortingDialog", errorInfo, [&](CRWDocument& document, CRWLayout& layout) {
        // Sorting does depend on the receiving layout, so it is passed along with the document.
        return RWShowSortingDialog(document, layout, caption, errorInfo);
    });
}

}  // namespace rw
