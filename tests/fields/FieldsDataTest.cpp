/*
 * Tests the field record table on its own, then the field collections built on it. A table holds
 * rows by index, while the document's storage holds the registry of which keys are children of
 * which container; a row outlives the removal of its key, and many tests probe that gap. Rows
 * enter through AddNew or through AddFromXML, whose mode 4 replays a known key and whose modes 1
 * to 3 paste under a new one. Construct must come before adding, and after Terminate only plain
 * access to the existing rows still works. Two randomised or stepwise tests compare a row's
 * liveness with its key's after each change.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <random>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/modRWCommon.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "fields/RWFieldKindTable.h"
#include "platform/xml/XMLDOMDocument.h"
#include "reportwriting/server/IAttributeForms.h"
#include "support/FailingAllocation.h"
#include "support/FieldKindEntry.h"
#include "support/FieldKinds.h"
#include "support/LayoutObjects.h"
#include "support/PictureSamples.h"
#include "support/RecordingLogger.h"
#include "support/RegistryObjects.h"
#include "support/ReportingRuntime.h"
#include "support/ServerDocument.h"

namespace rw {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using test::KindEntry;
using test::MakeStandIn;

// Reports failure without filling in any error, so a test can see what AddNew leaves behind when
// the maker, rather than the table, fails.
std::shared_ptr<IRWObject> FailToMake(CRWDocument&, CRWFieldsData&, int32_t, ErrorInfoPtr&,
                                      RWStatus& status) {
    status = RWStatus::Failed;
    return nullptr;
}

// A document whose subsection SS holds the collection F with the record table under test.
class FieldsData : public test::ReportingRuntime {
protected:
    // Registration runs from the top down, because each Add1 names its parent by key: the
    // subsection under the document, F under SS. Only then is the table bound to F.
    FieldsData() {
        document->Construct(nullptr, errorInfo, status);
        Storage().Add1(subsection, document->ID(), errorInfo, status);
        Storage().Add1(std::make_shared<test::TestFields>("F"), "SS", errorInfo, status);
        table.Construct(*document, "F", errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
    }

    CRWStorage& Storage() { return *document->Storage(); }
    int32_t AddNew(RWFieldType type, int32_t position = 0) {
        // No row can have the index -7, so getting it back means the call never wrote the index. A
        // refused AddNew writes -1 instead, which the tests tell apart from -7.
        int32_t index = -7;
        table.AddNew(type, index, errorInfo, position, status);
        return index;
    }
    int32_t AddFromXML(int32_t mode, const std::string& xml) {
        XMLDOMDocument parsed;
        parsed.Load(xml);
        int32_t index = -7;
        table.AddFromXML(mode, parsed.DocumentElement(), index, errorInfo, status);
        return index;
    }
    std::vector<std::string> Children() {
        std::vector<std::string> keys;
        // Child positions in the registry start at 1, unlike row indexes, which start at 0.
        for (int32_t n = 1; n <= Storage().GetChildCount("F"); ++n) keys.push_back(Storage().GetChildIDByIndex("F", n));
        return keys;
    }
    void Remove(const std::string& key) {
        Storage().Remove(key, errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
    }
    // The number of the ID the document hands out now (the call takes it).
    int TakeIDNumber() { return std::stoi(document->NextID().substr(1)); }

    // Member order matters here: the logger and its component registration come before the
    // document, so they are in place when it is created and are destroyed after it.
    std::shared_ptr<test::RecordingLogger> logger = std::make_shared<test::RecordingLogger>();
    ScopedComponent loggerComponent{clsid::Logger, [this] { return logger; }};
    std::shared_ptr<CRWDocument> document = CRWDocument::Create();
    std::shared_ptr<test::TestSubsection> subsection = std::make_shared<test::TestSubsection>("SS");
    CRWFieldsData table;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
};

TEST_F(FieldsData, RowsAreAppendedWithDoublingCapacityAndRegisteredInOrder) {
    EXPECT_TRUE(table.IsArrayEmpty());
    // Capacity doubles only when the table is full: the third row finds 2 of 2 used and gets 4,
    // the fourth fits, and the fifth finds 4 of 4 used and gets 8.
    const int32_t capacities[] = {1, 2, 4, 4, 8};
    std::vector<std::string> keys;
    for (int32_t n = 0; n < 5; ++n) {
        EXPECT_EQ(AddNew(RWFieldType::Image), n);
        EXPECT_EQ(status, RWStatus::Done);
        EXPECT_EQ(table.Capacity(), capacities[n]);
        EXPECT_EQ(table.FieldType(n), static_cast<int32_t>(RWFieldType::Image));
        keys.push_back(table.ID(n));
    }
    EXPECT_EQ(table.RecordCount(), 5);
    EXPECT_EQ(Children(), keys);
    // Every other member of a new row is zero, and rows past RecordCount are all zero.
    EXPECT_EQ(table.Name(0), "");
    EXPECT_EQ(table.BackColor(4), 0);
    EXPECT_FALSE(table.Visible(4));
    // Row 5 is past the record count but inside the capacity of 8, so reading it gives an empty
    // value instead of an error.
    EXPECT_EQ(table.ID(5), "");
}

TEST_F(FieldsData, EnsureCapacityFollowsTheLoadersReservation) {
    // The count is set before any row is allocated, as a loader that knows its size would do. The
    // request for 5 then gives exactly 5 rows, not the next power of two.
    table.SetRecordCount(5);
    table.EnsureCapacity(5, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(table.Capacity(), 5);

    table.EnsureCapacity(0, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(table.Capacity(), 5);

    // A full table doubles; one with a free row stays as it is.
    table.EnsureCapacity(3, errorInfo, status);
    EXPECT_EQ(table.Capacity(), 10);
    table.SetRecordCount(7);
    table.EnsureCapacity(1, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(table.Capacity(), 10);
}

TEST_F(FieldsData, ALargeTableKeepsItsRowsAsItGrows) {
    // Doubling from 1 passes 4096 and stops at 8192 for 5000 rows. The sampled rows include both
    // sides of the 4096 boundary, where the last growth took place.
    for (int32_t n = 0; n < 5000; ++n) AddNew(RWFieldType::Text);
    EXPECT_EQ(table.Capacity(), 8192);
    for (int32_t row : {0, 4095, 4096, 4999}) table.SetName(row, "row " + std::to_string(row));
    table.SetRecordCount(8192);
    table.EnsureCapacity(1, errorInfo, status);
    EXPECT_EQ(table.Capacity(), 16384);
    for (int32_t row : {0, 4095, 4096, 4999}) EXPECT_EQ(table.Name(row), "row " + std::to_string(row));
    // With the table at 16384 rows, 16383 is the last valid index and the next one throws.
    EXPECT_EQ(table.Name(16383), "");
    EXPECT_THROW(table.Name(16384), RWError);
}

// A row in a block not yet allocated is allocated when first written; when memory runs out there,
// the table is left as it was and a later write succeeds.
TEST_F(FieldsData, ARowBlockThatCannotBeAllocatedChangesNothing) {
    if (!test::FailingAllocation::Available()) GTEST_SKIP() << "the sanitizer's run-time owns operator new";
    for (int32_t n = 0; n < 5000; ++n) AddNew(RWFieldType::Text);
    // Claiming 8192 used rows makes the table full, so the next call doubles it to 16384. Row 9000
    // is then within capacity but in a part that no write has touched yet.
    table.SetRecordCount(8192);
    table.EnsureCapacity(1, errorInfo, status);
    table.SetWidth(4999, 2.5);
    {
        // The failure lasts only as long as this block, so the same write to row 9000 can succeed
        // further down. The read in between must give 0.0 without throwing.
        const test::FailingAllocation fail(0);
        EXPECT_THROW(table.SetWidth(9000, 1.5), std::bad_alloc);
    }
    EXPECT_EQ(table.Width(9000), 0.0);
    EXPECT_EQ(table.Width(4999), 2.5);
    table.SetWidth(9000, 1.5);
    EXPECT_EQ(table.Width(9000), 1.5);
}

// Moving, sizing and aligning many fields read a row's ID and its placing numbers and little
// else; they lie together at the start of the record, which starts a cache line.
TEST_F(FieldsData, TheIDAndThePlacingNumbersShareARecordsFirstLine) {
    static_assert(alignof(FieldRecord) == 64);
    const FieldRecord record;
    // Gives the offset just past a member, counted from the start of the record. A result of at
    // most 64 means the whole member lies in the first line: a double at offset 56 ends at 64 and
    // still fits, one at 60 would not.
    const auto endOf = [&](const auto& member) {
        return reinterpret_cast<const char*>(&member) + sizeof(member) - reinterpret_cast<const char*>(&record);
    };
    for (const auto end : {endOf(record.ID), endOf(record.Left), endOf(record.Top), endOf(record.Width),
                           endOf(record.Height)}) {
        EXPECT_LE(end, 64);
    }
}

TEST_F(FieldsData, OnlyAPanelTakesItsPosition) {
    KindEntry panels(RWFieldType::Panel, MakeStandIn);
    KindEntry stacks(RWFieldType::PanelStack, MakeStandIn);
    struct Case {
        RWFieldType type;
        int32_t position;
        int32_t expectedChild;
    };
    // Three text fields go in first, so appending means child 4. Position 2 is honoured for a
    // panel, while 0 and 9 fall outside the children and append. The stack and the text field
    // append even though they ask for positions 2 and 1.
    for (const Case& c : {Case{RWFieldType::Panel, 2, 2}, Case{RWFieldType::Panel, 0, 4},
                          Case{RWFieldType::Panel, 9, 4}, Case{RWFieldType::PanelStack, 2, 4},
                          Case{RWFieldType::Text, 1, 4}}) {
        Storage().Add1(std::make_shared<test::TestFields>("G"), "SS", errorInfo, status);
        CRWFieldsData other;
        other.Construct(*document, "G", errorInfo, status);
        int32_t index = -1;
        for (int n = 0; n < 3; ++n) other.AddNew(RWFieldType::Text, index, errorInfo, 0, status);
        other.AddNew(c.type, index, errorInfo, c.position, status);
        EXPECT_EQ(status, RWStatus::Done);
        EXPECT_EQ(Storage().GetChildIndex("G", other.ID(index)), c.expectedChild)
            << static_cast<int>(c.type) << " at " << c.position;
        if (IsLastingFieldKind(c.type)) {
            EXPECT_TRUE(Storage().GetObject(other.ID(index)));
        }
        // The key G is freed so that the next case can register it again, and the keys of its rows
        // are then removed one by one.
        Remove("G");
        for (int32_t n = 0; n < other.RecordCount(); ++n) Remove(other.ID(n));
    }
}

TEST_F(FieldsData, ALastingKindWithoutAMakerChangesNothing) {
    KindEntry without(RWFieldType::Selector, nullptr);
    AddNew(RWFieldType::Text);
    // Taking a number here gives a reference point. If the refused AddNew used up an ID, the next
    // text field would get taken + 2 instead of taken + 1.
    const int taken = TakeIDNumber();
    EXPECT_EQ(AddNew(RWFieldType::Selector), -1);
    EXPECT_EQ(status, RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(table.RecordCount(), 1);
    EXPECT_EQ(Children().size(), 1u);
    EXPECT_EQ(AddNew(RWFieldType::Text), 1);
    EXPECT_EQ(table.ID(1), "R" + std::to_string(taken + 1));
}

TEST_F(FieldsData, AFailedAllocationKeepsTheRowItMade) {
    // Unlike a kind without a maker, which is refused before a row exists, a maker that fails is
    // called with the row already in place. The row keeps its index and can be found by its key,
    // but the key never becomes a child of F.
    KindEntry failing(RWFieldType::Selector, FailToMake);
    EXPECT_EQ(AddNew(RWFieldType::Selector), 0);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(table.RecordCount(), 1);
    int32_t index = -1;
    table.GetIndex(table.ID(0), index, errorInfo, status);
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(Children().empty());
}

TEST_F(FieldsData, PastedFieldsTakeANewIDAndGoToTheFront) {
    AddNew(RWFieldType::Text);
    AddNew(RWFieldType::Text);
    for (int32_t mode : {1, 2, 3}) {
        // The element's own ID and position are both ignored: R1 is replaced by a fresh ID, and
        // despite aIx="1" the field becomes the last child.
        const int32_t index = AddFromXML(mode, R"(<eF aF="3" aID="R1" aIx="1"/>)");
        EXPECT_EQ(status, RWStatus::Done) << mode;
        EXPECT_NE(table.ID(index), "R1");
        EXPECT_EQ(table.FieldType(index), 3);
        EXPECT_EQ(Children().back(), table.ID(index));
    }
    EXPECT_EQ(table.RecordCount(), 5);
}

TEST_F(FieldsData, UndoReplayReusesTheRowOfARemovedKeyAtItsPosition) {
    for (int n = 0; n < 3; ++n) AddNew(RWFieldType::Text);
    // Removing the key takes it out of the registry but leaves row 1 and its contents, which is
    // what the replay relies on. The count stays at 3 and the name survives because the row is
    // found again rather than appended.
    const std::string key = table.ID(1);
    table.SetName(1, "kept until the load");
    Remove(key);
    // The key is found whatever the case of its letters.
    std::string lower = key;
    lower[0] = 'r';
    const int32_t index = AddFromXML(4, R"(<eF aF="9" aID=")" + lower + R"(" aIx="1"/>)");
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(table.RecordCount(), 3);
    EXPECT_EQ(table.Name(1), "kept until the load");
    // The field was the second child before its removal. It returns as the first because aIx="1"
    // decides the position, and it is registered under the spelling used in the element.
    EXPECT_EQ(Storage().GetChildIndex("F", lower), 1);
}

TEST_F(FieldsData, UndoReplayOfAnUnseenKeyMakesARow) {
    AddNew(RWFieldType::Text);
    // Replay keeps the ID from the element, where a paste would replace it. Position 0 is valid
    // here and means that the field goes to the end.
    const int32_t index = AddFromXML(4, R"(<eF aF="4" aID="R77" aIx="0"/>)");
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(table.ID(1), "R77");
    EXPECT_EQ(table.FieldType(1), 4);
    EXPECT_EQ(Children().back(), "R77");
}

TEST_F(FieldsData, UndoReplayOfALiveKeyLeavesItsRowAlone) {
    AddNew(RWFieldType::Text);
    const std::string key = table.ID(0);
    std::string lower = key;
    lower[0] = 'r';  // the same row, a key the registry does not hold
    // Both spellings must be refused. Asking the registry about the replayed key alone would let
    // the lower-case one through, so the check has to go by the row that the key leads to.
    for (const std::string& replayed : {key, lower}) {
        EXPECT_EQ(AddFromXML(4, R"(<eF aF="3" aID=")" + replayed + R"(" aIx="1"/>)"), -7) << replayed;
        EXPECT_EQ(status, RWStatus::Failed);
        EXPECT_EQ(table.ID(0), key);
        EXPECT_EQ(table.FieldType(0), static_cast<int32_t>(RWFieldType::Text));
        EXPECT_EQ(table.RecordCount(), 1);
        EXPECT_EQ(Children(), std::vector<std::string>{key});
    }
}

TEST_F(FieldsData, BadElementsTakeNoIDNoRowAndNoRegistryEntry) {
    AddNew(RWFieldType::Text);
    const int taken = TakeIDNumber();
    struct Case {
        int32_t mode;
        const char* xml;
    };
    // The first five cases fail on the field type: absent, not a number, or outside the accepted
    // kinds, as 0, 10 and -3 are. The other four are replays without a usable ID or position,
    // which mode 4 needs and the paste modes do not.
    const Case cases[] = {
        {1, "<eF/>"},
        {2, R"(<eF aF="x"/>)"},
        {3, R"(<eF aF="0"/>)"},
        {1, R"(<eF aF="10"/>)"},
        {1, R"(<eF aF="-3"/>)"},
        {4, R"(<eF aF="3" aIx="1"/>)"},
        {4, R"(<eF aF="3" aID="" aIx="1"/>)"},
        {4, R"(<eF aF="3" aID="R50"/>)"},
        {4, R"(<eF aF="3" aID="R50" aIx="one"/>)"},
    };
    for (const Case& c : cases) {
        // The error is cleared for each case, so the check below proves that this element reported
        // one and not an earlier element.
        errorInfo.reset();
        EXPECT_EQ(AddFromXML(c.mode, c.xml), -7) << c.xml;
        EXPECT_EQ(status, RWStatus::Failed) << c.xml;
        EXPECT_TRUE(errorInfo) << c.xml;
        EXPECT_EQ(table.RecordCount(), 1);
        EXPECT_EQ(Children().size(), 1u);
    }
    // Nine refused elements have passed since the reference number was taken, and the next ID
    // still follows it directly.
    EXPECT_EQ(TakeIDNumber(), taken + 1);
}

TEST_F(FieldsData, GetIndexOfAnUnknownKeyFailsAndStillWritesItsLeaveLine) {
    // Setting up the fixture may have logged already; clearing makes the first recorded line
    // belong to this call. The last line then shows that the failing path does not skip the leave
    // message.
    logger->lines.clear();
    int32_t index = 42;
    table.GetIndex("nobody", index, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(index, 42);
    ASSERT_FALSE(logger->lines.empty());
    EXPECT_EQ(logger->lines.front(), "32 [CRWFieldsData][GetIndex] Function Enter");
    EXPECT_EQ(logger->lines.back(), "32 [CRWFieldsData][GetIndex] Function Leave");
}

TEST_F(FieldsData, LivenessIsMembershipOfTheCollection) {
    AddNew(RWFieldType::Text);
    AddNew(RWFieldType::Text);
    const std::string removed = table.ID(1);
    Remove(removed);
    // This key is registered, but under SS and without a row in the table. Being known to the
    // registry is therefore not enough to be live.
    Storage().Add2("elsewhere", "SS", errorInfo, status);
    EXPECT_TRUE(table.IsLive(table.ID(0)));
    EXPECT_FALSE(table.IsLive(removed));
    EXPECT_FALSE(table.IsLive("elsewhere"));
    EXPECT_FALSE(table.IsLive("never"));
    // After this the row's ID can still be read, yet it no longer counts as live.
    table.Terminate(TerminateMode::Field);
    EXPECT_FALSE(table.IsLive(table.ID(0)));
}

// A field taken out of the registry and put back under another container is live only when that
// container's key is the table's own, whatever the case of its letters.
TEST_F(FieldsData, LivenessFollowsTheFieldIntoAnotherContainer) {
    Storage().Add1(std::make_shared<test::TestFields>("G"), "SS", errorInfo, status);
    // The registry accepts f beside F as a separate container, so it tells keys apart by case,
    // while the table's test of its own container does not.
    Storage().Add1(std::make_shared<test::TestFields>("f"), "SS", errorInfo, status);
    const struct {
        const char* container;
        bool live;
    } cases[] = {{"G", false}, {"f", true}, {"F", true}};
    for (const auto& c : cases) {
        const std::string key = table.ID(AddNew(RWFieldType::Text));
        Remove(key);
        Storage().Add2(key, c.container, errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done) << c.container;
        // The same question is put in three ways: by the key, by the key read back through its
        // row, and by the row itself. They must agree, since callers may hold either a key or a
        // row.
        EXPECT_EQ(table.IsLive(key), c.live) << c.container;
        EXPECT_EQ(table.IsLive(table.IDOf(table.RowOf(key))), c.live) << c.container;
        EXPECT_EQ(table.IsLiveRow(table.RowOf(key)), c.live) << c.container;
    }
}

// The row's own answer must be the key's answer through every change of the key index: a key
// renamed by a replay in other case, the keys cleared by Construct while the rows stay, an old
// row's key filed again under a new row, and Terminate.
TEST_F(FieldsData, TheRowsLivenessIsItsKeysLiveness) {
    const auto expectRowsAnswerAsKeys = [&](const char* step) {
        // The loop runs to the capacity and not to the record count, so allocated rows that were
        // never filled are compared as well.
        for (int32_t row = 0; row < table.Capacity(); ++row) {
            EXPECT_EQ(table.IsLiveRow(row), table.IsLive(table.IDOf(row))) << step << " row " << row;
        }
    };
    AddNew(RWFieldType::Text);
    AddNew(RWFieldType::Text);
    const std::string second = table.ID(1);
    expectRowsAnswerAsKeys("added");
    EXPECT_TRUE(table.IsLiveRow(1));
    Remove(second);
    expectRowsAnswerAsKeys("removed");
    EXPECT_FALSE(table.IsLiveRow(1));
    std::string lower = second;
    lower[0] = 'r';
    ASSERT_EQ(AddFromXML(4, R"(<eF aF="3" aID=")" + lower + R"(" aIx="1"/>)"), 1);
    expectRowsAnswerAsKeys("replayed in other case");
    EXPECT_TRUE(table.IsLiveRow(1));

    // Construct empties the key index but keeps the rows, so row 0 stops being live although its
    // key has not been removed from the registry.
    table.Construct(*document, "F", errorInfo, status);
    expectRowsAnswerAsKeys("keys cleared");
    EXPECT_FALSE(table.IsLiveRow(0));
    // The first row's key, taken out and replayed, lands in a new row; the old row shares it.
    const std::string first = table.ID(0);
    Remove(first);
    // With the index cleared, the replay cannot find row 0 and appends row 2. Both rows now carry
    // the same key text, and since liveness follows the key, both answer that they are live.
    ASSERT_EQ(AddFromXML(4, R"(<eF aF="3" aID=")" + first + R"(" aIx="1"/>)"), 2);
    expectRowsAnswerAsKeys("old key in a new row");
    EXPECT_TRUE(table.IsLiveRow(0));
    EXPECT_TRUE(table.IsLiveRow(2));

    table.Terminate(TerminateMode::Field);
    expectRowsAnswerAsKeys("terminated");
    EXPECT_FALSE(table.IsLiveRow(2));
    EXPECT_THROW(table.IsLiveRow(table.Capacity()), RWError);
}

TEST_F(FieldsData, AfterTerminateOnlyTheAccessorsWork) {
    AddNew(RWFieldType::Text);
    table.Terminate(TerminateMode::Field);
    // Each refused call keeps its own convention for the index: AddNew writes -1, while AddFromXML
    // leaves the helper's -7 in place.
    EXPECT_EQ(AddNew(RWFieldType::Text), -1);
    EXPECT_EQ(status, RWStatus::Failed);
    int32_t index = 5;
    table.GetIndex(table.ID(0), index, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(AddFromXML(1, R"(<eF aF="3"/>)"), -7);
    EXPECT_EQ(status, RWStatus::Failed);
    table.SetTooltip(0, "still here");
    EXPECT_EQ(table.Tooltip(0), "still here");
    EXPECT_EQ(table.RecordCount(), 1);
}

TEST_F(FieldsData, AnIndexOutsideTheAllocatedRowsIsError9) {
    AddNew(RWFieldType::Text);
    // One added row gives a capacity of 1, so index 1 is already outside. Reading and writing are
    // both checked.
    for (int32_t index : {-1, 1, 1000}) {
        try {
            table.SetLeft(index, 1.0);
            ADD_FAILURE() << index;
        } catch (const RWError& error) {
            EXPECT_EQ(error.Number(), errors::SubscriptOutOfRange);
        }
        EXPECT_THROW(table.Left(index), RWError);
    }
}

TEST_F(FieldsData, LineOrientationReshapesTheRow) {
    struct Case {
        int32_t orientation;
        double width, height;
        double expectedWidth, expectedHeight;
        int32_t expectedWidthMode, expectedHeightMode;
    };
    // Width mode 5 and height mode 6 show which one was copied.
    for (const Case& c : {Case{0, 1, 2, 2, 0, 6, 6}, Case{0, 3, 2, 3, 0, 6, 6}, Case{1, 3, 0, 0, 3, 5, 5},
                          Case{1, 1, 4, 0, 4, 5, 5}, Case{2, 1, 2, 1, 2, 5, 6}}) {
        const int32_t row = AddNew(RWFieldType::Line);
        table.SetWidth(row, c.width);
        table.SetHeight(row, c.height);
        table.SetWidthMode(row, 5);
        table.SetHeightMode(row, 6);
        // This comes after the sizes and modes because the setter reads them to work out the new
        // shape.
        table.SetLineOrientation(row, c.orientation);
        EXPECT_EQ(table.LineOrientation(row), c.orientation);
        EXPECT_EQ(table.Width(row), c.expectedWidth) << c.orientation;
        EXPECT_EQ(table.Height(row), c.expectedHeight) << c.orientation;
        EXPECT_EQ(table.WidthMode(row), c.expectedWidthMode) << c.orientation;
        EXPECT_EQ(table.HeightMode(row), c.expectedHeightMode) << c.orientation;
    }
}

TEST_F(FieldsData, ThreeDBorderColoursFollowTheEffectAndPanelsUseLightGrey) {
    KindEntry panels(RWFieldType::Panel, MakeStandIn);
    KindEntry stacks(RWFieldType::PanelStack, MakeStandIn);
    const int32_t text = AddNew(RWFieldType::Text);
    const int32_t grey = AddNew(RWFieldType::Text);
    table.SetBackColor(text, 0x336699);
    table.SetBackColor(grey, 0xC0C0C0);
    auto colours = [&](int32_t row) {
        return std::vector<int32_t>{table.Border3DColorBottom(row), table.Border3DColorLeft(row),
                                    table.Border3DColorRight(row), table.Border3DColorTop(row)};
    };
    for (int32_t row : {text, grey}) {
        // The 99 must disappear: with effect 0 the update writes 0 to each side rather than
        // leaving earlier colours alone.
        table.SetBorder3DColorTop(row, 99);
        table.SetBorder3DEffect(row, 0);
        table.Update3DBorderColors(row);
        EXPECT_THAT(colours(row), ElementsAre(0, 0, 0, 0));
    }
    table.SetBorder3DEffect(text, 1);
    table.Update3DBorderColors(text);
    const auto raised = colours(text);
    EXPECT_NE(raised[0], raised[1]);
    EXPECT_EQ(raised[0], raised[2]);  // shadow bottom and right
    EXPECT_EQ(raised[1], raised[3]);  // highlight left and top
    table.SetBorder3DEffect(text, 2);
    table.Update3DBorderColors(text);
    // The colours are listed as bottom, left, right, top. Effect 2 swaps shadow and highlight, so
    // the bottom gets what the left had, and the right gets what the top had.
    EXPECT_THAT(colours(text), ElementsAre(raised[1], raised[0], raised[3], raised[2]));

    table.SetBorder3DEffect(grey, 1);
    table.Update3DBorderColors(grey);
    for (RWFieldType type : {RWFieldType::Panel, RWFieldType::PanelStack}) {
        const int32_t panel = AddNew(type);
        // The panel's own back colour must not count. Its borders have to match those of the text
        // field whose back colour is 0xC0C0C0.
        table.SetBackColor(panel, 0x0000FF);
        table.SetBorder3DEffect(panel, 1);
        table.Update3DBorderColors(panel);
        EXPECT_EQ(colours(panel), colours(grey));
    }
}

TEST_F(FieldsData, SecondaryProvidersComeFromTheReferenceRegistry) {
    const int32_t row = AddNew(RWFieldType::GridGraph);
    // The stored text is never returned. The getter builds its answer from the document's
    // references for this row's ID, joined by commas in the order they were added.
    table.SetSecondaryDataProviders(row, "stale text");
    EXPECT_EQ(table.SecondaryDataProviders(row), "");
    document->References()->Add(std::make_shared<test::ProviderReference>(table.ID(row), "k1", "R40"));
    document->References()->Add(std::make_shared<test::ProviderReference>(table.ID(row), "k2", "R41"));
    EXPECT_EQ(table.SecondaryDataProviders(row), "R40,R41");
}

TEST_F(FieldsData, DataSourceTakesOnlyADataSource) {
    const int32_t row = AddNew(RWFieldType::GridGraph);
    // Null is accepted and leaves the row without a source. An object of another type throws
    // instead, and the row stays empty.
    table.SetDataSource(row, nullptr);
    EXPECT_FALSE(table.DataSource(row));
    try {
        table.SetDataSource(row, std::make_shared<test::TestField>("not a source"));
        ADD_FAILURE();
    } catch (const RWError& error) {
        EXPECT_EQ(error.Number(), errors::TypeMismatch);
    }
    EXPECT_FALSE(table.DataSource(row));
}

TEST_F(FieldsData, AFailedPictureLoadEmptiesThePictureAndKeepsItsSize) {
    test::TempFolder folder;
    const int32_t row = AddNew(RWFieldType::Image);
    // The sample is 96 wide and 192 high, so a height above the width shows that the two were not
    // exchanged.
    table.SetImageSource(row, folder.Write("p.png", test::PngOf(96, 192)));
    table.LetPicture(row);
    ASSERT_TRUE(table.Picture(row));
    const double height = table.PictureHeight(row);
    const double width = table.PictureWidth(row);
    EXPECT_GT(height, width);
    EXPECT_GT(width, 0);

    table.SetImageSource(row, folder.Path("missing.png").string());
    // Loading a missing file does not throw. It clears the picture but leaves both sizes from the
    // earlier load.
    table.LetPicture(row);
    EXPECT_FALSE(table.Picture(row));
    EXPECT_EQ(table.PictureHeight(row), height);
    EXPECT_EQ(table.PictureWidth(row), width);
}

TEST_F(FieldsData, TheSubsectionIsFoundThroughTheRegistry) {
    EXPECT_EQ(table.Subsection(), subsection);
    CRWFieldsData orphan;
    // This table's container is the document itself, so there is no subsection to find. It has no
    // rows either, and asking for row 0's template node gives null where a plain accessor would
    // throw.
    orphan.Construct(*document, document->ID(), errorInfo, status);
    EXPECT_FALSE(orphan.Subsection());
    EXPECT_FALSE(orphan.GetTemplateNode(0));
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

// A panel whose fields are the collection `inner` that the test makes.
class PanelHolding : public test::TestPanel {
public:
    using TestPanel::TestPanel;
    std::shared_ptr<IRWFields> FieldCollection() override { return inner; }
    // Static because a maker has a fixed signature and cannot be handed the collection. It is read
    // at each call to FieldCollection, so a test may set it after the panel has been made.
    static inline std::shared_ptr<CRWFields> inner;
};

std::shared_ptr<IRWObject> MakePanelHolding(CRWDocument&, CRWFieldsData& table, int32_t row, ErrorInfoPtr&,
                                            RWStatus& status) {
    status = RWStatus::Done;
    return std::make_shared<PanelHolding>(table.ID(row));
}

class FieldCollectionFaces : public test::ReportingRuntime {
protected:
    FieldCollectionFaces() {
        document->Construct(nullptr, errorInfo, status);
        Storage().Add1(std::make_shared<test::TestContainer>("SS", RWObjectType::Subsection), document->ID(),
                       errorInfo, status);
        outer->Construct(*document, "", errorInfo, status);
        Storage().Add1(outer, "SS", errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
    }
    // The static outlives the fixture, so it is cleared here to keep one test's collection from
    // reaching the next.
    ~FieldCollectionFaces() override { PanelHolding::inner.reset(); }
    CRWStorage& Storage() { return *document->Storage(); }
    int32_t Add(CRWFields& fields, RWFieldType type) {
        int32_t index = -1;
        fields.Data()->AddNew(type, index, errorInfo, 0, status);
        EXPECT_EQ(status, RWStatus::Done);
        return index;
    }

    std::shared_ptr<CRWDocument> document = CRWDocument::Create();
    std::shared_ptr<CRWFields> outer = std::make_shared<CRWFields>();
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
};

TEST_F(FieldCollectionFaces, StateReachesTheFieldsOfPanelsAndOnlyLiveFields) {
    KindEntry panels(RWFieldType::Panel, MakePanelHolding);
    const int32_t text = Add(*outer, RWFieldType::Text);
    const int32_t gone = Add(*outer, RWFieldType::Image);
    const int32_t panel = Add(*outer, RWFieldType::Panel);
    PanelHolding::inner = std::make_shared<CRWFields>();
    PanelHolding::inner->Construct(*document, "", errorInfo, status);
    // The inner collection is registered under the panel's ID, which completes the chain from the
    // subsection through outer and the panel to the nested field.
    Storage().Add1(PanelHolding::inner, outer->Data()->ID(panel), errorInfo, status);
    const int32_t nested = Add(*PanelHolding::inner, RWFieldType::Shape);
    // The row of the removed image stays in the table. Its state must remain 0, which shows that
    // the change goes to live fields and not to every row.
    Storage().Remove(outer->Data()->ID(gone), errorInfo, status);

    EXPECT_EQ(outer->ChangeStateOfAllFields(1, errorInfo), RWStatus::Done);
    EXPECT_EQ(outer->Data()->State(text), 1);
    EXPECT_EQ(outer->Data()->State(panel), 1);
    EXPECT_EQ(outer->Data()->State(gone), 0);
    EXPECT_EQ(PanelHolding::inner->Data()->State(nested), 1);

    // Two remain because the removed image is not counted, and neither is the nested shape. Exists
    // likewise looks only at the collection's own fields, not at those inside its panels.
    EXPECT_EQ(outer->Count(), 2);
    EXPECT_EQ(outer->FieldsType(), 0);
    EXPECT_TRUE(outer->Exists(outer->Data()->ID(text)));
    EXPECT_FALSE(outer->Exists(outer->Data()->ID(gone)));
    EXPECT_FALSE(outer->Exists(PanelHolding::inner->Data()->ID(nested)));
}

// A row's liveness answers as its key's through every change of the rows and the key index: adds,
// removals, replays under the key in other letter case (also into rows past the first block), a
// fresh key index, rows dropped by a record count of 0, and a table terminated and built again.
TEST_F(FieldsData, ARowsLivenessIsItsKeysThroughAnyChanges) {
    // The fixed seed makes each run go through the same steps, so a failure can be repeated from
    // the step, iteration and row in its message.
    std::mt19937 rng(12345);
    std::vector<std::string> removed;
    int replays = 0, highReplays = 0;
    auto check = [&](const char* step, int it) {
        for (int32_t row = 0; row < table.Capacity(); ++row) {
            ASSERT_EQ(table.IsLiveRow(row), table.IsLive(table.IDOf(row))) << step << " it " << it << " row " << row;
        }
    };
    // Starting with 1300 rows puts some of them at index 1024 and above, which the highReplays
    // count further down depends on.
    for (int i = 0; i < 1300; ++i) { AddNew(RWFieldType::Text); }
    check("bulk", 0);
    for (int it = 0; it < 400; ++it) {
        const int op = static_cast<int>(rng() % 100);
        const char* step = "";
        if (op < 40) { step = "add"; AddNew(RWFieldType::Text); }
        else if (op < 65) {
            step = "remove";
            auto kids = Children();
            if (!kids.empty()) { auto k = kids[rng() % kids.size()]; Remove(k); removed.push_back(k); }
        } else if (op < 90) {
            step = "replay";
            if (!removed.empty()) {
                size_t at = rng() % removed.size();
                std::string k = removed[at];
                // Each letter may change case while digits stay as they are, so R12 is replayed as
                // either R12 or r12.
                for (auto& c : k) if (rng() % 2) c = static_cast<char>(std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c) : std::toupper(c));
                int32_t idx = AddFromXML(4, R"(<eF aF="3" aID=")" + k + R"(" aIx="1"/>)");
                // Only a successful replay takes the key off the list. A refused one stays there
                // and may be drawn again later.
                if (status == RWStatus::Done) { ++replays; if (idx >= 1024) ++highReplays; removed.erase(removed.begin() + static_cast<long>(at)); }
            }
        } else if (op < 95) {
            step = "construct";
            table.Construct(*document, "F", errorInfo, status);
        } else if (op < 97) {
            step = "recordcount0";
            // Dropping the count to 0 keeps the capacity, so the following AddNew fills a low row
            // again while the rows behind it are dropped ones.
            table.SetRecordCount(0);
            AddNew(RWFieldType::Text);
        } else {
            step = "terminate+construct";
            table.Terminate(TerminateMode::Field);
            // The comparison is also made between the two calls, while the table is terminated and
            // no key may count as live.
            check("terminated", it);
            table.Construct(*document, "F", errorInfo, status);
        }
        check(step, it);
        // A fatal assertion inside the lambda leaves only the lambda, so the test has to stop
        // itself here.
        if (HasFatalFailure()) return;
    }
    // These guard against a run that proves nothing: the random steps must have replayed some
    // keys, including some into rows at or above 1024.
    EXPECT_GT(replays, 0);
    EXPECT_GT(highReplays, 0);
}

}  // namespace
}  // namespace rw
