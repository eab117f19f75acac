#include <cstddef>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "core/CRWStringConcatenator.h"
#include "core/modRWCommon.h"
#include "editing/SelectionFixture.h"
#include "fields/gridgraph/CRWFieldGridGraph.h"
#include "fields/panels/CRWFieldSelector.h"
#include "fields/panels/CRWSelectorTarget.h"
#include "fields/panels/CRWSelectorTargets.h"
#include "fields/simple/CRWFieldText.h"
#include "hyperlinks/modRWHyperlink.h"
#include "support/FailingAllocation.h"
#include "support/ScopedSetting.h"
#include "tracking/CRWUndoStack.h"

namespace rw {
namespace {

constexpr int32_t kAutoText = 86, kInsertLink = 87, kInsertSelector = 88;

class InsertCommands : public test::Selecting {
protected:
    RWStatus Run(int32_t command, const Variant& argument = Variant()) {
        selection->ExecuteEditCmd(command, argument, errorInfo, status);
        return status;
    }
    std::string Xml(CRWSubsection& strip) {
        CRWStringConcatenator xml;
        strip.SaveToXML(xml, errorInfo, status);
        return xml.GetString();
    }
    int32_t Steps() { return document->UndoStack()->UndoCount(); }
    int AddFieldEvents() const {
        int count = 0;
        for (const auto& heard : recorder->heard) count += heard.id == static_cast<int32_t>(RWDocumentEvent::AddFields);
        return count;
    }
    void Select(const std::string& id, bool add = false) { selection->SelectField(Field(id), add, errorInfo, status); }
    // The one field selected after an insert, which must be a new one.
    std::string Inserted(const std::vector<std::string>& before) {
        const auto selected = Selected();
        EXPECT_EQ(selected.size(), 1u);
        if (selected.size() != 1) return {};
        for (const auto& id : before) EXPECT_NE(selected[0], id);
        return selected[0];
    }
    std::shared_ptr<CRWFieldText> Text(const std::string& id) { return RWCastToFieldText(Field(id)); }
    std::shared_ptr<CRWFieldGridGraph> AddGrid(CRWSubsection& strip, double top) {
        int32_t row = -1;
        EXPECT_EQ(strip.Fields()->AddGridGraph(1.5, top, 2, 2, row, errorInfo), RWStatus::Done);
        return std::dynamic_pointer_cast<CRWFieldGridGraph>(strip.Fields()->ItemByIndex(row));
    }

