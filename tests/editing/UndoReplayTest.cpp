#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/CRWStringConcatenator.h"
#include "editing/SelectionFixture.h"
#include "editing/modRWExecuteCommand.h"
#include "layout/CRWGroups.h"
#include "platform/desktop/CMessageBox.h"
#include "reportwriting/server/IDocumentManipulator.h"
#include "reportwriting/server/ServerConstants.h"
#include "tracking/RecordingPaused.h"

namespace rw {
namespace {

// A loaded document whose edits are undone and redone by the library's own replay through the
// default undo manager.
class UndoReplay : public test::Selecting {
protected:
    CRWUndoStack& UndoLog() { return *document->UndoStack(); }
    std::string Current() { return document->Selection()->CurrentLayout()->ID(); }
    // A second layout, made while recording is paused so that only the switch is a step.
    std::shared_ptr<CRWLayout> AddSecondLayout() {
        std::shared_ptr<CRWLayout> second;
        RecordingPaused quiet(UndoLog());
        document->Layouts()->AddLayout("", second, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        return second;
    }
    std::string DocumentXml() {
        std::shared_ptr<CRWStringConcatenator> buffer;
        document->SaveToXML(buffer, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        return buffer ? buffer->GetString() : std::string();
    }
    // The detail's field IDs in z-order.
    std::vector<std::string> DetailFields() {
        std::vector<std::string> ids;
        const auto& data = *detail->Fields()->Data();
        for (int32_t row = 0; row < data.RecordCount(); ++row)
            if (data.IsLive(data.IDOf(row))) ids.push_back(data.IDOf(row));
        return ids;
    }
    void RemoveFromDetail(const std::string& id) {
        ASSERT_EQ(detail->Fields()->Remove(detail->Fields()->Data()->RowOf(id), true, errorInfo), RWStatus::Done);
    }
    void Select(const std::vector<std::string>& ids) {
        selection->SelectFields(ListOf(ids), errorInfo, status);
        ASSERT_EQ(Selected(), ids);
    }
    // Takes the field out of the server's definition behind the model's back, so that the server
    // refuses the model's next removal of it.
    void RemoveOnTheServerOnly(const std::string& id) {
        auto instances = QueryInterface<IInstanceService>(session->GetService(server::kInstanceService));
        auto instance = instances->CreateInstance(banded.definition, nullptr, 0, nullptr);
        auto factory = QueryInterface<IManipulatorFactory>(session->GetService(server::kManipulatorFactory));
        auto manipulator = factory->CreateManipulator(QueryInterface<IManipulableInstance>(instance), 1, nullptr);
        manipulator->RemoveField(server::kTreeContent, detail->COMFieldGroupKey(), Field(id)->COMKey());
        manipulator->Commit();
    }

    int shown = 0;
    ScopedComponent messageBox{clsid::MessageBox, [this] {
                                   return std::make_shared<CMessageBox>([this](const std::string&, int32_t, const std::string&) {
                                       ++shown;
                                       return msgbox::Ok;
                                   });
                               }};
};

TEST_F(UndoReplay, ALayoutSwitchIsUndoneAndRedone) {
    const auto second = AddSecondLayout();
    ASSERT_TRUE(second);
    document->Selection()->SetCurrentLayout(layout);
    const int32_t steps = UndoLog().UndoCount();
    document->Selection()->SetCurrentLayout(second);
    ASSERT_EQ(UndoLog().UndoCount(), steps + 1);
    UndoLog().Undo(1);
    EXPECT_EQ(Current(), layout->ID());
    EXPECT_EQ(UndoLog().UndoCount(), steps);
    UndoLog().Redo(1);
    EXPECT_EQ(Current(), second->ID());
    EXPECT_TRUE(reporter->Records().empty());
}

TEST_F(UndoReplay, UndoingASwitchFromALayoutRemovedSinceChangesNothing) {
    const auto second = AddSecondLayout();
    ASSERT_TRUE(second);
    document->Selection()->SetCurrentLayout(layout);
    document->Selection()->SetCurrentLayout(second);
    {
        RecordingPaused quiet(UndoLog());
        document->Layouts()->Remove(layout->ID(), errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
    }
    ASSERT_EQ(Current(), second->ID());
    const int32_t steps = UndoLog().UndoCount();
    UndoLog().Undo(1);
    EXPECT_EQ(Current(), second->ID());
    EXPECT_EQ(UndoLog().UndoCount(), steps - 1);
    EXPECT_TRUE(reporter->Records().empty());
}

// Undo brings a deleted field back under its ID at its z-order place; redo takes it out of the
// selection again, leaving field mode only when it was the last selected field.
TEST_F(UndoReplay, AFieldDeletionIsUndoneInPlaceAndRedoneOutOfTheSelection) {
    for (const bool last : {true, false}) {
        SCOPED_TRACE(last ? "the last selected" : "one of two selected");
        const std::string a = AddText(*detail), b = AddText(*detail), c = AddText(*detail);
        const auto before = DetailFields();
        RemoveFromDetail(b);
        UndoLog().Undo(1);
        EXPECT_EQ(DetailFields(), before);
        const auto expected = last ? std::vector<std::string>{} : std::vector<std::string>{c};
        Select(last ? std::vector<std::string>{b} : std::vector<std::string>{b, c});
        const int events = SelectionEvents();
        UndoLog().Redo(1);
        EXPECT_EQ(DetailFields(), (std::vector<std::string>{a, c}));
        EXPECT_EQ(Selected(), expected);
        EXPECT_EQ(selection->Mode(), last ? RWSelectionMode::None : RWSelectionMode::Fields);
        EXPECT_EQ(SelectionEvents(), events + 1);
        ExpectStatesMatchTheSelection();
        for (const auto& id : {a, c}) RemoveFromDetail(id);
    }
    EXPECT_TRUE(reporter->Records().empty());
}

// The server refuses to take out a field it no longer holds: undoing the field's addition then
// fails, the step stays where it was and the model is as before. The host's undo raises nothing
// and stops there: its error handler hears the refusal once, and the counts tell it that the step
// is still to undo.
TEST_F(UndoReplay, AnUndoTheServerRefusesLeavesTheStepAndTheDocument) {
    const std::string a = AddText(*detail);
    RemoveOnTheServerOnly(a);
    const std::string before = DocumentXml();
    const int32_t steps = UndoLog().UndoCount();
    const int32_t redoable = UndoLog().RedoCount();
    const auto host = UndoLog().Face();
    EXPECT_NO_THROW(host->Undo(2));
    EXPECT_EQ(host->UndoCount(), steps);
    EXPECT_EQ(host->RedoCount(), redoable);
    EXPECT_EQ(DocumentXml(), before);
    EXPECT_TRUE(Field(a));
    ASSERT_EQ(reporter->Records().size(), 1u);
    EXPECT_EQ(reporter->Records()[0].procedureName, "ManipRemoveField");  // with the server's reason
}

// A removal record whose field has gone since (the table keeps a removed field's row and key)
// removes nothing and counts as done, for a field of a strip and for a panel of a stack alike.
TEST_F(UndoReplay, ARemovalWhoseFieldIsGoneRemovesNothingAndCountsAsDone) {
    const std::string text = AddText(*detail);
    const auto stack = AddStack(*detail, 3);
    ASSERT_TRUE(stack);
    const std::string panel = PanelOf(*stack, 3)->ID();
    RemoveFromDetail(text);
    ASSERT_EQ(stack->Panels()->Remove(3, errorInfo), RWStatus::Done);
    ASSERT_EQ(stack->Panels()->SetCurrent(PanelOf(*stack, 2), errorInfo), RWStatus::Done);
    struct Case {
        const char* name;
        std::string container;
        std::string field;
    };
    const std::vector<Case> cases{
        {"a removed field", detail->Fields()->ID(), text},
        {"a removed panel", stack->ID(), panel},
        {"a field the strip never held", detail->Fields()->ID(), stack->ID() + "X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = DocumentXml();
        const auto command = UndoLog().NewCommand(
            RWCommandType::RemoveField,
            {"PARAM_FIELDCONTAINERID", c.container, "PARAM_FIELDID", c.field, "PARAM_FIELDDATA", "<eF/>"});
        Variant reserved;
        ErrorInfoPtr failure;
        EXPECT_EQ(ExecuteUndoCommand(*document, *command, reserved, failure), RWStatus::Done);
        EXPECT_FALSE(failure);
        EXPECT_EQ(DocumentXml(), before);
    }
    EXPECT_TRUE(reporter->Records().empty());
}

// Records that do not fit the document: the replay fails before it changes anything, reports
// the failure and shows nothing.
TEST_F(UndoReplay, ARecordThatDoesNotFitTheDocumentFailsAndChangesNothing) {
    const std::string field = AddText(*detail);
    const std::string section = layout->Body()->Detail()->ID();
    const std::string width = std::to_string(static_cast<int32_t>(RWPropertyID::Width));
    struct Case {
        const char* name;
        RWCommandType type;
        std::vector<Variant> params;
    };
    const std::vector<Case> cases{
        {"field text that does not parse", RWCommandType::AddField,
         {"PARAM_FIELDCONTAINERID", detail->ID(), "PARAM_FIELDDATA", "<eF ID=\"R1\""}},
        {"field text with another root", RWCommandType::AddField,
         {"PARAM_FIELDCONTAINERID", detail->ID(), "PARAM_FIELDDATA", "<eSu><eF/></eSu>"}},
        {"a field where a container belongs", RWCommandType::AddField,
         {"PARAM_FIELDCONTAINERID", field, "PARAM_FIELDDATA", "<eF/>"}},
        {"level text without a level", RWCommandType::AddGroupBy,
         {"PARAM_LAYOUTID", layout->ID(), "PARAM_GROUPID", "R1", "PARAM_GROUPBYDATA", "<eGs/>"}},
        {"strip text that does not parse", RWCommandType::AddSubsection,
         {"PARAM_SECTIONID", section, "PARAM_SUBSECTIONID", "R1", "PARAM_SUBSECTIONDATA", "eSu"}},
        {"a section where a layout belongs", RWCommandType::LayoutProperty,
         {"PARAM_LAYOUTID", section, "PARAM_PROPERTY", width, "PARAM_NEWVALUE", 2.0}},
        {"a section where a field belongs", RWCommandType::FieldProperty,
         {"PARAM_FIELDID", section, "PARAM_PROPERTY", width, "PARAM_NEWVALUE", 2.0}},
        {"a field where a section belongs", RWCommandType::SectionProperty,
         {"PARAM_SECTIONID", field, "PARAM_PROPERTY", width, "PARAM_NEWVALUE", 2.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = DocumentXml();
        const size_t reported = reporter->Records().size();
        const auto command = UndoLog().NewCommand(c.type, c.params);
        Variant reserved;
        ErrorInfoPtr failure;
        EXPECT_EQ(ExecuteUndoCommand(*document, *command, reserved, failure), RWStatus::Failed);
        EXPECT_TRUE(failure);
        EXPECT_GT(reporter->Records().size(), reported);
        EXPECT_EQ(DocumentXml(), before);
    }
    EXPECT_EQ(shown, 0);
}

}  // namespace
}  // namespace rw
