/*
 * Runs the dialog that edits a field's links: a list of links, a panel for the one shown, and two
 * lists between which attributes move. LoadForm fills it from the record and hands the edited
 * values back through SaveData. List items carry the link objects as tags, and current_ is the
 * link whose values the panel holds. Panel edits stay in the controls until SaveHyperlink copies
 * them, which happens before another link is shown and before the list is saved. Names, default
 * marks and chosen targets go into the link at once.
 */
#include "hyperlinks/frmRWHyperlinkEditor.h"

#include <cmath>
#include <exception>
#include <utility>
#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWRuntime.h"
#include "core/modCommonFunctions.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWUserMessages.h"
#include "hyperlinks/RWHyperlinkList.h"
#include "hyperlinks/modRWHyperlink.h"
#include "platform/com/ServiceCall.h"
#include "platform/forms/CCheckBox.h"
#include "platform/forms/CFormUser.h"
#include "platform/forms/CFrame.h"
#include "platform/forms/CImageList.h"
#include "platform/forms/CLabel.h"
#include "platform/forms/CListItem.h"
#include "platform/forms/CListView.h"
#include "platform/forms/COptionButton.h"
#include "platform/forms/CTextBox.h"
#include "platform/forms/CTimer.h"
#include "platform/forms/ControlDesign.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/IMessagePictures.h"
#include "reportwriting/IObjectSelectionDialog.h"
#include "reportwriting/RWError.h"
#include "reportwriting/Variant.h"
#include "reportwriting/server/IFiledObject.h"
#include "reportwriting/server/IServerSession.h"

