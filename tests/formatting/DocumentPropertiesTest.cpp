/*
 * Checks what a change to a document property sets off: the stored value, the notification, the
 * dirty flag and the undo record. A change enters through Change by id, through a setter or
 * through a list, and the tests compare the sizes of Heard() and Logged() before and after it.
 * Undo and redo then replay the records on the same document. The default grid style has tests of
 * its own, since it is an object that is recorded by its ID. The last tests cover lists that fail
 * midway and documents that are ended during or before a change.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "properties/CRWPropValues.h"
#include "support/PropertiesDocument.h"

namespace rw {
namespace {

using docprops::Change;
using docprops::Kind;
using testing::ElementsAre;

constexpr int32_t kDocumentPropsEvent = 8;
// First field of an undo record; the property id, the old value and the new value follow it.
constexpr int32_t kDocumentPropertyRecord = 11;
constexpr int32_t kStyle = 24;
constexpr int32_t kBackColor = 2;
constexpr int32_t kEmbedFonts = 29;
constexpr int32_t kGridX = 55;
constexpr int32_t kTOCTitle = 185;

using DocumentProperties = test::PropertiesDocument;
using test::Different;
using test::I4;

// Every property that has a setter, through ChangeProperty: the value is stored; a notification
// (before the undo record) and an undo record as the row's behaviour says; the same value again
// adds nothing but Width's notification; undo and redo through the library's replay.
TEST_F(DocumentProperties, EachPropertyTracksAChangeAsItsBehaviourSays) {
    size_t loggedAtNotification = 0;
    // Taken inside the notification, so a count that still equals the earlier one proves that the
    // undo record had not been added yet.
    recorder->onNotify = [&] { loggedAtNotification = Logged().size(); };
    for (const auto& row : docprops::kProperties) {
        // The grid style needs the ID of a real autostyle as its value, which Different cannot
        // make up.
        if (row.id == docprops::kNoId || row.kind == Kind::Style) continue;
        SCOPED_TRACE(std::string(row.member));
        // Undo alone is silent, while NotifyUndo does both. A row of any other behaviour, such as
        // NotifyAlways, notifies without leaving a record.
        const bool notifies = row.change != Change::Undo;
        const bool logs = row.change == Change::NotifyUndo || row.change == Change::Undo;
        const Variant before = ValueOf(row.id);
        const Variant after = Different(row.kind, before);
        // Cleared for each row, as a row that notified before would have left the document dirty.
        document->SetIsDirty(false);
        const size_t heard = Heard().size();
        const size_t logged = Logged().size();

        ASSERT_EQ(Change(row.id, after), RWStatus::Done);
        EXPECT_EQ(ValueOf(row.id), after);
        ASSERT_EQ(Heard().size(), heard + (notifies ? 1 : 0));
        if (notifies) {
            EXPECT_EQ(Heard().back().id, kDocumentPropsEvent);
            EXPECT_EQ(PropertyOf(Heard().back()), row.id);
            EXPECT_EQ(loggedAtNotification, logged);
        }
        // Dirty goes with the notification, not with the undo record: a row that is logged without
        // a notification leaves the document clean.
        EXPECT_EQ(document->IsDirty(), notifies);
        ASSERT_EQ(Logged().size(), logged + (logs ? 1 : 0));
        if (logs) {
            EXPECT_THAT(RecordOf(*Logged().back()),
                        ElementsAre(I4(kDocumentPropertyRecord), I4(row.id), before, after));
        }

        Change(row.id, after);
        const bool notifiesAgain = row.change == Change::NotifyAlways;
        EXPECT_EQ(Heard().size(), heard + (notifies ? 1 : 0) + (notifiesAgain ? 1 : 0));
        EXPECT_EQ(Logged().size(), logged + (logs ? 1 : 0));
        // A row without a record has nothing to take back, and Undo(1) would reverse the change of
        // an earlier row instead.
        if (!logs) continue;
        UndoLog().Undo(1);
        EXPECT_EQ(ValueOf(row.id), before);
        UndoLog().Redo(1);
        EXPECT_EQ(ValueOf(row.id), after);
    }
}

TEST_F(DocumentProperties, WidthIsNotifiedEvenUnchangedAndNeverLogged) {
    Properties().SetWidth(Properties().Width());
    // A real change to the ruler mode is notified too, but like Width it leaves no undo record.
    Properties().SetRulerMode(1);
    ASSERT_EQ(Heard().size(), 2u);
    EXPECT_EQ(PropertyOf(Heard()[0]), 214);
    EXPECT_EQ(PropertyOf(Heard()[1]), 116);
    EXPECT_TRUE(Logged().empty());
}

TEST_F(DocumentProperties, ValuesConvertToThePropertysType) {
    struct Case {
        int32_t id;
        Variant value;
        Variant stored;
    };
    // The cases run in order on one document, and the last two belong together: "Sales" is stored
    // first and "SALES" has to replace it.
    const Case cases[] = {
        {kEmbedFonts, I4(1), Variant(true)},
        {kBackColor, Variant("255"), I4(255)},
        {kBackColor, Variant(2.5), I4(2)},  // rounded half to even
        {kGridX, Variant(" 1.5 "), Variant(1.5)},
        {kTOCTitle, Variant(true), Variant("True")},
        {kTOCTitle, Variant("Sales"), Variant("Sales")},
        {kTOCTitle, Variant("SALES"), Variant("SALES")},  // texts differing in case differ
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.ToString());
        EXPECT_EQ(Change(c.id, c.value), RWStatus::Done);
        EXPECT_EQ(ValueOf(c.id), c.stored);
    }
}

TEST_F(DocumentProperties, AValueThatDoesNotConvertFailsAndChangesNothing) {
    const std::string xml = XML();
    // A text that is no number, a Null, and a number beyond the 2147483647 that a 32-bit value can
    // hold.
    const Variant bad[] = {Variant("blue"), Variant::Null(), Variant(1e12)};
    for (const auto& value : bad) {
        SCOPED_TRACE(static_cast<int>(value.Type()));
        // Reset so that an error left by the previous value cannot satisfy the check below.
        errorInfo.reset();
        EXPECT_EQ(Change(kBackColor, value), RWStatus::Failed);
        ASSERT_TRUE(errorInfo);
        EXPECT_NE(errorInfo->Number(), 0);
    }
    EXPECT_EQ(XML(), xml);
    EXPECT_TRUE(Heard().empty());
    EXPECT_TRUE(Logged().empty());
    // The failure is also reported, under the name of the method that was called.
    EXPECT_EQ(reporter->Records().back().procedureName, "ChangeProperty");
}

TEST_F(DocumentProperties, AnIdTheDocumentDoesNotHaveChangesNothing) {
    const std::string xml = XML();
    for (const int32_t id : {218, 3, -1, 220, 100000}) {
        // An unknown id is no failure: the status is Done, though nothing is stored, notified or
        // logged.
        EXPECT_EQ(Change(id, Variant("anything")), RWStatus::Done) << id;
    }
    EXPECT_EQ(XML(), xml);
    EXPECT_TRUE(Heard().empty());
    EXPECT_TRUE(Logged().empty());
}

// ---- The default grid style ----

TEST_F(DocumentProperties, TheDefaultGridStyleIsChangedAndLoggedByItsID) {
    // Without a style the model answers empty texts and raises nothing.
    EXPECT_EQ(Properties().DefaultGridStyleID(), "");
    EXPECT_EQ(Properties().DefaultGridStyleName(), "");
    ASSERT_EQ(Change(kStyle, Variant(blue->ID())), RWStatus::Done);
    EXPECT_EQ(Properties().DefaultGridStyle(), blue);
    EXPECT_EQ(Properties().DefaultGridStyleName(), "Blue grid");
    EXPECT_EQ(GetDocumentPropValue(document, kStyle), Variant(blue->ID()));
    // The record holds IDs and not objects, with an empty text for no style, so that undo can look
    // the style up again.
    EXPECT_THAT(RecordOf(*Logged().back()), ElementsAre(I4(11), I4(kStyle), Variant(""), Variant(blue->ID())));
    ASSERT_EQ(Heard().size(), 1u);
    EXPECT_EQ(PropertyOf(Heard().back()), kStyle);

    // Setting the object directly leaves the same kind of record as changing it by ID.
    Properties().SetDefaultGridStyle(plain);
    EXPECT_THAT(RecordOf(*Logged().back()),
                ElementsAre(I4(11), I4(kStyle), Variant(blue->ID()), Variant(plain->ID())));
    UndoLog().Undo(1);
    EXPECT_EQ(Properties().DefaultGridStyle(), blue);

    // An empty text is the by-id way to remove the style; it is logged and notified like any other
    // change.
    ASSERT_EQ(Change(kStyle, Variant("")), RWStatus::Done);
    EXPECT_EQ(Properties().DefaultGridStyle(), nullptr);
    EXPECT_THAT(RecordOf(*Logged().back()), ElementsAre(I4(11), I4(kStyle), Variant(blue->ID()), Variant("")));
    EXPECT_EQ(PropertyOf(Heard().back()), kStyle);
    UndoLog().Undo(1);
    EXPECT_EQ(Properties().DefaultGridStyle(), blue);
}

TEST_F(DocumentProperties, StylesWhoseIDsDifferOnlyInCaseAreTheSameStyle) {
    // The added letters make sure that the two IDs really differ in case, even if the first part
    // should hold no letters.
    std::string lower = blue->ID() + "ab";
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto upper = builder.AddObject(server::kTypeAutostyle, "Upper", blue->ID() + "AB");
    auto same = builder.AddObject(server::kTypeAutostyle, "Same", lower);
    Properties().SetDefaultGridStyle(upper);
    const size_t heard = Heard().size();
    const size_t logged = Logged().size();
    // Both of these calls meet an equal ID and do nothing, although the objects are different
    // ones.
    Properties().SetDefaultGridStyle(same);
    Properties().SetDefaultGridStyle(upper);
    // The first null removes the style and the second finds none, so the four calls together add
    // one notification and one record.
    Properties().SetDefaultGridStyle(nullptr);
    Properties().SetDefaultGridStyle(nullptr);
    EXPECT_EQ(Heard().size(), heard + 1);
    EXPECT_EQ(Logged().size(), logged + 1);
}

TEST_F(DocumentProperties, AnIDThatNamesNoAutostyleLeavesTheStyleAsItWas) {
    Properties().SetDefaultGridStyle(blue);
    const size_t logged = Logged().size();
    auto report = builder.AddReport("Not a style");
    // The first ID names no object at all; the second names one that exists but is a report, and
    // it is refused just the same.
    for (const std::string& id : {std::string("0123456789ABCDEF0123456789ABCDEF"), report->ID()}) {
        errorInfo.reset();
        EXPECT_EQ(Change(kStyle, Variant(id)), RWStatus::Failed);
        ASSERT_TRUE(errorInfo);
        EXPECT_EQ(Properties().DefaultGridStyle(), blue);
    }
    EXPECT_EQ(Logged().size(), logged);
}

TEST_F(DocumentProperties, AutostylesAreFoundByIDAndByName) {
    EXPECT_EQ(Properties().GetAutoStyleFromID(blue->ID()), blue);
    EXPECT_EQ(Properties().GetAutoStyleFromID(""), nullptr);
    const size_t reports = reporter->Records().size();
    EXPECT_EQ(Properties().GetAutoStyleFromID("0123456789ABCDEF0123456789ABCDEF"), nullptr);
    EXPECT_EQ(reporter->Records().size(), reports + 1);  // the failed lookup is reported

    // A report with this name must not be mistaken for the style. The match ignores case, as the
    // next line shows.
    builder.AddReport("Plain grid");
    EXPECT_EQ(Properties().GetAutoStyleFromName(Variant("plain GRID")), plain);
    EXPECT_EQ(Properties().GetAutoStyleFromName(Variant("Blue grid")), blue);
    EXPECT_EQ(Properties().GetAutoStyleFromName(Variant("Red grid")), nullptr);
    EXPECT_EQ(Properties().GetAutoStyleFromName(Variant::Null()), nullptr);  // reported, none
}

// ---- Lists of changes ----

std::shared_ptr<CRWPropValues> ListOf(const std::vector<std::pair<int32_t, Variant>>& pairs) {
    // Pairs go in the order given and repeats are not removed, which the tests on lists depend on.
    auto list = std::make_shared<CRWPropValues>();
    for (const auto& [id, value] : pairs) list->Add(id, value);
    return list;
}

TEST_F(DocumentProperties, AListOfChangesIsOneUndoStep) {
    const int32_t white = Properties().BackColor();
    const int32_t steps = UndoLog().UndoCount();
    // Three entries make two changes, because the second 255 meets a colour that is already 255.
    Properties().ChangeProperties(ListOf({{kBackColor, I4(255)}, {kTOCTitle, Variant("Sales")}, {kBackColor, I4(255)}}),
                                  "", errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_THAT(services->manager->captions, ElementsAre("Format Document"));
    EXPECT_EQ(services->manager->openGroups, 0);
    EXPECT_EQ(UndoLog().UndoCount(), steps + 1);
    EXPECT_EQ(Heard().size(), 2u);  // one notification per change; the repeated pair adds nothing
    // A single undo takes back both the colour and the title, since they were recorded in one
    // group.
    UndoLog().Undo(1);
    EXPECT_EQ(Properties().BackColor(), white);
    EXPECT_EQ(Properties().TOCTitle(), "");

    Properties().ChangeProperties(ListOf({{kBackColor, I4(1)}}), "Page colour", errorInfo, status);
    EXPECT_EQ(services->manager->captions.back(), "Page colour");
}

TEST_F(DocumentProperties, AnEmptyListOpensAndClosesOneGroup) {
    const int32_t steps = UndoLog().UndoCount();
    // The group is opened and named even with nothing to do, but a group without records does not
    // count as an undo step.
    Properties().ChangeProperties(ListOf({}), "", errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_THAT(services->manager->captions, ElementsAre("Format Document"));
    EXPECT_EQ(services->manager->openGroups, 0);
    EXPECT_EQ(UndoLog().UndoCount(), steps);
}

TEST_F(DocumentProperties, AListStopsAtTheFirstFailureAndClosesItsGroup) {
    const int32_t white = Properties().BackColor();
    Properties().ChangeProperties(
        ListOf({{kBackColor, I4(255)}, {kGridX, Variant("wide")}, {kTOCTitle, Variant("Sales")}}), "", errorInfo,
        status);
    EXPECT_EQ(status, RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(errorInfo->Number(), errors::TypeMismatch);
    EXPECT_EQ(Properties().BackColor(), 255);
    EXPECT_EQ(Properties().TOCTitle(), "");
    EXPECT_EQ(services->manager->openGroups, 0);
    UndoLog().Undo(1);
    EXPECT_EQ(Properties().BackColor(), white);

    // A null list also ends as Failed and leaves no group open.
    Properties().ChangeProperties(nullptr, "", errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(services->manager->openGroups, 0);
}

TEST_F(DocumentProperties, AnObserverThatTearsTheDocumentDownStopsTheList) {
    // The first change notifies, and the observer ends the document while the list is still being
    // worked through.
    recorder->onNotify = [&] { face->Terminate(); };
    CRWDocumentProperties& properties = Properties();  // held by nothing but the document
    // The list must notice this before its second entry and stop with an error. The reference is
    // not used again after the call, because the document has let go of the object by then.
    properties.ChangeProperties(ListOf({{kBackColor, I4(255)}, {kTOCTitle, Variant("Sales")}}), "", errorInfo,
                                status);
    EXPECT_EQ(status, RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(errorInfo->Number(), errors::ObjectRequired);
    EXPECT_EQ(document->Properties(), nullptr);
}

TEST_F(DocumentProperties, AfterTerminateSettersRaiseAndNothingIsStored) {
    // The properties are ended here without the document, which still holds them, so Properties()
    // can be called below.
    Properties().Terminate(TerminateMode::WholeDocument);
    EXPECT_THROW(Properties().SetTOCTitle("Sales"), RWError);
    EXPECT_EQ(Properties().TOCTitle(), "");
    // By id the same refusal comes back as a status, whereas the setter above raises it.
    EXPECT_EQ(Change(kTOCTitle, Variant("Sales")), RWStatus::Failed);
    EXPECT_EQ(Properties().GetAutoStyleFromID(blue->ID()), nullptr);
}

}  // namespace
}  // namespace rw
