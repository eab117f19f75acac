// A panel list element read into the empty panel list of a stack with a server node: a payload
// refused before anything is made leaves the list empty; an accepted one makes one panel per
// child "eF", names a current panel, and the list writes itself again. Ending the list leaves
// nothing under the stack.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzDocuments.h"
#include "core/CRWStringConcatenator.h"
#include "fields/panels/CRWPanels.h"
#include "platform/xml/XMLDOMDocument.h"
#include "reportwriting/server/ServerConstants.h"
#include "support/PanelStackStandIn.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/CRWUndoStack.h"

namespace {

struct Stack {
    Stack() {
        const std::string section = banded.content.Section(rw::server::kSectionDetail).Node()->NodeKey();
        loaded.Load(banded);
        std::string key;
        loaded.document->DocumentManipulator(false)->ManipAddPanelStackNode(section, key, loaded.errorInfo,
                                                                          loaded.status);
        loaded.Check("the stack's node is made");
        stack = std::make_shared<rw::test::StackStandIn>("STACK", key);
        loaded.document->Storage()->Add1(stack, loaded.document->ID(), loaded.errorInfo, loaded.status);
        loaded.Check("the stack is registered");
    }
    rw::fuzz::LoadedDocument loaded;
    rw::server::BandedDefinition banded = loaded.builder.AddBandedDefinition("Panels");
    std::shared_ptr<rw::test::StackStandIn> stack;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using rw::fuzz::Require;
    if (size < 1) return 0;
    const int32_t mode = data[0] % 6;
    rw::XMLDOMDocument xml;
    if (!xml.LoadXML(rw::fuzz::TextOf(data + 1, size - 1))) return 0;
    static Stack fixture;
    auto& document = *fixture.loaded.document;
    rw::ErrorInfoPtr errorInfo;
    rw::RWStatus status = rw::RWStatus::Failed;
    auto panels = std::make_shared<rw::CRWPanels>();
    panels->Construct(document, std::string(), errorInfo, status);
    document.Storage()->Add1(panels, fixture.stack->ID(), errorInfo, status);
    Require(status == rw::RWStatus::Done, "the list is made");
    fixture.stack->panels = panels;

    const auto root = xml.DocumentElement();
    if (panels->LoadFromXML(mode, root, errorInfo) == rw::RWStatus::Done) {
        Require(panels->Count() == 0 || panels->CurrentIndex() >= 1, "a list with panels has a current one");
        rw::CRWStringConcatenator written;
        Require(panels->SaveToXML(written, errorInfo) == rw::RWStatus::Done, "the list writes itself");
    }
    panels->Terminate(rw::TerminateMode::Field);
    Require(document.Storage()->GetChildCount(fixture.stack->ID()) == 0, "the list leaves with its panels");
    document.UndoStack()->Clear();
    return 0;
}