namespace rw {

namespace {

constexpr const char* kForm = "frmRWHyperlinkEditor";
// Indexes of the three lvwItems lists: the links, the attributes on offer and the attributes
// chosen. Design loops from the first to the last, so they have to stay consecutive.
constexpr int16_t kLinks = 0;
constexpr int16_t kOffered = 1;
constexpr int16_t kChosen = 2;
// Positions in ctlImageList, which follow from the order of adding: Design adds two pictures and
// InitializeControls then appends the attribute picture as the third.
constexpr int32_t kDefaultImage = 1;
constexpr int32_t kLinkImage = 2;
constexpr int32_t kAttributeImage = 3;
constexpr int32_t kAttributePicture = 108;
constexpr int32_t kImageSide = 16;
constexpr int32_t kNewLinkName = 1161;
constexpr int32_t kBrowseTitle = 10749;
constexpr int32_t kFrameCaption = 10750;
// LoadData puts this interval in place of the designed one just before it starts the timer.
constexpr int32_t kRenameDelay = 50;
constexpr int32_t kRenameDesignInterval = 500;
// The modes 0 to 2 are at once the indexes of the optPrompt buttons and the stored
// RWPromptAnswersMode values, so the loops use one number for both.
constexpr int16_t kPromptModes = 3;
// The server object types that the browse dialog is told to accept, added in this order.
constexpr int32_t kTargetTypes[] = {14081, 3, 14080};

// The buttons past OK, Cancel and Help, by index.
enum class Command { None, NewLink, RemoveLink, SetDefault, ChooseAttribute, UnchooseAttribute, Browse, MoveUp,
                     MoveDown, Rename };
struct ButtonRow {
    int16_t index;
    int32_t caption;  // 0: the design's symbol stays
    Command command;
};
// RunCommand looks a button up by its position in this table, so row n has to describe button n. A
// row inserted out of order would make the buttons after it run their neighbour's command.
constexpr ButtonRow kButtons[] = {
    {RWLibraryForm::kOK, 2598, Command::None},       {RWLibraryForm::kCancel, 2511, Command::None},
    {RWLibraryForm::kHelp, 2528, Command::None},     {3, 3575, Command::NewLink},
    {4, 35760, Command::RemoveLink},                 {5, 10754, Command::SetDefault},
    {6, 0, Command::ChooseAttribute},                {7, 0, Command::UnchooseAttribute},
    {8, 0, Command::Browse},                         {9, 5177, Command::MoveUp},
    {10, 5178, Command::MoveDown},                   {11, 10753, Command::Rename},
};

// Captions after the window's and the buttons'.
constexpr RWLibraryForm::CaptionRow kOtherCaptions[] = {
    {"lblDesc", 0, 10755},          {"lblDesc", 1, 10756},          {"lblDesc", 2, 10757},
    {"lblDesc", 3, 10758},          {"optHyperlinkType", 1, 10759}, {"optHyperlinkType", 0, 10760},
    {"optPrompt", 2, 10761},        {"optPrompt", 1, 10762},        {"optPrompt", 0, 10763},
};

constexpr RWLibraryForm::TabRow kTabOrder[] = {
    {"lvwItems", kLinks},  {"cmdAction", 3},        {"cmdAction", 4},     {"cmdAction", 9},
    {"cmdAction", 10},     {"cmdAction", 11},       {"cmdAction", 5},     {"optHyperlinkType", 0},
    {"txtInput", 0},       {"optHyperlinkType", 1}, {"txtInput", 1},      {"cmdAction", 8},
    {"lblDesc", 0},        {"optPrompt", 0},        {"optPrompt", 1},     {"optPrompt", 2},
    {"lblDesc", 1},        {"lblDesc", 2},          {"lvwItems", kOffered}, {"cmdAction", 6},
    {"cmdAction", 7},      {"lblDesc", 3},          {"lvwItems", kChosen}, {"chkOpenInNewWindow", -1},
    {"cmdAction", 0},      {"cmdAction", 1},        {"cmdAction", 2},
};

// What each control of a link's type takes from the type chosen: the address side (URL) or the
// server side (SERVER).
enum class Enabling { AddressBox, TargetBox, Server, AttributeList, Arrow };
struct EnablingRow {
    const char* control;
    int16_t index;
    Enabling setting;
    int16_t list = -1;  // an arrow: the list whose items it moves
};
// An arrow depends on the list it takes items from: button 6 moves out of the offered list and
// button 7 out of the chosen one, so each is enabled by its own source.
constexpr EnablingRow kEnabling[] = {
    {"txtInput", 0, Enabling::AddressBox},
    {"txtInput", 1, Enabling::TargetBox},
    {"cmdAction", 8, Enabling::Server},
    {"lblDesc", 0, Enabling::Server},
    {"optPrompt", 0, Enabling::Server},
    {"optPrompt", 1, Enabling::Server},
    {"optPrompt", 2, Enabling::Server},
    {"lblDesc", 1, Enabling::Server},
    {"lblDesc", 2, Enabling::Server},
    {"lblDesc", 3, Enabling::Server},
    {"lvwItems", kOffered, Enabling::AttributeList},
    {"cmdAction", 6, Enabling::Arrow, kOffered},
    {"cmdAction", 7, Enabling::Arrow, kChosen},
    {"lvwItems", kChosen, Enabling::AttributeList},
};

using K = ControlKind;
// The columns are kind, name, index (-1 for a control without one), left, top, width, height,
// caption and container. A frame's row comes before the rows that name it as container. Most of
// this geometry is just the starting point for ArrangeControls, but some of it stays in force,
// such as the heights of the option buttons and attribute lists and the width of the properties
// frame used as a measure.
constexpr ControlDesign kControls[] = {
    {K::ListView, "lvwItems", kLinks, 120, 120, 3975, 2115},
    {K::CommandButton, "cmdAction", 3, 4260, 480, 2010, 315, "New"},
    {K::CommandButton, "cmdAction", 4, 4260, 120, 2010, 315, "Remove"},
    {K::CommandButton, "cmdAction", 9, 4260, 840, 2010, 315, "Up"},
    {K::CommandButton, "cmdAction", 10, 4260, 1200, 2010, 315, "Down"},
    {K::CommandButton, "cmdAction", 11, 4260, 1560, 2010, 315, "Rename"},
    {K::CommandButton, "cmdAction", 5, 4260, 1920, 2010, 315, "Set as default"},
    {K::Frame, "fraProperties", -1, 120, 2400, 6135, 6075},
    {K::OptionButton, "optHyperlinkType", 0, 420, 1140, 3255, 255, "URL", "fraProperties"},
    {K::TextBox, "txtInput", 0, 840, 1440, 4275, 285, "", "fraProperties"},
    {K::OptionButton, "optHyperlinkType", 1, 420, 1860, 3015, 255, "Target", "fraProperties"},
    {K::CommandButton, "cmdAction", 8, 5100, 2220, 285, 285, "...", "fraProperties"},
    {K::TextBox, "txtInput", 1, 840, 2220, 4275, 285, "", "fraProperties"},
    {K::Label, "lblDesc", 0, 840, 2580, 4725, 195, "Prompt answers", "fraProperties"},
    {K::Frame, "fraPromptAnswers", -1, 1200, 2880, 3975, 915, "", "fraProperties"},
    {K::OptionButton, "optPrompt", 0, 60, 30, 3735, 255, "None", "fraPromptAnswers"},
    {K::OptionButton, "optPrompt", 1, 60, 300, 3735, 255, "Message", "fraPromptAnswers"},
    {K::OptionButton, "optPrompt", 2, 60, 570, 3735, 255, "Answers", "fraPromptAnswers"},
    {K::Label, "lblDesc", 1, 840, 3840, 1245, 195, "Attributes", "fraProperties"},
    {K::Label, "lblDesc", 2, 1200, 4140, 1455, 195, "Available", "fraProperties"},
    {K::ListView, "lvwItems", kOffered, 1200, 4380, 1335, 1110, "", "fraProperties"},
    {K::CommandButton, "cmdAction", 6, 3420, 4620, 315, 315, ">", "fraProperties"},
    {K::CommandButton, "cmdAction", 7, 3420, 4980, 315, 315, "<", "fraProperties"},
    {K::Label, "lblDesc", 3, 3780, 4140, 1530, 195, "Selected", "fraProperties"},
    {K::ListView, "lvwItems", kChosen, 4320, 4380, 1635, 1110, "", "fraProperties"},
    {K::CheckBox, "chkOpenInNewWindow", -1, 180, 5760, 4995, 255, "Open in a new window", "fraProperties"},
    {K::CommandButton, "cmdAction", RWLibraryForm::kOK, 2760, 8760, 1110, 315, "OK"},
    {K::CommandButton, "cmdAction", RWLibraryForm::kCancel, 3960, 8760, 1110, 315, "Cancel"},
    {K::CommandButton, "cmdAction", RWLibraryForm::kHelp, 5160, 8760, 1110, 315, "Help"},
    {K::Label, "lblResize", -1, 900, 9540, 1170, 195, "lblResize"},
    {K::Timer, "tmrRename", -1, 0, 0, 0, 0},
    {K::ImageList, "ctlImageList", -1, 0, 0, 0, 0},
};
constexpr float kClientWidth = 6405;
constexpr float kClientHeight = 10020;
constexpr float kColumnMargin = 300;  // a list's single column is its width less this
// The buttons beside the list of links, measured and stacked in this order.
constexpr int16_t kSideButtons[] = {3, 4, 9, 10, 11, 5};
constexpr float kCaptionMargin = 300;  // a side button is its widest caption and this much more
constexpr float kButtonHeight = 315;

// One statement of the layout: a setting the form refuses, or a value that cannot be measured or
// read, is skipped, and the control keeps its previous geometry.
template <class Statement>
void Attempt(Statement&& statement) {
    try {
        statement();
    } catch (const std::exception&) {
        // The layout reports nothing; the next statement is made.
    }
}

// Gives a whole number, so a control stacked below or beside another starts on a whole twip even
// when the edge it follows does not.
int32_t RoundedSum(float first, float second) { return Variant(static_cast<double>(first + second)).ToLong(); }

// The tag holds the link itself, not a copy, so a change made through the result is seen by
// whatever else shares the link, current_ included. A tag that is no link raises.
std::shared_ptr<CRWHyperlink> LinkOf(const CListItem& item) {
    return RWRequire(QueryInterface<CRWHyperlink>(item.Tag().ToObject()), "link of the list item");
}

// Raises when nothing is selected, so commands that need a selection stop here before they change
// anything.
CListItem& SelectedOf(CListView& list) {
    CListItem* item = list.SelectedItem();
    if (!item) throw RWError(errors::ObjectRequired, "No item of " + list.Reference() + " is selected");
    return *item;
}

int32_t ImageOf(const CRWHyperlink& link) { return link.IsDefault ? kDefaultImage : kLinkImage; }

int32_t Background(bool enabled) { return enabled ? syscolor::WindowBackground : syscolor::ButtonFace; }

// Only spaces count as blank, and an empty text is blank too. A text holding a tab is accepted as
// a name.
bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

// Handlers are registered by control name and receive the index within the control array, so one
// handler serves all three lists and sorts them out itself. The caption set here lasts until
// SetCaptions applies the resource texts.
frmRWHyperlinkEditor::frmRWHyperlinkEditor() : RWLibraryForm(RWLibraryFormTraitsOf(kForm)) {
    SetCaption("Hyperlinks");
    SetClientSize(kClientWidth, kClientHeight);
    Events().OnItemClick("lvwItems", [this](int16_t index, CListItem& item) { lvwItems_ItemClick(index, item); });
    Events().OnAfterLabelEdit("lvwItems", [this](int16_t index, int16_t& cancel, std::string& newText) {
        lvwItems_AfterLabelEdit(index, cancel, newText);
    });
    Events().OnClick("optHyperlinkType", [this](int16_t index) { optHyperlinkType_Click(index); });
    Events().OnTimer("tmrRename", [this](int16_t) { tmrRename_Timer(); });
}

void frmRWHyperlinkEditor::Design() {
    DesignControls(*this, kControls);
    for (int16_t index = 0; index <= 3; ++index) Get<CLabel>("lblDesc", index).SetAutoSize(true);
    // A hidden label that sizes itself to its caption. ArrangeControls writes button captions into
    // it and reads its width to learn how much room the text needs.
    auto& measure = Get<CLabel>("lblResize");
    measure.SetAutoSize(true);
    measure.SetVisible(false);
    Get<CTextBox>("txtInput", 1).SetLocked(true);
    Get<CFrame>("fraPromptAnswers").SetBordered(false);
    for (int16_t index = kLinks; index <= kChosen; ++index) {
        auto& list = List(index);
        list.AddColumn(list.Width() - kColumnMargin);
    }
    // The timer stays off unless LoadData finds that the link's name should open for editing.
    auto& timer = Get<CTimer>("tmrRename");
    timer.SetEnabled(false);
    timer.SetInterval(kRenameDesignInterval);
    // The two link pictures are the form's own; the attribute picture comes from the resources.
    auto& images = Get<CImageList>("ctlImageList");
    images.SetImageSize(kImageSide, kImageSide);
    // These two entries take positions 1 and 2, which kDefaultImage and kLinkImage stand for.
    // Leaving one out would shift the attribute picture away from position 3.
    images.AddImage(0);
    images.AddImage(0);
}

// Hands the form's run two steps, one that fills the form and one that reads it back into
// `properties`. The document is borrowed from the caller for the run and not owned; Document()
// raises while none is set.
void frmRWHyperlinkEditor::LoadForm(CRWDocument& document, RWHyperlinkProperties& properties,
                                    ErrorInfoPtr& errorInfo, RWStatus& status) {
    document_ = &document;
    // The order matters. Captions come before the layout, because the side buttons are measured by
    // their texts, and the data comes before the selection, because showing a link needs both the
    // list items and the collected attributes. A failed load skips the selection.
    const auto prepare = [&](ErrorInfoPtr& stepError, RWStatus& stepStatus) {
        SetCaptions();
        ArrangeControls();
        SetTabOrder();
        InitializeControls();
        LoadData(properties, stepError, stepStatus);
        if (stepStatus == RWStatus::Failed) return;
        SelectDefaultHyperlink(stepError, stepStatus);
    };
    const auto readBack = [&](ErrorInfoPtr& stepError, RWStatus& stepStatus) {
        SaveData(properties, stepError, stepStatus);
    };
    status = static_cast<RWStatus>(RunLoadForm(errorInfo, prepare, readBack));
    document_ = nullptr;
}

// ---- The list of links ----

CRWDocument& frmRWHyperlinkEditor::Document() const {
    if (!document_) throw RWError(errors::ObjectRequired, "The hyperlink editor runs on no document");
    return *document_;
}

CListView& frmRWHyperlinkEditor::List(int16_t index) { return Get<CListView>("lvwItems", index); }

// Callers pass position 0 to put the link at the end, as when loading, or the place it should
// take, as when moving. The item gets no key, so links may share a name. The tag keeps a reference
// to the link, which therefore lives on while its item is listed.
CListItem& frmRWHyperlinkEditor::AddLinkItem(int32_t position, const std::shared_ptr<CRWHyperlink>& link) {
    CListItem& item = List(kLinks).AddItem(position, {}, link->DisplayText, ImageOf(*link));
    item.SetTag(Variant(UnknownPtr(link)));
    return item;
}

// There is no status to return, so a picture that cannot be fetched does not keep LoadForm from
// going on to load the data.
void frmRWHyperlinkEditor::InitializeControls() {
    TracedReportAndSwallow(kForm, "InitializeControls", 0, [&] {
        const auto pictures = RWRequire(QueryInterface<IMessagePictures>(RWRuntime::Current()->MessageService()),
                                        "pictures of the message service");
        Get<CImageList>("ctlImageList")
            .AddImage(kAttributePicture, pictures->GetPicture(kAttributePicture, kImageSide, kImageSide));
        return 0;
    });
}

// Shows the first link marked default, the same one ApplyHyperlinkList would take if several were
// marked. If none is marked, nothing is selected or shown and the status is still Done.
void frmRWHyperlinkEditor::SelectDefaultHyperlink(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kForm, "SelectDefaultHyperlink", errorInfo, status, [&] {
        auto& list = List(kLinks);
        const int32_t count = list.ItemCount();
        for (int32_t position = 1; position <= count; ++position) {
            CListItem& item = list.Item(position);
            if (!LinkOf(item)->IsDefault) continue;
            // The click handler is called directly because it is what fills the panel; selecting
            // the item just marks it in the list.
            lvwItems_ItemClick(kLinks, item);
            list.SelectItem(&item);
            list.EnsureVisible(item);
            break;
        }
        return RWStatus::Done;
    });
}

// Appends an address link that is not the default, shows it and opens its name for editing. The
// link has to be selected before RenameHyperlink runs, since that works on the selected item, and
// showing it first saves the edits of the link shown until then.
void frmRWHyperlinkEditor::CreateNewHyperlink(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kForm, "CreateNewHyperlink", errorInfo, status, [&] {
        auto link = std::make_shared<CRWHyperlink>();
        link->DisplayText = RWResourceText(kNewLinkName);
        link->URL = "http://";
        CListItem& item = AddLinkItem(0, link);
        List(kLinks).SelectItem(&item);
        lvwItems_ItemClick(kLinks, item);
        RWStatus renamed = RWStatus::Failed;
        RenameHyperlink(errorInfo, renamed);
        return renamed;
    });
}

