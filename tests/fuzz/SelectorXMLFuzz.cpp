// A selector's targets ("eSTs" inside its "eF") and a selector item ("eSI") read from outside text,
// the first byte choosing which. Targets: only IDs of registered objects join, and what an
// accepted list writes reads back into an empty list as the same text. Item: a refused element
// leaves the item exactly as it was; an accepted one writes text that reads back to itself.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzDocuments.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "fields/panels/CRWFieldSelector.h"
#include "fields/panels/CRWSelectorTarget.h"
#include "fields/panels/CRWSelectorItem.h"
#include "fields/panels/CRWSelectorTargets.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutSubsections.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSubsection.h"
#include "platform/xml/XMLDOMDocument.h"
#include "support/FieldKinds.h"
#include "tracking/CRWUndoStack.h"

namespace {

// A selector of the loaded document's first strip and the fields "T1" and "T2" it may target,
// among the document's objects.
struct Fixture {
    // AddNew fills "row", which is then used as the position of the new field in the same
    // collection. The cast gives null if the field is of another kind, and the check after it
    // stops the run there.
    Fixture() {
        loaded.Load(banded);
        const auto fields = loaded.document->Layouts()->ItemByIndex(1)->Subsections()->ItemByIndex(1)->Fields();
        int32_t row = -1;
        fields->Data()->AddNew(rw::RWFieldType::Selector, row, loaded.errorInfo, 0, loaded.status);
        loaded.Check("the selector is made");
        selector = std::dynamic_pointer_cast<rw::CRWFieldSelector>(fields->ItemByIndex(row));
        rw::fuzz::Require(selector && selector->SelectorTargets(), "the selector has its targets");
        // These give an input two fixed IDs that it can name; an ID that is not in the registry
        // must not become a target.
        for (const char* id : {"T1", "T2"}) {
            loaded.document->Storage()->Add1(rw::test::MakeField(rw::RWFieldType::GridGraph, id),
                                             loaded.document->ID(), loaded.errorInfo, loaded.status);
            loaded.Check("a field is registered");
        }
    }
    // Must stay declared before "banded", whose initialiser uses its builder.
    rw::fuzz::LoadedDocument loaded;
    rw::server::BandedDefinition banded = loaded.builder.AddBandedDefinition("Selector");
    std::shared_ptr<rw::CRWFieldSelector> selector;
};

std::string TargetsXML(rw::CRWSelectorTargets& targets) {
    return rw::fuzz::Written([&](rw::CRWStringConcatenator& buffer, rw::ErrorInfoPtr& errorInfo,
                                 rw::RWStatus& status) { targets.SaveToXML(buffer, errorInfo, status); });
}

std::string ItemXML(rw::CRWSelectorItem& item) {
    return rw::fuzz::Written([&](rw::CRWStringConcatenator& buffer, rw::ErrorInfoPtr& errorInfo,
                                 rw::RWStatus& status) { item.SaveToXML(buffer, errorInfo, status); });
}

// Leaves the selector with an empty, constructed list whatever the outcome, because the selector
// is shared by all inputs.
void ReadTargets(Fixture& fixture, const rw::XMLDOMElement& root) {
    using rw::fuzz::Require;
    auto& targets = *fixture.selector->SelectorTargets();
    rw::ErrorInfoPtr errorInfo;
    rw::RWStatus status = rw::RWStatus::Failed;
    targets.LoadFromXML(root, errorInfo, status);
    auto& storage = *fixture.loaded.document->Storage();
    // Checked before the status is looked at, so it also holds for targets that a refused list may
    // have kept.
    for (int32_t position = 1; position <= targets.Count(); ++position) {
        Require(storage.GetObject(targets.Item(position)->TargetObjectID()) != nullptr,
                "only registered objects become targets");
    }
    if (status == rw::RWStatus::Done) {
        const std::string written = TargetsXML(targets);
        // Terminate empties the list and Construct binds it to the same selector again. Without
        // this pair the second read would meet the targets of the first, and the texts could not
        // be compared fairly.
        targets.Terminate(rw::TerminateMode{});
        targets.Construct(*fixture.loaded.document, *fixture.selector, errorInfo, status);
        rw::XMLDOMDocument again;
        // The list writes only its own element, while the reader looks for it inside a field
        // element, so the text is wrapped in "eF" before it is read back.
        Require(again.LoadXML("<eF>" + written + "</eF>"), "the written list parses");
        targets.LoadFromXML(again.DocumentElement(), errorInfo, status);
        Require(status == rw::RWStatus::Done && TargetsXML(targets) == written, "the list reads back");
    }
    // Needed on both paths: after an accepted list it clears the second read, after a refused one
    // whatever was kept.
    targets.Terminate(rw::TerminateMode{});
    targets.Construct(*fixture.loaded.document, *fixture.selector, errorInfo, status);
    Require(targets.Count() == 0, "the list is empty again");
}

// Both items are locals that are never put into the registry, so nothing has to be removed
// afterwards.
void ReadItem(Fixture& fixture, const rw::XMLDOMElement& root) {
    using rw::fuzz::Require;
    rw::CRWSelectorItem item;
    rw::ErrorInfoPtr errorInfo;
    rw::RWStatus status = rw::RWStatus::Failed;
    item.Construct(*fixture.loaded.document, "ITEM", errorInfo, status);
    // The text of a freshly constructed item, which a refused element must leave unchanged.
    const std::string before = ItemXML(item);
    item.LoadFromXML(root, errorInfo, status);
    const std::string after = ItemXML(item);
    if (status != rw::RWStatus::Done) {
        Require(after == before, "a refused element changes nothing");
        return;
    }
    rw::XMLDOMDocument again;
    Require(again.LoadXML(after), "the written item parses");
    rw::CRWSelectorItem copy;
    // The copy gets another ID than the first item, so the texts can match only if they do not
    // depend on the ID given to Construct.
    copy.Construct(*fixture.loaded.document, "COPY", errorInfo, status);
    copy.LoadFromXML(again.DocumentElement(), errorInfo, status);
    Require(status == rw::RWStatus::Done && ItemXML(copy) == after, "the item reads back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without this, an empty input would be read at data[0], and size - 1 would wrap round to the
    // largest size_t.
    if (size < 1) return 0;
    rw::XMLDOMDocument xml;
    if (!xml.LoadXML(rw::fuzz::TextOf(data + 1, size - 1))) return 0;
    // Built only once a text has parsed, so input that is no XML never costs a document.
    static Fixture fixture;
    // An even first byte, such as 2, goes to the targets and an odd one, such as 3, to the item;
    // the text starts at the second byte.
    if (data[0] % 2 == 0) {
        ReadTargets(fixture, xml.DocumentElement());
    } else {
        ReadItem(fixture, xml.DocumentElement());
    }
    // The document outlives the input, so commands recorded during the read would otherwise pile
    // up from one input to the next.
    fixture.loaded.document->UndoStack()->Clear();
    return 0;
}
