// A clipboard payload pasted into a loaded document, with the layout, a strip or a field of the
// strip selected (the first byte). "@DID@" in the input stands for the document's own ID and "@S@"
// for the strip's, so that inputs reach both routes. A payload the check refuses leaves the
// document's XML and its undo history exactly as they were; one it accepts leaves only live
// fields selected, and undoing what it logged gives the document back as it was (but for the
// layout's required width, which grows without an undo record).
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzDocuments.h"
#include "core/CRWStringConcatenator.h"
#include "editing/CRWLayoutSelection.h"
#include "editing/RWClipboardPayload.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "fields/CRWSelectedFields.h"
#include "layout/CRWBody.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "platform/desktop/CMessageBox.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/IMessageBox.h"
#include "reportwriting/server/IServerObject.h"
#include "support/ScopedClipboard.h"
#include "tracking/CRWUndoStack.h"

namespace {

constexpr int32_t kPaste = 140;

struct Pasting {
    Pasting() {
        loaded.Load(banded);
        layout = loaded.document->Layouts()->ItemByIndex(1);
        strip = layout->Body()->Detail()->Subsections()->ItemByIndex(1);
        int32_t row = -1;
        loaded.status = strip->Fields()->AddText("t", 0.5, 0.25, 1, 0.5, row, loaded.errorInfo);
        loaded.Check("a field is made");
        field = strip->Fields()->Data()->ID(row);
        documentID = rw::QueryInterface<rw::IServerObject>(loaded.document->VKBDocumentDefinition())->ID();
        loaded.document->UndoStack()->Clear();
    }
    std::string Xml() { return loaded.Xml(); }
    void Select(int32_t choice) {
        auto& selection = *layout->Selection();
        if (choice == 0) selection.SelectLayout(loaded.errorInfo, loaded.status);
        if (choice == 1) selection.SelectSubsection(strip, loaded.errorInfo, loaded.status);
        if (choice == 2) selection.SelectField(rw::QueryInterface<rw::IRWField>(loaded.document->Storage()->GetObject(field)),
                                               false, loaded.errorInfo, loaded.status);
        loaded.Check("the selection is made");
    }

    rw::fuzz::LoadedDocument loaded;
    rw::server::BandedDefinition banded = loaded.builder.AddBandedDefinition("Pasting");
    std::shared_ptr<rw::CRWLayout> layout;
    std::shared_ptr<rw::CRWSubsection> strip;
    std::string field;
    std::string documentID;
};

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The layout's required width only ever grows, with no undo record, when a paste lands beyond it.
std::string WithoutRequiredWidth(std::string xml) {
    const auto layout = xml.find("<eL ");
    const auto start = layout == std::string::npos ? layout : xml.find(" aW=\"", layout);
    if (start != std::string::npos) xml.erase(start, xml.find('"', start + 5) + 1 - start);
    return xml;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using rw::fuzz::Require;
    if (size < 1) return 0;
    static rw::test::ScopedClipboard clipboard;
    static rw::ScopedComponent quiet{rw::clsid::MessageBox, [] {
                                         return std::make_shared<rw::CMessageBox>(
                                             [](const std::string&, int32_t, const std::string&) { return rw::msgbox::Ok; });
                                     }};
    static Pasting fixture;
    std::string payload = rw::fuzz::TextOf(data + 1, size - 1);
    ReplaceAll(payload, "@DID@", fixture.documentID);
    ReplaceAll(payload, "@S@", fixture.strip->ID());
    fixture.Select(data[0] % 3);
    const std::string before = fixture.Xml();
    bool accepted = true;
    try {
        // Paste reads the clipboard's text only up to its first NUL, so that is what it checks.
        rw::RWClipboardPayload checked(payload.substr(0, payload.find('\0')), fixture.documentID);
    } catch (...) {
        accepted = false;
    }

    clipboard.PutPlainText(payload);
    auto& selection = *fixture.layout->Selection();
    rw::ErrorInfoPtr errorInfo;
    rw::RWStatus status = rw::RWStatus::Failed;
    selection.ExecuteEditCmd(kPaste, rw::Variant(), errorInfo, status);
    auto& undo = *fixture.loaded.document->UndoStack();
    if (!accepted) {
        Require(status == rw::RWStatus::Failed || payload.rfind("<eO", 0) != 0, "a refused payload fails");
        Require(undo.UndoCount() == 0, "a refused payload logs nothing");
        Require(fixture.Xml() == before, "a refused payload changes nothing");
        return 0;
    }
    if (const auto selected = selection.SelectedFields()) {
        for (int32_t at = 1; at <= selected->Count(); ++at) {
            Require(fixture.loaded.document->Storage()->GetObject(*selected->IDAt(at)) != nullptr,
                    "only live fields are selected");
        }
    }
    undo.Undo(undo.UndoCount());
    Require(WithoutRequiredWidth(fixture.Xml()) == WithoutRequiredWidth(before),
            "undoing the paste gives the document back");
    undo.Clear();
    return 0;
}