// Moves a link by removing its item and inserting a new one for the same link object. current_
// still points at that object, so the panel and its unsaved edits stay as they are and no click is
// needed. Moving past either end changes nothing and answers Done.
void frmRWHyperlinkEditor::MoveHyperlink(bool up, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kForm, "MoveHyperlink", errorInfo, status, [&] {
        auto& list = List(kLinks);
        CListItem& item = SelectedOf(list);
        // Taken before the removal, since the item and its tag go away with it and this reference
        // keeps the link alive.
        const auto link = LinkOf(item);
        const int32_t position = item.Index();
        const int32_t target = up ? position - 1 : position + 1;
        if (target < 1 || target > list.ItemCount()) return RWStatus::Done;
        list.RemoveItem(position);
        // The target counts places in the list after the removal. Of three links, the second moved
        // down has target 3: two remain, and it is inserted behind them. Moved up, its target is
        // 1.
        CListItem& moved = AddLinkItem(target, link);
        list.SelectItem(&moved);
        list.EnsureVisible(moved);
        UpdateButtons();
        return RWStatus::Done;
    });
}

// Removes the selected link, shows the one the list selects next and passes the default mark on if
// the removed link had it. It relies on the selected item being the link shown, because the
// default mark is read from current_.
void frmRWHyperlinkEditor::RemoveHyperlink(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kForm, "RemoveHyperlink", errorInfo, status, [&] {
        auto& list = List(kLinks);
        // Both checks come first: a refused removal must keep the shown link's edits.
        const int32_t position = SelectedOf(list).Index();
        const bool wasDefault = RWRequire(current_, "link shown")->IsDefault;
        // With no link shown, the click below goes straight to ShowHyperlink. Otherwise it would
        // first save the panel into the link being removed, and a failure there would keep the
        // next link from being shown.
        current_ = nullptr;
        list.RemoveItem(position);
        if (CListItem* next = list.SelectedItem()) {
            list.SelectItem(next);
            lvwItems_ItemClick(kLinks, *next);
        }
        // A list that still has links keeps a default: the first one takes the mark, not the one
        // now selected. Removing the default at position 2 of 3 therefore marks position 1.
        if (wasDefault && list.ItemCount() > 0) {
            CListItem& first = list.Item(1);
            LinkOf(first)->IsDefault = true;
            first.SetSmallIcon(kDefaultImage);
        }
        // The click above refreshed the buttons before the default mark moved. If the first link
        // is also the selected one, its set-as-default button has to go grey now.
        UpdateButtons();
        return RWStatus::Done;
    });
}

