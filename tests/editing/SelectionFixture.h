/*
 * Gives selection tests a loaded document, its first layout's selection, a detail and a header
 * strip, and helpers that add fields, select them and read the result back. Fields are passed
 * around by ID and turned into objects or lists when a call needs them. The helpers share the
 * inherited `errorInfo` and `status`, and most overwrite them, so a test that wants a call's
 * status must read it before using another helper. Positions count from 1.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "editing/CRWDocumentSelection.h"
#include "editing/CRWLayoutSelection.h"
#include "fields/CRWFieldContainerIterator.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "fields/CRWFieldsCollection.h"
#include "fields/panels/CRWFieldPanel.h"
#include "fields/panels/CRWFieldPanelStack.h"
#include "fields/panels/CRWPanels.h"
#include "layout/CRWBody.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutSubsections.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "support/LoadedDocument.h"
#include "support/TrackedDocument.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/RWDocumentEvent.h"

// A loaded document whose first layout keeps its own selection, with fields added to its strips
// through the field store, and what the observers heard.
namespace rw::test {

// Works on the library's inner objects rather than the host's faces; tests of the faces derive
// from it and add their own.
class Selecting : public LoadedDocument {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadDocument());
        layout = document->Layouts()->ItemByIndex(1);
        ASSERT_TRUE(layout);
        selection = layout->Selection();
        detail = layout->Body()->Detail()->Subsections()->ItemByIndex(1);
        header = layout->ReportHeader()->Subsections()->ItemByIndex(1);
        ASSERT_TRUE(selection && detail && header);
        // Registered last, so nothing the loading announces ends up in `heard`.
        document->Observers()->Register(recorder, 1);
    }

    // A new text field; answers its ID.
    std::string AddText(CRWFields& fields, double left = 0.5, double top = 0.25, double width = 1,
                        double height = 0.5) {
        // AddText fills in the row of the new field, which the field data then turns into the ID
        // the tests use. The check is EXPECT because gtest's fatal ASSERT works only in functions
        // returning void.
        int32_t row = -1;
        EXPECT_EQ(fields.AddText("text", left, top, width, height, row, errorInfo), RWStatus::Done);
        return fields.Data()->ID(row);
    }
    std::string AddText(CRWSubsection& strip, double left = 0.5, double top = 0.25, double width = 1,
                        double height = 0.5) {
        return AddText(*strip.Fields(), left, top, width, height);
    }
    // A new panel stack with `panels` panels.
    std::shared_ptr<CRWFieldPanelStack> AddStack(CRWSubsection& strip, int32_t panels = 1) {
        int32_t row = -1;
        EXPECT_EQ(strip.Fields()->AddPanelStack(1, 1, 3, 2, row, errorInfo), RWStatus::Done);
        auto stack = std::dynamic_pointer_cast<CRWFieldPanelStack>(strip.Fields()->ItemByIndex(row));
        // Starts at 1 because a new stack already has one panel: for `panels` = 3 the loop inserts
        // two. If the cast gave null the loop is skipped and null is returned.
        for (int32_t more = 1; stack && more < panels; ++more) {
            std::shared_ptr<CRWFieldPanel> panel;
            EXPECT_EQ(stack->Panels()->Insert(0, panel, errorInfo), RWStatus::Done);
        }
        return stack;
    }
    static std::shared_ptr<CRWFieldPanel> PanelOf(CRWFieldPanelStack& stack, int32_t position = 1) {
        return stack.Panels()->ItemByIndex(position);
    }

    // The edit command's enabled flag, its query expected to succeed; and the command run.
    bool Enabled(int32_t command) {
        // Starts false, so a query that fails without setting the flag reads as not enabled, next
        // to the failed status check.
        bool enabled = false;
        selection->QueryEditCmd(command, enabled, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done) << command;
        return enabled;
    }
    // Hands the status back unchecked, so a test can expect a refusal as well as success.
    RWStatus Run(int32_t command) {
        selection->ExecuteEditCmd(command, Variant(), errorInfo, status);
        return status;
    }

    std::shared_ptr<IRWField> Field(const std::string& id) {
        return QueryInterface<IRWField>(document->Storage()->GetObject(id));
    }
    // Builds the list from the fixture's document, as the selection refuses lists of another one.
    // The selection itself is left alone until the list is passed to it.
    std::shared_ptr<CRWFieldsCollection> ListOf(const std::vector<std::string>& ids) {
        std::shared_ptr<CRWFieldsCollection> list;
        document->GetFieldsCollection(list, errorInfo, status);
        for (const auto& id : ids) list->Add(id, errorInfo, status);
        return list;
    }
    void Select(const std::vector<std::string>& ids) {
        // ListOf writes the same `status`, but as an argument it has finished before SelectFields
        // runs, so the status asserted next is that of the selecting.
        selection->SelectFields(ListOf(ids), errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
    }
    // The payload a copy of the fields writes.
    std::string PayloadOf(const std::vector<std::string>& ids) {
        // Replaces whatever was selected, and the fields stay selected afterwards.
        Select(ids);
        std::shared_ptr<CRWStringConcatenator> buffer;
        selection->SaveToXML(buffer, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        return buffer ? buffer->GetString() : "";
    }
    // The IDs of the selected fields in selection order; none outside field mode.
    std::vector<std::string> Selected() {
        std::vector<std::string> ids;
        const auto set = selection->SelectedFields();
        // Outside field mode the set is null, which ends the loop at once and leaves the list
        // empty.
        for (int32_t position = 1; set && position <= set->Count(); ++position) ids.push_back(*set->IDAt(position));
        return ids;
    }
    // Counts since registration, or since the test last cleared `heard`; clear it first to count
    // the events of a single step.
    int SelectionEvents() const {
        int count = 0;
        for (const auto& heard : recorder->heard) count += heard.id == static_cast<int32_t>(RWDocumentEvent::ChangeSelection);
        return count;
    }
    // Every field of the layout has state 1 exactly when the selection holds it.
    void ExpectStatesMatchTheSelection() {
        // Checks both directions. The walk compares each field's state with the selection, and the
        // total at the end catches a selected ID the walk never met: a set of 2 with one found
        // gives 1 against 2.
        const auto set = selection->SelectedFields();
        std::shared_ptr<CRWLayoutSubsectionsIterator> strips;
        layout->Subsections()->GetIterator(strips, errorInfo, status);
        int32_t selected = 0;
        while (strips->MoveNext()) {
            std::shared_ptr<CRWFieldContainerIterator> fields;
            QueryInterface<CRWSubsection>(strips->Current())->GetFieldContainerIterator(fields, errorInfo, status);
            while (fields->MoveNext()) {
                const auto field = QueryInterface<IRWField>(fields->Current());
                // With no set, no field counts as held, so all are expected to have state 0.
                const bool held = set && set->Contains(field->ID());
                EXPECT_EQ(field->State(), held ? 1 : 0) << field->ID();
                selected += held;
            }
        }
        EXPECT_EQ(selected, set ? set->Count() : 0);
    }

    // gtest builds a new fixture object for each test, so the recorder starts empty every time.
    std::shared_ptr<EventRecorder> recorder = std::make_shared<EventRecorder>();
    std::shared_ptr<CRWLayout> layout;
    std::shared_ptr<CRWLayoutSelection> selection;
    std::shared_ptr<CRWSubsection> detail;
    std::shared_ptr<CRWSubsection> header;
};

}  // namespace rw::test
