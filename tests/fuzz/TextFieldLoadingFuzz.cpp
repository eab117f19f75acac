// A field element pasted onto a text or an HTML field (format pasting and undo read the kinds' own
// "eS" attributes so), kind and masks chosen by the first two bytes: whatever the element, the
// dependent-property rules are on again afterwards; a refused element says why and leaves the
// field exactly as it was; an accepted one leaves the number-format codes within their clamps.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "FuzzDocuments.h"
#include "fields/CRWFieldsData.h"
#include "fields/simple/CRWFieldHTML.h"
#include "fields/simple/CRWFieldText.h"
#include "platform/xml/XMLDOMDocument.h"
#include "tracking/CRWUndoStack.h"

namespace {

struct Fixture : rw::fuzz::FieldTable {
    Fixture() {
        Bind(*text, rw::RWFieldType::Text);
        Bind(*html, rw::RWFieldType::HTML);
    }
    std::shared_ptr<rw::CRWFieldText> text = std::make_shared<rw::CRWFieldText>();
    std::shared_ptr<rw::CRWFieldHTML> html = std::make_shared<rw::CRWFieldHTML>();
};

bool Within(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using rw::fuzz::Require;
    static Fixture fixture;
    rw::fuzz::FieldLoadInput input;
    if (!input.Read(data, size)) return 0;
    const bool onHTML = input.choice % 2 == 1;

    // Start within the clamps, so that whatever the element leaves must be within them too.
    auto& table = *fixture.table;
    const int32_t row = fixture.text->RowIndex();
    table.SetNFCategory(row, 0);
    table.SetNFCurrencyPosition(row, 0);
    table.SetNFNegativeNumbers(row, 1);
    rw::CRWFieldKind& field = onHTML ? static_cast<rw::CRWFieldKind&>(*fixture.html) : *fixture.text;
    fixture.document->UndoStack()->Clear();
    const std::string before = fixture.Saved(field);
    rw::ErrorInfoPtr errorInfo;
    const rw::RWStatus status = field.LoadFromXML(input.xml.DocumentElement(), input.what, input.except, errorInfo);
    Require(field.PropagatePropertyChanges(), "the rules are on again");
    if (status != rw::RWStatus::Done) {
        Require(errorInfo != nullptr, "a refused element says why");
        Require(fixture.Saved(field) == before, "a refused element changes nothing");
        return 0;
    }
    if (!onHTML) {
        const int32_t category = fixture.text->NFCategory();
        Require(category == -1 || Within(category, 0, 9), "the category -1 or 0 to 9");
        Require(Within(fixture.text->NFCurrencyPosition(), 0, 3), "the currency position 0 to 3");
        Require(Within(fixture.text->NFNegativeNumbers(), 1, 4), "the negative numbers 1 to 4");
    }
    return 0;
}