// Only opens the label for editing; the new name arrives later in lvwItems_AfterLabelEdit. The
// list takes the focus before the edit starts. The button, F2, the timer and CreateNewHyperlink
// all come through here.
void frmRWHyperlinkEditor::RenameHyperlink(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kForm, "RenameHyperlink", errorInfo, status, [&] {
        auto& list = List(kLinks);
        list.EnsureVisible(SelectedOf(list));
        list.SetFocus();
        list.StartLabelEdit();
        return RWStatus::Done;
    });
}

void frmRWHyperlinkEditor::SetAsDefault(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kForm, "SetAsDefault", errorInfo, status, [&] {
        auto& list = List(kLinks);
        CListItem* selected = list.SelectedItem();
        if (!selected || LinkOf(*selected)->IsDefault) return RWStatus::Done;
        const int32_t count = list.ItemCount();
        // One pass marks the selected link and clears the mark on the others, changing each icon
        // with its flag, so exactly one default is left even if several were stored. Items are
        // compared by address, so links with equal values are still told apart.
        for (int32_t position = 1; position <= count; ++position) {
            CListItem& item = list.Item(position);
            const auto link = LinkOf(item);
            link->IsDefault = &item == selected;
            item.SetSmallIcon(ImageOf(*link));
        }
        UpdateButtons();
        return RWStatus::Done;
    });
}

// Each button is set in a step of its own, so one that fails leaves its button as it was and the
// rest are still set; without a selection that holds for Up, Down and set-as-default. With three
// links and the first one selected and default, Remove and Down are enabled while Up and
// set-as-default are not.
void frmRWHyperlinkEditor::UpdateButtons() {
    auto& list = List(kLinks);
    const int32_t count = list.ItemCount();
    const auto step = [&](int16_t button, const auto& enabled) {
        TrapSilently(0, [&] {
            Control("cmdAction", button).SetEnabled(enabled());
            return 0;
        });
    };
    // Two links at least: with a single one left the button is disabled, so that SaveData still
    // finds a link to store.
    step(4, [&] { return count >= 2; });
    step(9, [&] { return SelectedOf(list).Index() > 1; });
    step(10, [&] { return SelectedOf(list).Index() < count; });
    step(5, [&] { return !LinkOf(SelectedOf(list))->IsDefault; });
}

// Switches the panel to the clicked link. Clicking the link already shown returns early, as
// refilling the panel would throw away its unsaved edits. For another link the panel is saved into
// the old one first, and if that fails the old link stays shown and current_ unchanged.
void frmRWHyperlinkEditor::lvwItems_ItemClick(int16_t index, CListItem& item) {
    RunHandler("lvwItems_ItemClick", true, [&](ErrorInfoPtr& errorInfo) {
        if (index != kLinks) return;
        UpdateButtons();
        const auto link = LinkOf(item);
        if (current_) {
            if (current_ == link) return;
            RWStatus saved = RWStatus::Failed;
            SaveHyperlink(errorInfo, saved);
            if (saved == RWStatus::Failed) return CheckErrorType(errorInfo);
        }
        ShowHyperlink(link);
    });
}

// Fills the whole panel from one link. While isLoading_ is set, optHyperlinkType_Click fills the
// side it is called for instead of merely switching the enabled states, so calling it once per
// type loads both the address side and the target side.
void frmRWHyperlinkEditor::ShowHyperlink(const std::shared_ptr<CRWHyperlink>& link) {
    // Loading ends on every way out, a failure's included.
    struct Loading {
        bool& flag;
        ~Loading() { flag = false; }
    } loading{isLoading_};
    current_ = link;
    isLoading_ = true;
    SetFrameCaption(link->DisplayText);
    // The link's own type first: its click sets the enabled states, the other side only fills.
    const int16_t own = link->HyperlinkType != rwHyperlinkURL ? 1 : 0;
    auto& option = Get<COptionButton>("optHyperlinkType", own);
    // An option that is already on would not change, so the handler is called directly; otherwise
    // setting the option brings the click about.
    if (option.Value()) {
        optHyperlinkType_Click(own);
    } else {
        option.SetValue(true);
    }
    // For a target link, own is 1: the first click fills the target side and enables it. This one,
    // for index 0, fills the address box, and FillType answers false, so the enabled states stay.
    optHyperlinkType_Click(static_cast<int16_t>(1 - own));
    Get<CCheckBox>("chkOpenInNewWindow").SetValue(CCheckBox::ValueOf(link->OpenInNewWindow));
}

void frmRWHyperlinkEditor::SetFrameCaption(const std::string& name) {
    Control("fraProperties").SetCaption(RWFormatResource(kFrameCaption, {Variant(name)}));
}

