/*
 * Exercises the notifying members of CRWDocumentObservers on a tracked document and checks three
 * outcomes: what the registered recorder hears, whether the document is marked changed, and what
 * the reporter logs. One table drives both the unlocked and the locked run, so a member's event
 * number, parameter names and marking are written down once. The other tests each take a narrower
 * rule: nested locks, wrapping and faces, failed delivery, registration, and a document that ends
 * before or during a call. Members answer through an error info and a status, which tests often
 * seed with the opposite of the expected result.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/IRWHostFaced.h"
#include "fields/CRWFieldsCollection.h"
#include "platform/host/CEntryList.h"
#include "support/AnnouncedObjects.h"
#include "support/ErrorOf.h"
#include "support/RegistryObjects.h"
#include "support/TrackedDocument.h"

namespace rw {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Send = std::function<void(CRWDocumentObservers&, ErrorInfoPtr&, RWStatus&)>;

// One notifying member: how to call it, the event it fires, the names of its parameters in order
// (none for a null list) and whether it marks the document changed.
struct Notification {
    // Only labels a failure, through SCOPED_TRACE; the call itself is made by `send`.
    const char* member;
    // Builds its arguments when it is called, not when the table is made, so running a row twice
    // hands over new objects and lists.
    Send send;
    int32_t eventId;
    // Compared as a whole vector, so the order counts: {"ID", "Props"} does not match a list that
    // sends Props first.
    std::vector<std::string> names;
    bool marksDirty;
};

// A model object whose host face is an object of its own.
class FacedObject : public test::TestObject, public IRWHostFaced {
public:
    // The face has the model's ID but is a separate object, so a test can tell by pointer which of
    // the two was sent. It is a plain TestObject without IRWHostFaced, which makes the face itself
    // faceless.
    explicit FacedObject(const std::string& id)
        : TestObject(id, RWObjectType::Layout), face(std::make_shared<test::TestObject>(id, RWObjectType::Layout)) {}
    // Hands out the same pointer on each call; the tests compare what the host received with
    // `face` directly.
    UnknownPtr HostFace() override { return face; }
    const UnknownPtr face;
};

// Adds argument builders, the table and ways to read a heard event to the tracked document.
// Object, Objects, Props and Ids make something new on each call, and their lists start out empty.
class DocumentObservers : public test::TrackedDocument {
protected:
    std::shared_ptr<FacedObject> Object(const std::string& id) { return std::make_shared<FacedObject>(id); }
    std::shared_ptr<IObjectList> Objects() { return std::make_shared<CObjectList>(); }
    std::shared_ptr<IPropertyIdList> Props() { return std::make_shared<CPropertyIdList>(); }
    std::shared_ptr<IIdList> Ids() { return std::make_shared<CIdList>(); }
    // Asks the document for its collection instead of making a list, because field events carry
    // the face that belongs to this collection.
    std::shared_ptr<CRWFieldsCollection> Fields() {
        std::shared_ptr<CRWFieldsCollection> fields;
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Failed;
        document->GetFieldsCollection(fields, errorInfo, status);
        return fields;
    }

    // A singular member and its plural share event number, names and marking: OnRemoveField and
    // OnRemoveFields are both 19 with "IDs". Three rows leave the document unmarked:
    // OnSelectLayout, OnChangeCurrentPanel and OnChangeSelection. A new notifying member needs a
    // row here to be covered by both table tests.
    std::vector<Notification> AllNotifications() {
        using O = CRWDocumentObservers;
        using P = RWStatus&;
        using I = ErrorInfoPtr&;
        // `ids` and `id` are not interchangeable: removals send a list under "IDs" even for one
        // item, while moves and the panel change send a single value under "ID".
        const std::vector<std::string> objects{"Objects"}, ids{"IDs"}, props{"Props"},
            id{"ID"}, idProps{"ID", "Props"}, fieldProps{"Objects", "Props"}, layout{"LayoutID"};
        // The lambdas outlive this call, so they may use the fixture through `this` but none of
        // the locals above. Capturing by reference is sound only as long as no lambda body names
        // `objects`, `ids` or the like; those are copied into the rows instead.
        return {
            {"OnAddDataset", [&](O& o, I e, P s) { o.OnAddDataset(Object("R7"), e, s); }, 0, objects, true},
            {"OnAddDatasets", [&](O& o, I e, P s) { o.OnAddDatasets(Objects(), e, s); }, 0, objects, true},
            {"OnAddField", [&](O& o, I e, P s) { o.OnAddField("R5", e, s); }, 1, objects, true},
            {"OnAddFields", [&](O& o, I e, P s) { o.OnAddFields(Fields(), e, s); }, 1, objects, true},
            {"OnAddGroup", [&](O& o, I e, P s) { o.OnAddGroup(Object("R3"), e, s); }, 2, objects, true},
            {"OnAddGroups", [&](O& o, I e, P s) { o.OnAddGroups(Objects(), e, s); }, 2, objects, true},
            {"OnAddLayouts", [&](O& o, I e, P s) { o.OnAddLayouts(Objects(), e, s); }, 3, objects, true},
            {"OnAddSubsection", [&](O& o, I e, P s) { o.OnAddSubsection(Object("R4"), e, s); }, 4, objects, true},
            {"OnAddSubsections", [&](O& o, I e, P s) { o.OnAddSubsections(Objects(), e, s); }, 4, objects, true},
            {"OnSelectLayout", [](O& o, I e, P s) { o.OnSelectLayout("R2", e, s); }, 5, layout, false},
            {"OnChangeCurrentPanel", [](O& o, I e, P s) { o.OnChangeCurrentPanel("R9", e, s); }, 6, id, false},
            {"OnChangeDefaultDataset", [](O& o, I e, P s) { o.OnChangeDefaultDataset("R2", "R8", e, s); }, 7, layout, true},
            {"OnChangeDocumentProp", [](O& o, I e, P s) { o.OnChangeDocumentProp(116, e, s); }, 8, props, true},
            {"OnChangeDocumentProps", [&](O& o, I e, P s) { o.OnChangeDocumentProps(Props(), e, s); }, 8, props, true},
            {"OnChangeFieldProp", [](O& o, I e, P s) { o.OnChangeFieldProp(70, "R5", e, s); }, 9, fieldProps, true},
            {"OnChangeFieldProps", [&](O& o, I e, P s) { o.OnChangeFieldProps("R5", Props(), e, s); }, 9, fieldProps, true},
            {"OnChangeFieldsProp", [&](O& o, I e, P s) { o.OnChangeFieldsProp(Fields(), 70, e, s); }, 9, fieldProps, true},
            {"OnChangeFieldsProps", [&](O& o, I e, P s) { o.OnChangeFieldsProps(Fields(), Props(), e, s); }, 9, fieldProps, true},
            {"OnChangeGroupProp", [](O& o, I e, P s) { o.OnChangeGroupProp("R3", 12, e, s); }, 10, idProps, true},
            {"OnChangeGroupProps", [&](O& o, I e, P s) { o.OnChangeGroupProps("R3", Props(), e, s); }, 10, idProps, true},
            {"OnChangeLayoutProp", [](O& o, I e, P s) { o.OnChangeLayoutProp("R2", 12, e, s); }, 11, idProps, true},
            {"OnChangeLayoutProps", [&](O& o, I e, P s) { o.OnChangeLayoutProps("R2", Props(), e, s); }, 11, idProps, true},
            {"OnChangeSectionProp", [](O& o, I e, P s) { o.OnChangeSectionProp(40, "R6", e, s); }, 12, idProps, true},
            {"OnChangeSectionProps", [&](O& o, I e, P s) { o.OnChangeSectionProps("R6", Props(), e, s); }, 12, idProps, true},
            {"OnChangeSelection", [](O& o, I e, P s) { o.OnChangeSelection(e, s); }, 13, {}, false},
            {"OnChangeSubsectionProp", [](O& o, I e, P s) { o.OnChangeSubsectionProp(2, "R4", e, s); }, 14, idProps, true},
            {"OnChangeSubsectionProps", [&](O& o, I e, P s) { o.OnChangeSubsectionProps("R4", Props(), e, s); }, 14, idProps, true},
            {"OnModifySections", [](O& o, I e, P s) { o.OnModifySections(e, s); }, 15, {}, true},
            {"OnMoveGroup", [](O& o, I e, P s) { o.OnMoveGroup("R3", e, s); }, 16, id, true},
            {"OnMoveLayout", [](O& o, I e, P s) { o.OnMoveLayout("R2", e, s); }, 17, id, true},
            {"OnRemoveDataset", [](O& o, I e, P s) { o.OnRemoveDataset("R7", e, s); }, 18, ids, true},
            {"OnRemoveDatasets", [&](O& o, I e, P s) { o.OnRemoveDatasets(Ids(), e, s); }, 18, ids, true},
            {"OnRemoveField", [](O& o, I e, P s) { o.OnRemoveField("R5", e, s); }, 19, ids, true},
            {"OnRemoveFields", [&](O& o, I e, P s) { o.OnRemoveFields(Ids(), e, s); }, 19, ids, true},
            {"OnRemoveGroup", [](O& o, I e, P s) { o.OnRemoveGroup("R3", e, s); }, 20, ids, true},
            {"OnRemoveGroups", [&](O& o, I e, P s) { o.OnRemoveGroups(Ids(), e, s); }, 20, ids, true},
            {"OnRemoveLayout", [](O& o, I e, P s) { o.OnRemoveLayout("R2", e, s); }, 21, ids, true},
            {"OnRemoveLayouts", [&](O& o, I e, P s) { o.OnRemoveLayouts(Ids(), e, s); }, 21, ids, true},
            {"OnRemoveSubsection", [](O& o, I e, P s) { o.OnRemoveSubsection("R4", e, s); }, 22, ids, true},
            {"OnRemoveSubsections", [&](O& o, I e, P s) { o.OnRemoveSubsections(Ids(), e, s); }, 22, ids, true},
        };
    }

    // Runs one row against the fixture's hub. The status starts as Failed, so an answer of Done
    // proves that the member wrote it; the error info is dropped.
    RWStatus Send(const Send& send) {
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Failed;
        send(Observers(), errorInfo, status);
        return status;
    }

    // The single parameter list of the one event heard.
    std::shared_ptr<INameValueList> OnlyEventParams() {
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void; hence the
        // separate check for an empty list below. The count is exact, so a test that sends several
        // events has to clear `recorder->heard` between them.
        EXPECT_EQ(Heard().size(), 1u);
        return Heard().empty() ? nullptr : Heard().front().params;
    }

    // Reads a parameter as the interface a test expects. Callers assert that the result is set
    // before they use it, so a parameter of another kind ends the test there.
    template <class T>
    std::shared_ptr<T> Param(const std::shared_ptr<INameValueList>& params, const char* name) {
        return QueryInterface<T>(params->Item(name).ToObject());
    }
};

// All rows run on one document and one recorder, so each pass first undoes what the previous one
// left.
TEST_F(DocumentObservers, EveryMemberFiresItsEventWithItsParametersAndMarksAsTheCatalogueSays) {
    for (const auto& notification : AllNotifications()) {
        SCOPED_TRACE(notification.member);
        // Without this reset the flag set by OnAddSubsections would still be true when
        // OnSelectLayout, the next row, expects false.
        document->SetIsDirty(false);
        recorder->heard.clear();
        EXPECT_EQ(Send(notification.send), RWStatus::Done);
        // ASSERT because the next lines read element 0. A row that sends no event or two therefore
        // ends the whole test, and later rows are not tried.
        ASSERT_EQ(Heard().size(), 1u);
        EXPECT_EQ(Heard()[0].id, notification.eventId);
        // For a row without names this passes a null list, and NamesOf is expected to answer an
        // empty vector.
        EXPECT_EQ(test::NamesOf(Heard()[0].params), notification.names);
        // Events without parameters carry no list at all, not an empty one.
        EXPECT_EQ(Heard()[0].params == nullptr, notification.names.empty());
        EXPECT_EQ(document->IsDirty(), notification.marksDirty);
    }
    // Checked once after the loop: no successful call may have left a record with the reporter.
    EXPECT_THAT(reporter->Records(), IsEmpty());
}

// A lock does more than silence the host: the members still answer Done, yet they must neither
// mark the document nor spend work on parameter lists.
TEST_F(DocumentObservers, WhileLockedEveryMemberDropsItsEventBuildsNothingAndLeavesTheFlag) {
    int32_t cookie = 0;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    Observers().LockNotifications(cookie, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    const auto notifications = AllNotifications();
    // A baseline, as the counter may already have moved before this point. It is read after the
    // lock is taken and the table built, so only the sends below can change it.
    const int listsAsked = lists->asked;
    for (const auto& notification : notifications) {
        SCOPED_TRACE(notification.member);
        EXPECT_EQ(Send(notification.send), RWStatus::Done);
    }
    EXPECT_THAT(Heard(), IsEmpty());
    EXPECT_FALSE(document->IsDirty());
    EXPECT_EQ(lists->asked, listsAsked);
    // Compared with zero, not with a baseline, so nothing before the loop may have had the
    // services make an object list either.
    EXPECT_EQ(services->objectListsMade, 0);

    Observers().UnlockNotifications(cookie, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    // Sends the first row, OnAddDataset, again. Exactly one event is then heard, which shows both
    // that the lock is gone and that the events dropped under it are not delivered late.
    EXPECT_EQ(Send(notifications.front().send), RWStatus::Done);
    EXPECT_EQ(Heard().size(), 1u);
}

TEST_F(DocumentObservers, LocksNestUntilTheLastCookieComesBack) {
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    int32_t outer = 0, inner = 0;
    Observers().LockNotifications(outer, errorInfo, status);
    Observers().LockNotifications(inner, errorInfo, status);
    // Each lock needs its own cookie, or giving back the inner one could not be told from giving
    // back the outer one.
    EXPECT_NE(outer, inner);
    Observers().UnlockNotifications(inner, errorInfo, status);
    // One of two locks is back, so one is still out: the event is dropped and the document stays
    // unmarked.
    Observers().OnModifySections(errorInfo, status);
    EXPECT_THAT(Heard(), IsEmpty());
    EXPECT_FALSE(document->IsDirty());

    Observers().UnlockNotifications(outer, errorInfo, status);
    // The same call as before, now with no cookie out, so it is heard and marks the document.
    Observers().OnModifySections(errorInfo, status);
    EXPECT_EQ(Heard().size(), 1u);
    EXPECT_TRUE(document->IsDirty());

    // A cookie that is not out is refused and leaves the lock state alone.
    Observers().UnlockNotifications(outer, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(errorInfo->Number(), errors::InvalidProcedureCall);
}

TEST_F(DocumentObservers, SingularMembersWrapTheirArgumentIntoFreshListsOfItsKind) {
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    // Argument order varies between members: the field, section and subsection forms take the
    // property first, the group and layout forms the ID first. Here 70 is the property and "R5"
    // the field.
    Observers().OnChangeFieldProp(70, "R5", errorInfo, status);
    auto params = OnlyEventParams();
    const auto fields = test::HeardFields(params);
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->Count(), 1);
    // Items are counted from 1, so Item(1) is the first and, with a count of 1, the only one.
    EXPECT_EQ(fields->Item(1), Variant("R5"));
    auto props = Param<IPropertyIdList>(params, "Props");
    ASSERT_TRUE(props);
    EXPECT_EQ(props->Count(), 1);
    EXPECT_EQ(props->Item(1), 70);

    // OnlyEventParams expects exactly one event, so the previous one has to go before the next
    // call.
    recorder->heard.clear();
    Observers().OnChangeGroupProp("R3", 12, errorInfo, status);
    EXPECT_EQ(OnlyEventParams()->Item("ID"), Variant("R3"));  // a text, not an object

    recorder->heard.clear();
    const auto dataset = Object("R7");
    Observers().OnAddDataset(dataset, errorInfo, status);
    auto added = Param<IObjectList>(OnlyEventParams(), "Objects");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->Count(), 1);
    EXPECT_EQ(added->Item(1), dataset->face);  // the object's face, not its ID

    recorder->heard.clear();
    Observers().OnRemoveLayout("R2", errorInfo, status);
    auto removed = Param<IIdList>(OnlyEventParams(), "IDs");
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->Item(1), "R2");
}

// The host is handed faces, never the models a caller passes: a list of the hub's own for objects,
// the collection's face for fields. The caller's list is left as it was.
TEST_F(DocumentObservers, PluralMembersSendTheFacesOfWhatTheyAreGiven) {
    const auto layouts = Objects();
    const auto first = Object("R2"), second = Object("R3");
    layouts->Add(first);
    layouts->Add(second);
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    Observers().OnAddLayouts(layouts, errorInfo, status);
    const auto heard = Param<IObjectList>(OnlyEventParams(), "Objects");
    ASSERT_TRUE(heard);
    // Pointer comparison: the host must get another list, since putting faces into the caller's
    // own would change it.
    EXPECT_NE(heard, layouts);
    ASSERT_EQ(heard->Count(), 2);
    EXPECT_EQ(heard->Item(1), first->face);
    EXPECT_EQ(heard->Item(2), second->face);
    // Still the model, not its face, after the call.
    EXPECT_EQ(layouts->Item(1), UnknownPtr(first));

    recorder->heard.clear();
    const auto fields = Fields();
    Observers().OnChangeFieldsProps(fields, Props(), errorInfo, status);
    // The collection's face is sent itself, with no object list around it as there is for layouts.
    EXPECT_EQ(OnlyEventParams()->Item("Objects").ToObject(), UnknownPtr(fields->Face()));

    recorder->heard.clear();
    Observers().OnChangeDefaultDataset("R2", "R8", errorInfo, status);
    const auto params = OnlyEventParams();
    EXPECT_EQ(params->Count(), 1);  // the dataset is not sent
    EXPECT_EQ(params->Item("LayoutID"), Variant("R2"));
}

TEST_F(DocumentObservers, AFailingDeliveryIsReportedAndLeavesTheFlagAlone) {
    // Stands for a host handler that fails. The throw must not leave the hub; it has to come back
    // as status Failed with the same number, 1006.
    recorder->onNotify = [] { throw RWError(1006, "the host's observer broke"); };
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Done;
    Observers().OnChangeLayoutProp("R2", 12, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(errorInfo->Number(), 1006);
    // OnChangeLayoutProp marks the document when delivery succeeds, so a false flag here ties the
    // marking to a delivered event.
    EXPECT_FALSE(document->IsDirty());
    // The plural member reported it; the singular one passed its status on without a report.
    ASSERT_EQ(reporter->Records().size(), 1u);
    EXPECT_EQ(reporter->Records()[0].className, "CRWDocumentObservers");
    EXPECT_EQ(reporter->Records()[0].procedureName, "OnChangeLayoutProps");
}

// An object without a face, a face among them, never reaches the host: the event is not sent and
// the document stays as it was.
TEST_F(DocumentObservers, AnObjectWithoutAFaceIsRefusedAndNothingIsSent) {
    const auto faced = Object("R3");
    const UnknownPtr internal = std::make_shared<test::TestObject>("R4", RWObjectType::Group);
    // Two ways to have no face: a plain model object, and the face of another object passed in as
    // if it were a model.
    for (const UnknownPtr& faceless : {internal, faced->face}) {
        const auto groups = Objects();
        // The object with a face goes in first, so the refusal comes at the second item and must
        // still hold back the whole event, not send a list of one.
        groups->Add(faced);
        groups->Add(faceless);
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Done;
        Observers().OnAddGroups(groups, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Failed);
        ASSERT_TRUE(errorInfo);
        EXPECT_EQ(errorInfo->Number(), errors::InvalidProcedureCall);
        EXPECT_THAT(Heard(), IsEmpty());
        EXPECT_FALSE(document->IsDirty());
    }
}

TEST_F(DocumentObservers, AfterTerminateEveryMemberFailsCleanly) {
    // Has to be fetched before Terminate, because the document answers null afterwards.
    const auto hub = document->Observers();  // as a caller holding on to it would
    face->Terminate();
    EXPECT_EQ(document->Observers(), nullptr);
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Done;
    hub->OnChangeSelection(errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(errorInfo->Number(), errors::ObjectRequired);
    hub->OnAddField("R5", errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    int32_t cookie = 0;
    hub->LockNotifications(cookie, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    // Members without a status report and return.
    hub->Register(recorder, 2);
    hub->Unregister(2);
    hub->Terminate();
    // Six calls were made on the ended hub and five records are expected, which fits a repeated
    // Terminate that reports nothing.
    EXPECT_EQ(reporter->Records().size(), 5u);
    EXPECT_THAT(Heard(), IsEmpty());
}

TEST_F(DocumentObservers, RegistrationPassesStraightToTheRegistry) {
    auto second = std::make_shared<test::EventRecorder>();
    Observers().Register(second, 7);
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    Observers().OnMoveLayout("R2", errorInfo, status);
    EXPECT_EQ(second->heard.size(), 1u);
    Observers().Unregister(7);
    Observers().OnMoveLayout("R2", errorInfo, status);
    // Still 1 after the second move, while the fixture's recorder has heard both: Unregister(7)
    // removed that observer alone.
    EXPECT_EQ(second->heard.size(), 1u);
    EXPECT_EQ(Heard().size(), 2u);

    Observers().Register(nullptr, 8);  // refused by the registry, reported, not raised
    ASSERT_EQ(reporter->Records().size(), 1u);
    EXPECT_EQ(reporter->Records()[0].procedureName, "Register");
}

TEST_F(DocumentObservers, AnObserverMayLetGoOfTheDocumentWhileItIsNotified) {
    std::weak_ptr<CRWDocument> held = document;
    // Taken while `document` is still set; from the next line on the test has only this reference
    // to reach the hub.
    CRWDocumentObservers& hub = Observers();
    document.reset();  // only the host's face holds the document now
    // Drops the last owner in the middle of delivery. OnRemoveField is also a marking member, so
    // the call must finish properly although its document is let go.
    recorder->onNotify = [&] { face.reset(); };
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    hub.OnRemoveField("R5", errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    // Once the call is over nothing may still own the document, so whatever kept the call going
    // was only temporary.
    EXPECT_TRUE(held.expired());
}

TEST_F(DocumentObservers, AnObserverMayTearTheDocumentDownWhileItIsNotified) {
    // Unlike a call made after Terminate, which fails, one already delivering when the teardown
    // happens still answers Done.
    recorder->onNotify = [&] { face->Terminate(); };
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    Observers().OnChangeSelection(errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(document->Observers(), nullptr);
}

}  // namespace
}  // namespace rw
