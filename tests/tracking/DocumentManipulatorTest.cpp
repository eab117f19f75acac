/*
 * Drives a document manipulator against an in-memory server and judges each edit by what it leaves
 * in the server's definition. The fixture builds a banded definition, wraps a server session so
 * that the manipulators handed out can be counted, and gives both to a small document the
 * manipulator reads. Edits go in through the manipulator, while results are read straight from the
 * definition or from the server saved as text. Tests of refusals swap the document's session for a
 * refusing one before they edit. Tests with EditBatch nest scopes: the outer one is a host call,
 * inner ones are its steps, and how a scope ends decides what is kept.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "core/CRWDocument.h"
#include "core/modRWCommon.h"
#include "core/modRWUserMessages.h"
#include "platform/server/CDerivedMetric.h"
#include "platform/server/CServerBuilder.h"
#include "platform/server/CServerObjectList.h"
#include "platform/server/CServerStore.h"
#include "platform/server/CTemplate.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/server/IFilterExpression.h"
#include "reportwriting/server/ServerConstants.h"
#include "support/FreshRuntime.h"
#include "support/RefusingManipulator.h"
#include "support/TestServerObject.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/EditBatch.h"
#include "tracking/modRWOutOfStep.h"

namespace rw {
namespace {

using namespace server;

// The document as the manipulator reads it, on an in-memory server.
class ManipulatedDocument : public IRWManipulatorDocument {
public:
    // Public so that a test can put in another session after Initialize has run. This works
    // because the manipulator asks the document for its session when it opens a batch rather than
    // keeping the one it first saw.
    std::shared_ptr<IServerSession> session;
    std::shared_ptr<IDocumentDefinition> definition;
    std::shared_ptr<IDocumentInstance> instance;

    std::shared_ptr<IDocumentInstance> VKBDocumentInstance() const override { return instance; }
    std::shared_ptr<IServerSession> VKBSession() const override { return session; }
    std::shared_ptr<IDocumentDefinition> VKBDocumentDefinition() const override { return definition; }
    // There is nothing behind these members: widgets and references come back null, a field lookup
    // raises and NewSDP reports Failed, so a manipulation that depended on one of them would not
    // pass by accident.
    std::shared_ptr<IRWWidgets> Widgets() const override { return nullptr; }
    std::shared_ptr<IRWReferences> References() const override { return nullptr; }
    std::string FieldCOMKey(const std::string& id) const override { throw RWError(5, "No field " + id); }
    std::shared_ptr<IRWReference> NewSDP(const std::string&, const std::string&, ErrorInfoPtr&,
                                         RWStatus& status) override {
        status = RWStatus::Failed;
        return nullptr;
    }
};

// Hands out the server's manipulators and remembers each, so a test can tell which are still held.
class RecordingFactory : public IManipulatorFactory {
public:
    explicit RecordingFactory(std::shared_ptr<IManipulatorFactory> inner) : inner_(std::move(inner)) {}
    std::shared_ptr<IDocumentManipulator4> CreateManipulator(const std::shared_ptr<IManipulableInstance>& instance,
                                                             int32_t mode,
                                                             const std::shared_ptr<IFolder>& folder) override {
        auto made = inner_->CreateManipulator(instance, mode, folder);
        // Kept as a weak pointer. A shared one would itself keep the manipulator alive, and Held
        // could then not fall to 0.
        made_.push_back(made);
        return made;
    }
    // How many of the manipulators handed out are still held by someone.
    int Held() const {
        int held = 0;
        // An expired entry counts 0 and a live one 1. Entries are not removed, so after three
        // manipulators of which two were released the sum is 1.
        for (const auto& made : made_) held += made.expired() ? 0 : 1;
        return held;
    }

private:
    std::shared_ptr<IManipulatorFactory> inner_;
    std::vector<std::weak_ptr<IDocumentManipulator4>> made_;
};

// Passes requests through to the wrapped session, except that the manipulator factory is replaced
// by the recording one.
class RecordingSession : public IServerSession {
public:
    explicit RecordingSession(std::shared_ptr<IServerSession> inner)
        : inner_(std::move(inner)),
          factory(std::make_shared<RecordingFactory>(
              QueryInterface<IManipulatorFactory>(inner_->GetService(kManipulatorFactory)))) {}
    UnknownPtr GetService(int32_t kind) override {
        // The same factory is handed out on each request, so its count covers the manipulators of
        // the whole session and not just those of the last request.
        return kind == kManipulatorFactory ? factory : inner_->GetService(kind);
    }
    std::shared_ptr<IObjectSource> ObjectSource() override { return inner_->ObjectSource(); }
    std::shared_ptr<IReportDefinition> ReportDefinitionService() override { return inner_->ReportDefinitionService(); }

private:
    // Must stay declared before factory. Members are built in the order they are declared, and
    // factory is made by calling GetService on inner_, which would not be set yet if the two were
    // swapped.
    std::shared_ptr<IServerSession> inner_;

public:
    std::shared_ptr<RecordingFactory> factory;
};

// Each test gets its own server, definition, session and manipulator. The calls write their
// outcome to the shared info and status members, so a check must come before the next call
// overwrites them.
class DocumentManipulator : public test::FreshRuntime {
protected:
    DocumentManipulator() {
        document->session = session;
        document->definition = banded.definition;
        auto instances = QueryInterface<IInstanceService>(session->GetService(kInstanceService));
        document->instance = instances->CreateInstance(banded.definition, nullptr, 0, nullptr);
        // This local hides the member of the same name, so the member info is still null when a
        // test begins. The status written here is the member.
        ErrorInfoPtr info;
        manipulator.Initialize(document, info, status);
    }

    // The server as text, without the counters: keys and IDs handed out are never issued again,
    // even when the change that took them was dropped.
    std::string State() const {
        // The leading space belongs to the match, so the whole attribute goes: a text with `
        // lastKey="12"` and one with ` lastKey="15"` become equal. Without this, a dropped change
        // would still look like a difference.
        static const std::regex counters(" last(Key|Object)=\"\\d+\"");
        return std::regex_replace(CServerStore::SaveToText(*builder.Server()), counters, "");
    }

    // Reads the detail field group in the server's definition, not anything the manipulator
    // remembers. Changes of an open batch therefore show up here before they are accepted, and
    // vanish when the batch is dropped.
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const auto& field : banded.detail.FieldGroup().Node()->FieldList()->Fields().Items()) {
            texts.push_back(field->Text());
        }
        return texts;
    }

    // Adds a text field to the detail's field group and discards its key. It checks nothing
    // itself, since some tests expect the outcome to differ; the caller reads status. Whether the
    // text is committed at once or waits depends on whether a batch is open.
    void AddText(const std::string& text) {
        std::string key;
        manipulator.ManipAddField(*document, group, 9, key, info, Variant(text), status);
    }

    // Opening a batch while another is open is allowed and drops the earlier one, so a test that
    // needs the earlier changes must accept them first.
    std::string OpenBatch() {
        std::string id;
        manipulator.EnableManipulator(id, info, status);
        EXPECT_EQ(status, RWStatus::Done);
        return id;
    }

    std::vector<int32_t> ChildTypes(const CDefinitionNode& node) const {
        std::vector<int32_t> types;
        for (const auto& child : node.Children().Items()) types.push_back(child->SectionType());
        return types;
    }

    // Gives 0 when there is no error object, so a test comparing numbers fails with a readable
    // value instead of dereferencing null.
    int32_t ErrorNumber() const { return info ? info->Number() : 0; }

    // The order of these members matters: region comes from builder, banded takes region, session
    // comes from builder and group reads a key out of banded. Moving one above what it depends on
    // would use an object that is not built yet.
    CServerBuilder builder;
    std::shared_ptr<CAttribute> region = builder.AddAttribute("Region");
    BandedDefinition banded = builder.AddBandedDefinition("Sales", {{region}});
    std::shared_ptr<RecordingSession> session = std::make_shared<RecordingSession>(builder.NewSession());
    std::shared_ptr<ManipulatedDocument> document = std::make_shared<ManipulatedDocument>();
    std::string group = banded.detail.FieldGroup().Key();
    CRWDocumentManipulator manipulator;
    ErrorInfoPtr info;
    // Starts as Failed so that a call which forgot to set it would not be taken for a success.
    RWStatus status = RWStatus::Failed;
};

// What a batch sends is read back at once, and stays once the batch is accepted.
TEST_F(DocumentManipulator, ABatchIsReadBackAsItGoesAndKeptWhenItIsAccepted) {
    const std::string id = OpenBatch();
    for (const char* text : {"a", "b", "c"}) {
        AddText(text);
        EXPECT_EQ(status, RWStatus::Done);
    }
    EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "b", "c"}));
    manipulator.AcceptPendingManipulations(id, info, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "b", "c"}));
    // The empty pending id is what puts the manipulator back to committing change by change, which
    // the next addition relies on.
    EXPECT_TRUE(manipulator.PendingID().empty());
    AddText("d");  // committed on its own again
    EXPECT_EQ(Texts().size(), 4u);
}

// Only one batch can be open, so opening the second rolls back what the first had sent, and the
// first id is of no use from then on.
TEST_F(DocumentManipulator, ASecondBatchDropsTheFirst) {
    const std::string first = OpenBatch();
    AddText("dropped");
    const std::string second = OpenBatch();
    EXPECT_NE(first, second);
    EXPECT_TRUE(Texts().empty());
    AddText("kept");
    // The stale id is answered with Done but commits nothing: the second batch is still pending
    // afterwards, and accepting it by its own id is what keeps its text.
    manipulator.AcceptPendingManipulations(first, info, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(manipulator.PendingID(), second);
    manipulator.AcceptPendingManipulations(second, info, status);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"kept"}));
}

TEST_F(DocumentManipulator, TerminateCancelsAnOpenBatch) {
    const std::string before = State();
    const std::string id = OpenBatch();
    AddText("never");
    manipulator.Terminate(TerminateMode::WholeDocument);
    // Checked before the state is compared, as Terminate must both undo the change and let go of
    // the server's manipulator. A held one would mean the batch was still open on the server.
    EXPECT_EQ(session->factory->Held(), 0);
    EXPECT_EQ(State(), before);
    manipulator.AcceptPendingManipulations(id, info, status);
    EXPECT_EQ(status, RWStatus::Done);  // the id no longer matches: nothing to do
    // Terminate may be called again when there is nothing left to cancel.
    manipulator.Terminate(TerminateMode::WholeDocument);
}

// A batch of a document the manipulator can take no steps back for ends at its cancel, which the
// server refuses: what it held it may keep or drop, so the cancel says the two may differ, with
// the server's reason first. A refused cancel of a batch that held nothing says nothing.
TEST_F(DocumentManipulator, ACancelTheServerRefusesWhileItHoldsChangesSaysTheTwoMayDiffer) {
    auto calls = std::make_shared<test::ServerCalls>();
    // The refusing session belongs to the same server, so the definition the fixture reads still
    // shows what is sent. It has to be in place before the batch is opened.
    document->session = std::make_shared<test::RefusingSession>(builder.NewSession(), calls);
    const std::string outOfStep = RWResourceText(kOutOfStepMessage);
    OpenBatch();
    AddText("held");
    // Arms the refusal just after the text was sent, so that the cancel is the call that meets it.
    // Armed any earlier, it would hit the addition and the batch would hold nothing.
    calls->Start(1, test::ServerCalls::Refusing::Onward);
    manipulator.CancelPendingManipulations(info, status);
    calls->Start(0);
    EXPECT_EQ(status, RWStatus::Failed);
    ASSERT_TRUE(info);
    // The two messages are joined by a line break, the server's reason first, so the user reads
    // why before reading what it means.
    EXPECT_EQ(info->Description(), "refused on purpose\n" + outOfStep);
    EXPECT_TRUE(manipulator.PendingID().empty());  // ended all the same

    // The same refusal again, but with nothing sent into the batch. There is no change whose fate
    // is unknown, so the cancel reports Done.
    OpenBatch();
    calls->Start(1, test::ServerCalls::Refusing::Onward);
    manipulator.CancelPendingManipulations(info, status);
    calls->Start(0);
    EXPECT_EQ(status, RWStatus::Done);
}

// A cancel of a batch that held nothing, refused or taken, and one the server takes while the batch
// held changes, leave the server as the model has it: nothing says the two may differ.
TEST_F(DocumentManipulator, ACancelThatHeldNothingOrWasTakenSaysNothingOfDiffering) {
    auto calls = std::make_shared<test::ServerCalls>();
    document->session = std::make_shared<test::RefusingSession>(builder.NewSession(), calls);
    // The fourth combination, holding a change and refused, is the one that does report a
    // difference and has a test of its own.
    const struct {
        const char* name;
        bool holding;
        bool refused;
    } cases[] = {{"holding nothing, refused", false, true},
                 {"holding nothing, taken", false, false},
                 {"holding a change, taken", true, false}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        OpenBatch();
        if (each.holding) AddText("dropped");
        // Cleared so that an error object left by an earlier call cannot be mistaken for one from
        // this cancel.
        info = nullptr;
        calls->Start(each.refused ? 1 : 0, test::ServerCalls::Refusing::Onward);
        manipulator.CancelPendingManipulations(info, status);
        calls->Start(0);
        EXPECT_EQ(status, RWStatus::Done);
        // The description is streamed only if the check fails, so a null info, which a successful
        // cancel may leave, is not dereferenced when the check passes.
        EXPECT_FALSE(RWSaysOutOfStep(info)) << info->Description();
        EXPECT_TRUE(Texts().empty());
    }
}

// Accepting by a wrong id reports success and leaves the batch open. The cancel at the end proves
// it: had the text been committed by then, cancelling could not have removed it.
TEST_F(DocumentManipulator, AcceptingAnotherIdCommitsNothing) {
    OpenBatch();
    AddText("held");
    manipulator.AcceptPendingManipulations("stale", info, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_FALSE(manipulator.PendingID().empty());
    manipulator.CancelPendingManipulations(info, status);
    EXPECT_TRUE(Texts().empty());
}

TEST_F(DocumentManipulator, AnEmptyIdOutsideABatchCommitsWhatIsOpenOrFails) {
    manipulator.AcceptPendingManipulations("", info, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(ErrorNumber(), errors::ObjectRequired);
    // With no batch open, an id that matches nothing is passed over as Done, the same answer a
    // stale id gets while a batch is open.
    manipulator.AcceptPendingManipulations("other", info, status);
    EXPECT_EQ(status, RWStatus::Done);
}

// After the cancel the manipulator is in its state outside a batch: the next addition is committed
// alone, and a further cancel finds nothing to undo and cannot touch that committed text.
TEST_F(DocumentManipulator, AnOwnerCancellingItsBatchLeavesNothingToCancelAgain) {
    OpenBatch();
    AddText("dropped");
    manipulator.CancelPendingManipulations(info, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_TRUE(manipulator.PendingID().empty());
    EXPECT_EQ(session->factory->Held(), 0);  // released at once, not kept for a second cancel
    AddText("kept");
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"kept"}));
    manipulator.CancelPendingManipulations(info, status);  // nothing open: the batch just ends
    EXPECT_EQ(status, RWStatus::Done);
}

TEST_F(DocumentManipulator, AFailureOutsideABatchIsDroppedAtOnce) {
    // A marker value: the key is an output, and a failed addition must leave the caller's string
    // as it was instead of clearing it.
    std::string key = "unchanged";
    manipulator.ManipAddField(*document, "no such key", 9, key, info, Variant("x"), status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(ErrorNumber(), failures::InvalidArgument);  // sent with tree type 0; the server refuses
    EXPECT_EQ(key, "unchanged");
    // The failed change must not leave a server manipulator behind, or the next addition would be
    // sent into it along with what had failed.
    EXPECT_EQ(session->factory->Held(), 0);
    AddText("next");
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"next"}));
    EXPECT_EQ(session->factory->Held(), 0);
}

// For these four field types the addition fails without a key, and the saved server stays the
// same, so callers cannot count on a field having been made.
TEST_F(DocumentManipulator, FieldTypesWithoutAServerControlSendNothing) {
    const std::string before = State();
    for (int32_t fieldType : {1, 2, 5, 6}) {
        std::string key;
        manipulator.ManipAddField(*document, group, fieldType, key, info, Variant(), status);
        EXPECT_EQ(status, RWStatus::Failed) << fieldType;
        EXPECT_TRUE(key.empty());
    }
    EXPECT_EQ(State(), before);
}

// The caller gives just the section's key and not the tree it lies in, so the manipulator has to
// find the tree itself. Each case adds to a section of another tree and then looks the new node up
// in that tree.
TEST_F(DocumentManipulator, KeysAreLookedUpInTheTreeThatHoldsThem) {
    struct Case {
        const CNodeBuilder& subsection;
        int32_t tree;
    };
    for (const Case& item : {Case{banded.detail, kTreeContent}, Case{banded.pageHeader, kTreePageHeader},
                             Case{banded.pageFooter, kTreePageFooter}}) {
        // The parent of the built subsection is the section to add to, so it already has one child
        // when the addition is made.
        const std::string section = item.subsection.Node()->OwnParent()->NodeKey();
        std::string key;
        manipulator.ManipAddSubsectionNode(*document, section, key, info, -1, status);
        ASSERT_EQ(status, RWStatus::Done);
        auto added = banded.definition->FindNode(item.tree, key);
        EXPECT_EQ(added->Parent()->NodeKey(), section);
        // Child counts from 1, unlike At on the children collection, which counts from 0. With the
        // one subsection that was there, the new one makes two and is Child(2).
        EXPECT_EQ(added->Parent()->ChildCount(), 2);
        EXPECT_EQ(added->Parent()->Child(2)->NodeKey(), key);  // -1 appends, as 0 does
    }
}

// A position that is not a number fails as a type mismatch, while "1" is converted and accepted.
TEST_F(DocumentManipulator, PositionsGivenAsTextMustBeNumbers) {
    const std::string level = banded.levels[0].Key();
    manipulator.ManipMoveGroupBySection(level, "three", info, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(ErrorNumber(), errors::TypeMismatch);
    manipulator.ManipMoveGroupBySection(level, "1", info, status);
    EXPECT_EQ(status, RWStatus::Done);
}

TEST_F(DocumentManipulator, ANewGroupByLevelGetsSubsectionsInItsHeaderAndFooterOnly) {
    auto units = std::make_shared<CServerObjectList>();
    units->Add(builder.AddAttribute("Year"));
    std::shared_ptr<IDefinitionNode> node;
    manipulator.ManipAddGroupBySection(units, 3, node, info, status);
    ASSERT_EQ(status, RWStatus::Done);
    // Looked up again through the definition by its key, so the checks run on the node the server
    // holds and not merely on the one handed back.
    auto level = banded.definition->Node(node->NodeKey());
    // At depth 2 the new level wraps the body inside the existing level: header, body, footer.
    EXPECT_EQ(level->OwnParent()->NodeKey(), banded.levels[0].Key());
    EXPECT_EQ(ChildTypes(*level), (std::vector<int32_t>{kSectionGroupHeader, kSectionBody, kSectionGroupFooter}));
    // The header and the footer each get one fresh subsection to hold content. The body gets none,
    // because it takes in the detail sections that are now inside the new level.
    for (const auto& child : level->Children().Items()) {
        const auto expected = child->SectionType() == kSectionBody
                                  ? std::vector<int32_t>{kSectionDetailHeader, kSectionDetail, kSectionDetailFooter}
                                  : std::vector<int32_t>{kSectionSubsection};
        EXPECT_EQ(ChildTypes(*child), expected);
    }
}

// Position 0 appends and position 1 puts the layout in front: the first addition ends up at index
// 1, behind the document's own bands, and the second at index 0.
TEST_F(DocumentManipulator, ANewLayoutComesBackWithoutBorders) {
    std::shared_ptr<IDefinitionNode> node;
    manipulator.ManipAddLayout(0, node, info, status);
    ASSERT_EQ(status, RWStatus::Done);
    auto root = banded.definition->Root(kTreeContent);
    ASSERT_EQ(root->Children().Size(), 2u);  // the document's own bands became the first layout
    EXPECT_EQ(root->Children().At(1)->NodeKey(), node->NodeKey());
    auto border = node->Format()->PropertySets()->Item("FormattingBorder");
    // Each of the four sides is read separately, since a style left on a single one would still
    // draw a line.
    for (const char* side : {"BottomStyle", "LeftStyle", "RightStyle", "TopStyle"}) {
        EXPECT_EQ(border->Item(side)->Value().ToLong(), 0) << side;
    }
    std::shared_ptr<IDefinitionNode> first;
    manipulator.ManipAddLayout(1, first, info, status);
    EXPECT_EQ(root->Children().At(0)->NodeKey(), first->NodeKey());
}

// A manipulation that fails after the server made a node takes the node back: the model, which
// is never handed the node, would not know it. Inside a batch it takes back all it sent, so that
// the accept leaves no trace of it; outside one a commit refused twice leaves nothing either.
TEST_F(DocumentManipulator, NodesOfFailedAdditionsDoNotStayOnTheServer) {
    auto calls = std::make_shared<test::ServerCalls>();
    document->session = std::make_shared<test::RefusingSession>(builder.NewSession(), calls);
    // Taken once and compared after each pass. That also checks that the first pass left nothing
    // behind for the second to start from.
    const std::string before = State();
    auto units = std::make_shared<CServerObjectList>();
    units->Add(region);
    for (const bool inBatch : {false, true}) {
        SCOPED_TRACE(inBatch ? "in a batch" : "alone");
        // The refusal is counted in calls. In a batch the level's insertion is call 1 and the
        // subsection is call 2; alone, the commit of the insertion comes between them, which makes
        // the subsection call 3.
        const std::string id = inBatch ? OpenBatch() : std::string();
        // Outside a batch the level's insertion is committed first; the header's subsection is refused.
        calls->Start(inBatch ? 2 : 3);
        std::shared_ptr<IDefinitionNode> level;
        manipulator.ManipAddGroupBySection(units, 1, level, info, status);
        EXPECT_EQ(status, RWStatus::Failed);
        calls->Start(0);
        {
            // The node and its control are one step of the edit that makes them.
            EditBatch step(&manipulator);
            std::string key;
            manipulator.ManipAddControlNode(banded.detail.Key(), key, info, status);
            ASSERT_EQ(status, RWStatus::Done);
            std::string control;
            manipulator.ManipAddControl(key, 9, -1, nullptr, Variant(), "", control, info, status);
            EXPECT_EQ(status, RWStatus::Failed);  // no control of kind 9
            EXPECT_TRUE(control.empty());
            // The status is still Failed from the control, so ending the step with it takes back
            // the control node as well, although adding that node had succeeded.
            step.End(status);
        }
        if (inBatch) {
            // The failed edits inside do not spoil the batch: it can still be accepted, and it
            // commits nothing because each of them took back its own.
            manipulator.AcceptPendingManipulations(id, info, status);
            EXPECT_EQ(status, RWStatus::Done);
        }
        EXPECT_EQ(State(), before);
    }
    calls->Start(2, test::ServerCalls::Refusing::Commits);  // the layout's commit, and the one tried again
    std::shared_ptr<IDefinitionNode> layout;
    manipulator.ManipAddLayout(0, layout, info, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(State(), before);
}

// Here no EditBatch ties the node to its controls, so the node is committed on its own. The later
// control that fails takes back only itself, leaving the node and its first control in place.
TEST_F(DocumentManipulator, AControlNodeTheModelKnowsStaysWhenAControlCannotBeAdded) {
    std::string node;
    manipulator.ManipAddControlNode(banded.detail.Key(), node, info, status);
    std::string control;
    manipulator.ManipAddControl(node, 1, -1, nullptr, Variant(), "", control, info, status);
    ASSERT_EQ(status, RWStatus::Done);
    std::string target;
    manipulator.ManipAddControl(node, 0, -1, nullptr, Variant(), "", target, info, status);
    EXPECT_EQ(status, RWStatus::Failed);
    auto controls = banded.definition->NodeIn(kTreeContent, node)->Controls();
    EXPECT_EQ(controls->Size(), 1u);
    EXPECT_EQ(controls->Items().At(0)->Key(), control);
}

TEST_F(DocumentManipulator, SelectorControlsAndTheirGroupBySections) {
    std::string node;
    manipulator.ManipAddControlNode(banded.detail.Key(), node, info, status);
    std::string control;
    manipulator.ManipAddControl(node, 1, -1, nullptr, Variant(), "", control, info, status);
    UnknownPtr section;
    manipulator.ManipAddControlGroupBySection(node, 1, region, section, info, status);
    ASSERT_EQ(status, RWStatus::Done);
    std::shared_ptr<IControlContainerNode> found;
    // Finds the section by the control node, the kind and the attribute, and must arrive at the
    // very node that the addition returned.
    EXPECT_TRUE(RWDoesControlGroupByNodeExist(*document, node, 1, region, found));
    EXPECT_EQ(std::dynamic_pointer_cast<IDefinitionNode>(found)->NodeKey(),
              QueryInterface<IDefinitionNode>(section)->NodeKey());

    auto format = banded.definition->DefaultFormat(1);
    // The control key given matches no control, yet the format still reaches the node's first
    // control. The key plays no part in what is sent.
    manipulator.ManipFormatControl(*document, node, "not sent", format, info, status);
    EXPECT_EQ(status, RWStatus::Done);
    auto own = banded.definition->NodeIn(kTreeContent, node);
    EXPECT_EQ(own->Controls()->Items().At(0)->format, format);

    manipulator.ManipRemoveControlGroupBySection(QueryInterface<IDefinitionNode>(section)->NodeKey(), info, status);
    // Removing the section must not take the control node with it: the node moves back to stand
    // directly under the detail subsection, and its control can still be removed afterwards.
    EXPECT_EQ(own->OwnParent()->NodeKey(), banded.detail.Key());
    manipulator.ManipRemoveControl(node, control, info, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(own->Controls()->Size(), 0u);
}

TEST_F(DocumentManipulator, TemplateEditsReachTheTemplate) {
    auto templateObject = QueryInterface<IServerObject>(session->ObjectSource()->NewObject(kTypeTemplate, 0, nullptr));
    std::string key;
    manipulator.ManipAddTemplateNode(*document, banded.detail.Key(), templateObject, info, key, status);
    ASSERT_EQ(status, RWStatus::Done);
    auto report = builder.AddReport("Sales");
    // The statuses of these calls overwrite one another and only the last is asserted. The checks
    // on the template's state below are what catch a failure of the earlier ones.
    manipulator.ManipPopulateTemplateNodeFromDataset(key, 2, report, info, status);
    manipulator.ManipSetGridDisplayMode(*document, key, 7, info, status);
    manipulator.ManipChangeTemplateNodeOrigin(key, true, info, status);
    ASSERT_EQ(status, RWStatus::Done);
    const auto& state = std::dynamic_pointer_cast<CTemplate>(templateObject)->State();
    EXPECT_EQ(state.dataSource, report);
    EXPECT_EQ(state.populateMode, 2);
    EXPECT_EQ(state.displayMode, 7);
    EXPECT_EQ(state.origin, kTemplateLinked);

    // Two different formats are used on purpose. With the same one for both, swapping index 1 for
    // the body and index 2 for the title would go unnoticed.
    auto body = banded.definition->DefaultFormat(1);
    auto title = banded.definition->DefaultFormat(2);
    manipulator.ManipFormatTemplate(*document, key, body, info, status);
    manipulator.ManipFormatTemplateTitle(*document, key, title, info, status);
    auto node = banded.definition->NodeIn(kTreeContent, key);
    EXPECT_EQ(node->FormatByIndex(1), body);
    EXPECT_EQ(node->FormatByIndex(2), title);

    manipulator.ManipCopyTemplate(*document, key, banded.reportHeader.Key(), Variant(), info, status);
    ASSERT_EQ(status, RWStatus::Done);
    auto copy = banded.reportHeader.Node()->Children().At(0);
    // The copy is a template object of its own that starts with the same state, so the display
    // mode of 7 is carried over while later edits to one need not show in the other.
    EXPECT_NE(copy->Content(), templateObject);
    EXPECT_EQ(std::dynamic_pointer_cast<CTemplate>(copy->Content())->State().displayMode, 7);
}

TEST_F(DocumentManipulator, DerivedMetricsOfADatasetAndOfATemplate) {
    auto report = builder.AddReport("Sales");
    manipulator.ManipAddDataset(report, info, status);
    ASSERT_EQ(status, RWStatus::Done);
    // The sixth argument decides the kind here: -1 makes a summary metric and 0 one that is not,
    // as the Summary checks confirm.
    manipulator.ManipAddDerivedMetric(report, "[Revenue]-[Cost]", "Margin", -1, info, status);
    manipulator.ManipAddDerivedMetric(report, "[Revenue]*2", "Double", 0, info, status);
    auto entry = banded.definition->OwnDatasets()->Entries().back();
    ASSERT_EQ(entry->Metrics().size(), 2u);
    auto margin = entry->Metrics()[0];
    EXPECT_TRUE(margin->Summary());
    EXPECT_FALSE(entry->Metrics()[1]->Summary());

    // The update changes the metric in place, so margin, obtained before the call, shows the new
    // formula and name without being fetched again.
    manipulator.ManipUpdateDerivedMetricOnDataset(report, margin, "[Revenue]-[Tax]", info, "Net", status);
    EXPECT_EQ(margin->Formula(), "[Revenue]-[Tax]");
    EXPECT_EQ(margin->Name(), "Net");

    std::string key;
    auto templateObject = session->ObjectSource()->NewObject(kTypeTemplate, 0, nullptr);
    manipulator.ManipAddTemplateNode(*document, banded.detail.Key(), templateObject, info, key, status);
    manipulator.ManipAddDerivedMetricsToGridGraph(*document, key, margin->ID(), info, status);
    ASSERT_EQ(status, RWStatus::Done);
    const auto& metrics = std::dynamic_pointer_cast<CTemplate>(templateObject)->State().metrics;
    ASSERT_EQ(metrics.size(), 1u);
    // The template is given just the metric's ID, and the name is taken from the dataset at that
    // moment: "Net" after the update, not the "Margin" it was added under.
    EXPECT_EQ(metrics[0].name, "Net");

    manipulator.ManipRemoveDerivedMetricFromDataset(report, margin, info, status);
    EXPECT_EQ(entry->Metrics().size(), 1u);
    manipulator.ManipRemoveDataset(report, info, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(banded.definition->OwnDatasets()->Count(), 0);
}

// A report of another class whose ID opens a new batch while its addition is told: the batch the
// addition was sent into is dropped, and the addition fails with nothing kept, since nothing would
// commit it; the new batch stays open under its own id.
TEST_F(DocumentManipulator, AChangeWhoseBatchEndsWhileItIsToldFails) {
    class BatchOpeningReport : public test::TestServerObject {
    public:
        explicit BatchOpeningReport(CRWDocumentManipulator& manipulator) : manipulator_(manipulator) {}
        std::string ID() const override {
            if (!opened_) {
                // Set before the batch is opened, so that being asked for the ID again during that
                // call cannot open yet another batch. It is mutable because ID is const.
                opened_ = true;
                // Local results, so that the nested call does not write over the info and status
                // the outer addition will report through.
                std::string id;
                ErrorInfoPtr info;
                RWStatus status = RWStatus::Failed;
                manipulator_.EnableManipulator(id, info, status);
            }
            return "Foreign report";
        }
        int32_t Type() const override { return kTypeReport; }

    private:
        CRWDocumentManipulator& manipulator_;
        mutable bool opened_ = false;
    };
    const std::string id = OpenBatch();
    AddText("dropped with the first batch");
    auto report = std::make_shared<BatchOpeningReport>(manipulator);
    manipulator.ManipAddDataset(report, info, status);
    EXPECT_EQ(status, RWStatus::Failed);
    // The id obtained inside the report is lost with its locals, so the new batch's id is read
    // from the manipulator.
    const std::string opened = manipulator.PendingID();
    EXPECT_NE(opened, id);
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(banded.definition->OwnDatasets()->Count(), 0);
    // The first batch is gone, so its id must not commit or close the batch that took its place.
    manipulator.AcceptPendingManipulations(id, info, status);
    EXPECT_EQ(manipulator.PendingID(), opened);
    AddText("in the new batch");
    manipulator.AcceptPendingManipulations(opened, info, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"in the new batch"}));
    // Checked again after the commit: the addition that failed must not have slipped into the new
    // batch and been committed with it.
    EXPECT_EQ(banded.definition->OwnDatasets()->Count(), 0);
}

TEST_F(DocumentManipulator, WhatIsCommittedSurvivesTheServersStore) {
    std::string node;
    manipulator.ManipAddControlNode(banded.detail.Key(), node, info, status);
    std::string control = "Selector1";
    manipulator.ManipAddControl(node, 1, -1, region, Variant("All"), "Region", control, info, status);
    manipulator.ManipFormatControl(*document, node, control, banded.definition->DefaultFormat(1), info, status);
    auto templateObject = session->ObjectSource()->NewObject(kTypeTemplate, 0, nullptr);
    std::string key;
    manipulator.ManipAddTemplateNode(*document, banded.detail.Key(), templateObject, info, key, status);
    manipulator.ManipSetGridDisplayMode(*document, key, 2, info, status);
    const auto filter = banded.definition->FormatFactory()->NewObject(kTypeFilter, nullptr);
    // The quotation marks in the text matter: the saved form puts attribute values in double
    // quotes, and this filter has to come through saving and loading unchanged.
    QueryInterface<IFilterExpression>(filter)->Expression()->SetText("Region = \"South\"");
    manipulator.ManipSetViewFilter(*document, key, filter, info, status);
    manipulator.ManipSetCurrentGroupByElement(banded.levels[0].Key(), "North", info, status);
    manipulator.ManipHideDocumentThresholds(true, info, status);
    ASSERT_EQ(status, RWStatus::Done);
    const std::string saved = CServerStore::SaveToText(*builder.Server());
    // Loading and saving again must give the same text, so whatever the store writes it can also
    // read back.
    EXPECT_EQ(CServerStore::SaveToText(*CServerStore::LoadFromText(saved)), saved);
    // The round trip alone would also pass if an edit had been lost before saving, as both texts
    // would then lack it. Looking for a trace of several edits rules that out.
    for (const char* part : {"Selector1", "North", "thresholdsHidden", "displayMode=\"2\"", "<viewFilter"}) {
        EXPECT_NE(saved.find(part), std::string::npos) << part;
    }
}

TEST_F(DocumentManipulator, AHostCallSendsItsChangesInOneBatchOpenedAtItsFirstChange) {
    {
        EditBatch call(&manipulator);
        EXPECT_TRUE(call.IsCall());
        EXPECT_TRUE(manipulator.PendingID().empty());  // nothing sent yet, nothing asked of the server
        AddText("one");
        const std::string id = manipulator.PendingID();
        EXPECT_FALSE(id.empty());
        // Joins the batch the first addition opened instead of opening another, which would have
        // dropped "one".
        AddText("two");
        EXPECT_EQ(manipulator.PendingID(), id);
        EXPECT_EQ(call.EndHostCall(nullptr).status, RWStatus::Done);
        EXPECT_TRUE(manipulator.PendingID().empty());
    }
    EXPECT_EQ(Texts(), (std::vector<std::string>{"one", "two"}));
    {
        // A call that changes nothing opens no batch, and its end still reports Done.
        EditBatch call(&manipulator);
        EXPECT_EQ(call.EndHostCall(nullptr).status, RWStatus::Done);
        EXPECT_TRUE(manipulator.PendingID().empty());
    }
}

TEST_F(DocumentManipulator, AFailedStepTakesBackWhatItSentAndTheCallKeepsTheRest) {
    const std::string server = State();
    {
        EditBatch call(&manipulator);
        AddText("kept");
        {
            EditBatch step(&manipulator);
            // What a scope is depends on nesting: opened inside another it is a step, and the
            // outermost one is the call.
            EXPECT_FALSE(step.IsCall());
            AddText("taken back");
            // The status returned tells whether taking back went well, not how the step itself
            // fared. A step ended as Failed therefore returns Done.
            EXPECT_EQ(step.End(RWStatus::Failed).status, RWStatus::Done);
        }
        {
            EditBatch step(&manipulator);
            AddText("stands");
            // Without Keep or a successful End, leaving the scope takes the step's changes back,
            // as the next part shows with a step that is simply left.
            step.Keep();
        }
        EXPECT_EQ(call.EndHostCall(nullptr).status, RWStatus::Done);
    }
    EXPECT_EQ(Texts(), (std::vector<std::string>{"kept", "stands"}));
    // A call left by a raise (never ended) ends as a failed call does: each step that failed took
    // its own back, and what stood is committed, as the model keeps it.
    try {
        EditBatch call(&manipulator);
        AddText("raised after");
        {
            EditBatch step(&manipulator);
            AddText("taken back");
        }
        throw RWError(errors::InvalidProcedureCall, "the edit failed");
    } catch (const RWError&) {
    }
    EXPECT_EQ(Texts(), (std::vector<std::string>{"kept", "stands", "raised after"}));
    EXPECT_TRUE(manipulator.PendingID().empty());
    // Guards against a comparison that would pass on an unchanged server: the committed texts must
    // show in the saved state.
    EXPECT_NE(State(), server);
}

// A call made while the host's batch is open joins it: it commits nothing, and a step of it that
// fails takes back only what the step sent; the host's accept commits the rest.
TEST_F(DocumentManipulator, AHostCallInsideTheHostsBatchJoinsIt) {
    const std::string id = OpenBatch();
    AddText("before");
    {
        // With the host's batch already open, this call must not open its own, since that would
        // drop "before".
        EditBatch call(&manipulator);
        AddText("in the call");
        {
            EditBatch step(&manipulator);
            AddText("taken back");
        }
        EXPECT_EQ(call.EndHostCall(nullptr).status, RWStatus::Done);
    }
    // The end of the call reported Done but left the batch pending under the host's id, so the
    // host can still cancel everything.
    EXPECT_EQ(manipulator.PendingID(), id);
    manipulator.AcceptPendingManipulations(id, info, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"before", "in the call"}));
}

// A host call that failed keeps what its steps kept: the batch holds what the model kept, each
// step that failed having taken back its own.
TEST_F(DocumentManipulator, AHostCallThatFailedCommitsWhatItsStepsKept) {
    {
        EditBatch call(&manipulator);
        AddText("removed first");
        // Passing an error to the end tells it that the call failed. That does not roll anything
        // back: the text sent before the failure is committed.
        const auto error = ErrorInfo::From(RWError(errors::InvalidProcedureCall, "the second step failed"));
        // Its own error stands: the end adds nothing.
        EXPECT_EQ(call.EndHostCall(error).status, RWStatus::Done);
    }
    EXPECT_EQ(Texts(), (std::vector<std::string>{"removed first"}));
    EXPECT_TRUE(manipulator.PendingID().empty());
}

class DocumentWithManipulator : public test::FreshRuntime {};

TEST_F(DocumentWithManipulator, TheDocumentMakesItsManipulatorAndTearsItDown) {
    auto document = CRWDocument::Create();
    ErrorInfoPtr info;
    RWStatus status = RWStatus::Failed;
    document->Construct(nullptr, info, status);
    ASSERT_EQ(status, RWStatus::Done);
    auto manipulator = document->DocumentManipulator(false);
    ASSERT_TRUE(manipulator);
    // Not loaded: no session to open a batch on.
    std::string id;
    manipulator->EnableManipulator(id, info, status);
    EXPECT_EQ(status, RWStatus::Failed);
    // The manipulator exists as soon as the document is constructed, but a batch needs a session.
    // Opening one without it is reported as an error and not raised.
    EXPECT_EQ(info->Number(), errors::ObjectRequired);
    document->Terminate();
    // Once terminated, the document gives out null, so callers must not expect a manipulator after
    // teardown.
    EXPECT_FALSE(document->DocumentManipulator(false));
}

}  // namespace
}  // namespace rw
