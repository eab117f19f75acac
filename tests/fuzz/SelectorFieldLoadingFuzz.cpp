// A field element pasted onto a selector (format pasting reads its font group), the masks chosen
// by the first two bytes: whatever the element, the dependent-property rules are on again
// afterwards; a refused element says why and leaves the selector exactly as it was.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "FuzzDocuments.h"
#include "fields/CRWFieldsData.h"
#include "fields/panels/CRWFieldSelector.h"
#include "platform/xml/XMLDOMDocument.h"
#include "support/FieldKindEntry.h"
#include "tracking/CRWUndoStack.h"

namespace {

// The record table here belongs to no registered collection, so the registry keeps a stand-in for
// the selector's row while the selector under test is bound to that row.
struct Fixture : rw::fuzz::FieldTable {
    Fixture() {
        rw::test::KindEntry standIn(rw::RWFieldType::Selector, &rw::test::MakeStandIn);
        Bind(*selector, rw::RWFieldType::Selector);
    }
    // The values a paste may change: the font group and the common geometry.
    std::string Saved() {
        auto& s = *selector;
        return std::to_string(s.FontBold()) + std::to_string(s.FontCharset()) + std::to_string(s.FontItalic()) +
               s.FontName() + "|" + std::to_string(s.FontSize()) + std::to_string(s.FontStrikethru()) +
               std::to_string(s.FontUnderline()) + std::to_string(s.ForeColor()) +
               std::to_string(s.HorizontalAlignment()) + std::to_string(s.VerticalAlignment()) + "|" +
               std::to_string(s.Left()) + std::to_string(s.Top()) + std::to_string(s.Width()) +
               std::to_string(s.Height()) + std::to_string(s.BackColor());
    }
    std::shared_ptr<rw::CRWFieldSelector> selector = std::make_shared<rw::CRWFieldSelector>();
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using rw::fuzz::Require;
    static Fixture fixture;
    rw::fuzz::FieldLoadInput input;
    if (!input.Read(data, size)) return 0;
    fixture.document->UndoStack()->Clear();
    const std::string before = fixture.Saved();
    rw::ErrorInfoPtr errorInfo;
    const rw::RWStatus status =
        fixture.selector->LoadFromXML(input.xml.DocumentElement(), input.what, input.except, errorInfo);
    Require(fixture.selector->PropagatePropertyChanges(), "the rules are on again");
    if (status != rw::RWStatus::Done) {
        Require(errorInfo != nullptr, "a refused element says why");
        Require(fixture.Saved() == before, "a refused element changes nothing");
    }
    return 0;
}
