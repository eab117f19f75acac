// A clipboard payload whose first field's formatting is pasted (command 141) onto a text field, a
// line and a shape of a loaded document, onto the subset of them the first byte picks. "@DID@"
// in the input stands for the document's own ID. Whatever the outcome, nothing but the selected
// fields changes: a payload that is refused, or holds no field, or does not fit a selected kind,
// leaves the document's XML and its undo history exactly as they were; one that is taken is
// undone, step by step, back to the document as it was (but for a shape's rounded corners, which
// a load changes without an undo record).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzDocuments.h"
#include "core/CRWStorage.h"
#include "editing/CRWLayoutSelection.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsCollection.h"
#include "fields/CRWFieldsData.h"
#include "layout/CRWBody.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "reportwriting/server/IServerObject.h"
#include "support/ScopedClipboard.h"
#include "tracking/CRWUndoStack.h"

namespace {

constexpr int32_t kPasteFormatting = 141;

struct Formatting {
    Formatting() {
        loaded.Load(banded);
        layout = loaded.document->Layouts()->ItemByIndex(1);
        auto& fields = *layout->Body()->Detail()->Subsections()->ItemByIndex(1)->Fields();
        int32_t row = -1;
        loaded.status = fields.AddText("t", 0.5, 0.25, 1, 0.5, row, loaded.errorInfo);
        loaded.Check("a text is made");
        ids.push_back(fields.Data()->ID(row));
        loaded.status = fields.AddLine(2, 0.25, 0, 1, row, loaded.errorInfo);
        loaded.Check("a line is made");
        ids.push_back(fields.Data()->ID(row));
        loaded.status = fields.AddShape(4, 0.25, 1, 0.5, true, row, loaded.errorInfo);
        loaded.Check("a shape is made");
        ids.push_back(fields.Data()->ID(row));
        documentID = rw::QueryInterface<rw::IServerObject>(loaded.document->VKBDocumentDefinition())->ID();
        loaded.document->UndoStack()->Clear();
    }
    std::string Xml() { return loaded.Xml(); }
    // The fields whose bit is set in `choice`; the text when none is.
    void Select(uint8_t choice) {
        std::shared_ptr<rw::CRWFieldsCollection> list;
        loaded.document->GetFieldsCollection(list, loaded.errorInfo, loaded.status);
        for (std::size_t at = 0; at < ids.size(); ++at) {
            if (choice & (1u << at) || (at == 0 && (choice & 7u) == 0)) list->Add(ids[at], loaded.errorInfo, loaded.status);
        }
        layout->Selection()->SelectFields(list, loaded.errorInfo, loaded.status);
        loaded.Check("the fields are selected");
    }

    rw::fuzz::LoadedDocument loaded;
    rw::server::BandedDefinition banded = loaded.builder.AddBandedDefinition("Formatting");
    std::shared_ptr<rw::CRWLayout> layout;
    std::vector<std::string> ids;
    std::string documentID;
};

// A shape's rounded corners change on a load with no undo record, so undo cannot give them back.
std::string WithoutRoundedCorners(std::string xml) {
    static const std::string rounded = " aRC=\"True\"";
    for (auto at = xml.find(rounded); at != std::string::npos; at = xml.find(rounded, at)) xml.erase(at, rounded.size());
    return xml;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using rw::fuzz::Require;
    if (size < 1) return 0;
    static rw::test::ScopedClipboard clipboard;
    static Formatting fixture;
    std::string payload = rw::fuzz::TextOf(data + 1, size - 1);
    for (auto at = payload.find("@DID@"); at != std::string::npos; at = payload.find("@DID@", at))
        payload.replace(at, 5, fixture.documentID);
    fixture.Select(data[0]);
    const std::string before = fixture.Xml();

    clipboard.PutPlainText(payload);
    rw::ErrorInfoPtr errorInfo;
    rw::RWStatus status = rw::RWStatus::Failed;
    fixture.layout->Selection()->ExecuteEditCmd(kPasteFormatting, rw::Variant(), errorInfo, status);
    auto& undo = *fixture.loaded.document->UndoStack();
    if (status != rw::RWStatus::Done) {
        Require(undo.UndoCount() == 0, "a refused payload logs nothing");
        Require(fixture.Xml() == before, "a refused payload changes nothing");
        return 0;
    }
    undo.Undo(undo.UndoCount());
    Require(WithoutRoundedCorners(fixture.Xml()) == WithoutRoundedCorners(before),
            "undoing the pasted formatting gives the document back");
    undo.Clear();
    return 0;
}