    test::ScopedSetting page{"RW_REPORT_PAGE_URL", ""};
    test::ScopedSetting preferencesFile{"RW_PREFERENCES_FILE", ""};
};

// ---- Auto text ----

TEST_F(InsertCommands, AutoTextPutsTheMacroAtTheSubsectionsCornerOrOverTheSelectedField) {
    struct Case {
        const char* name;
        Variant code;
        bool overField;
        const char* text;
    };
    const Case cases[] = {
        {"page number in a strip", Variant(5), false, "{&PAGE}"},
        {"unknown code", Variant(9), false, "{&}"},
        {"code as text", Variant(std::string("7")), false, "{&NPAGES}"},
        {"user over a field", Variant(0), true, "{&USER}"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string under = AddText(*header, 1.25, 0.5);
        if (test.overField) {
            Select(under);
        } else {
            selection->SelectSubsection(header, errorInfo, status);
        }
        EXPECT_TRUE(Enabled(kAutoText));
        const int32_t steps = Steps();
        ASSERT_EQ(Run(kAutoText, test.code), RWStatus::Done);
        const std::string id = Inserted({under});
        ASSERT_TRUE(header->Fields()->Exists(id));
        EXPECT_EQ(Text(id)->Text(), test.text);
        EXPECT_EQ(Field(id)->Left(), test.overField ? 1.25 : 0.0);
        EXPECT_EQ(Field(id)->Top(), test.overField ? 0.5 : 0.0);
        EXPECT_EQ(Steps(), steps + 1);
        document->UndoStack()->Undo(1);
        EXPECT_FALSE(header->Fields()->Exists(id));
    }
}

TEST_F(InsertCommands, AutoTextOverAFieldInAPanelStaysInThePanel) {
    const auto stack = AddStack(*header);
    const auto panel = PanelOf(*stack);
    const std::string inPanel = AddText(*panel->Fields(), 0.25, 0.5);
    Select(inPanel);
    ASSERT_EQ(Run(kAutoText, Variant(1)), RWStatus::Done);
    const std::string id = Inserted({inPanel});
    EXPECT_TRUE(panel->Fields()->Exists(id));
    EXPECT_EQ(Text(id)->Text(), "{&DATETIME}");
}

// Enabled in these cases, yet with no place for the text: 3 and nothing added.
TEST_F(InsertCommands, AutoTextWithoutAPlaceOrACodeAddsNothing) {
    const std::string a = AddText(*header), b = AddText(*header, 2, 0.5);
    struct Case {
        const char* name;
        std::function<void()> select;
        Variant code;
    };
    const Case cases[] = {
        {"document", [&] { selection->SelectDocument(errorInfo, status); }, Variant(5)},
        {"layout", [&] { selection->SelectLayout(errorInfo, status); }, Variant(5)},
        {"two fields", [&] { Select(a), Select(b, true); }, Variant(5)},
        {"code that is no number", [&] { selection->SelectSubsection(header, errorInfo, status); },
         Variant(std::string("page"))},
        {"code past 32 bits", [&] { selection->SelectSubsection(header, errorInfo, status); }, Variant(1e12)},
    };
    const std::string before = Xml(*header);
    const int32_t steps = Steps();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        test.select();
        EXPECT_TRUE(Enabled(kAutoText));
        EXPECT_EQ(Run(kAutoText, test.code), RWStatus::Failed);
        EXPECT_EQ(Xml(*header), before);
        EXPECT_EQ(Steps(), steps);
    }
    selection->Clear(errorInfo, status);
    EXPECT_FALSE(Enabled(kAutoText));
}

// ---- Insert link ----

TEST_F(InsertCommands, InsertLinkAddsANamedLinkAQuarterInchAboveTheGridGraph) {
    const std::string expectedLink = RWGenerateHyperlink(*document, sales, 1, nullptr);
    ASSERT_FALSE(expectedLink.empty());
    for (const auto& [top, linkTop] : {std::pair{1.0, 0.75}, std::pair{0.1, 0.0}}) {
        SCOPED_TRACE(top);
        const auto grid = AddGrid(*header, top);
        grid->SetDataSource(sales);
        Select(grid->ID());
        ASSERT_TRUE(Enabled(kInsertLink));
        const int32_t steps = Steps();
        const int heard = AddFieldEvents();
        ASSERT_EQ(Run(kInsertLink), RWStatus::Done);
        const std::string id = Inserted({grid->ID()});
        const auto link = Text(id);
        ASSERT_TRUE(link);
        EXPECT_TRUE(header->Fields()->Exists(id));
        EXPECT_EQ(link->Text(), "Sales");
        EXPECT_EQ(link->Name(), "Sales");
        EXPECT_EQ(link->Hyperlink(), expectedLink);
        EXPECT_TRUE(link->IsHyperlink());
        EXPECT_EQ(link->Left(), 1.5);
        EXPECT_EQ(link->Top(), linkTop);
        EXPECT_EQ(Steps(), steps + 1);
        EXPECT_EQ(AddFieldEvents(), heard + 1);
    }
}

TEST_F(InsertCommands, InsertLinkWantsOneGridGraphWithADataSource) {
    const auto plain = AddGrid(*header, 1);
    const auto linked = AddGrid(*header, 1);
    linked->SetDataSource(sales);
    const std::string text = AddText(*header);
    for (const auto& pick : std::vector<std::vector<std::string>>{{plain->ID()}, {linked->ID(), plain->ID()}, {text}}) {
        for (size_t at = 0; at < pick.size(); ++at) Select(pick[at], at > 0);
        EXPECT_FALSE(Enabled(kInsertLink)) << pick[0];
    }
    selection->SelectSubsection(header, errorInfo, status);
    EXPECT_FALSE(Enabled(kInsertLink));
}

// The step's undo takes the link away, and its redo gives back the field with its name and link,
// not a plain text.
TEST_F(InsertCommands, UndoAndRedoOfInsertLinkGiveTheLinkedFieldBack) {
    const auto grid = AddGrid(*header, 1);
    grid->SetDataSource(sales);
    Select(grid->ID());
    const std::string before = Xml(*header);
    ASSERT_EQ(Run(kInsertLink), RWStatus::Done);
    const std::string id = Inserted({grid->ID()});
    const std::string inserted = Xml(*header);
    document->UndoStack()->Undo(1);
    EXPECT_EQ(Xml(*header), before);
    document->UndoStack()->Redo(1);
    EXPECT_EQ(Xml(*header), inserted);
    const auto link = Text(id);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->Name(), "Sales");
    EXPECT_TRUE(link->IsHyperlink());
    EXPECT_FALSE(link->Hyperlink().empty());
}

// ---- Insert panel-stack selector ----

TEST_F(InsertCommands, TheSelectorSwitchesTheStackAndComesBackWholeOnRedo) {
    const auto stack = AddStack(*header, 2);
    Select(stack->ID());
    ASSERT_TRUE(Enabled(kInsertSelector));
    const std::string before = Xml(*header);
    const int32_t steps = Steps();
    ASSERT_EQ(Run(kInsertSelector), RWStatus::Done);
    const std::string id = Inserted({stack->ID()});
    const auto check = [&] {
        const auto selector = std::dynamic_pointer_cast<CRWFieldSelector>(Field(id));
        ASSERT_TRUE(selector);
        EXPECT_EQ(selector->SelectorActionType(), 2);
        EXPECT_EQ(selector->Left(), stack->Left());
        EXPECT_EQ(selector->Top(), stack->Top() - 0.25);
        const auto targets = selector->SelectorTargets();
        ASSERT_EQ(targets->Count(), 1);
        EXPECT_TRUE(targets->Exists(stack->ID()));
    };
    check();
    EXPECT_EQ(Steps(), steps + 1);
    const std::string inserted = Xml(*header);
    document->UndoStack()->Undo(1);
    EXPECT_EQ(Xml(*header), before);
    document->UndoStack()->Redo(1);
    EXPECT_EQ(Xml(*header), inserted);
    check();
}

TEST_F(InsertCommands, TheSelectorWantsOnePanelStack) {
    const auto one = AddStack(*header), two = AddStack(*header);
    const std::string text = AddText(*header);
    for (const auto& pick : std::vector<std::vector<std::string>>{{one->ID(), two->ID()}, {text}}) {
        for (size_t at = 0; at < pick.size(); ++at) Select(pick[at], at > 0);
        EXPECT_FALSE(Enabled(kInsertSelector)) << pick[0];
    }
}

// Whatever step fails, the command answers 3 and leaves no undo group open and no notification
// held back: what it added is one undo step of its own, and later edits are logged and heard.
TEST_F(InsertCommands, AFailureAnywhereReleasesTheGroupAndTheLock) {
    if (!test::FailingAllocation::Available()) GTEST_SKIP() << "allocations cannot fail in this build";
    const auto grid = AddGrid(*header, 1);
    grid->SetDataSource(sales);
    const auto stack = AddStack(*header);
    const std::string probe = AddText(*detail);
    for (const auto& [command, target] : {std::pair{kInsertLink, grid->ID()}, std::pair{kAutoText, stack->ID()},
                                          std::pair{kInsertSelector, stack->ID()}}) {
        SCOPED_TRACE(command);
        // A failure some step swallows may still end in a whole insert: the walk goes on until
        // a run of whole inserts says the countdown is past the command's last allocation.
        int wholeInARow = 0;
        for (std::size_t failing = 0; failing < 20000 && wholeInARow < 50; ++failing) {
            Select(target);
            const std::string before = Xml(*header);
            const int32_t steps = Steps();
            document->SetIsDirty(false);
            RWStatus ran = RWStatus::Failed;
            try {
                const test::FailingAllocation fail(failing);
                selection->ExecuteEditCmd(command, Variant(5), errorInfo, ran);
            } catch (const std::bad_alloc&) {
                ran = RWStatus::Failed;
            }
            wholeInARow = ran == RWStatus::Done ? wholeInARow + 1 : 0;
            ASSERT_LE(Steps(), steps + 1) << "allocation " << failing;
            // What the link added under its lock is known to the document, so a close asks to
            // save it. (Auto text takes no lock: its add is heard as every add is.)
            if (Steps() == steps + 1) {
                EXPECT_TRUE(command != kInsertLink || document->IsDirty()) << "allocation " << failing;
                document->UndoStack()->Undo(1);
            }
            // (A whole insert may hold a change whose undo record could not be had: the field
            // store reports it and goes on, so only a failed insert is held to its undo.)
            if (ran == RWStatus::Failed) {
                ASSERT_EQ(Xml(*header), before) << "allocation " << failing;
            }
            // A later edit is a step of its own and is heard.
            const size_t heard = recorder->heard.size();
            Field(probe)->SetLeft(Field(probe)->Left() + 0.125);
            ASSERT_EQ(Steps(), steps + 1) << "allocation " << failing;
            ASSERT_GT(recorder->heard.size(), heard) << "allocation " << failing;
        }
        EXPECT_EQ(wholeInARow, 50);
    }
}

}  // namespace
}  // namespace rw