// Stores an edited name in the link right away, since SaveHyperlink does not copy names. A blank
// name is cancelled, which leaves DisplayText and the frame's caption as they were, and so is an
// edit in one of the attribute lists.
void frmRWHyperlinkEditor::lvwItems_AfterLabelEdit(int16_t index, int16_t& cancel, std::string& newText) {
    RunHandler("lvwItems_AfterLabelEdit", true, [&](ErrorInfoPtr&) {
        if (index != kLinks || IsBlank(newText)) {
            cancel = 1;
            return;
        }
        SetFrameCaption(newText);
        LinkOf(SelectedOf(List(kLinks)))->DisplayText = newText;
    });
}

// Starts the name edit that LoadData asked for. It could not start there, because the link to
// rename is selected only afterwards, by SelectDefaultHyperlink.
void frmRWHyperlinkEditor::tmrRename_Timer() {
    ReportAndSwallow(kForm, "tmrRename_Timer", 0, [&] {
        // Switched off first so that the timer acts once; left on, it would open the edit again at
        // every interval.
        Control("tmrRename").SetEnabled(false);
        ErrorInfoPtr ignored;
        RWStatus status = RWStatus::Failed;
        RenameHyperlink(ignored, status);
        return 0;
    });
}

// ---- The link's data ----

void frmRWHyperlinkEditor::LoadData(const RWHyperlinkProperties& properties, ErrorInfoPtr& errorInfo,
                                    RWStatus& status) {
    RunTraced(kForm, "LoadData", errorInfo, status, [&] {
        RWStatus collected = RWStatus::Failed;
        // The attributes come first, because showing a link looks its attributes up in available_
        // to split them between the two lists.
        InitializeAvailableAttributes(errorInfo, collected);
        if (collected == RWStatus::Failed) return RWStatus::Failed;
        RWHyperlinkList links;
        bool renameRequested = false;
        if (ReadHyperlinkList(Document(), properties, links, renameRequested, errorInfo) ==
            RWStatus::Failed) {
            return RWStatus::Failed;
        }
        // Added one after another at the end, so the list shows the links in their stored order.
        for (const auto& link : links) AddLinkItem(0, link);
        if (renameRequested) {
            auto& timer = Get<CTimer>("tmrRename");
            timer.SetInterval(kRenameDelay);
            timer.SetEnabled(true);
        }
        return RWStatus::Done;
    });
}

// Turns the dialog's state back into the record. The record is changed only by the last step,
// ApplyHyperlinkList, so a failure before it leaves the caller's values as they were.
void frmRWHyperlinkEditor::SaveData(RWHyperlinkProperties& properties, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kForm, "SaveData", errorInfo, status, [&] {
        RWStatus saved = RWStatus::Failed;
        // The edits of the link shown exist only in the controls so far; without this step they
        // would be missing from the list that is written.
        SaveHyperlink(errorInfo, saved);
        if (saved == RWStatus::Failed) return RWStatus::Failed;
        auto& list = List(kLinks);
        RWHyperlinkList links;
        links.reserve(static_cast<size_t>(list.ItemCount()));
        // Gathered in the order of the items, which is how moves up and down reach the stored
        // list.
        for (int32_t position = 1; position <= list.ItemCount(); ++position) links.push_back(LinkOf(list.Item(position)));
        std::shared_ptr<CRWStringConcatenator> buffer;
        // The XML is written before the record is changed, because ApplyHyperlinkList moves the
        // text out of this buffer. For a single plain address link the buffer stays null and the
        // record's Hyperlinks becomes empty.
        if (WriteHyperlinkList(links, buffer, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        return ApplyHyperlinkList(Document(), links, buffer, properties, errorInfo);
    });
}

// Copies the panel into the link shown. The name, the default mark and the target are not copied,
// since they are written to the link when they change. The text of the target box is only for
// display and is not read back.
void frmRWHyperlinkEditor::SaveHyperlink(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kForm, "SaveHyperlink", errorInfo, status, [&] {
        CRWHyperlink& link = *RWRequire(current_, "link shown");
        if (Get<COptionButton>("optHyperlinkType", 0).Value()) {
            link.HyperlinkType = rwHyperlinkURL;
        } else if (Get<COptionButton>("optHyperlinkType", 1).Value()) {
            link.HyperlinkType = rwHyperlinkTarget;
        }
        // The address is kept for target links too, so a link switched between the two types does
        // not lose it.
        link.URL = Get<CTextBox>("txtInput", 0).Text();
        for (int16_t mode = 0; mode < kPromptModes; ++mode) {
            if (Get<COptionButton>("optPrompt", mode).Value()) link.PromptAnswers = mode;
        }
        auto& chosen = List(kChosen);
        // Collected aside and moved in at the end, so an entry that cannot be added leaves the
        // link's attributes whole. The item keys are the attribute GUIDs, and the order of the
        // chosen list becomes the stored order.
        KeyedCollection attributes;
        for (int32_t position = 1; position <= chosen.ItemCount(); ++position) {
            const std::string& key = chosen.Item(position).Key();
            attributes.Add(Variant(key), key);
        }
        link.Attributes = std::move(attributes);
        link.OpenInNewWindow = Get<CCheckBox>("chkOpenInNewWindow").IsChecked();
        return RWStatus::Done;
    });
}

// ---- Commands ----

void frmRWHyperlinkEditor::RunCommand(int16_t index) {
    // The index has to be a row of kButtons, 0 to 11. Starting the status at Done means that a
    // button without a command here reports nothing.
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Done;
    switch (kButtons[index].command) {
        case Command::NewLink: CreateNewHyperlink(errorInfo, status); break;
        case Command::RemoveLink: RemoveHyperlink(errorInfo, status); break;
        case Command::SetDefault: SetAsDefault(errorInfo, status); break;
        // One method serves both arrows: the first list is the source and the second the
        // destination, and the reverse arrow swaps them.
        case Command::ChooseAttribute: MoveAttribute(List(kOffered), List(kChosen), errorInfo, status); break;
        case Command::UnchooseAttribute: MoveAttribute(List(kChosen), List(kOffered), errorInfo, status); break;
        case Command::Browse: BrowseForVKBObject(errorInfo, status); break;
        case Command::MoveUp: MoveHyperlink(true, errorInfo, status); break;
        case Command::MoveDown: MoveHyperlink(false, errorInfo, status); break;
        case Command::Rename: RenameHyperlink(errorInfo, status); break;
        case Command::None: break;
    }
    if (status == RWStatus::Failed) CheckErrorType(errorInfo);
}

