/*
 * Exercises field panels in their two homes: as elements of the panel list, where the surrounding
 * stack dictates geometry, and directly in a strip, where a panel has its own. Tests change the
 * model through its internal interfaces or host faces, then compare the places that must agree:
 * the data record, the registry of parents and children, the server's definition nodes, the undo
 * stack and the saved XML. The list, strip, document and the recorders of commands and events come
 * from the base fixture. Several tests take IDs, keys or counts before a change, because the
 * objects cannot be asked for them afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CRWStorage.h"
#include "formatting/CRWDefaults.h"
#include "support/DocumentParts.h"
#include "fields/panels/CRWFieldPanelFace.h"
#include "fields/panels/CRWPanelsFace.h"
#include "fields/panels/PanelsFixture.h"
#include "reportwriting/IZEPRWField.h"
#include "reportwriting/IZEPRWFieldContainer.h"
#include "reportwriting/IZEPRWFieldPanel.h"
#include "reportwriting/IZEPRWFields.h"
#include "layout/CRWSubsectionFace.h"
#include "platform/xml/XMLDOMDocument.h"
#include "support/ErrorOf.h"

namespace rw {
namespace {

using test::PanelList;

class PanelField : public PanelList {
protected:
    // A panel made directly in the strip.
    std::shared_ptr<CRWFieldPanel> AddToStrip(double left = 0.5, double top = 0.25, double width = 2, double height = 1) {
        // The row is filled in by AddPanel and is the way to find the new panel. The cast gives
        // null if that item is not a panel, so callers that go on to use the result may need to
        // check it first.
        int32_t row = -1;
        EXPECT_EQ(strip->Fields()->AddPanel(left, top, width, height, row, errorInfo), RWStatus::Done);
        return std::dynamic_pointer_cast<CRWFieldPanel>(strip->Fields()->ItemByIndex(row));
    }
    static std::shared_ptr<IZEPRWField> Face(CRWFieldPanel& panel) { return panel.Face(); }
};

TEST_F(PanelField, InAStackThePanelTakesTheStacksGeometryAndIgnoresItsLets) {
    const auto panel = Insert();
    IRWField& field = panel->AsIRWField();
    IRWFieldContainer& container = *panel;
    panel->AsIRWField().SetBorderBottomStyle(1);  // ignored in the answer, not in the record
    // Comes after the border change and before the lets, so that the two empty lists below speak
    // for these six calls alone.
    Forget();
    field.SetLeft(4);
    field.SetTop(4);
    field.SetHeight(4);
    field.SetWidth(4);
    field.Move(5, 5);
    field.Resize(5, 5);
    EXPECT_TRUE(services->manager->pushed.empty());
    EXPECT_TRUE(recorder->heard.empty());
    EXPECT_TRUE(field.IsStackElement());
    // None of the 4s and 5s arrive: position is 0 and the size is the stack's, 3 wide and 2 high.
    // The border style set to 1 likewise reads as 0.
    EXPECT_EQ(field.Left(), 0.0);
    EXPECT_EQ(field.Top(), 0.0);
    EXPECT_EQ(field.Height(), 2.0);
    EXPECT_EQ(field.Width(), 3.0);
    EXPECT_EQ(field.BorderBottomStyle(), 0);
    EXPECT_EQ(container.Left(), 0.0);
    EXPECT_EQ(container.Height(), 2.0);
    const auto face = Face(*panel);
    // Left is 0, so the whole 1.25 comes from what surrounds the panel.
    EXPECT_EQ(face->AbsoluteLeft(), 1.25);
    EXPECT_EQ(face->AbsoluteTop(), 0.5);
    EXPECT_EQ(face->Width(), 3.0);
    // By id the record changes as usual, while the panel keeps answering the stack's height.
    ASSERT_EQ(field.ChangeProperty(57, Variant(3.0), errorInfo), RWStatus::Done);
    // Record and answer part ways here: the record holds 3 while Height() keeps saying 2. One
    // command and one event show that the change by id was carried out, unlike the lets above.
    EXPECT_EQ(panels->Data()->Height(panel->RowIndex()), 3.0);
    EXPECT_EQ(CommandTypes(), std::vector<int32_t>{12});
    EXPECT_EQ(recorder->heard.size(), 1u);
    EXPECT_EQ(field.Height(), 2.0);
    // Ids a panel does not have change nothing.
    ASSERT_EQ(field.ChangeProperty(42, Variant(5), errorInfo), RWStatus::Done);  // ForeColor
    // Still the one command from the height change. An unsupported id returns Done, so the status
    // alone cannot tell that nothing happened.
    EXPECT_EQ(CommandTypes().size(), 1u);
}

TEST_F(PanelField, APanelInAStripHasItsOwnGeometryBorderAndServerNode) {
    const auto panel = AddToStrip();
    ASSERT_TRUE(panel);
    IRWField& field = panel->AsIRWField();
    EXPECT_FALSE(field.IsStackElement());
    EXPECT_EQ(field.FieldType(), RWFieldType::Panel);
    EXPECT_EQ(field.Left(), 0.5);
    EXPECT_EQ(field.Top(), 0.25);
    EXPECT_EQ(field.Width(), 2.0);
    field.SetBorderBottomStyle(2);
    EXPECT_EQ(field.BorderBottomStyle(), 2);
    field.Move(1, 1);
    EXPECT_EQ(field.Left(), 1.0);
    // The internal container interface gives the offset for the panel's fields, which is 0, while
    // the host's container face below gives the panel's place, 1. Mixing them up would shift the
    // fields.
    EXPECT_EQ(static_cast<IRWFieldContainer&>(*panel).Left(), 0.0);
    const auto container = QueryInterface<IZEPRWFieldContainer>(Face(*panel));
    ASSERT_TRUE(container);
    EXPECT_EQ(container->Left(), 1.0);
    EXPECT_EQ(container->ObjectType(), 1);
    EXPECT_TRUE(container->Section());
    EXPECT_FALSE(field.COMKey().empty());
    // The key has to lead to a real node in the server definition, not merely be filled in.
    EXPECT_TRUE(document->VKBDocumentDefinition()->FindNode(1, field.COMKey()));
    // A field of the panel sits relative to the panel's own place and faces the panel as container.
    const int32_t row = AddText(*panel->Fields(), "in");
    const auto text = panel->Fields()->ItemByIndex(row);
    const auto textFace = std::dynamic_pointer_cast<CRWFieldKind>(text)->Face();
    // A panel's container offsets are 0: its own place is not added to its fields'.
    EXPECT_EQ(textFace->AbsoluteLeft(), 0.25);
    EXPECT_EQ(textFace->Container()->ID(), panel->ID());
}

TEST_F(PanelField, TheFieldGroupNodeIsFoundMadeOnRequestThenFoundAgain) {
    const auto panel = Insert();
    std::shared_ptr<IDefinitionNode> node;
    // A group that does not exist yet is no failure: the status is Done and the node is null, so
    // callers must test both.
    ASSERT_EQ(panel->GetVKBFieldGroupNode(false, node, errorInfo), RWStatus::Done);
    EXPECT_FALSE(node);
    ASSERT_EQ(panel->GetVKBFieldGroupNode(true, node, errorInfo), RWStatus::Done);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->NodeType(), 4);
    const std::string key = node->NodeKey();
    std::shared_ptr<IDefinitionNode> again;
    // Asking again without permission to create proves that the node was stored, and the equal key
    // that it is the same one.
    ASSERT_EQ(panel->GetVKBFieldGroupNode(false, again, errorInfo), RWStatus::Done);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->NodeKey(), key);
    EXPECT_EQ(panel->COMFieldGroupKey(), key);
    // Without a server node the answer is 3, not a crash.
    panel->AsIRWField().SetCOMKey("no such node");
    EXPECT_EQ(panel->GetVKBFieldGroupNode(false, node, errorInfo), RWStatus::Failed);
    EXPECT_EQ(panel->Save(errorInfo), RWStatus::Failed);
}

TEST_F(PanelField, LoadWithoutANodeMakesAnEmptyCollectionAndTerminateKeepsTheRegistryNode) {
    const auto panel = Insert();
    const std::string key = panel->AsIRWField().COMKey();
    // Held in a local so that the collection can still be compared after Terminate.
    const auto fields = panel->Fields();
    ASSERT_TRUE(fields);
    EXPECT_EQ(Storage().GetParentID(fields->ID()), panel->ID());
    EXPECT_EQ(fields->Count(), 0);
    EXPECT_EQ(panel->AsIRWField().COMKey(), key);
    AddText(*fields, "kept");
    // This mode leaves the panel its collection and the text in it; the whole-document mode below
    // lets go of the collection.
    panel->Terminate(TerminateMode::ContentsOnly);
    EXPECT_EQ(panel->Fields(), fields);
    EXPECT_EQ(fields->Count(), 1);
    panel->Terminate(TerminateMode::WholeDocument);
    EXPECT_FALSE(panel->Fields());
    // The panel's own registry entry stays under the list even after the whole-document mode.
    EXPECT_EQ(Storage().GetParentID(panel->ID()), panels->ID());
}

TEST_F(PanelField, ZOrderItemAnswersTheFieldsOfThePanelInStackingOrder) {
    const auto panel = Insert();
    const int32_t first = AddText(*panel->Fields(), "back");
    const int32_t second = AddText(*panel->Fields(), "front");
    const auto face = QueryInterface<IZEPRWFieldPanel>(Face(*panel));
    ASSERT_TRUE(face);
    // Position 1 is the backmost field, the one added first. With two fields the valid range is 1
    // to 2, so 3 and 0 both raise 9.
    EXPECT_EQ(face->ZOrderItem(1)->ID(), panel->Fields()->Data()->ID(first));
    EXPECT_EQ(face->ZOrderItem(2)->ID(), panel->Fields()->Data()->ID(second));
    EXPECT_EQ(test::ErrorOf([&] { face->ZOrderItem(3); }), 9);
    EXPECT_EQ(test::ErrorOf([&] { face->ZOrderItem(0); }), 9);
    EXPECT_EQ(face->FieldInfo()->ID(), panel->ID());
    std::vector<Variant> offered;
    // Height, property 57, offers no fixed choices. It is asked first, while the vector is still
    // empty, so the three values of property 3 cannot blur the check.
    panel->QuerySupportedValues(57, offered);
    EXPECT_TRUE(offered.empty());
    panel->QuerySupportedValues(3, offered);
    EXPECT_EQ(offered.size(), 3u);
}

// ---- Mended faults ----

TEST_F(PanelField, DeletingAPanelInAStripSucceedsAndLeavesNoRegistryNode) {
    const auto panel = AddToStrip();
    AddText(*panel->Fields(), "inner");
    // All three are noted before the removal, when the panel and its collection can still be
    // asked.
    const std::string id = panel->ID();
    const std::string fieldsID = panel->Fields()->ID();
    const std::string key = panel->AsIRWField().COMKey();
    ASSERT_EQ(strip->Fields()->Remove(panel->RowIndex(), true, errorInfo), RWStatus::Done);
    EXPECT_FALSE(strip->Fields()->Exists(id));
    // A lookup of an ID that is gone raises an error, so a nonzero number means that the entry was
    // removed.
    EXPECT_EQ(test::ErrorOf([&] { Storage().GetParentID(id); }) != 0, true);
    EXPECT_EQ(test::ErrorOf([&] { Storage().GetParentID(fieldsID); }) != 0, true);
    EXPECT_NE(test::ErrorOf([&] { document->VKBDocumentDefinition()->FindNode(1, key); }), 0);
    // Undo puts it back with its fields; redo takes it away again.
    document->UndoStack()->Undo(1);
    ASSERT_TRUE(strip->Fields()->Exists(id));
    // Fetched afresh by ID, so the checks look at what the collection holds now and not at the
    // earlier pointer.
    const auto back = std::dynamic_pointer_cast<CRWFieldPanel>(strip->Fields()->ItemByID(id));
    ASSERT_TRUE(back && back->Fields());
    EXPECT_EQ(back->Fields()->Count(), 1);
    document->UndoStack()->Redo(1);
    EXPECT_FALSE(strip->Fields()->Exists(id));
}

// Makes panel creation fail on demand: whoever asks for field defaults gets a Failed status and an
// error.
class RefusingDefaults : public CRWDefaults {
public:
    void GetFieldDefaults(int32_t, std::shared_ptr<IFormatObject>&, ErrorInfoPtr& errorInfo, RWStatus& status) override {
        errorInfo = std::make_shared<ErrorInfo>(5, "no defaults today", "test");
        status = RWStatus::Failed;
    }
};

TEST_F(PanelField, AFailedPanelCreationInAStripLeavesNothing) {
    // The collection's children in the registry, in order (the stack stand-in is registered there
    // without a record, so the collection's XML cannot be written to compare).
    const auto children = [&] {
        std::vector<std::string> keys;
        for (auto key = Storage().GetFirstChildID(strip->Fields()->ID()); !key.empty(); key = Storage().GetNextSiblingID(key))
            keys.push_back(key);
        return keys;
    };
    const auto before = children();
    const auto stripNode = document->VKBDocumentDefinition()->FindNode(1, strip->COMKey());
    const int32_t serverChildren = stripNode->ChildCount();
    // Counted separately from the walk above, so an entry left in the count but not in the sibling
    // chain would still be noticed.
    const int32_t registered = Storage().GetChildCount(strip->Fields()->ID());
    const auto defaults = document->Defaults();
    test::DocumentPeer::SetDefaults(*document, std::make_shared<RefusingDefaults>());
    int32_t row = -1;
    // An EXPECT rather than an ASSERT, so the test goes on and the real defaults are put back on
    // the next line.
    EXPECT_EQ(strip->Fields()->AddPanel(0, 0, 1, 1, row, errorInfo), RWStatus::Failed);
    test::DocumentPeer::SetDefaults(*document, defaults);
    EXPECT_EQ(children(), before);
    EXPECT_EQ(stripNode->ChildCount(), serverChildren);
    // Neither the panel nor its collection (which would take the panel's place) stayed.
    EXPECT_EQ(Storage().GetChildCount(strip->Fields()->ID()), registered);
}

TEST_F(PanelField, APanelRemovalIsUndoneIntoTheListAndRedone) {
    Insert();
    const auto second = Insert();
    Insert();
    AddText(*second->Fields(), "inner");
    // Taken after the inner text was added, so returning to this XML requires the field to be back
    // as well.
    const std::string before = Xml();
    const std::string id = second->ID();
    Forget();
    // Removes the middle of three panels; undo must bring it back at position 2, not at the end.
    ASSERT_EQ(panels->Remove(2, errorInfo), RWStatus::Done);
    const std::string removed = Xml();
    auto& undo = *document->UndoStack();
    // Undo runs the removal backwards, so the panel has to return before the field that lives on
    // it. The XML matches after the third step.
    undo.Undo(1);  // the panel
    ASSERT_TRUE(panels->Exists(id));
    EXPECT_EQ(panels->GetIndex(id), 2);
    undo.Undo(1);  // its field
    undo.Undo(1);  // the current panel
    EXPECT_EQ(Xml(), before);
    // Replays the same three steps in one call.
    undo.Redo(3);
    EXPECT_EQ(Xml(), removed);
    EXPECT_FALSE(panels->Exists(id));
}

TEST_F(PanelField, AFieldGivenToTheListLandsOnTheCurrentPanel) {
    Insert();
    const auto second = Insert();
    const int32_t row = AddText(*second->Fields(), "moved");
    CRWStringConcatenator xml;
    // The text's record is written out and parsed again to get an element for AddFromXML. The
    // original stays on the second panel, where its state is checked at the end.
    second->Fields()->Data()->SaveToXML(row, xml, errorInfo, status);
    XMLDOMDocument parsed;
    parsed.Load(xml.GetString());
    // Inserting left another panel current, so the first is selected explicitly; the target of
    // AddFromXML depends on it.
    ASSERT_EQ(panels->SetCurrent(panels->ItemByIndex(1), errorInfo), RWStatus::Done);
    int32_t index = -1;
    ASSERT_EQ(static_cast<IRWFields&>(*panels).AddFromXML(index, parsed.DocumentElement(), 3, errorInfo, 0, 0),
              RWStatus::Done);
    EXPECT_EQ(panels->ItemByIndex(1)->Fields()->Count(), 1);
    // The text went onto an existing panel; the list did not grow by one.
    EXPECT_EQ(panels->Count(), 2);
    EXPECT_EQ(panels->ChangeStateOfAllFields(1, errorInfo), RWStatus::Done);
    // The second panel is not current, which shows that the state change reaches beyond the
    // current panel.
    EXPECT_EQ(second->Fields()->Data()->State(row), 1);
}

TEST_F(PanelField, TheListsHostFacesRaiseAndTheFieldFaceIsInert) {
    Insert();
    const auto face = std::make_shared<CRWPanelsFace>(document, panels);
    EXPECT_EQ(face->Count(), 1);
    const auto added = face->Insert(0);
    ASSERT_TRUE(added);
    EXPECT_EQ(face->Current()->FieldInfo()->ID(), added->FieldInfo()->ID());
    EXPECT_EQ(test::ErrorOf([&] { face->Remove(5); }), 9);
    // The inserted panel is both current and last, at position 2, so there is no next one.
    // Stepping back then works and gives 1.
    EXPECT_EQ(test::ErrorOf([&] { face->SelectNext(); }), 9);
    face->SelectPrevious();
    EXPECT_EQ(panels->CurrentIndex(), 1);
    face->SetCurrent(added);
    EXPECT_EQ(panels->CurrentIndex(), 2);
    EXPECT_TRUE(face->Exists(added->FieldInfo()->ID()));
    // A second face over the same list, seen as a field collection. Its Add returns nothing and
    // leaves the count at 2.
    const auto fields = std::make_shared<CRWPanelsFieldsFace>(document, panels);
    EXPECT_FALSE(fields->Add(9, 0, 0, 1, 1));
    EXPECT_EQ(panels->Count(), 2);
    // The two lookups differ on purpose of use: Exists denies the panel's ID, yet Item with that
    // same ID returns the panel.
    EXPECT_FALSE(fields->Exists(added->FieldInfo()->ID()));
    EXPECT_EQ(fields->Item(added->FieldInfo()->ID())->ID(), added->FieldInfo()->ID());
    // The strip's host face adds panels.
    const auto strip = QueryInterface<IZEPRWFields>(this->strip->Face()->Fields());
    ASSERT_TRUE(strip);
    const auto panel = strip->AddPanel(0, 0, 1, 1);
    ASSERT_TRUE(panel);
    EXPECT_EQ(strip->Add(5, 0, 0, 1, 1)->FieldType(), 5);
}

}  // namespace
}  // namespace rw
