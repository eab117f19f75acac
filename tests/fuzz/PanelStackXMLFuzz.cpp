// A panel stack's element pasted into a strip of a loaded document, and the same element applied
// as formatting to a stack of that strip: a refused paste leaves the strip's fields as they were; an
// accepted one makes a stack with a panel list that writes itself again, that the document saves
// (with no panel too) and that removal takes away whole. Formatting that is refused leaves the
// stack as it was.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzDocuments.h"
#include "core/CRWStringConcatenator.h"
#include "fields/CRWFields.h"
#include "fields/panels/CRWFieldPanelStack.h"
#include "fields/panels/CRWPanels.h"
#include "layout/CRWBody.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "platform/xml/XMLDOMDocument.h"
#include "tracking/CRWUndoStack.h"

namespace {

struct Strip {
    Strip() {
        loaded.Load(banded);
        fields = loaded.document->Layouts()->ItemByIndex(1)->Body()->Detail()->Subsections()->ItemByIndex(1)->Fields();
        int32_t row = -1;
        loaded.status = fields->AddPanelStack(0.5, 0.5, 3, 2, row, loaded.errorInfo);
        loaded.Check("the stack is made");
        stack = std::dynamic_pointer_cast<rw::CRWFieldPanelStack>(fields->ItemByIndex(row));
        rw::fuzz::Require(stack != nullptr, "the stack is found");
    }
    std::string Written(rw::IRWField& field) {
        rw::CRWStringConcatenator buffer;
        rw::fuzz::Require(field.SaveToXML(buffer, loaded.errorInfo) == rw::RWStatus::Done, "the stack writes itself");
        return buffer.GetString();
    }
    rw::fuzz::LoadedDocument loaded;
    rw::server::BandedDefinition banded = loaded.builder.AddBandedDefinition("Stacks");
    std::shared_ptr<rw::CRWFields> fields;
    std::shared_ptr<rw::CRWFieldPanelStack> stack;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using rw::fuzz::Require;
    if (size < 1) return 0;
    const int32_t mode = data[0] % 6;
    rw::XMLDOMDocument xml;
    if (!xml.LoadXML(rw::fuzz::TextOf(data + 1, size - 1))) return 0;
    static Strip fixture;
    auto& fields = *fixture.fields;
    const auto root = xml.DocumentElement();
    rw::ErrorInfoPtr errorInfo;

    const int32_t count = fields.Count();
    int32_t row = -1;
    if (fields.AddFromXML(mode, row, root, errorInfo, 1, 1) == rw::RWStatus::Done) {
        const auto made = fields.ItemByIndex(row);
        Require(made != nullptr, "the pasted field is found");
        if (const auto stack = std::dynamic_pointer_cast<rw::CRWFieldPanelStack>(made)) {
            Require(stack->Panels() != nullptr, "a pasted stack has its panel list");
            fixture.Written(*stack);
            rw::RWStatus saved = rw::RWStatus::Failed;
            fixture.loaded.document->Save(errorInfo, saved);
            Require(saved == rw::RWStatus::Done, "a document holding a pasted stack saves");
        }
        Require(fields.Remove(row, true, errorInfo) == rw::RWStatus::Done, "the pasted field is removed");
    }
    Require(fields.Count() == count, "the strip holds what it held");

    auto& stack = *fixture.stack;
    const std::string before = fixture.Written(stack);
    if (stack.LoadFromXML(root, 4, 0, errorInfo) == rw::RWStatus::Failed) {
        Require(fixture.Written(stack) == before, "refused formatting changes nothing");
    }
    Require(stack.PropagatePropertyChanges(), "the rules are back on");
    fixture.loaded.document->UndoStack()->Clear();
    return 0;
}
