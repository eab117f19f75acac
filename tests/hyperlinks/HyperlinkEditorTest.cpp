/*
 * Drives the hyperlink editor as a user would and checks what it shows and what it writes back to
 * the field's record. A test builds a record from a list of links, queues steps on a scripted
 * presenter, and then runs the editor, which plays the steps while it is open. Clicking button 0
 * accepts and writes the record; button 1 or Escape leaves with NotApplicable. Expectations inside
 * Inspect look at the open form, those after Run at the record. Further fixtures add a second
 * dataset and a replaced object selection dialog.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/CRWDataset.h"
#include "hyperlinks/HyperlinkFixture.h"
#include "hyperlinks/RWAvailableAttributes.h"
#include "hyperlinks/frmRWHyperlinkEditor.h"
#include "platform/dialogs/CObjectSelectionDialog.h"
#include "platform/forms/CCheckBox.h"
#include "platform/forms/CFormUser.h"
#include "platform/forms/CImageList.h"
#include "platform/forms/CListItem.h"
#include "platform/forms/CListView.h"
#include "platform/forms/COptionButton.h"
#include "platform/forms/CScriptedFormPresenter.h"
#include "platform/forms/CTextBox.h"
#include "platform/forms/CTimer.h"
#include "platform/forms/FormServices.h"
#include "platform/server/CDatasetCollection.h"
#include "platform/server/CDocumentDefinition.h"
#include "platform/server/CFolder.h"
#include "platform/server/CReport.h"
#include "reportwriting/IObjectSelectionDialog.h"

namespace rw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The unsigned literal does not fit in int32_t as a positive number; the cast gives the negative
// value, -2147209193, that the signed error number is compared with.
constexpr int32_t kFatalServerError = static_cast<int32_t>(0x80043017u);

// Sales shows Region aliased "Area" and Year aliased "Year"; the document has Sales as its one
// dataset. The editor runs on the scripted presenter.
class HyperlinkEditor : public test::HyperlinkDocument {
protected:
    // The dataset must be complete before the base SetUp runs, so its call comes last. A derived
    // fixture that needs another dataset adds it before calling this one.
    void SetUp() override {
        for (const auto& attribute : {region, year}) attribute->SetSubtype(3072);
        sales->AddWorkingSetObject(region, "Area");
        sales->AddWorkingSetObject(year, "Year");
        banded.definition->OwnDatasets()->Add(sales, true);
        HyperlinkDocument::SetUp();
    }

    // Runs the editor on `record` through the script; the script must play to its end.
    RWStatus Run(RWHyperlinkProperties& record) {
        // The presenter is replaced only for this call, while the script is a member, so a test
        // may queue new steps and run again. The result starts as Failed, so a LoadForm that never
        // sets it cannot pass for success.
        ScopedFormPresenter scope(script);
        editor = std::make_shared<frmRWHyperlinkEditor>();
        RWStatus result = RWStatus::Failed;
        editor->LoadForm(*document, record, error, result);
        EXPECT_THAT(script->Failures(), IsEmpty());
        return result;
    }
    // The values a field holding `links` has.
    RWHyperlinkProperties Record(const RWHyperlinkList& links) {
        // Goes through the same two steps as a real save, writing the list and then applying it,
        // so the single-link values and the list in the record agree with each other.
        RWHyperlinkProperties record;
        std::shared_ptr<CRWStringConcatenator> buffer;
        ErrorInfoPtr failure;
        EXPECT_EQ(WriteHyperlinkList(links, buffer, failure), RWStatus::Done);
        EXPECT_EQ(ApplyHyperlinkList(*document, links, buffer, record, failure), RWStatus::Done);
        return record;
    }

    static frmRWHyperlinkEditor& Editor(CForm& form) { return dynamic_cast<frmRWHyperlinkEditor&>(form); }
    static CListView& List(CForm& form, int16_t index) { return form.Get<CListView>("lvwItems", index); }
    // The texts of a list's items, "*" after a link shown with the default picture.
    static std::vector<std::string> Items(CForm& form, int16_t index = 0) {
        std::vector<std::string> texts;
        auto& list = List(form, index);
        for (int32_t i = 1; i <= list.ItemCount(); ++i) {
            const auto& item = list.Item(i);
            // Picture 1 marks the default link. Only list 0 is looked at for it, since the
            // attribute lists use pictures of their own.
            texts.push_back(item.Text() + (index == 0 && item.SmallIcon() == 1 ? "*" : ""));
        }
        return texts;
    }
    static bool Enabled(CForm& form, const char* name, int16_t index = -1) { return form.Control(name, index).Enabled(); }
    static std::string Shown(CForm& form) {
        // The current link is null as long as none has been shown, which is a state the tests tell
        // apart from a link with an empty text.
        const auto& link = Editor(form).CurrentHyperlink();
        return link ? link->DisplayText : "(none)";
    }
    static std::string Text(CForm& form, int16_t index) { return form.Get<CTextBox>("txtInput", index).Text(); }

    // Steps are queued here before Run and consumed by it.
    std::shared_ptr<CScriptedFormPresenter> script = std::make_shared<CScriptedFormPresenter>();
    std::shared_ptr<frmRWHyperlinkEditor> editor;
    ErrorInfoPtr error;
};

TEST_F(HyperlinkEditor, SeveralDefaultsShowTheFirstAndSetAsDefaultLeavesOne) {
    auto record = Record({Address("A", "http://a", true), Address("B", "http://b", true), Address("C", "http://c")});
    script
        ->Inspect([](CForm& form) {
            // With two defaults stored, the first one is opened, yet both keep their mark until
            // the user chooses: the editor does not repair the list on loading.
            EXPECT_EQ(Shown(form), "A");
            EXPECT_EQ(form.Control("fraProperties").Caption(), "Hyperlink: A");
            EXPECT_THAT(Items(form), ElementsAre("A*", "B*", "C"));
            EXPECT_EQ(Text(form, 0), "http://a");
        })
        .Choose({"lvwItems", 0}, 3)
        .Click({"cmdAction", 5})
        .Inspect([](CForm& form) {
            // Button 5 makes the selected link the default and takes the mark from all others, so
            // A and B lose theirs together. It is then disabled, as C already is the default.
            EXPECT_THAT(Items(form), ElementsAre("A", "B", "C*"));
            EXPECT_FALSE(Enabled(form, "cmdAction", 5));
        })
        .Click({"cmdAction", 0});
    ASSERT_EQ(Run(record), RWStatus::Done);
    // The record's own address and text are those of the default link, here C, not of the first
    // one.
    EXPECT_EQ(record.Hyperlink, "http://c");
    EXPECT_EQ(record.Text, "C");
    EXPECT_EQ(Describe(ReadXML(record.Hyperlinks)),
              "[0|A|0|http://a||0|0|0][0|B|0|http://b||0|0|0][1|C|0|http://c||0|0|0]");
}

TEST_F(HyperlinkEditor, WithoutADefaultNothingIsShownTheFirstClickSavesNothingAndOKFailsUntilALinkWasShown) {
    auto record = Record({Address("A", "http://a"), Address("B", "http://b")});
    script->Inspect([](CForm& form) {
        // Without a default there is no current link and no selected item, so accepting has no
        // link to take and ends with Failed. The record must come out unchanged.
        EXPECT_EQ(Shown(form), "(none)");
        EXPECT_EQ(List(form, 0).SelectedItem(), nullptr);
    }).Click({"cmdAction", 0});
    EXPECT_EQ(Run(record), RWStatus::Failed);
    EXPECT_EQ(record.Hyperlinks, Written({Address("A", "http://a"), Address("B", "http://b")}));

    // The same record is run a second time. Choosing item 2 must not try to save a link shown
    // before it, as there is none; after that, accepting works.
    script->Choose({"lvwItems", 0}, 2)
        .Inspect([](CForm& form) {
            EXPECT_EQ(Shown(form), "B");
            EXPECT_EQ(Text(form, 0), "http://b");
        })
        .Click({"cmdAction", 0});
    EXPECT_EQ(Run(record), RWStatus::Done);
    EXPECT_EQ(record.Hyperlink, "http://b");  // no default: the last link's
}

TEST_F(HyperlinkEditor, AnEmptyListTakesANewLinkThatIsNotTheDefaultAndNewLinksShareTheirName) {
    // A list that is present but has no links differs from an empty string: the editor opens
    // without a link, while an empty string makes it start one by itself, as a later test shows.
    RWHyperlinkProperties record{"", "<Hyperlinks/>", false, false, ""};
    script->Click({"cmdAction", 3})
        .Inspect([](CForm& form) {
            EXPECT_THAT(Items(form), ElementsAre("Hyperlink"));
            // Adding puts the new item straight into label editing, which is why the script ends
            // an edit after each click on button 3.
            EXPECT_EQ(List(form, 0).EditingItem(), &List(form, 0).Item(1));
            EXPECT_EQ(Text(form, 0), "http://");
        })
        .EndLabelEdit({"lvwItems", 0}, "  ")  // refused
        .Click({"cmdAction", 3})
        .EndLabelEdit({"lvwItems", 0}, " Home ")
        .Inspect([](CForm& form) {
            // The blank name was refused, so the first link is still called "Hyperlink", and the
            // second was added under that same name before its renaming. The spaces around "Home"
            // are kept: only a name of nothing but spaces is turned down.
            EXPECT_THAT(Items(form), ElementsAre("Hyperlink", " Home "));
            EXPECT_EQ(form.Control("fraProperties").Caption(), "Hyperlink:  Home ");
        })
        .Click({"cmdAction", 0});
    ASSERT_EQ(Run(record), RWStatus::Done);
    const auto links = ReadXML(record.Hyperlinks);
    ASSERT_EQ(links.size(), 2u);
    // Neither of the added links becomes the default, so the record takes its text from the last
    // one, " Home ".
    EXPECT_FALSE(links[0]->IsDefault);
    EXPECT_FALSE(links[1]->IsDefault);
    EXPECT_EQ(record.Text, " Home ");
}

TEST_F(HyperlinkEditor, ButtonsFollowTheSelectionAndAMoveOrAClickOnTheShownLinkKeepsItsEdits) {
    auto record = Record({Address("A", "http://a", true), Address("B", "http://b"), Address("C", "http://c")});
    script->Choose({"lvwItems", 0}, 1)
        .Inspect([](CForm& form) {
            // At the top of the list only button 10, which moves a link down, can be used; button
            // 5 is off because A is already the default, and button 4 is on because other links
            // remain.
            EXPECT_FALSE(Enabled(form, "cmdAction", 9));
            EXPECT_TRUE(Enabled(form, "cmdAction", 10));
            EXPECT_FALSE(Enabled(form, "cmdAction", 5));
            EXPECT_TRUE(Enabled(form, "cmdAction", 4));
        })
        .Type({"txtInput", 0}, "http://edited")
        .Choose({"lvwItems", 0}, 1)
        .Click({"cmdAction", 10})
        .Click({"cmdAction", 10})
        .Inspect([](CForm& form) {
            // Two moves take A from first through second to last: A B C, B A C, B C A. The typed
            // address has not been saved by then, so reloading the link on the second choice or on
            // a move would lose it.
            EXPECT_THAT(Items(form), ElementsAre("B", "C", "A*"));
            EXPECT_EQ(Shown(form), "A");
            EXPECT_EQ(Text(form, 0), "http://edited");
            EXPECT_TRUE(Enabled(form, "cmdAction", 9));
            EXPECT_FALSE(Enabled(form, "cmdAction", 10));
        })
        .Click({"cmdAction", 0});
    ASSERT_EQ(Run(record), RWStatus::Done);
    EXPECT_EQ(record.Hyperlink, "http://edited");
    EXPECT_EQ(Describe(ReadXML(record.Hyperlinks)),
              "[0|B|0|http://b||0|0|0][0|C|0|http://c||0|0|0][1|A|0|http://edited||0|0|0]");
}

TEST_F(HyperlinkEditor, RemovingTheDefaultPassesItToTheFirstAndShowsALinkAtOnceUntilOneIsLeft) {
    auto record = Record({Address("A", "http://a"), Address("B", "http://b", true), Address("C", "http://c")});
    // The default B is the link shown. What is typed here belongs to it and must vanish with it,
    // not end up in the link shown next.
    script->Type({"txtInput", 0}, "http://dropped")
        .Click({"cmdAction", 4})
        .Inspect([](CForm& form) {
            // The default mark goes to the first link, but the link shown is C, the one that moved
            // into the place of the removed B.
            EXPECT_THAT(Items(form), ElementsAre("A*", "C"));
            EXPECT_EQ(Shown(form), "C");
            EXPECT_EQ(List(form, 0).SelectedItem()->Text(), "C");
        })
        .Click({"cmdAction", 4})
        .Inspect([](CForm& form) {
            // With the last item gone there is no link in its place, so the one before is shown. A
            // single link cannot be removed, hence the disabled button.
            EXPECT_THAT(Items(form), ElementsAre("A*"));
            EXPECT_EQ(Shown(form), "A");
            EXPECT_FALSE(Enabled(form, "cmdAction", 4));
        })
        .Click({"cmdAction", 0});
    ASSERT_EQ(Run(record), RWStatus::Done);
    EXPECT_EQ(record.Hyperlink, "http://a");
    EXPECT_EQ(record.Hyperlinks, "");  // one plain address link
}

TEST_F(HyperlinkEditor, ARemovalWithNoLinkShownOrNoneSelectedFailsAndKeepsTheEdits) {
    auto record = Record({Address("A", "http://a", true), Address("B", "http://b")});
    script
        ->Type({"txtInput", 0}, "http://kept")
        .Inspect([](CForm& form) {
            auto& editor = Editor(form);
            // Removal needs both a shown link and a selected item. Here only the selection is
            // missing, and the method is called directly so that its status can be read; it starts
            // as Done so that Failed must come from the call.
            List(form, 0).SelectItem(nullptr);
            ErrorInfoPtr failure;
            RWStatus status = RWStatus::Done;
            editor.RemoveHyperlink(failure, status);
            EXPECT_EQ(status, RWStatus::Failed);
            EXPECT_EQ(Shown(form), "A");
            EXPECT_THAT(Items(form), ElementsAre("A*", "B"));
        })
        .Click({"cmdAction", 0});
    ASSERT_EQ(Run(record), RWStatus::Done);
    // The failed removal left the typed address in place, and accepting still saves it.
    EXPECT_EQ(record.Hyperlink, "http://kept");

    auto unshown = Record({Address("A", "http://a"), Address("B", "http://b")});
    const auto before = unshown;
    script->Inspect([](CForm& form) {
        ErrorInfoPtr failure;
        RWStatus status = RWStatus::Done;
        // The opposite case: an item is selected from code while no link is shown. The removal
        // fails again and both links stay.
        List(form, 0).SelectItem(&List(form, 0).Item(1));
        Editor(form).RemoveHyperlink(failure, status);
        EXPECT_EQ(status, RWStatus::Failed);
        EXPECT_THAT(Items(form), ElementsAre("A", "B"));
    }).Click({"cmdAction", 1});
    EXPECT_EQ(Run(unshown), RWStatus::NotApplicable);
    EXPECT_EQ(unshown.Hyperlinks, before.Hyperlinks);
}

TEST_F(HyperlinkEditor, AFieldWithoutLinksOrTextStartsRenamingFiftyMillisecondsAfterItOpens) {
    // With neither an address nor a list, the editor starts a link of its own, marked as default,
    // unlike the links added by button 3.
    RWHyperlinkProperties record{"", "", false, true, ""};
    script
        ->Inspect([](CForm& form) {
            EXPECT_THAT(Items(form), ElementsAre("Hyperlink*"));
            // Renaming waits for a timer: it has not begun on opening nor after 49 milliseconds,
            // and begins with the fiftieth.
            EXPECT_EQ(List(form, 0).EditingItem(), nullptr);
        })
        .Wait(49)
        .Inspect([](CForm& form) { EXPECT_EQ(List(form, 0).EditingItem(), nullptr); })
        .Wait(1)
        .Inspect([](CForm& form) {
            EXPECT_EQ(List(form, 0).EditingItem(), &List(form, 0).Item(1));
            EXPECT_EQ(form.ActiveControl(), &form.Control("lvwItems", 0));
            // The timer must switch itself off, or it would start the renaming again every fifty
            // milliseconds.
            EXPECT_FALSE(form.Control("tmrRename").Enabled());
        })
        .EndLabelEdit({"lvwItems", 0}, "Home")
        .Click({"cmdAction", 0});
    ASSERT_EQ(Run(record), RWStatus::Done);
    EXPECT_EQ(record.Text, "Home");
    // A link that has only been given a name does not turn the field into a hyperlink.
    EXPECT_FALSE(record.IsHyperlink);
    EXPECT_TRUE(record.OpenInNewWindow);
}

TEST_F(HyperlinkEditor, KeysEscapeF1AndF2) {
    auto record = Record({Address("A", "http://a", true)});
    // Declared before the run because the handler added in the script refers to it; the handler
    // can only be attached once the form exists.
    std::vector<int16_t> listKeys;
    script
        ->Inspect([&](CForm& form) {
            form.Events().OnControlKeyDown("lvwItems", [&](int16_t, int16_t& key, int16_t) { listKeys.push_back(key); });
        })
        .Focus({"lvwItems", 0})
        .Key(CFormUser::KeyF1)
        .Key(CFormUser::KeyF2)
        .Inspect([](CForm& form) { EXPECT_NE(List(form, 0).EditingItem(), nullptr); })
        .EndLabelEdit({"lvwItems", 0}, "B")
        .Focus({"txtInput", 0})
        .Key(CFormUser::KeyF2)
        .Inspect([](CForm& form) {
            // F2 works from another control too: it moves the focus to the list of links and
            // starts the renaming there.
            EXPECT_EQ(form.ActiveControl(), &form.Control("lvwItems", 0));
            EXPECT_NE(List(form, 0).EditingItem(), nullptr);
        })
        .EndLabelEdit({"lvwItems", 0}, "C")
        .Focus({"txtInput", 0})
        .Key(CFormUser::KeyEscape, CFormUser::ShiftMask)
        .Inspect([](CForm& form) { EXPECT_TRUE(form.Waiting()); })
        .Key(CFormUser::KeyEscape);
    EXPECT_EQ(Run(record), RWStatus::NotApplicable);
    // Three function keys were pressed, but the list sees only one F2: F1 is taken by the form
    // before it gets to the list, and the second F2 was pressed in the text box. Escape with Shift
    // does not close the editor; Escape alone does.
    EXPECT_THAT(listKeys, ElementsAre(CFormUser::KeyF2));
    EXPECT_TRUE(script->Finished());
}

TEST_F(HyperlinkEditor, AServerLinkShowsItsTargetPromptAndChosenAttributesInOrder) {
    auto record = Record({Target("T", 2, {year->ID(), region->ID()}, true)});
    script->Inspect([this](CForm& form) {
        // Type option 1 is a link to a server object. The address box is then disabled and painted
        // in the button colour, and the target box shows the object's name instead.
        EXPECT_TRUE(form.Get<COptionButton>("optHyperlinkType", 1).Value());
        EXPECT_FALSE(Enabled(form, "txtInput", 0));
        EXPECT_EQ(form.Control("txtInput", 0).BackColor(), syscolor::ButtonFace);
        EXPECT_EQ(form.Control("txtInput", 1).BackColor(), syscolor::WindowBackground);
        EXPECT_EQ(Text(form, 1), "Sales");
        EXPECT_TRUE(form.Get<COptionButton>("optPrompt", 2).Value());
        EXPECT_THAT(Items(form, 1), IsEmpty());
        // The chosen attributes keep their stored order, Year before Region, although the dataset
        // holds them the other way round. They are shown by alias, with the ID as the item's key.
        // As both are chosen, nothing is left to add and button 6 is off.
        EXPECT_THAT(Items(form, 2), ElementsAre("Year", "Area"));
        EXPECT_EQ(List(form, 2).Item(1).Key(), year->ID());
        EXPECT_EQ(List(form, 2).Item(1).SmallIcon(), 3);
        EXPECT_FALSE(Enabled(form, "cmdAction", 6));
        EXPECT_TRUE(Enabled(form, "cmdAction", 7));
        EXPECT_TRUE(form.Control("lvwItems", 2).TabStop());
        EXPECT_EQ(form.Get<CImageList>("ctlImageList").ResourceId(3), 108);
    }).Click({"cmdAction", 0});
    ASSERT_EQ(Run(record), RWStatus::Done);
    // Accepting without a change gives back the same target, prompt mode 2 and attribute order.
    EXPECT_EQ(Describe(Read(record)),
              "[1|T|1||" + sales->ID() + "|" + std::to_string(sales->Type()) + "|2|0|" + year->ID() + "|" +
                  region->ID() + "]");
}

TEST_F(HyperlinkEditor, AnAddressLinkDisablesTheServerSideAndSwitchingKeepsBothSides) {
    auto record = Record({Address("A", "http://a", true)});
    script
        ->Inspect([](CForm& form) {
            EXPECT_TRUE(Enabled(form, "txtInput", 0));
            EXPECT_FALSE(Enabled(form, "txtInput", 1));
            EXPECT_FALSE(Enabled(form, "optPrompt", 0));
            // The available attributes are listed even for an address link, but cannot be used:
            // button 6 stays off until the link's type is switched.
            EXPECT_THAT(Items(form, 1), ElementsAre("Area", "Year"));
            EXPECT_FALSE(Enabled(form, "cmdAction", 6));
            EXPECT_TRUE(form.Get<COptionButton>("optPrompt", 0).Value());
        })
        .Click({"optHyperlinkType", 1})
        .Inspect([](CForm& form) {
            EXPECT_EQ(Text(form, 0), "http://a");
            EXPECT_FALSE(Enabled(form, "txtInput", 0));
            EXPECT_TRUE(Enabled(form, "cmdAction", 6));
        })
        .Click({"optPrompt", 1})
        .Choose({"lvwItems", 1}, 2)
        .Click({"cmdAction", 6})
        .Click({"cmdAction", 6})
        .Inspect([](CForm& form) {
            // Year was selected and moved first. The selection then passed to Area, the item left
            // over, so a second click needed no new choice. With the source list empty, button 6
            // is off and the focus goes to the other list.
            EXPECT_THAT(Items(form, 2), ElementsAre("Year", "Area"));
            EXPECT_FALSE(Enabled(form, "cmdAction", 6));
            EXPECT_EQ(form.ActiveControl(), &form.Control("lvwItems", 2));
            EXPECT_EQ(List(form, 2).SelectedItem()->Text(), "Area");
        })
        .Click({"optHyperlinkType", 0})
        .Click({"optHyperlinkType", 1})
        .Inspect([](CForm& form) { EXPECT_THAT(Items(form, 2), ElementsAre("Year", "Area")); })
        .Click({"cmdAction", 0});
    ASSERT_EQ(Run(record), RWStatus::Done);
    const auto links = ReadXML(record.Hyperlinks);
    ASSERT_EQ(links.size(), 1u);
    // The address remains stored in a link now of the server type, so switching back would find it
    // again. The target's ID is empty and its type 0, since none was chosen.
    EXPECT_EQ(Describe(*links[0]), "1|A|1|http://a||0|1|0|" + year->ID() + "|" + region->ID());
}

TEST_F(HyperlinkEditor, AStoredPromptModeOutsideTheOptionsSelectsNoneRefreshesTheListsAndIsKept) {
    auto odd = Target("Odd", 7, {region->ID()});
    auto record = Record({Target("T", 1, {year->ID()}, true), odd});
    script->Choose({"lvwItems", 0}, 2)
        .Inspect([](CForm& form) {
            // The options stand for modes 0 to 2, so 7 matches none of them and the one selected
            // for T must be cleared.
            for (int16_t mode = 0; mode < 3; ++mode) EXPECT_FALSE(form.Get<COptionButton>("optPrompt", mode).Value());
            // The attribute lists must follow the link even when no prompt option gets selected:
            // Area belongs to the second link, Year to the one shown before.
            EXPECT_THAT(Items(form, 2), ElementsAre("Area"));
            EXPECT_TRUE(Enabled(form, "cmdAction", 7));
        })
        .Click({"cmdAction", 0});
    ASSERT_EQ(Run(record), RWStatus::Done);
    const auto links = ReadXML(record.Hyperlinks);
    ASSERT_EQ(links.size(), 2u);
    // Accepting saves the shown link without an option to read the mode from, so the stored 7 has
    // to survive. T keeps its 1, which clearing the options must not overwrite.
    EXPECT_EQ(links[1]->PromptAnswers, 7);
    EXPECT_EQ(links[1]->Attributes.Count(), 1);
    EXPECT_EQ(links[0]->PromptAnswers, 1);
}

TEST_F(HyperlinkEditor, MovingAnAttributeWithNoneSelectedFailsAndChangesNothing) {
    auto record = Record({Target("T", 0, {}, true)});
    script->Inspect([](CForm& form) {
        List(form, 1).SelectItem(nullptr);
        ErrorInfoPtr failure;
        RWStatus status = RWStatus::Done;
        // Called directly so that the status can be read; without a selected item both lists stay
        // as they are.
        Editor(form).MoveAttribute(List(form, 1), List(form, 2), failure, status);
        EXPECT_EQ(status, RWStatus::Failed);
        EXPECT_THAT(Items(form, 1), ElementsAre("Area", "Year"));
        EXPECT_THAT(Items(form, 2), IsEmpty());
    }).Click({"cmdAction", 1});
    EXPECT_EQ(Run(record), RWStatus::NotApplicable);
}

TEST(AvailableAttributes, AnAttributeIsListedOnceUnderItsFirstAliasOrItsOwnNameOnceAliasesDisagree) {
    const struct {
        const char* aliases[3];
        const char* caption;
        bool inconsistent;
    } cases[] = {
        {{"Area", nullptr, nullptr}, "Area", false},
        {{"Area", "Area", nullptr}, "Area", false},
        {{"Area", "Zone", nullptr}, "Region", true},
        {{"Area", "Zone", "Area"}, "Region", true},
    };
    // Each case offers the attribute R1 once per alias, as if one dataset after another listed it.
    // The own name is supplied by a callback, so the test can count how often it is needed.
    for (const auto& c : cases) {
        RWAvailableAttributes available;
        int asked = 0;
        for (const char* alias : c.aliases) {
            if (!alias) break;
            available.Offer("R1", alias, [&] {
                ++asked;
                return std::string("Region");
            });
        }
        available.Offer("Y1", "Year", [] { return std::string("Year"); });
        ASSERT_EQ(available.Items().size(), 2u);
        EXPECT_EQ(available.Items()[0].Caption, c.caption) << c.aliases[1];
        EXPECT_EQ(available.Items()[0].InconsistentlyAliased, c.inconsistent);
        // The name is asked for when the aliases first disagree and not again. In the last case
        // the third offer, "Area", matches the first alias, but the entry stays inconsistent and
        // is called "Region".
        EXPECT_EQ(asked, c.inconsistent ? 1 : 0);
        // IDs are found without regard to case; an unknown one answers null.
        EXPECT_EQ(available.Find("r1"), &available.Items()[0]);
        EXPECT_EQ(available.Find("nothing"), nullptr);
    }
}

class HyperlinkEditorOnTwoDatasets : public HyperlinkEditor {
protected:
    // The other dataset goes in before the base SetUp adds Sales, so Region is met as "Zone" first
    // and as "Area" second.
    void SetUp() override {
        auto other = builder.AddReport("Other");
        other->AddWorkingSetObject(region, "Zone");
        banded.definition->OwnDatasets()->Add(other, false);
        HyperlinkEditor::SetUp();
    }
};

TEST_F(HyperlinkEditorOnTwoDatasets, AnAttributeTheDatasetsAliasDifferentlyIsListedUnderItsOwnName) {
    auto record = Record({Target("T", 0, {}, true)});
    // As the two aliases differ, neither is used and Region appears under its own name, while
    // Year, aliased in one dataset only, keeps its alias.
    script->Inspect([](CForm& form) { EXPECT_THAT(Items(form, 1), ElementsAre("Region", "Year")); })
        .Click({"cmdAction", 1});
    EXPECT_EQ(Run(record), RWStatus::NotApplicable);
}

class HyperlinkBrowsing : public HyperlinkEditor {
protected:
    // The dialog answers `answer`, picking `pick` for 1.
    void Answer(int32_t answer, std::shared_ptr<IServerObject> pick = nullptr, ErrorInfoPtr failure = nullptr) {
        // Answer codes: 1 is a choice, 2 a cancel and 3 a failure, whose error travels in the call
        // context. The values are copied into the handler because it runs later, within the
        // editor; the settings it receives are kept in `seen`.
        dialog = std::make_shared<CObjectSelectionDialog>(
            nullptr, [=, this](const ObjectSelectionSettings& settings, std::shared_ptr<IServerObject>& picked,
                               std::shared_ptr<ICallContext>& context) {
                seen = settings;
                if (answer == 1) picked = pick;
                if (failure) context = QueryInterface<ICallContext>(failure);
                return answer;
            });
    }
    // Browses once from within the editor; answers the status and the link as it then was.
    std::pair<RWStatus, std::string> Browse(RWHyperlinkProperties record) {
        // The link is read inside the script, straight after browsing, so the result shows what
        // was written before the editor is left by button 1. The record needs a default link,
        // since the current link is dereferenced.
        RWStatus browsed = RWStatus::Done;
        std::string after;
        script->Inspect([&](CForm& form) {
            ErrorInfoPtr failure;
            Editor(form).BrowseForVKBObject(failure, browsed);
            after = Describe(*Editor(form).CurrentHyperlink()) + "|" + Text(form, 1);
        }).Click({"cmdAction", 1});
        Run(record);
        return {browsed, after};
    }

    std::shared_ptr<CObjectSelectionDialog> dialog;
    ObjectSelectionSettings seen;
    // Hands out whatever `dialog` holds at the moment the editor asks for it, so calling Answer
    // again between two runs replaces the dialog.
    ScopedComponent component{clsid::ObjectSelectionDialog, [this] { return dialog; }};
};

TEST_F(HyperlinkBrowsing, ACancelKeepsTheTargetAndAChoiceWritesItAtOnce) {
    auto folder = std::make_shared<server::CFolder>();
    sales->SetParentFolder(folder);
    auto plan = builder.AddReport("Plan");
    const std::string kept = "1|T|1||" + sales->ID() + "|" + std::to_string(sales->Type()) + "|0|0|Sales";

    Answer(2);
    // A cancel is no error: the status is Done and the link still points to Sales.
    auto [cancelled, afterCancel] = Browse(Record({Target("T", 0, {}, true)}));
    EXPECT_EQ(cancelled, RWStatus::Done);
    EXPECT_EQ(afterCancel, kept);
    EXPECT_THAT(seen.objectTypes, ElementsAre(14081, 3, 14080));
    EXPECT_TRUE(seen.booleanOption);
    EXPECT_EQ(seen.title, "Choose the report or document to run");
    ASSERT_NE(seen.startObject, nullptr);
    // The dialog opens at the link's present target, in the folder that holds it.
    EXPECT_EQ(seen.startObject->ID(), sales->ID());
    EXPECT_EQ(seen.startFolder, folder);

    Answer(1, plan);
    auto [chosen, afterChoice] = Browse(Record({Target("T", 0, {}, true)}));
    EXPECT_EQ(chosen, RWStatus::Done);
    // ID, type and the name in the box change together as soon as the dialog returns, without
    // waiting for the editor to be accepted.
    EXPECT_EQ(afterChoice, "1|T|1||" + plan->ID() + "|" + std::to_string(plan->Type()) + "|0|0|Plan");

    // An ordinary error, number 5, is only reported: the target is kept, and the editor stays open
    // until the script's own click on button 1.
    Answer(3, nullptr, std::make_shared<ErrorInfo>(5, "the dialog broke", "dialog"));
    auto [failed, afterFailure] = Browse(Record({Target("T", 0, {}, true)}));
    EXPECT_EQ(failed, RWStatus::Failed);
    EXPECT_EQ(afterFailure, kept);
}

TEST_F(HyperlinkBrowsing, AFatalServerErrorOfTheDialogClosesTheEditorWithThreeAndTheFieldUntouched) {
    Answer(3, nullptr, std::make_shared<ErrorInfo>(kFatalServerError, "the server is gone", "server"));
    auto record = Record({Target("T", 0, {}, true)});
    const auto before = record.Hyperlinks;
    // The script has no step that closes the editor after this click, so the fatal error itself
    // must end it; Run would otherwise not come back with Failed and the server's error number.
    script->Click({"cmdAction", 8});
    EXPECT_EQ(Run(record), RWStatus::Failed);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Number(), kFatalServerError);
    EXPECT_EQ(record.Hyperlinks, before);
}

}  // namespace
}  // namespace rw
