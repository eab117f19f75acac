// An edited panel list applied to a selected stack of three panels ("@1", "@2" and "@3" in the input
// stand for their IDs): a refused list changes neither the stack's XML nor the undo history; an
// accepted one leaves one panel per "PANEL" entry, the named ones in the entries' order, and a
// list written again that applies to no change at all. The stack is removed after each input.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzDocuments.h"
#include "dialogs/modRWPropertiesDlgPanelsTab.h"
#include "editing/CRWDocumentSelection.h"
#include "editing/CRWLayoutSelection.h"
#include "fields/CRWFields.h"
#include "fields/panels/CRWFieldPanel.h"
#include "fields/panels/CRWFieldPanelStack.h"
#include "fields/panels/CRWPanels.h"
#include "layout/CRWBody.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "platform/dialogs/CPropertiesDialog.h"
#include "tracking/CRWUndoStack.h"

namespace {

using rw::fuzz::Require;

// The dialog item that carries the list as text: Filled reads it, and the entry point overwrites
// it with the input before UpdatePanels runs.
constexpr int32_t kPanelsItem = 71;

// One loaded document and its first detail strip, shared by all inputs of a run, so each input has
// to leave the strip and the undo history as it found them.
struct Strip {
    Strip() {
        loaded.Load(banded);
        strip = loaded.document->Layouts()->ItemByIndex(1)->Body()->Detail()->Subsections()->ItemByIndex(1);
        Require(strip != nullptr, "the detail strip is there");
    }
    rw::fuzz::LoadedDocument loaded;
    // Must stay declared after loaded: members are initialized in declaration order, and this
    // initializer uses loaded.builder.
    rw::server::BandedDefinition banded = loaded.builder.AddBandedDefinition("Panels");
    std::shared_ptr<rw::CRWSubsection> strip;
};

// Serves as the snapshot for the before-and-after checks, so a change counts only if SaveToXML
// writes it.
std::string StackXML(rw::CRWPanels& panels) {
    return rw::fuzz::Written([&](rw::CRWStringConcatenator& buffer, rw::ErrorInfoPtr& errorInfo, rw::RWStatus& status) {
        status = panels.SaveToXML(buffer, errorInfo);
    });
}

// Needs three IDs, since the digit less '1' is the index: "@2" takes ids[1]. Other uses of '@'
// stay, so "@2@9" becomes the second ID followed by "@9", and a trailing '@' ends the loop.
std::string WithIDs(std::string text, const std::vector<std::string>& ids) {
    for (size_t at = text.find('@'); at != std::string::npos && at + 1 < text.size(); at = text.find('@', at + 1)) {
        const char digit = text[at + 1];
        if (digit < '1' || digit > '3') continue;
        text.replace(at, 2, ids[static_cast<size_t>(digit - '1')]);
    }
    return text;
}

// The list the tab shows for the stack; "" when the fill fails.
std::string Filled(rw::PropertiesDialogShow& show, rw::CPropertiesDialog& dialog) {
    rw::ErrorInfoPtr errorInfo;
    Require(rw::InitializePanelsTab(show, errorInfo) == rw::RWStatus::Done, "the tab fills");
    return dialog.Shown(kPanelsItem)->Value().ToString();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Strip fixture;
    auto& document = *fixture.loaded.document;
    auto& fields = *fixture.strip->Fields();
    rw::ErrorInfoPtr errorInfo;
    rw::RWStatus status = rw::RWStatus::Failed;
    int32_t row = -1;
    Require(fields.AddPanelStack(1, 1, 3, 2, row, errorInfo) == rw::RWStatus::Done, "the stack is made");
    const auto stack = std::dynamic_pointer_cast<rw::CRWFieldPanelStack>(fields.ItemByIndex(row));
    Require(stack != nullptr, "the stack is a stack");
    auto& panels = *stack->Panels();
    // Two inserts bring the stack to the three panels whose IDs are read below at positions 1 to
    // 3.
    for (int i = 0; i < 2; ++i) {
        std::shared_ptr<rw::CRWFieldPanel> panel;
        Require(panels.Insert(0, panel, errorInfo) == rw::RWStatus::Done, "a panel is added");
    }
    // The show holds just the document and the dialog, so the selection is what leads the tab's
    // code to this stack.
    document.Selection()->LayoutSelection().SelectField(stack, false, errorInfo, status);
    Require(status == rw::RWStatus::Done, "the stack is selected");
    std::vector<std::string> ids;
    for (int32_t position = 1; position <= 3; ++position) ids.push_back(panels.ItemByIndex(position)->ID());

    auto dialog = std::make_shared<rw::CPropertiesDialog>();
    rw::PropertiesDialogShow show{fixture.loaded.document, dialog};
    // Filling comes before Choose because a fill sets the item to the stack's own list, which
    // would replace the input.
    Filled(show, *dialog);
    const std::string list = WithIDs(rw::fuzz::TextOf(data, size), ids);
    dialog->Shown(kPanelsItem)->Choose(rw::propertiesitemstate::Value, rw::Variant(list));
    const std::string before = StackXML(panels);
    // Taken after the setup, so steps recorded while making the stack are not blamed on the
    // update.
    const int32_t undoSteps = document.UndoStack()->UndoCount();

    if (rw::UpdatePanels(show, errorInfo) == rw::RWStatus::Failed) {
        Require(StackXML(panels) == before, "a refused list leaves the stack");
        Require(document.UndoStack()->UndoCount() == undoSteps, "a refused list records nothing");
    } else {
        rw::XMLDOMDocument read;
        Require(read.LoadXML(list), "an accepted list is XML");
        const auto entries = read.GetElementsByTagName("PANEL");
        Require(panels.Count() == static_cast<int32_t>(entries.size()), "one panel per entry");
        for (size_t index = 0; index < entries.size(); ++index) {
            // An entry without an ID yields "" and is held to the count check alone; a named entry
            // at index 0 must be the panel at position 1.
            const std::string id = entries[index].GetAttribute("ID").value_or("");
            Require(id.empty() || panels.ItemByIndex(static_cast<int32_t>(index + 1))->ID() == id,
                    "a named panel stands at its entry");
        }
        // Second round: the tab is filled from the updated stack, and its own text is applied as
        // if the user had changed nothing.
        const std::string again = Filled(show, *dialog);
        dialog->Shown(kPanelsItem)->Choose(rw::propertiesitemstate::Value, rw::Variant(again));
        const std::string applied = StackXML(panels);
        const int32_t steps = document.UndoStack()->UndoCount();
        // With no text shown there is no list to apply again.
        if (!again.empty()) {
            Require(rw::UpdatePanels(show, errorInfo) == rw::RWStatus::Done, "the list written applies");
            Require(StackXML(panels) == applied && document.UndoStack()->UndoCount() == steps,
                    "the list written changes nothing");
        }
    }
    Require(fields.Remove(row, true, errorInfo) == rw::RWStatus::Done, "the stack is removed");
    // Cleared after the removal, so that no step of this input, the removal included, reaches the
    // next one.
    document.UndoStack()->Clear();
    return 0;
}