// The base form handles the key first and may change the code, so the test for F2 sees what the
// base left.
void frmRWHyperlinkEditor::Form_KeyDown(int16_t& keyCode, int16_t shift) {
    RWLibraryForm::Form_KeyDown(keyCode, shift);
    if (keyCode != CFormUser::KeyF2) return;
    // The key goes on to the focused control as well.
    RunHandler("Form_KeyDown", false, [&](ErrorInfoPtr& errorInfo) {
        RWStatus status = RWStatus::Failed;
        RenameHyperlink(errorInfo, status);
        if (status == RWStatus::Failed) CheckErrorType(errorInfo);
    });
}

// Gathers the rows for the window, the check box, the buttons and the other controls and applies
// them in one go. Buttons 6, 7 and 8 have caption 0 and are left out, which keeps their designed
// symbols. It has to run before ArrangeControls, which measures the captions.
void frmRWHyperlinkEditor::SetCaptions() {
    std::vector<CaptionRow> rows{{nullptr, -1, 10751}, {"chkOpenInNewWindow", -1, 10752}};
    for (const auto& button : kButtons) {
        if (button.caption != 0) rows.push_back({"cmdAction", button.index, button.caption});
    }
    rows.insert(rows.end(), std::begin(kOtherCaptions), std::end(kOtherCaptions));
    ApplyCaptions(rows);
}

void frmRWHyperlinkEditor::SetTabOrder() { ApplyTabOrder(kTabOrder); }

// Margins and gaps in twips: 120 at the dialog's edges and between the bottom buttons, 15 between
// stacked controls, 90 between groups, 210 inside the properties frame. Its inner widths come from
// its designed width although the frame itself ends up wider.
void frmRWHyperlinkEditor::ArrangeControls() {
    // Read before the frame is resized below: the designed 6135, while the frame ends up 6405 -
    // 240 = 6165 wide.
    const float frameWidth = Control("fraProperties").Width();
    auto& links = List(kLinks);

    float buttonWidth = 0;
    auto& measure = Get<CLabel>("lblResize");
    for (const int16_t index : kSideButtons) {
        Attempt([&] {
            measure.SetCaption(Control("cmdAction", index).Caption());
            const float wanted = measure.Width() + kCaptionMargin;
            // Keeps the widest need of the six captions so that all side buttons get one width. A
            // text 1500 wide asks for 1800.
            if (wanted > buttonWidth) buttonWidth = std::nearbyint(wanted);
        });
    }
    auto& firstButton = Control("cmdAction", kSideButtons[0]);
    const CControl* above = nullptr;
    for (const int16_t index : kSideButtons) {
        auto& button = Control("cmdAction", index);
        // The first button is placed from the right edge and the others take its left. At a width
        // of 1800 that is 6405 - 1920 = 4485.
        Attempt([&] { button.SetLeft(above ? firstButton.Left() : kClientWidth - (buttonWidth + 120)); });
        // The first button takes the list's designed top of 120, as the list itself moves to 105
        // only afterwards. With 315 for each button and 15 between them, the six tops are 120,
        // 450, 780, 1110, 1440 and 1770.
        Attempt([&] { button.SetTop(above ? static_cast<float>(GetBottom(*above) + 15) : links.Top()); });
        Attempt([&] { button.SetWidth(buttonWidth); });
        Attempt([&] { button.SetHeight(kButtonHeight); });
        above = &button;
    }
    Attempt([&] { links.SetLeft(105); });
    Attempt([&] { links.SetTop(105); });
    Attempt([&] { links.SetWidth(firstButton.Left() - 240); });
    // Follows from the lowest side button: its bottom at 2085 gives a height of 1995, and from 105
    // the list then ends at 2100, just below that button.
    Attempt([&] { links.SetHeight(static_cast<float>(GetBottom(*above) - 90)); });
    Attempt([&] { links.SetColumnWidth(1, links.Width() - kColumnMargin); });

    // The contents are laid out before the frame, whose height is taken from the check box at
    // their lower end. The attributes follow the link type because they hang below the prompt
    // answers placed there.
    ArrangeLinkType(frameWidth);
    ArrangeAttributes(frameWidth);

    auto& frame = Control("fraProperties");
    auto& newWindow = Control("chkOpenInNewWindow");
    Attempt([&] { frame.SetBackColor(BackColor()); });
    Attempt([&] {
        frame.Move(120, static_cast<float>(GetBottom(links) + 90), kClientWidth - 240,
                   static_cast<float>(GetBottom(newWindow) + 210));
    });
    auto& help = Control("cmdAction", kHelp);
    Attempt([&] { help.SetTop(static_cast<float>(GetBottom(frame) + 135)); });
    // The bottom row is built from the right: Help ends flush with the frame, and Cancel and then
    // OK each sit 120 left of the one before. With the frame ending at 6285 and buttons 1110 wide,
    // their left edges are 5175, 3945 and 2715.
    Attempt([&] { help.SetLeft(static_cast<float>(GetRight(frame)) - help.Width()); });
    const CControl* right = &help;
    for (const int16_t index : {kCancel, kOK}) {
        auto& button = Control("cmdAction", index);
        Attempt([&] { button.SetTop(help.Top()); });
        Attempt([&] { button.SetLeft(right->Left() - (button.Width() + 120)); });
        right = &button;
    }
    // Comes last because the window's height depends on where the stack above has ended.
    Attempt([&] { SetHeight(static_cast<float>(GetBottom(help) + 495)); });
}

