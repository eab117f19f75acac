/*
 * Tests the dataset picker, a form around an object browser. The tests hold the browser that the
 * form gets, so one script step can select an object in it while the form is shown and the next
 * can press OK. The first tests cover connecting and picking, and the middle ones the places of
 * the controls when the window is resized. The last one runs the picker from a document and checks
 * how the picked object fills the selected grid.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "dialogs/CRWDefaultDialogs.h"
#include "dialogs/forms/frmRWPickDataset.h"
#include "platform/dialogs/CObjectBrowser.h"
#include "platform/forms/CCheckBox.h"
#include "platform/forms/CScriptedFormPresenter.h"
#include "platform/forms/FormServices.h"
#include "platform/server/CFolder.h"
#include "platform/server/CServer.h"
#include "support/DocumentParts.h"
#include "support/FieldKinds.h"
#include "support/LayoutObjects.h"
#include "support/LoadedDocument.h"
#include "support/TestServerObject.h"

namespace rw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int32_t kReportsFolder = 21;

// A server object of a given type that can also be shown as a folder.
class BrowsedObject : public test::TestServerObject, public IFolder {
public:
    // The type decides what OK does: 3 is taken as a report and 8 opened as a folder, while 5 is
    // ignored. All of them are folders by interface, so the interface alone cannot tell them
    // apart.
    explicit BrowsedObject(int32_t type) : type_(type) {}
    int32_t Type() const override { return type_; }

private:
    int32_t type_;
};

// A loaded document whose picker is the library's own form over a browser the test holds.
class PickDatasetForm : public test::LoadedDocument {
protected:
    PickDatasetForm() { EXPECT_TRUE(LoadDocument()); }

    RWStatus Run() {
        form->LoadForm(*document, picked, copyFormatting, errorInfo, status);
        return status;
    }
    // The user selects `object` in the browser, then presses OK.
    CScriptedFormPresenter& SelectAndOK(const std::shared_ptr<IServerObject>& object) {
        // The selection is made as a script step, so it happens while the form is shown and just
        // before the OK that belongs to it, not when the steps are queued.
        return script->Inspect([this, object](CForm&) { browser->Select(object); })
            .Click({"cmdAction", RWLibraryForm::kOK});
    }
    CScriptedFormPresenter& SeeWaiting() {
        return script->Inspect([this](CForm& shown) { waiting.push_back(shown.Waiting()); });
    }

    std::shared_ptr<CObjectBrowser> browser = std::make_shared<CObjectBrowser>();
    ScopedComponent browserComponent{clsid::ObjectBrowser, [this] { return browser; }};
    std::shared_ptr<CScriptedFormPresenter> script = std::make_shared<CScriptedFormPresenter>();
    ScopedFormPresenter presenterScope{script};
    std::shared_ptr<frmRWPickDataset> form = std::make_shared<frmRWPickDataset>();
    std::shared_ptr<IServerObject> picked;
    bool copyFormatting = false;
    std::vector<bool> waiting;
};

TEST_F(PickDatasetForm, TheBrowserIsFilteredConnectedAndShowsTheReportsFolder) {
    // Asking the test server for the folder is what provides it; the next test leaves this out and
    // sees null in its place.
    const auto reports = builder.Server()->SystemFolder(kReportsFolder);
    bool folderTree = true, multiple = true;
    script->Inspect([&](CForm&) {
              folderTree = browser->ShowsFolderTree();
              multiple = browser->MultipleSelection();
          }).Close();
    EXPECT_EQ(Run(), RWStatus::NotApplicable);
    EXPECT_THAT(browser->Subtypes(), ElementsAre(769, 768, 774));
    EXPECT_EQ(browser->Session(), document->VKBSession());
    EXPECT_THAT(browser->FoldersShown(), ElementsAre(nullptr, std::shared_ptr<IFolder>(reports)));
    EXPECT_FALSE(folderTree);
    EXPECT_FALSE(multiple);
}

TEST_F(PickDatasetForm, ASessionWithoutAReportsFolderStillShowsTheDialog) {
    script->Close();
    EXPECT_EQ(Run(), RWStatus::NotApplicable);
    EXPECT_THAT(browser->FoldersShown(), ElementsAre(nullptr, nullptr));
    EXPECT_THAT(script->Shown(), ElementsAre("frmRWPickDataset"));
}

TEST_F(PickDatasetForm, ABrowserThatCannotConnectFailsBeforeTheDialogShows) {
    browser->refuse = std::make_shared<ErrorInfo>(1234, "no session", "browser");
    EXPECT_EQ(Run(), RWStatus::Failed);
    EXPECT_EQ(errorInfo, browser->refuse);
    EXPECT_THAT(script->Shown(), IsEmpty());
}

TEST_F(PickDatasetForm, OKOpensAFolderIgnoresOtherObjectsAndTakesAReport) {
    const auto folder = std::make_shared<BrowsedObject>(8);
    const auto other = std::make_shared<BrowsedObject>(5);
    const auto report = std::make_shared<BrowsedObject>(3);
    SeeWaiting();
    SelectAndOK(nullptr);
    SeeWaiting();
    SelectAndOK(other);
    SeeWaiting();
    SelectAndOK(folder);
    SeeWaiting().Check({"chkCopyFormatting", -1});
    SelectAndOK(report);
    EXPECT_EQ(Run(), RWStatus::Done);
    // Four looks, one before each OK. Nothing selected, type 5 and type 8 each leave the form
    // waiting, and the fourth OK ends it with the report.
    EXPECT_THAT(waiting, ElementsAre(true, true, true, true));
    EXPECT_EQ(browser->CurrentFolder(), std::shared_ptr<IFolder>(folder));
    EXPECT_EQ(picked, report);
    EXPECT_TRUE(copyFormatting);
    EXPECT_THAT(script->Failures(), IsEmpty());
}

// The places Form_Resize gives the browser and the strip below it.
struct Placed {
    float browserWidth, browserHeight;
    float stripTop, stripHeight;
    float buttonsLeft, checkTop;
    bool operator==(const Placed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Placed& p) {
    return out << "browser " << p.browserWidth << " x " << p.browserHeight << ", strip at " << p.stripTop << " ("
               << p.stripHeight << " high), buttons at " << p.buttonsLeft << ", box at " << p.checkTop;
}

Placed PlacedOf(CForm& form) {
    const auto& browser = form.Control("ctlComponents");
    const auto& strip = form.Control("fraControls");
    // These places do not depend on the window's size, so they are checked here for each form
    // measured and left out of the result.
    EXPECT_EQ(browser.Left(), 150);
    EXPECT_EQ(browser.Top(), 180);
    EXPECT_EQ(strip.Left(), 150);
    EXPECT_EQ(strip.Width(), browser.Width());
    return {browser.Width(), browser.Height(), strip.Top(), strip.Height(), form.Control("fraButtons").Left(),
            form.Control("chkCopyFormatting").Top()};
}

TEST_F(PickDatasetForm, ResizingKeepsTheBrowserAtLeast2100HighAndTheButtonsFlushRight) {
    // The browser is 270 narrower than the client area and 1335 less high: 5130 by 6195 gives 4860
    // by 4860. The strip starts at its lower edge, 180 + 4860 = 5040, and the buttons start 3510
    // before its right end, at 1350. At 6000.5 by 7000.5 the halves 5730.5 and 5665.5 round to
    // 5730 and 5666. At 100 by 100 the least size of 3510 by 2100 holds, which puts the buttons at
    // 0.
    const struct {
        float width, height;
        Placed placed;
    } cases[] = {
        {6000.5f, 7000.5f, {5730, 5666, 5846, 1155, 2220, 120}},  // half a twip rounds to even
        {100, 100, {3510, 2100, 2280, 1155, 0, 120}},
        {5130, 6195, {4860, 4860, 5040, 1155, 1350, 120}},
    };
    for (const auto& c : cases) {
        form->SetClientSize(c.width, c.height);
        EXPECT_EQ(PlacedOf(*form), c.placed) << c.width << " x " << c.height;
    }
}

TEST_F(PickDatasetForm, TheFormIsLaidOutAsItAppearsAndWhenTheUserShrinksIt) {
    std::vector<Placed> placed;
    const auto see = [&](CForm& shown) { placed.push_back(PlacedOf(shown)); };
    script->Inspect(see).Resize(300, 300).Inspect(see).Close();
    Run();
    // The first look equals the 5130 by 6195 case above; 300 by 300 is below the least size, so
    // the result is that of 100 by 100.
    EXPECT_THAT(placed, ElementsAre(Placed{4860, 4860, 5040, 1155, 1350, 120}, Placed{3510, 2100, 2280, 1155, 0, 120}));
    EXPECT_THAT(script->Failures(), IsEmpty());
}

// The document's selection, with one stub grid/graph selected in its current layout.
class TestDocumentSelection : public CRWDocumentSelection {
public:
    std::shared_ptr<CRWLayout> CurrentLayout() override { return layout; }
    std::shared_ptr<test::TestLayout> layout = std::make_shared<test::TestLayout>("L1");
};

class PickDatasetDialog : public PickDatasetForm {
protected:
    PickDatasetDialog() {
        test::DocumentPeer::SetSelection(*document, selection);
        // The picked object goes to the selected field, so the selection names the grid fully: the
        // mode, the list of fields and the single selected field.
        auto& selected = *selection->layout->selection;
        selected.mode = RWSelectionMode::Fields;
        selected.fields->fields = {grid};
        selected.selectedField = grid;
    }

    std::shared_ptr<TestDocumentSelection> selection = std::make_shared<TestDocumentSelection>();
    std::shared_ptr<test::StubGridGraph> grid = std::make_shared<test::StubGridGraph>("G1");
    ScopedDialogs ownDialogs{std::make_shared<CRWDefaultDialogs>()};
};

TEST_F(PickDatasetDialog, TheCopyBoxChoosesTheModeAndCancelFillsNothing) {
    const auto report = std::make_shared<BrowsedObject>(3);
    const struct {
        bool copy;
        int32_t mode;
    } cases[] = {{true, 1}, {false, 2}};
    for (const auto& c : cases) {
        // The second case leaves the box alone and expects mode 2, so the tick of the first run
        // must not carry over.
        if (c.copy) script->Check({"chkCopyFormatting", -1});
        SelectAndOK(report);
        EXPECT_EQ(document->ShowPickDatasetDialog(errorInfo), RWStatus::Done);
        EXPECT_EQ(grid->populated, report);
        EXPECT_EQ(grid->populateMode, c.mode);
    }
    // Cleared because the loop has filled it; otherwise the check after Cancel would see the
    // earlier report.
    grid->populated = nullptr;
    // OK with nothing selected keeps the form open, so it takes the Cancel to end the run.
    SelectAndOK(nullptr).Click({"cmdAction", RWLibraryForm::kCancel});
    EXPECT_EQ(document->ShowPickDatasetDialog(errorInfo), RWStatus::NotApplicable);
    EXPECT_EQ(grid->populated, nullptr);
    EXPECT_THAT(script->Failures(), IsEmpty());
}

}  // namespace
}  // namespace rw
