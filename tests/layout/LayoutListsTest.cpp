/*
 * Tests for the two flat lists a layout offers, its sections and their strips (the subsections),
 * read through the library classes and through the faces. A test loads a banded definition,
 * changes a section, strip or group, and reads the lists back, mostly as IDs in order. The page
 * header and footer listed are the document's own, so one change there must show in each layout. A
 * change to the group chain reaches the lists only after a reset, made at once or owed until a
 * list is read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "editing/CRWDocumentSelection.h"
#include "layout/CRWBody.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroups.h"
#include "layout/CRWLayoutSections.h"
#include "layout/CRWLayoutSectionsFace.h"
#include "layout/CRWLayoutSubsections.h"
#include "layout/CRWLayoutSubsectionsFace.h"
#include "layout/CRWSectionFace.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "layout/LayoutsFixture.h"
#include "reportwriting/IZEPRWSection.h"
#include "reportwriting/IZEPRWSubsection.h"
#include "reportwriting/IZEPRWSubsections.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/RWDocumentEvent.h"

namespace rw {
namespace {

using namespace server;
using test::Layouts;

// List positions run from 1 to Count() inclusive, but the returned vector starts at 0, so list
// position 4 is element [3].
std::vector<std::string> SectionIDs(CRWLayoutSections& sections) {
    std::vector<std::string> ids;
    for (int32_t index = 1; index <= sections.Count(); ++index) ids.push_back(sections.ItemByIndex(index)->ID());
    return ids;
}

std::vector<std::string> StripIDs(CRWLayoutSubsections& strips) {
    std::vector<std::string> ids;
    for (int32_t index = 1; index <= strips.Count(); ++index) ids.push_back(strips.ItemByIndex(index)->ID());
    return ids;
}

// Reads the strips from the section itself, which gives the tests a source to hold the layout's
// flat list against.
std::vector<std::string> StripIDsOf(CRWSection& section) {
    std::vector<std::string> ids;
    const auto strips = section.Subsections()->GetIterator();
    while (strips->MoveNext()) ids.push_back(QueryInterface<CRWSubsection>(strips->Current())->ID());
    return ids;
}

class LayoutLists : public Layouts {
protected:
    // Has to run before a test uses layout, outer or inner, which are null until then. The groups
    // form a chain: outer hangs from the layout's groups, inner from outer.
    void LoadTwoLevels() {
        auto banded = builder.AddBandedDefinition("Two levels", {{region}, {city}});
        ASSERT_TRUE(Load(banded.definition)) << errorInfo->Description();
        layout = LayoutAt(1);
        outer = layout->Groups()->GetChild();
        inner = outer->Child();
    }

    std::shared_ptr<CRWLayout> layout;
    std::shared_ptr<CRWGroup> outer, inner;
};

TEST_F(LayoutLists, SectionsAreListedInDrawingOrderWithTheDocumentsPageSections) {
    LoadTwoLevels();
    auto body = inner->Body();
    // Headers run from the outside in and footers from the inside out, with the detail sections
    // between them: eleven entries in all.
    const std::vector<std::string> expected = {
        document->PageHeader()->ID(), layout->ReportHeader()->ID(), outer->GroupHeader()->ID(),
        inner->GroupHeader()->ID(),   body->DetailHeader()->ID(),   body->Detail()->ID(),
        body->DetailFooter()->ID(),   inner->GroupFooter()->ID(),   outer->GroupFooter()->ID(),
        layout->ReportFooter()->ID(), document->PageFooter()->ID()};
    auto& sections = *layout->Sections();
    EXPECT_EQ(SectionIDs(sections), expected);
    for (const auto& id : expected) EXPECT_EQ(sections.ItemByID(id)->ID(), id);
    EXPECT_EQ(sections.ItemByID(layout->PageHeader()->ID()), nullptr);  // the layout's own is not shown

    // The strip list must equal the strips of each section joined in section order, so a strip out
    // of place fails as surely as a missing one.
    std::vector<std::string> strips;
    for (const auto& id : expected) {
        for (const auto& strip : StripIDsOf(*sections.ItemByID(id))) strips.push_back(strip);
    }
    EXPECT_EQ(StripIDs(*layout->Subsections()), strips);
}

TEST_F(LayoutLists, AHiddenSectionsStripsAreLeftOutWhileTheSectionStaysListed) {
    LoadTwoLevels();
    auto header = layout->ReportHeader();
    // Collected before the section is hidden, so the check below compares against the strips it
    // had while visible.
    const auto hidden = StripIDsOf(*header);
    header->SetVisible(false);
    EXPECT_EQ(layout->Sections()->ItemByIndex(2), header);
    for (const auto& id : StripIDs(*layout->Subsections())) EXPECT_THAT(hidden, testing::Not(testing::Contains(id)));
    // Ten strips stay, as many as there are sections besides the report header.
    EXPECT_EQ(layout->Subsections()->Count(), 10);
}

TEST_F(LayoutLists, HidingTheDocumentsPageHeaderTakesItsStripsOutOfEveryLayout) {
    auto definition = builder.AddBandedDefinition("Two layouts").definition;
    SplitIntoTwoLayouts(*definition);
    ASSERT_TRUE(Load(definition)) << errorInfo->Description();
    const auto pageStrips = StripIDsOf(*document->PageHeader());
    // Exactly one strip makes the front() comparisons below cover the whole page header, and keeps
    // front() off an empty vector.
    ASSERT_EQ(pageStrips.size(), 1u);
    for (int32_t index : {1, 2}) EXPECT_EQ(StripIDs(*LayoutAt(index)->Subsections()).front(), pageStrips.front());

    document->PageHeader()->SetVisible(false);
    for (int32_t index : {1, 2}) {
        EXPECT_THAT(StripIDs(*LayoutAt(index)->Subsections()), testing::Not(testing::Contains(pageStrips.front())))
            << index;
        EXPECT_EQ(LayoutAt(index)->Sections()->ItemByIndex(1), document->PageHeader());  // listed all the same
    }
}

// Every layout lists the document's page header strips, whichever layout is current when one is
// added or removed.
TEST_F(LayoutLists, AStripAddedToOrRemovedFromTheDocumentsPageHeaderShowsInEveryLayout) {
    auto definition = builder.AddBandedDefinition("Two layouts").definition;
    SplitIntoTwoLayouts(*definition);
    ASSERT_TRUE(Load(definition)) << errorInfo->Description();
    const auto strips = document->PageHeader()->Face()->Subsections();
    const std::string first = StripIDsOf(*document->PageHeader()).front();
    // The host's walk of each layout's list: every strip answers, nothing raises.
    const auto walked = [&](int32_t index) {
        std::vector<std::string> ids;
        // Each call takes a new iterator, so the walk sees the list as it stands after the latest
        // add or remove.
        const auto walk = LayoutAt(index)->Subsections()->Face()->GetIterator();
        while (walk->MoveNext()) ids.push_back(QueryInterface<IZEPRWSubsection>(walk->Current())->ID());
        return ids;
    };

    const std::string added = strips->AddAfter(first)->ID();
    for (int32_t index : {1, 2}) {
        // The page header leads the list, so a strip added after its first one is the second
        // overall, element [1].
        EXPECT_EQ(StripIDs(*LayoutAt(index)->Subsections())[1], added) << index;
        EXPECT_EQ(walked(index)[1], added) << index;
    }
    strips->Remove(added);
    for (int32_t index : {1, 2}) {
        EXPECT_THAT(StripIDs(*LayoutAt(index)->Subsections()), testing::Not(testing::Contains(added))) << index;
        EXPECT_THAT(walked(index), testing::Not(testing::Contains(added))) << index;
    }
}

TEST_F(LayoutLists, AnIteratorReadsByPositionUpToTheCountItSaw) {
    LoadTwoLevels();
    std::shared_ptr<CRWLayoutSectionsIterator> iterator;
    layout->Sections()->GetIterator(iterator, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_EQ(iterator->Current(), nullptr);
    int32_t steps = 0;
    while (iterator->MoveNext()) ++steps;
    EXPECT_EQ(steps, 11);
    EXPECT_EQ(QueryInterface<CRWSection>(iterator->Current()), document->PageFooter());  // stays on the last
    iterator->Reset();
    ASSERT_TRUE(iterator->MoveNext());
    EXPECT_EQ(QueryInterface<CRWSection>(iterator->Current()), document->PageHeader());

    // A rebuilt, shorter list is read by position up to the old count.
    outer->GroupHeader()->Terminate(TerminateMode::Layout);
    // Terminating the outer group's header leaves the list alone until this reset rebuilds it,
    // from eleven sections to ten.
    layout->Reset(errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    ASSERT_EQ(layout->Sections()->Count(), 10);
    iterator->Reset();
    steps = 0;
    while (iterator->MoveNext()) ++steps;
    // Reset() rewinds the iterator but keeps its limit of eleven. Positions 1 to 10 yield
    // sections, and the eleventh step still succeeds but finds nothing, hence the null Current().
    EXPECT_EQ(steps, 11);
    EXPECT_EQ(iterator->Current(), nullptr);
}

TEST_F(LayoutLists, TheFaceHandsOutTheSectionsFaces) {
    LoadTwoLevels();
    auto face = layout->Sections()->Face();
    EXPECT_EQ(face, layout->Sections()->Face());
    EXPECT_EQ(face->Count(), 11);
    EXPECT_EQ(face->Item(layout->ReportHeader()->ID()), std::shared_ptr<IZEPRWSection>(layout->ReportHeader()->Face()));
    // An unknown ID gives null, not an error.
    EXPECT_EQ(face->Item("R9999"), nullptr);
    auto faces = face->GetIterator();
    ASSERT_TRUE(faces->MoveNext());
    // The first face is that of the document's page header, which reports itself as shared.
    EXPECT_EQ(QueryInterface<IZEPRWSection>(faces->Current())->IsShared(), true);
}

// A run of chain edits owes the rebuild instead of making it; whoever reads a list first gets it
// whole.
TEST_F(LayoutLists, AnOwedRebuildIsMadeByTheFirstReadOfAList) {
    LoadTwoLevels();
    const int32_t sections = layout->Sections()->Count();
    const int32_t strips = layout->Subsections()->Count();
    inner->Terminate(TerminateMode::ContentsOnly);
    inner->Terminate(TerminateMode::GroupLevel);
    EXPECT_EQ(layout->Sections()->Count(), sections);  // nothing owed: the lists are as they were
    layout->OweReset();
    // The strips are read first on purpose: that read makes the owed rebuild, and the sections
    // read next must come from the same rebuild. The inner group's header and footer are gone, so
    // eleven sections become nine.
    EXPECT_EQ(layout->Subsections()->Count(), strips - 2);
    EXPECT_EQ(layout->Sections()->Count(), sections - 2);
    // Element [3] was the inner group's header. With that level gone the detail header moves up
    // into its place, and the body is now reached through the outer group.
    EXPECT_EQ(SectionIDs(*layout->Sections())[3], outer->Body()->DetailHeader()->ID());
}

TEST_F(LayoutLists, AFailingResetUnlocksTheNotifications) {
    LoadTwoLevels();
    // With the report footer's object gone from storage, the reset cannot complete and reports
    // Failed.
    document->Storage()->Remove(layout->ReportFooter()->ID(), errorInfo, status);
    layout->Reset(errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    // Cleared so that only the event raised next is counted. Had the failed reset left
    // notifications locked, that event would not be heard and the count would be 0.
    recorder->heard.clear();
    document->Observers()->OnModifySections(errorInfo, status);
    ASSERT_EQ(Heard().size(), 1u);
    EXPECT_EQ(Heard().front().id, static_cast<int32_t>(RWDocumentEvent::ModifySections));
}

}  // namespace
}  // namespace rw