// Stacks the upper half of the frame, with positions relative to the frame. Each top is computed
// from the bottom of the control above, so the statements have to stay in this order. With the
// designed heights the tops are 300 for the address option, 570 for its box, 945 for the target
// option, 1215 for the target box and its browse button, and 1590 for the prompt heading.
void frmRWHyperlinkEditor::ArrangeLinkType(float frameWidth) {
    auto& webOption = Control("optHyperlinkType", 0);
    auto& address = Control("txtInput", 0);
    auto& serverOption = Control("optHyperlinkType", 1);
    auto& browse = Control("cmdAction", 8);
    auto& target = Control("txtInput", 1);
    auto& promptHeading = Control("lblDesc", 0);
    Attempt([&] { webOption.SetLeft(210); });
    Attempt([&] { webOption.SetTop(300); });
    Attempt([&] { address.SetLeft(420); });
    Attempt([&] { address.SetTop(static_cast<float>(GetBottom(webOption) + 15)); });
    Attempt([&] { address.SetWidth(frameWidth - 630); });
    Attempt([&] { serverOption.SetLeft(210); });
    Attempt([&] { serverOption.SetTop(static_cast<float>(GetBottom(address) + 90)); });
    // The browse button keeps 210 from the designed right edge: 6135 - (285 + 210) = 5640. The
    // target box starts at 420 and is 5220 wide, so it ends exactly where the button begins.
    Attempt([&] { browse.SetLeft(frameWidth - (browse.Width() + 210)); });
    Attempt([&] { browse.SetTop(static_cast<float>(GetBottom(serverOption) + 15)); });
    Attempt([&] { target.SetLeft(420); });
    Attempt([&] { target.SetTop(browse.Top()); });
    Attempt([&] { target.SetWidth(browse.Left() - 420); });
    Attempt([&] { promptHeading.SetLeft(420); });
    Attempt([&] { promptHeading.SetTop(static_cast<float>(GetBottom(target) + 90)); });

    auto& prompts = Control("fraPromptAnswers");
    Attempt([&] { prompts.SetBackColor(BackColor()); });
    Attempt([&] { prompts.SetLeft(630); });
    Attempt([&] { prompts.SetWidth(frameWidth - 840); });
    const CControl* above = nullptr;
    // The options sit inside their own borderless frame, so they count from 0. With a height of
    // 255 and a gap of 15 their tops are 0, 270 and 540, and the frame is then cut to the last
    // bottom, 795.
    for (int16_t mode = 0; mode < kPromptModes; ++mode) {
        auto& option = Control("optPrompt", mode);
        Attempt([&] { option.SetLeft(0); });
        Attempt([&] { option.SetTop(above ? static_cast<float>(GetBottom(*above) + 15) : 0); });
        Attempt([&] { option.SetWidth(prompts.Width()); });
        above = &option;
    }
    Attempt([&] { prompts.SetTop(static_cast<float>(GetBottom(promptHeading) + 90)); });
    Attempt([&] { prompts.SetHeight(static_cast<float>(GetBottom(*above))); });
}

// Stacks the lower half of the frame below fraPromptAnswers, which ArrangeLinkType must have
// placed already. The offered list, the arrows and the chosen list stand side by side, and the
// check box closes the stack.
void frmRWHyperlinkEditor::ArrangeAttributes(float frameWidth) {
    auto& heading = Control("lblDesc", 1);
    auto& offeredHeading = Control("lblDesc", 2);
    auto& offered = List(kOffered);
    auto& choose = Control("cmdAction", 6);
    auto& unchoose = Control("cmdAction", 7);
    auto& chosenHeading = Control("lblDesc", 3);
    auto& chosen = List(kChosen);
    auto& newWindow = Control("chkOpenInNewWindow");
    Attempt([&] { heading.SetLeft(420); });
    Attempt([&] { heading.SetTop(static_cast<float>(GetBottom(Control("fraPromptAnswers")) + 90)); });
    Attempt([&] { offeredHeading.SetLeft(630); });
    Attempt([&] { offeredHeading.SetTop(static_cast<float>(GetBottom(heading) + 90)); });
    Attempt([&] { offered.SetLeft(630); });
    Attempt([&] { offered.SetTop(static_cast<float>(GetBottom(offeredHeading) + 15)); });
    // The two lists share what the margins, the gaps and the arrow leave over: (6135 - (630 + 30 +
    // 315 + 30 + 210)) / 2 = 2460. The arrow then stands at 3120 and the chosen list at 3465,
    // ending at 5925, which is 210 short of the designed width.
    Attempt([&] { offered.SetWidth((frameWidth - (630 + 30 + choose.Width() + 30 + 210)) / 2); });
    Attempt([&] { offered.SetColumnWidth(1, offered.Width() - kColumnMargin); });
    // The pair of arrow buttons is centred on the list, which may leave a half twip.
    Attempt([&] { choose.SetLeft(offered.Left() + offered.Width() + 30); });
    // With the designed heights this adds (1110 - (2 * 315 + 15)) / 2 = 232.5 to the list's top.
    Attempt([&] { choose.SetTop(offered.Top() + (offered.Height() - (2 * choose.Height() + 15)) / 2); });
    Attempt([&] { unchoose.SetLeft(choose.Left()); });
    Attempt([&] { unchoose.SetTop(static_cast<float>(GetBottom(choose) + 15)); });
    Attempt([&] { chosenHeading.SetLeft(static_cast<float>(GetRight(choose) + 30)); });
    Attempt([&] { chosenHeading.SetTop(offeredHeading.Top()); });
    Attempt([&] { chosen.SetLeft(chosenHeading.Left()); });
    Attempt([&] { chosen.SetTop(offered.Top()); });
    Attempt([&] { chosen.SetWidth(offered.Width()); });
    Attempt([&] { chosen.SetColumnWidth(1, chosen.Width() - kColumnMargin); });
    Attempt([&] { newWindow.SetLeft(210); });
    Attempt([&] { newWindow.SetTop(static_cast<float>(GetBottom(offered) + 90)); });
    Attempt([&] { newWindow.SetWidth(frameWidth - 420); });
}

int32_t frmRWHyperlinkEditor::GetBottom(const CControl& control) const {
    return RoundedSum(control.Top(), control.Height());
}

int32_t frmRWHyperlinkEditor::GetRight(const CControl& control) const {
    return RoundedSum(control.Left(), control.Width());
}

// ---- Link type, target and attributes ----

void frmRWHyperlinkEditor::InitializeAvailableAttributes(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kForm, "InitializeAvailableAttributes", errorInfo, status,
              [&] { return available_.Collect(Document(), errorInfo); });
}

// Serves two cases. A click by the user only switches which side is enabled: nothing is refilled,
// and the link learns of the new type when SaveHyperlink runs. During ShowHyperlink it fills the
// side as well, and switches the enabled states only if that side is the link's own type.
void frmRWHyperlinkEditor::optHyperlinkType_Click(int16_t index) {
    RunHandler("optHyperlinkType_Click", true, [&](ErrorInfoPtr&) {
        if (isLoading_ && !FillType(index)) return;
        EnableType(index == 1);
    });
}

// Fills one side of the panel and answers whether it is the side the link uses. The side not in
// use is filled too, so that no values of the link shown before remain in it.
bool frmRWHyperlinkEditor::FillType(int16_t index) {
    const CRWHyperlink& link = *RWRequire(current_, "link shown");
    if (index == 0) {
        Get<CTextBox>("txtInput", 0).SetText(link.URL);
        return link.HyperlinkType == rwHyperlinkURL;
    }
    FillTarget(link);
    FillAttributes(link);
    return link.HyperlinkType == rwHyperlinkTarget;
}

