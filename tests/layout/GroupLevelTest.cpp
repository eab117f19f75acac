/*
 * Tests the settings, structure and lifetime of group levels, using chains in which each level is
 * the parent of the next inner one. A setter checks the server node, changes the level and logs a
 * record of level ID and property number; some settings also spread to neighbouring levels and the
 * body. The later tests take the same settings through saving, property replay and XML, then check
 * what each terminate mode leaves registered and that the faces forward to the levels. Many checks
 * compare the whole record list, so the order of the writes matters as much as the final values.
 */
#include <gtest/gtest.h>

#include "data/CRWSort.h"
#include "data/CRWSorts.h"
#include "editing/modRWExecuteCommand.h"
#include "layout/CRWGroupFace.h"
#include "layout/CRWSectionFace.h"
#include "layout/LevelsFixture.h"
#include "platform/server/CSortList.h"
#include "reportwriting/RWError.h"

namespace rw::test {
namespace {

constexpr int32_t kGroupPropEvent = 10;

using GroupLevels = Levels;

// One row of the table below. The before and after lists hold one style per level, outermost
// first, and index 0 is the outermost level in the other fields too.
struct PageByCase {
    std::vector<int32_t> before;
    int changed;  // index of the level set
    int32_t style;
    std::vector<int32_t> after;
    std::vector<int> recordOrder;  // indexes of the levels whose records are written, in order
};

TEST_F(GroupLevels, PageByStyleSpreadsAlongTheChain) {
    // The direction depends on the new value: 2 and 3 spread inward, 1 spreads outward. In the
    // second row level 1 goes from 1 to 3, the innermost already holds 2 and stops the spread, and
    // the outermost keeps its 1, so a single record is written. Where the style does spread, the
    // farthest level is logged first and the level that was set comes last.
    const PageByCase cases[] = {
        {{3, 3, 3}, 0, 2, {2, 2, 2}, {2, 1, 0}},  // down to every inner level
        {{1, 1, 2}, 1, 3, {1, 3, 2}, {1}},        // the innermost holds 2: stops
        {{1, 1, 1}, 0, 3, {3, 3, 3}, {2, 1, 0}},  // inner levels holding 1 become 3
        {{3, 3, 3}, 2, 1, {1, 1, 1}, {0, 1, 2}},  // up to every outer level
        {{2, 2, 2}, 1, 2, {2, 2, 2}, {}},         // the same value: nothing
    };
    for (const PageByCase& c : cases) {
        const auto chain = Chain(c.before);
        chain[c.changed]->SetPageByStyle(c.style);
        std::vector<std::pair<std::string, int32_t>> expected;
        // An order of {2, 1, 0} expects the innermost level's ID first, each paired with 102, the
        // number under which a page-by style is logged.
        for (int index : c.recordOrder) expected.emplace_back(chain[index]->ID(), 102);
        EXPECT_EQ(Records(), expected);
        for (size_t index = 0; index < chain.size(); ++index) {
            EXPECT_EQ(chain[index]->PageByStyle(), c.after[index]);
            // The fixture's nodes pile up from case to case, so this chain's nodes are the last
            // ones. In the second case there are 6 nodes and 3 levels, so index 0 reads nodes[3].
            EXPECT_EQ(nodes[nodes.size() - chain.size() + index]->PageByStyle(), c.after[index]) << "server";
        }
        EXPECT_TRUE(recorder->heard.empty());
        // Takes down the whole chain, inner levels included, before the next case builds its own.
        chain.front()->Terminate(TerminateMode::Layout);
    }
}

TEST_F(GroupLevels, RefusedPageByStyleChangesNothing) {
    const auto chain = Chain({3, 3});
    // The unknown key makes the server refuse the change. The exception has to come before any
    // spreading, so the inner level, its node and the undo records must all be untouched.
    chain[0]->SetCOMKey("no such node");
    EXPECT_THROW(chain[0]->SetPageByStyle(2), RWError);
    EXPECT_EQ(chain[0]->PageByStyle(), 3);
    EXPECT_EQ(chain[1]->PageByStyle(), 3);
    EXPECT_EQ(nodes[1]->PageByStyle(), 3);
    EXPECT_TRUE(Records().empty());
}

TEST_F(GroupLevels, RenderChildrenHorizontallyReachesInnerLevelsAndBodyOrOuterLevels) {
    const auto chain = Chain({3, 3, 3});
    const auto detail = NewBody(chain.back()->ID());
    // True travels inward to the body, which also turns on its repeated detail header, logged as
    // 109. Records run from the body out to the level that was set, five in all, while only three
    // events are heard.
    chain[0]->SetRenderChildrenHorizontally(true);
    for (const auto& level : chain) EXPECT_TRUE(level->RenderChildrenHorizontally());
    EXPECT_TRUE(detail->RenderChildrenHorizontally());
    EXPECT_TRUE(detail->RepeatDetailHeader());
    const std::vector<std::pair<std::string, int32_t>> innermostFirst{{detail->ID(), 109}, {detail->ID(), 108},
                                                                      {chain[2]->ID(), 108}, {chain[1]->ID(), 108},
                                                                      {chain[0]->ID(), 108}};
    EXPECT_EQ(Records(), innermostFirst);
    EXPECT_EQ(HeardIds(), (std::vector<int32_t>{kGroupPropEvent, kGroupPropEvent, kGroupPropEvent}));
    EXPECT_TRUE(chain[1]->GroupHeader()->RenderHorizontally());
    // Drops what was recorded so far, so the next comparison sees only the change that follows.
    Forget();

    // False travels the other way, from the innermost level outward, and leaves the body below it
    // at true. The level that was set is again logged last.
    chain[2]->SetRenderChildrenHorizontally(false);
    for (const auto& level : chain) EXPECT_FALSE(level->RenderChildrenHorizontally());
    EXPECT_TRUE(detail->RenderChildrenHorizontally());
    const std::vector<std::pair<std::string, int32_t>> outermostLast{
        {chain[0]->ID(), 108}, {chain[1]->ID(), 108}, {chain[2]->ID(), 108}};
    EXPECT_EQ(Records(), outermostLast);

    // The body's false climbs to every level; the body logs its own after theirs.
    chain[0]->SetRenderChildrenHorizontally(true);
    Forget();
    detail->SetRenderChildrenHorizontally(false);
    for (const auto& level : chain) EXPECT_FALSE(level->RenderChildrenHorizontally());
    ASSERT_EQ(Records().size(), 4u);
    EXPECT_EQ(Records().back(), std::make_pair(detail->ID(), int32_t{108}));
    // Switching the body back does not undo the repeated header that switching it on had brought
    // along.
    EXPECT_TRUE(detail->RepeatDetailHeader());
}

TEST_F(GroupLevels, SettingsSurviveSaveAndReload) {
    const auto chain = Chain({3, 3});
    chain[0]->SetRenderChildrenHorizontally(true);
    chain[1]->SetKeepGroupTogether(2);
    chain[1]->SetRestartPageNumbering(true);
    chain[0]->SetPageBreakBetweenGroups(true);
    // Only the outermost level is saved, yet the inner level's settings are expected back as well,
    // so saving has to reach down the chain.
    chain[0]->Save(errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    for (size_t index = 0; index < chain.size(); ++index) {
        // A new level built on the same node takes its values from there and not from the level
        // that was saved.
        const auto reread = NewLevel(layout->ID(), nodes[index]);
        EXPECT_TRUE(reread->RenderChildrenHorizontally());
        EXPECT_EQ(reread->KeepGroupTogether(), chain[index]->KeepGroupTogether());
        EXPECT_EQ(reread->RestartPageNumbering(), chain[index]->RestartPageNumbering());
        EXPECT_EQ(reread->PageBreakBetweenGroups(), chain[index]->PageBreakBetweenGroups());
    }
}

TEST_F(GroupLevels, SaveGivesAFormatToANodeThatHasNone) {
    const auto chain = Chain({3});
    // Without a format on the node, the value 1 can come back only if saving supplies one to write
    // into.
    nodes[0]->SetFormat(nullptr);
    chain[0]->SetKeepGroupTogether(1);
    chain[0]->Save(errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_EQ(NewLevel(layout->ID(), nodes[0])->KeepGroupTogether(), 1);
}

TEST_F(GroupLevels, CaptionJoinsTheUnitsNames) {
    const auto region = builder.AddAttribute("Region"), city = builder.AddAttribute("City");
    // A level with no node has no units to name, so its caption is empty. Otherwise the names are
    // joined with a comma and a space, in the order of the units.
    EXPECT_EQ(NewLevel(layout->ID(), nullptr)->Caption(), "");
    EXPECT_EQ(Chain({3}, {region})[0]->Caption(), "Region");
    EXPECT_EQ(Chain({3}, {region, city})[0]->Caption(), "Region, City");
}

TEST_F(GroupLevels, ChangePropertyReplaysEachSettingAndKeepsTheValueOnBadInput) {
    const auto level = Chain({3})[0];
    struct {
        int32_t id;
        Variant value;
    } const changes[] = {{69, Variant(int32_t{2})}, {101, Variant(true)}, {102, Variant(int32_t{1})},
                         {108, Variant(true)}, {112, Variant(true)}, {7, Variant(true)}};
    // Six changes leave only five records: an id that belongs to no setting is passed over and
    // still answers Done.
    for (const auto& change : changes) {
        level->ChangeProperty(change.id, change.value, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
    }
    EXPECT_EQ(level->KeepGroupTogether(), 2);
    EXPECT_TRUE(level->PageBreakBetweenGroups());
    EXPECT_EQ(level->PageByStyle(), 1);
    EXPECT_TRUE(level->RenderChildrenHorizontally());
    EXPECT_TRUE(level->RestartPageNumbering());
    EXPECT_EQ(Records().size(), 5u);
    // Text that cannot be read as a number fails the change, and the 2 set earlier stays.
    level->ChangeProperty(69, Variant("many"), errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(level->KeepGroupTogether(), 2);
}

TEST_F(GroupLevels, ALoggedSettingReplaysThroughTheLevel) {
    const auto level = Chain({3})[0];
    level->SetKeepGroupTogether(2);
    // Taken before the second setter runs, since that one pushes a command of its own and would
    // then be the last.
    const auto logged = services->manager->pushed.back();
    level->SetKeepGroupTogether(0);
    Variant reserved;
    // Recording is paused so that the replay does not log itself as a new command. Replaying
    // applies the value the command was logged with: the level goes from 0 back to 2.
    RecordingPaused quiet(*document->UndoStack());
    EXPECT_EQ(ExecuteUndoCommand(*document, *logged, reserved, errorInfo), RWStatus::Done);
    EXPECT_EQ(level->KeepGroupTogether(), 2);
}

TEST_F(GroupLevels, GroupElementWritesItsSettingsAndReadsBackEqual) {
    const auto fresh = NewLevel(layout->groups->ID(), nullptr);
    // A level without a node holds page-by style 0 and writes it out. The levels of the chain
    // below hold 3, which is left out of the element, so theirs is a bare eP.
    EXPECT_EQ(LevelXml(*fresh, 1), "<eG aID=\"" + fresh->ID() + "\" aPID=\"groups\"><eP aPS=\"0\"/></eG>");
    fresh->Terminate(TerminateMode::GroupLevel);

    const auto chain = Chain({3, 3});
    // A depth of 1 writes the level's own settings and units but no sections; the -1 used further
    // down writes the sections too.
    const std::string inner = LevelXml(*chain[1], 1);
    EXPECT_NE(inner.find("aPID=\"" + chain[0]->ID() + "\"><eP/><eGUs"), std::string::npos) << inner;
    EXPECT_EQ(inner.find("<eSe"), std::string::npos);

    chain[1]->SetKeepGroupTogether(3);
    // Without a default dataset the loaded sort is invalid, and reading a sort does not validate.
    chain[1]->Units()->ItemByIndex(1)->Sort()->SetIsValid(true);
    chain[1]->SetRenderChildrenHorizontally(true);
    const std::string written = LevelXml(*chain[1], -1);
    EXPECT_NE(written.find("<eP aK=\"3\" aRCH=\"True\"/>"), std::string::npos) << written;
    // Compares positions in the text: the section marked 4 has to be written ahead of the one
    // marked 3.
    EXPECT_LT(written.find("aS=\"4\""), written.find("aS=\"3\""));
    // The key is kept because the new level is given it by hand before loading. The old level must
    // be gone first, as the new one registers under the same ID, taken from aID.
    const std::string key = chain[1]->COMKey();
    chain[1]->Terminate(TerminateMode::GroupLevel);

    auto reread = std::make_shared<CRWGroup>();
    XMLDOMDocument xml;
    const XMLDOMElement root = Parse(xml, written);
    reread->Construct(*document, *root.GetAttribute("aID"), errorInfo, status);
    Register(reread, chain[0]->ID());
    reread->SetCOMKey(key);
    // Zeroed so that the 0.5 checked below can only come from the loading.
    layout->horizontalHeight = 0;
    reread->LoadFromXML(root, -1, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    // Writing the loaded level again must give the same text, character for character, which
    // covers each setting, unit and section in it without naming them.
    EXPECT_EQ(LevelXml(*reread, -1), written);
    EXPECT_EQ(layout->horizontalHeight, 0.5) << "the strips rendered side by side keep their height";
    // The two records are those of the two setters called on the inner level above.
    EXPECT_TRUE(Records().size() == 2u);  // reading logs nothing
}

TEST_F(GroupLevels, GroupElementWhoseSectionHasNoNodeLeavesNothingRegistered) {
    const auto chain = Chain({3});
    const std::string written = LevelXml(*chain[0], -1);
    chain[0]->Terminate(TerminateMode::GroupLevel);
    auto reread = std::make_shared<CRWGroup>();
    XMLDOMDocument xml;
    const XMLDOMElement root = Parse(xml, written);
    reread->Construct(*document, *root.GetAttribute("aID"), errorInfo, status);
    Register(reread, layout->groups->ID());
    // The key has to name an existing node that lacks the sections the XML describes. Loading then
    // fails on a section, and whatever it had registered under the level must be removed again.
    reread->SetCOMKey(banded.body.Key());  // a node without group header or footer
    reread->LoadFromXML(root, -1, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(Storage().GetChildCount(reread->ID()), 0);
}

TEST_F(GroupLevels, GroupElementWithASecondSectionOfAKindThatFailsLeavesNothingRegistered) {
    // A second header whose strips take keys the first one holds: the first loads, the second is
    // refused, and neither stays, though the level answers only one header.
    const auto chain = Chain({3});
    const std::string written = LevelXml(*chain[0], -1);
    const std::string key = chain[0]->COMKey();
    chain[0]->Terminate(TerminateMode::GroupLevel);
    const std::size_t begin = written.find("<eSe ");
    // The length of the closing tag is added so that the copied text ends after it and forms a
    // complete element.
    const std::size_t end = written.find("</eSe>", begin) + std::string("</eSe>").size();
    ASSERT_NE(begin, std::string::npos);
    std::string second = written.substr(begin, end - begin);
    // The 5 skips the characters of aID=" so the X lands at the front of the value: an ID of 12
    // would become X12. Only this first aID changes, so the strips inside keep their IDs and
    // collide.
    second.replace(second.find("aID=\"") + 5, 0, "X");  // a section of its own, strips of the first's
    const std::string doubled = written.substr(0, end) + second + written.substr(end);

    auto reread = std::make_shared<CRWGroup>();
    XMLDOMDocument xml;
    const XMLDOMElement root = Parse(xml, doubled);
    reread->Construct(*document, *root.GetAttribute("aID"), errorInfo, status);
    Register(reread, layout->groups->ID());
    reread->SetCOMKey(key);
    reread->LoadFromXML(root, -1, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(Storage().GetChildCount(reread->ID()), 0);
}

TEST_F(GroupLevels, TerminateModesKeepOrTakeDownTheInnerContent) {
    const auto chain = Chain({3, 3});
    const auto detail = NewBody(chain[1]->ID());
    // Clearing only the contents leaves the level registered and its units in place.
    chain[1]->Terminate(TerminateMode::ContentsOnly);
    EXPECT_TRUE(Storage().GetObject(chain[1]->ID()));
    EXPECT_TRUE(chain[1]->Units());
    // This mode removes the one level and closes the gap: the inner level moves up to the parent
    // of the removed one.
    chain[0]->Terminate(TerminateMode::GroupLevel);
    EXPECT_FALSE(Storage().GetObject(chain[0]->ID()));
    EXPECT_EQ(Storage().GetParentID(chain[1]->ID()), layout->groups->ID());
    // This mode takes the level down with everything beneath it, the body included, so nothing is
    // left below the groups.
    chain[1]->Terminate(TerminateMode::Layout);
    EXPECT_FALSE(Storage().GetObject(chain[1]->ID()));
    EXPECT_FALSE(Storage().GetObject(detail->ID()));
    EXPECT_EQ(Storage().GetChildCount(layout->groups->ID()), 0);
}

TEST_F(GroupLevels, ALongChainSpreadsAndTearsDownWithoutRecursion) {
    // Deep enough that spreading or tearing down by one nested call per level would risk running
    // out of stack.
    constexpr int kLevels = 10000;
    std::vector<std::shared_ptr<CRWGroup>> chain;
    std::string parentId = layout->groups->ID();
    for (int index = 0; index < kLevels; ++index) {
        chain.push_back(NewLevel(parentId, nullptr));
        parentId = chain.back()->ID();
    }
    {
        // Paused so that the spread over 10000 levels does not fill the undo stack; recording
        // resumes at the end of the block, before the teardown.
        RecordingPaused quiet(*document->UndoStack());
        chain.front()->SetRenderChildrenHorizontally(true);
    }
    EXPECT_TRUE(chain.back()->RenderChildrenHorizontally());
    chain.front()->Terminate(TerminateMode::Layout);
    EXPECT_EQ(Storage().GetChildCount(layout->groups->ID()), 0);
}

TEST_F(GroupLevels, DetailSectionsAnswerOnlyThroughALevelWithBody) {
    const auto chain = Chain({3, 3});
    const auto detail = NewBody(chain[1]->ID());
    // The body hangs under the inner level, and only that level answers its sections. The outer
    // one answers null instead of looking further down.
    EXPECT_FALSE(chain[0]->Detail());
    EXPECT_FALSE(chain[0]->DetailHeader());
    EXPECT_EQ(chain[1]->Detail(), detail->Detail());
    EXPECT_EQ(chain[1]->DetailFooter(), detail->DetailFooter());
    EXPECT_EQ(detail->Group(), chain[1]);
}

}  // namespace
}  // namespace rw::test

namespace rw::test {
namespace {

TEST_F(GroupLevels, FacesForwardToTheLevelAndItsUnits) {
    const auto region = builder.AddAttribute("Region");
    const auto chain = Chain({3, 3}, {region});
    const auto detail = NewBody(chain[1]->ID());
    const std::shared_ptr<IZEPRWGroup> outer = chain[0]->Face();
    // Compares pointers: asking twice must give the same face object, which also lets the checks
    // below compare faces by identity.
    EXPECT_EQ(outer, chain[0]->Face());
    EXPECT_FALSE(outer->Detail());
    EXPECT_FALSE(outer->DetailHeader());
    EXPECT_EQ(outer->Child(), chain[1]->Face());
    EXPECT_EQ(outer->Child()->Detail(), detail->Detail()->Face());
    EXPECT_EQ(outer->GroupHeader(), chain[0]->GroupHeader()->Face());
    EXPECT_EQ(outer->Caption(), "Region");
    // A setter called on the face takes the level's own path, so it leaves the same single undo
    // record.
    outer->SetRestartPageNumbering(true);
    EXPECT_TRUE(chain[0]->RestartPageNumbering());
    EXPECT_EQ(Records().size(), 1u);

    const auto units = outer->Units();
    EXPECT_EQ(units->Count(), 1);
    EXPECT_TRUE(units->Exists(region));
    EXPECT_FALSE(units->Exists(builder.AddAttribute("City")));
    // Item looks a unit up by its ID, which is read from the level's own units here. An unknown ID
    // gives null, whereas asking Exists about a null object throws.
    const auto unit = units->Item(chain[0]->Units()->ItemByIndex(1)->ID());
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->Sort()->VKBObject(), region);
    EXPECT_FALSE(units->Item("nothing"));
    EXPECT_THROW(units->Exists(nullptr), ComError);
}

}  // namespace
}  // namespace rw::test
