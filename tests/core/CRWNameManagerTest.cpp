#include <gtest/gtest.h>

#include "core/CRWDocument.h"
#include "core/CRWNameManager.h"
#include "core/CRWStorage.h"
#include "platform/messaging/CMessageService.h"
#include "support/FieldKinds.h"
#include "support/LayoutObjects.h"
#include "support/ReportingRuntime.h"

namespace rw {
namespace {

// The kinds as GetFieldName takes them. The failure test below uses 0 and 10 as numbers outside
// the range.
constexpr int32_t kGridGraph = 1, kImage = 3, kLine = 4, kText = 9;

// A constructed document with one layout of one subsection; fields and layouts are added to the
// stand-ins the registry holds.
class NameManager : public test::ReportingRuntime {
protected:
    // The member initialisers have run by now, so `document` exists. `layouts` must be set before
    // AddLayout appends to it, and registered under the document for the name manager to find it.
    NameManager() {
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Failed;
        document->Construct(nullptr, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        layouts = std::make_shared<test::TestLayouts>(document->NextID());
        document->Storage()->Add1(layouts, document->ID(), errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        subsection = AddSubsection(*AddLayout("Layout1"));
    }

    CRWNameManager& Names() { return *document->NameManager(); }

    std::shared_ptr<test::TestLayout> AddLayout(const std::string& name) {
        auto layout = std::make_shared<test::TestLayout>(document->NextID(), name);
        layouts->layouts.push_back(layout);
        return layout;
    }
    std::shared_ptr<test::TestSubsection> AddSubsection(test::TestLayout& layout) {
        auto added = std::make_shared<test::TestSubsection>(document->NextID());
        layout.subsections->subsections.push_back(added);
        return added;
    }
    // Without `to` the field goes into the first layout's subsection. The name manager is not
    // told, so after its first walk a test has to call NoteFieldAdded itself. Name and kind are
    // independent: a line may be called Image1.
    std::shared_ptr<test::TestField> AddField(const std::string& name,
                                              RWFieldType kind = RWFieldType::Text,
                                              test::TestSubsection* to = nullptr) {
        auto field = test::MakeField(kind, document->NextID());
        field->stub.Set("Name", name);
        (to ? to : subsection.get())->fields->fields.push_back(field);
        return field;
    }

    std::shared_ptr<CRWDocument> document = CRWDocument::Create();
    std::shared_ptr<test::TestLayouts> layouts;
    std::shared_ptr<test::TestSubsection> subsection;
};

TEST_F(NameManager, EachKindCountsOnItsOwn) {
    EXPECT_EQ(Names().GetFieldName(kText), "Text1");
    EXPECT_EQ(Names().GetFieldName(kText), "Text2");
    EXPECT_EQ(Names().GetFieldName(kImage), "Image1");
    EXPECT_EQ(Names().GetFieldName(kGridGraph), "GridGraph1");
    // The image and grid graph names asked for in between did not move the text counter.
    EXPECT_EQ(Names().GetFieldName(kText), "Text3");
    EXPECT_TRUE(reporter->Records().empty());
}

TEST_F(NameManager, NamesInUseAreSkippedExactlyAndWithCase) {
    for (int n = 1; n <= 5; ++n) AddField("Text" + std::to_string(n));
    AddField("text6");                    // another case does not block
    AddField("Image1", RWFieldType::Line);  // every kind's names block
    // Text1 to Text5 are passed over, and "text6" differs in case, so 6 is free. For images the
    // line field called Image1 blocks the first number.
    EXPECT_EQ(Names().GetFieldName(kText), "Text6");
    EXPECT_EQ(Names().GetFieldName(kImage), "Image2");
    EXPECT_TRUE(reporter->Records().empty());
}

TEST_F(NameManager, ANumberIsNotHandedOutTwice) {
    for (int n = 1; n <= 3; ++n) AddField("Line" + std::to_string(n), RWFieldType::Line);
    EXPECT_EQ(Names().GetFieldName(kLine), "Line4");
    subsection->fields->fields.clear();  // Line1 to Line3 deleted
    // The counter stands at 4, so 5 is tried next. Line1 to Line3 are free again and no field took
    // Line4, yet none of them is given out.
    EXPECT_EQ(Names().GetFieldName(kLine), "Line5");
}

TEST_F(NameManager, OnlyTheFieldsOfEveryLayoutsSubsectionListBlock) {
    // A field of the second layout blocks; one the lists leave out (inside a panel, or in a
    // hidden section) does not.
    AddField("Text1", RWFieldType::Text, AddSubsection(*AddLayout("Layout2")).get());
    AddField("PanelStack1", RWFieldType::PanelStack);
    // This subsection belongs to no layout, so a walk over the layouts does not reach its Text2.
    // Text1 in the second layout is reached, which leaves Text2 as the first free name.
    test::TestSubsection hiddenOrPanel("R99");
    AddField("Text2", RWFieldType::Text, &hiddenOrPanel);
    EXPECT_EQ(Names().GetFieldName(kText), "Text2");
}

// A text field that counts how often its name is asked for.
class CountedField : public test::TestTextField {
public:
    using TestTextField::TestTextField;
    std::string Name() override {
        ++*asked;
        return TestTextField::Name();
    }
    // Must point at a counter before the name is read, as Name writes through it unchecked.
    int* asked = nullptr;
};

TEST_F(NameManager, EachNameIsReadOncePerCallHoweverManyAttempts) {
    constexpr int kFields = 1000;
    int asked = 0;
    for (int n = 1; n <= kFields; ++n) {
        // Appended rather than "F" + text: GCC 12 warns falsely (restrict) on that form in Release.
        auto field = std::make_shared<CountedField>(std::string("F").append(std::to_string(n)));
        field->stub.Set("Name", std::string("Text").append(std::to_string(n)));
        field->asked = &asked;
        subsection->fields->fields.push_back(field);
    }
    EXPECT_EQ(Names().GetFieldName(kText), "Text1001");
    // The call makes 1001 attempts against 1000 names. Reading the fields anew for each attempt
    // would take half a million reads or more; one read per field shows that the names are
    // gathered once.
    EXPECT_EQ(asked, kFields);
}

TEST_F(NameManager, LayoutNamesSkipTheNamesOfLayouts) {
    AddLayout("Layout2");
    AddLayout("layout3");
    // Layout1 comes from the fixture and Layout2 was added, so 3 is tried next; "layout3" does not
    // block it because of its case.
    EXPECT_EQ(Names().GetLayoutName(), "Layout3");
    EXPECT_EQ(Names().GetLayoutName(), "Layout4");
    EXPECT_TRUE(reporter->Records().empty());
}

// After the first walk the names in scope follow the notes of those who change names: a name
// borne twice stays taken while one bearer is left, and forgetting walks again.
TEST_F(NameManager, NotedChangesKeepTheNamesInScopeUpToDate) {
    AddField("Text3");
    // This call makes the first walk, which finds Text3 alone. From here on, fields added to the
    // list count only once they are noted.
    EXPECT_EQ(Names().GetFieldName(kText), "Text1");
    AddField("Text2");
    Names().NoteFieldAdded("Text2");
    // The counter tries 2, known by its note, then 3, known from the walk, and stops at 4.
    EXPECT_EQ(Names().GetFieldName(kText), "Text4");
    auto renamed = AddField("Text7");
    Names().NoteFieldAdded("Text7");
    renamed->stub.Set("Name", "Total");
    Names().NoteFieldRenamed("Text7", "Total");
    for (int i = 0; i < 2; ++i) {
        AddField("Text6");
        Names().NoteFieldAdded("Text6");
    }
    // Two fields bear Text6 and one removal is noted, so one bearer is left and the name stays
    // taken.
    Names().NoteFieldRemoved("Text6");
    Names().NoteFieldRemoved("Text99");  // never there: ignored
    EXPECT_EQ(Names().GetFieldName(kText), "Text5");
    // After Text5 the counter passes 6, still borne once, and stops at 7, which the rename freed.
    EXPECT_EQ(Names().GetFieldName(kText), "Text7");
    AddField("Text8");  // without a note
    Names().ForgetNamesInScope();
    // The new walk finds the Text8 that was not noted. Without forgetting, the answer would have
    // been Text8, a name already in use.
    EXPECT_EQ(Names().GetFieldName(kText), "Text9");

    EXPECT_EQ(Names().GetLayoutName(), "Layout2");
    AddLayout("Layout3");
    Names().NoteLayoutAdded("Layout3");
    Names().NoteLayoutRenamed("Layout1", "Layout4");
    EXPECT_EQ(Names().GetLayoutName(), "Layout5");
    Names().NoteLayoutRemoved("Layout4");
    // Layout4 is free again, but the counter is already at 5 and does not go back.
    EXPECT_EQ(Names().GetLayoutName(), "Layout6");
    EXPECT_TRUE(reporter->Records().empty());
}

TEST_F(NameManager, ListsThatCannotBeWalkedGiveNoNameAndNoReport) {
    AddField("Text1");
    // The list holds its layouts by a base type; the cast holds because the fixture put a
    // TestLayout there.
    auto& layout = static_cast<test::TestLayout&>(*layouts->layouts.front());
    layout.subsections->iteratorFails = true;
    EXPECT_EQ(Names().GetFieldName(kText), "");
    layout.subsections->iteratorFails = false;
    subsection->fields->iteratorFails = true;
    EXPECT_EQ(Names().GetFieldName(kText), "");
    EXPECT_TRUE(reporter->Records().empty());
    // Each failed call still moved the counter on.
    subsection->fields->iteratorFails = false;
    // The two failed calls used up 1 and 2, so 3 is tried. Had the counter stood still, the answer
    // would be Text2, as Text1 is taken.
    EXPECT_EQ(Names().GetFieldName(kText), "Text3");
}

TEST_F(NameManager, FailuresAreReportedAndGiveNoName) {
    EXPECT_EQ(Names().GetFieldName(0), "");
    EXPECT_EQ(Names().GetFieldName(10), "");
    // The damage is done from the inside out: the field collection goes first, while its layout
    // can still be reached, and the layout itself after that.
    subsection->fields = nullptr;  // a subsection without its field collection
    EXPECT_EQ(Names().GetFieldName(kText), "");
    layouts->layouts.front() = nullptr;
    EXPECT_EQ(Names().GetLayoutName(), "");
    // One record for each of the four calls, in call order. Lists that fail to give an iterator,
    // as in the test above, leave no record.
    ASSERT_EQ(reporter->Records().size(), 4u);
    EXPECT_EQ(reporter->Records()[0].procedureName, "GetFieldName");
    EXPECT_EQ(reporter->Records()[0].className, "CRWNameManager");
    EXPECT_EQ(reporter->Records()[0].number, errors::SubscriptOutOfRange);
    EXPECT_EQ(reporter->Records()[2].number, errors::ObjectRequired);
    EXPECT_EQ(reporter->Records()[3].procedureName, "GetLayoutName");

    CRWNameManager unbound;  // never initialised: no document to search
    EXPECT_EQ(unbound.GetFieldName(kText), "");
    EXPECT_EQ(reporter->Records().back().number, errors::ObjectRequired);
}

// Refuses the text of the image prefix.
class NoImagePrefix : public CMessageService {
public:
    std::string GetString(int32_t resourceId) override {
        // Refuses this one text and passes the others on, so reading the prefixes fails part-way.
        if (resourceId == 1202) throw RWError(1234, "no text");
        return CMessageService::GetString(resourceId);
    }
};

class NameManagerStart : public test::ReportingRuntime {
protected:
    std::shared_ptr<NoImagePrefix> messages = std::make_shared<NoImagePrefix>();
    ScopedComponent messagesComponent{clsid::MessageService, [this] { return messages; }};
};

TEST_F(NameManagerStart, APrefixThatCannotBeReadStopsTheDocumentsConstruction) {
    // Reset after the message service above was registered and before the document is made, so
    // that construction reads its texts through that service.
    RWRuntime::ResetForThread();
    const auto document = CRWDocument::Create();
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Done;
    document->Construct(nullptr, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(errorInfo->Number(), 1234);
    // The registry is made before the name manager and is kept; the part that failed is left null.
    EXPECT_NE(document->Storage(), nullptr);  // the part before it stays
    EXPECT_EQ(document->NameManager(), nullptr);
    ASSERT_FALSE(reporter->Records().empty());
    // The first record names the place where the failure arose. Later records are not ruled out,
    // so the count is left open.
    EXPECT_EQ(reporter->Records().front().procedureName, "Initialize");
    EXPECT_EQ(reporter->Records().front().className, "CRWNameManager");
}

}  // namespace
}  // namespace rw