// Shows the target's name and the prompt mode. A target that is not found leaves the box empty,
// but the link keeps its TargetGUID and TargetType, because saving does not read the box.
void frmRWHyperlinkEditor::FillTarget(const CRWHyperlink& link) {
    const auto target = link.TargetGUID.empty()
                            ? nullptr
                            : RWFindHyperlinkObject(Document(), link.TargetGUID, link.TargetType);
    Get<CTextBox>("txtInput", 1).SetText(target ? target->Name() : std::string());
    // A stored mode outside 0-2 selects no option, so that saving keeps it.
    for (int16_t mode = 0; mode < kPromptModes; ++mode) {
        Get<COptionButton>("optPrompt", mode).SetValue(mode == link.PromptAnswers);
    }
}

// Splits the attributes between the two lists: those the link does not hold are offered in the
// order collected, and those it holds are listed in the link's own order. Both lists use the GUID
// as item key, which MoveAttribute and SaveHyperlink rely on.
void frmRWHyperlinkEditor::FillAttributes(const CRWHyperlink& link) {
    auto& offered = List(kOffered);
    offered.ClearItems();
    for (const auto& attribute : available_.Items()) {
        if (!DoesKeyExistInCollection(link.Attributes, Variant(attribute.GUID))) {
            offered.AddItem(0, attribute.GUID, attribute.Caption, kAttributeImage);
        }
    }
    auto& chosen = List(kChosen);
    chosen.ClearItems();
    const int32_t count = link.Attributes.Count();
    for (int32_t position = 1; position <= count; ++position) {
        const std::string id = link.Attributes.Item(Variant(position)).ToString();
        // A stored ID that no dataset of the document has is not listed. Since SaveHyperlink
        // rebuilds the link's attributes from this list, such an ID leaves the link when it is
        // next saved.
        if (const auto* attribute = available_.Find(id)) chosen.AddItem(0, id, attribute->Caption, kAttributeImage);
    }
}

// Enables the target side or the address side, row by row. The arrows look at their lists' item
// counts, so while a link is loading the lists have to be filled first, as FillType does.
void frmRWHyperlinkEditor::EnableType(bool server) {
    for (const auto& row : kEnabling) {
        CControl& control = Control(row.control, row.index);
        switch (row.setting) {
            case Enabling::AddressBox:
                control.SetEnabled(!server);
                control.SetBackColor(Background(!server));
                break;
            case Enabling::TargetBox:
                control.SetEnabled(server);
                control.SetBackColor(Background(server));
                break;
            case Enabling::Server: control.SetEnabled(server); break;
            case Enabling::AttributeList:
                // An attribute list is not disabled; it leaves the tab order, takes the grey
                // background and hides its selection.
                control.SetTabStop(server);
                control.SetBackColor(Background(server));
                Get<CListView>(row.control, row.index).SetHideSelection(!server);
                break;
            case Enabling::Arrow: control.SetEnabled(server && List(row.list).ItemCount() > 0); break;
        }
    }
}

// Lets the user pick a server object as the selected link's target, starting from the present
// target and its folder when these are found. The choice goes into the link at once and not with
// the panel's other values.
void frmRWHyperlinkEditor::BrowseForVKBObject(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kForm, "BrowseForVKBObject", errorInfo, status, [&] {
        const auto link = LinkOf(SelectedOf(List(kLinks)));
        CRWDocument& document = Document();
        std::shared_ptr<IServerObject> object =
            link->TargetGUID.empty() ? nullptr : RWFindHyperlinkObject(document, link->TargetGUID, link->TargetType);
        std::shared_ptr<IFolder> folder;
        if (const auto filed = QueryInterface<IFiledObject>(object)) folder = filed->ParentFolder();
        const RWStatus chosen = AskingTheUser::Run([&] {
            const auto dialog = CreateComponent<IObjectSelectionDialog>(clsid::ObjectSelectionDialog);
            const auto selection =
                RWRequire(RWRequire(dialog, "object selection dialog")->Selection(), "object selection");
            for (int32_t type : kTargetTypes) {
                // A fresh flag for each type, so that whatever one call leaves in it does not
                // reach the next.
                bool flag = false;
                RWStatus added = RWStatus::Failed;
                selection->AddObjectType(type, flag, errorInfo, added);
                if (added == RWStatus::Failed) return RWStatus::Failed;
            }
            selection->SetBooleanOption(true);
            selection->SetTitle(RWResourceText(kBrowseTitle));
            RWStatus selected = RWStatus::Failed;
            // `object` goes in as the present target and is read afterwards as the chosen one.
            selection->SelectObject(document.VKBSession(), object, folder, errorInfo, selected);
            return selected;
        });
        // NotApplicable ends the command as Done with the link unchanged; any other answer than
        // Done counts as a failure.
        if (chosen != RWStatus::Done) return chosen == RWStatus::NotApplicable ? RWStatus::Done : RWStatus::Failed;
        RWRequire(object, "chosen object");
        // All three are read before any is written, so a failing read changes nothing.
        std::string id = object->ID();
        const int32_t type = object->Type();
        const std::string name = object->Name();
        link->TargetGUID = std::move(id);
        link->TargetType = type;
        Get<CTextBox>("txtInput", 1).SetText(name);
        return RWStatus::Done;
    });
}

// Moves the selected attribute to the end of the other list. The link itself is not touched: its
// attributes are rebuilt from the chosen list when SaveHyperlink runs.
void frmRWHyperlinkEditor::MoveAttribute(CListView& source, CListView& destination, ErrorInfoPtr& errorInfo,
                                         RWStatus& status) {
    RunTraced(kForm, "MoveAttribute", errorInfo, status, [&] {
        CListItem& picked = SelectedOf(source);
        const std::string key = picked.Key();
        const CRWHyperlinkAttribute* attribute = available_.Find(key);
        if (!attribute) throw RWError(errors::InvalidProcedureCall, "The attribute " + key + " is not offered");
        // Added before the source item is removed, so a failure to add leaves the attribute where
        // it was and not in neither list. ID and caption come from available_, not from the picked
        // item.
        CListItem& added = destination.AddItem(0, attribute->GUID, attribute->Caption, kAttributeImage);
        destination.SelectItem(&added);
        destination.EnsureVisible(added);
        source.RemoveItem(picked.Index());
        // If the list has selected another item after the removal, that one is scrolled into view,
        // and repeated clicks on the arrow can go on moving attributes. With nothing selected, the
        // focus goes to the list that received the attribute.
        if (CListItem* next = source.SelectedItem()) {
            source.SelectItem(next);
            source.EnsureVisible(*next);
        } else {
            destination.SetFocus();
        }
        // Both arrows are set again, because a move can empty one list and give the other its
        // first item.
        Control("cmdAction", 6).SetEnabled(List(kOffered).ItemCount() > 0);
        Control("cmdAction", 7).SetEnabled(List(kChosen).ItemCount() > 0);
        return RWStatus::Done;
    });
}

}  // namespace rw
