/*
 * Exercises the text field: what its setters store, log and notify, how ChangeProperty converts,
 * how XML and format objects load, and what the face given to a host does. A typical test makes a
 * field with Text(), calls Forget() to drop what the setup logged, acts, and compares Records()
 * ("id:old>new") and Notified() ("id@field"). Where a call must change nothing, the XML from
 * Saved() before and after serves as the snapshot. Order matters throughout, because a hyperlink
 * carries its flag and the underline along with it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWStringConcatenator.h"
#include "fields/SharedFieldFixture.h"
#include "fields/simple/CRWFieldText.h"
#include "fields/simple/CRWFieldTextFace.h"
#include "platform/xml/XMLDOMDocument.h"
#include "properties/modRWProperties.h"
#include "reportwriting/RWError.h"
#include "support/SparseFormat.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/RecordingPaused.h"

namespace rw {
namespace {

using Texts = std::vector<std::string>;

class TextField : public test::SharedFields {
protected:
    std::shared_ptr<CRWFieldText> Text() { return AddKind<CRWFieldText>(RWFieldType::Text); }
    std::string Saved(CRWFieldText& text) {
        CRWStringConcatenator buffer;
        EXPECT_EQ(text.SaveToXML(buffer, errorInfo), RWStatus::Done);
        return buffer.GetString();
    }
    // The saved kind element, to compare two fields.
    std::string SavedStyle(CRWFieldText& text) {
        const std::string xml = Saved(text);
        // Cuts away what precedes the kind element, so that two separate fields can compare equal.
        return xml.substr(xml.find("<eS"));
    }
    // Builds the entry Notified() holds for one property of this field, for example "88@" followed
    // by the field's ID.
    std::string Id(const std::shared_ptr<CRWFieldText>& text, int32_t propertyId) {
        return std::to_string(propertyId) + "@" + text->ID();
    }
    XMLDOMDocument parsed;
};

TEST_F(TextField, ClampsComeAfterTheComparison) {
    struct Case {
        // Member pointers to a setter and its getter, so one loop can drive three different
        // properties.
        void (CRWFieldText::*let)(int32_t);
        int32_t (CRWFieldText::*get)();
        int32_t given, stored;
    };
    // A value out of range becomes a fixed fallback, not the nearest bound: 12 and -5 both turn
    // into category 9, currency position 4 into 0, and 0 and 5 into negative-number style 1.
    // Category -1 is valid and is kept.
    const Case cases[] = {
        {&CRWFieldText::SetNFCategory, &CRWFieldText::NFCategory, 12, 9},
        {&CRWFieldText::SetNFCategory, &CRWFieldText::NFCategory, -1, -1},
        {&CRWFieldText::SetNFCategory, &CRWFieldText::NFCategory, -5, 9},
        {&CRWFieldText::SetNFCategory, &CRWFieldText::NFCategory, 7, 7},
        {&CRWFieldText::SetNFCurrencyPosition, &CRWFieldText::NFCurrencyPosition, 4, 0},
        {&CRWFieldText::SetNFCurrencyPosition, &CRWFieldText::NFCurrencyPosition, 3, 3},
        {&CRWFieldText::SetNFNegativeNumbers, &CRWFieldText::NFNegativeNumbers, 0, 1},
        {&CRWFieldText::SetNFNegativeNumbers, &CRWFieldText::NFNegativeNumbers, 5, 1},
        {&CRWFieldText::SetNFNegativeNumbers, &CRWFieldText::NFNegativeNumbers, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        // Each case gets a new field that is first set to 2. No given value is 2, so each one
        // differs from the stored value and gets past the comparison to the clamp.
        auto text = Text();
        ((*text).*c.let)(2);
        ((*text).*c.let)(c.given);
        EXPECT_EQ(((*text).*c.get)(), c.stored);
    }
    // 12 over a stored 9 differs from it, so 9 is stored, logged and notified again.
    auto text = Text();
    text->SetNFCategory(9);
    Forget();
    text->SetNFCategory(12);
    EXPECT_EQ(Records(), (Texts{"88:9>9"}));
    EXPECT_EQ(Notified(), (Texts{Id(text, 88)}));
}

TEST_F(TextField, PlainLetsStoreLogAndNotifyOnlyARealChange) {
    auto text = Text();
    text->SetFontName("Arial");
    text->SetPaddingTop(1.0000001);
    Forget();
    text->SetFontName("Arial");
    text->SetPaddingTop(1.0000004);  // the same at the library's precision
    EXPECT_TRUE(Records().empty());
    EXPECT_TRUE(Notified().empty());
    // The second value counted as equal, so the first one is still stored, digit for digit.
    EXPECT_DOUBLE_EQ(text->PaddingTop(), 1.0000001);
    text->SetFontName("arial");  // texts compare case-sensitively
    EXPECT_EQ(Records(), (Texts{"37:Arial>arial"}));
    Forget();
    {
        // Pausing the undo recording silences the log only: the size is still stored and the
        // change still notified. The guard's scope ends before the checks.
        RecordingPaused quiet(*document->UndoStack());
        text->SetFontSize(14);
    }
    EXPECT_EQ(text->FontSize(), 14);
    EXPECT_TRUE(Records().empty());
    EXPECT_EQ(Notified(), (Texts{Id(text, 38)}));
}

TEST_F(TextField, TheDirectionIsComparedAsText) {
    auto text = Text();
    // Writes the number 2 straight into the row; the field gives it out as the text "2".
    data->SetTextDirection(text->RowIndex(), 2);
    Forget();
    text->SetTextDirection("2");
    EXPECT_TRUE(Records().empty());
    // "02" is not the same text as "2", so the setter goes on although both convert to 2. The
    // record shows the text as given, while the getter answers the stored number.
    text->SetTextDirection("02");
    EXPECT_EQ(text->TextDirection(), "2");
    EXPECT_EQ(Records(), (Texts{"147:2>02"}));
    EXPECT_EQ(Notified(), (Texts{Id(text, 147)}));
    Forget();
    // Text that is no number throws from the setter, whereas ChangeProperty turns the same failure
    // into a status. Neither leaves a record, so the list below holds only the change to 3.
    EXPECT_THROW(text->SetTextDirection("left"), RWError);
    EXPECT_EQ(text->ChangeProperty(147, Variant("left"), errorInfo), RWStatus::Failed);
    EXPECT_EQ(text->ChangeProperty(147, Variant(int32_t{3}), errorInfo), RWStatus::Done);
    EXPECT_EQ(text->TextDirection(), "3");
    EXPECT_EQ(Records(), (Texts{"147:2>3"}));
}

TEST_F(TextField, AHyperlinkSwitchesTheFlagAndTheUnderlineInOneStep) {
    auto text = Text();
    Forget();
    const int32_t before = Steps();
    text->SetHyperlink("http://a");
    EXPECT_TRUE(text->IsHyperlink());
    EXPECT_TRUE(text->FontUnderline());
    // The records run from the outside in: link 64, flag 68, underline 40. The notifications come
    // in the opposite order, so a listener told about the link already finds the flag and the
    // underline switched.
    EXPECT_EQ(Records(), (Texts{"64:>http://a", "68:False>True", "40:False>True"}));
    EXPECT_EQ(Notified(), (Texts{Id(text, 40), Id(text, 68), Id(text, 64)}));
    // Three records but one undo step, so a single undo takes back the link, its flag and the
    // underline together.
    EXPECT_EQ(Steps(), before + 1);
    // The groups are captioned by the properties' display names, the flag's inside the link's.
    const Texts& captions = services->manager->captions;
    // Guards the two look-ups from the end of the list, which would be out of bounds with fewer
    // than two captions.
    ASSERT_GE(captions.size(), 2u);
    EXPECT_EQ(captions[captions.size() - 2], RWGetPropertyName(64));
    EXPECT_EQ(captions.back(), RWGetPropertyName(68));
    Forget();
    // The flag and the underline are already on, so only the link itself is logged.
    text->SetHyperlink("http://b");
    EXPECT_EQ(Records(), (Texts{"64:http://a>http://b"}));
    Forget();
    text->SetHyperlink("");
    EXPECT_FALSE(text->IsHyperlink());
    EXPECT_FALSE(text->FontUnderline());
    EXPECT_EQ(Records(), (Texts{"64:http://b>", "68:True>False", "40:True>False"}));
    // Three link changes made three steps, although they logged three, one and three records.
    EXPECT_EQ(Steps(), before + 3);
    // The flag while already underlined logs only itself; the underline alone leaves the flag.
    Forget();
    // Underlining first leaves the flag with nothing to change but itself.
    text->SetFontUnderline(true);
    EXPECT_FALSE(text->IsHyperlink());
    Forget();
    text->SetIsHyperlink(true);
    EXPECT_EQ(Records(), (Texts{"68:False>True"}));
}

TEST_F(TextField, TheLinkListIsLoggedAndMarksTheDocumentButNotifiesNobody) {
    auto text = Text();
    // Clears the mark first, so the setter has to be what sets it again.
    document->SetIsDirty(false);
    Forget();
    text->SetHyperlinks("<eHs/>");
    EXPECT_EQ(text->Hyperlinks(), "<eHs/>");
    EXPECT_EQ(Records(), (Texts{"65:><eHs/>"}));
    EXPECT_TRUE(Notified().empty());
    EXPECT_TRUE(document->IsDirty());
}

TEST_F(TextField, HideDuplicatesIsNeverStored) {
    auto text = Text();
    Forget();
    // ChangeProperty accepts property 59 and does nothing with it: no record, no notification.
    EXPECT_EQ(text->ChangeProperty(59, Variant(true), errorInfo), RWStatus::Done);
    EXPECT_TRUE(Records().empty());
    const auto kindFace = text->Face();
    // A reference into the object kindFace owns, so kindFace has to stay alive as long as face is
    // used.
    auto& face = dynamic_cast<CRWFieldTextFace&>(*kindFace);
    face.SetHideDuplicates(false);
    EXPECT_TRUE(Records().empty());
    // Setting true through the face logs and notifies as if it had changed, yet the getter still
    // answers false. A record for 59 is therefore no proof of a stored value.
    face.SetHideDuplicates(true);
    EXPECT_FALSE(face.HideDuplicates());
    EXPECT_EQ(Records(), (Texts{"59:False>True"}));
    EXPECT_EQ(Notified(), (Texts{Id(text, 59)}));
}

TEST_F(TextField, ChangePropertyConvertsOrRefusesWithNothingStored) {
    auto text = Text();
    Forget();
    struct Case {
        int32_t id;
        Variant value;
        RWStatus status;
    };
    // The first two values do not convert and fail. Properties 71 and 215 answer Done but have no
    // effect here, so the saved XML must be the same after all four.
    const Case cases[] = {
        {38, Variant("big"), RWStatus::Failed},   {97, Variant("wide"), RWStatus::Failed},
        {71, Variant(int32_t{1}), RWStatus::Done}, {215, Variant(int32_t{1}), RWStatus::Done},
    };
    const std::string before = Saved(*text);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(text->ChangeProperty(c.id, c.value, errorInfo), c.status);
    }
    EXPECT_EQ(Saved(*text), before);
    EXPECT_TRUE(Records().empty());
    // Values of another type are converted before they are stored: the text "12" becomes size 12,
    // -1 becomes true, the number 42 becomes the text "42". Category 12 also passes through the
    // clamp and ends as 9.
    const Case applied[] = {
        {38, Variant("12"), RWStatus::Done},          {34, Variant(int32_t{-1}), RWStatus::Done},
        {99, Variant("0.5"), RWStatus::Done},         {146, Variant(int32_t{42}), RWStatus::Done},
        {88, Variant(int32_t{12}), RWStatus::Done},
    };
    for (const Case& c : applied) EXPECT_EQ(text->ChangeProperty(c.id, c.value, errorInfo), c.status);
    EXPECT_EQ(text->FontSize(), 12);
    EXPECT_TRUE(text->FontBold());
    EXPECT_DOUBLE_EQ(text->PaddingRight(), 0.5);
    EXPECT_EQ(text->Text(), "42");
    EXPECT_EQ(text->NFCategory(), 9);
    EXPECT_EQ(Offered(*text, 58), (std::vector<int32_t>{0, 2}));
    EXPECT_TRUE(Offered(*text, 61).empty());
    EXPECT_EQ(Offered(*text, 3).size(), 3u);
}

TEST_F(TextField, TheMasksChooseTheGroups) {
    const std::string xml = R"(<eF><eC/><eS aFS="14" aTx="hello"/></eF>)";
    struct Case {
        // The first mask selects groups and the second takes groups away from it, so {4, 4} loads
        // nothing.
        int32_t what, except;
        int32_t size;
        std::string text;
    };
    // The font size belongs to group 4 and the text to another group. A group left out keeps what
    // a new field has, which is size 0 and an empty text, not the defaults used for absent
    // attributes.
    const Case cases[] = {{4, 0, 14, ""}, {-1, 4, 0, "hello"}, {4, 4, 0, ""}, {-1, 0, 14, "hello"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.what) + "/" + std::to_string(c.except));
        auto text = Text();
        ASSERT_EQ(text->LoadFromXML(Parse(parsed, xml), c.what, c.except, errorInfo), RWStatus::Done);
        EXPECT_EQ(text->FontSize(), c.size);
        EXPECT_EQ(text->Text(), c.text);
    }
}

TEST_F(TextField, AbsentAttributesGiveTheirDefaultsOrLeaveTheValue) {
    auto text = Text();
    text->SetFontName("Tahoma");
    text->SetNFFormat("#,##0");
    // With all groups selected, absent attributes fall into two kinds. Size, padding, word wrap
    // and the new-window setting take a default, so the new field's size of 0 becomes 10. The font
    // name and the number format keep their earlier values.
    ASSERT_EQ(text->LoadFromXML(Parse(parsed, "<eF><eC/><eS/></eF>"), -1, 0, errorInfo), RWStatus::Done);
    EXPECT_EQ(text->FontSize(), 10);
    EXPECT_DOUBLE_EQ(text->PaddingBottom(), 1.0);
    EXPECT_TRUE(text->WordWrap());
    EXPECT_TRUE(text->OpenInNewWindow());
    EXPECT_EQ(text->FontName(), "Tahoma");
    EXPECT_EQ(text->NFFormat(), "#,##0");
}

TEST_F(TextField, WithoutItsKindElementNothingIsApplied) {
    auto text = Text();
    text->SetFontSize(14);
    Forget();
    const std::string before = Saved(*text);
    const RWStatus loaded = text->LoadFromXML(Parse(parsed, "<eF><eC/></eF>"), -1, 0, errorInfo);
    // The common part refuses an element without "eS" before anything is applied.
    EXPECT_EQ(loaded, RWStatus::Failed);
    EXPECT_EQ(Saved(*text), before);
    EXPECT_TRUE(Records().empty());
    // Nor from no format at all (the common part keeps its own defaults for that).
    EXPECT_EQ(text->LoadFromFormat(nullptr, 0, errorInfo), RWStatus::Done);
    EXPECT_EQ(text->FontSize(), 14);
    // The values of a new field are still there, so a missing format does not reset anything
    // either.
    EXPECT_EQ(text->NFCategory(), 0);
    EXPECT_TRUE(text->Hyperlink().empty());
}

TEST_F(TextField, ALoadedLinkWithoutItsFlagEndsNotUnderlined) {
    auto text = Text();
    Forget();
    ASSERT_EQ(text->LoadFromXML(Parse(parsed, R"(<eF><eC/><eS aHy="http://a"/></eF>)"), -1, 0, errorInfo),
              RWStatus::Done);
    EXPECT_EQ(text->Hyperlink(), "http://a");
    // The link switches the flag and the underline on; the absent flag attribute then counts as
    // false and switches both off again. Loading the flag before the link would leave them on.
    EXPECT_FALSE(text->IsHyperlink());
    EXPECT_FALSE(text->FontUnderline());
    const Texts heard = Notified();
    // The link's own three notifications have to appear side by side and in this order, anywhere
    // in the list. Switching off again adds at least 40 and 68 once more, hence the minimum of
    // five.
    const Texts linkFirst{Id(text, 40), Id(text, 68), Id(text, 64)};
    ASSERT_GE(heard.size(), 5u);
    EXPECT_TRUE(std::search(heard.begin(), heard.end(), linkFirst.begin(), linkFirst.end()) != heard.end());
}

TEST_F(TextField, AMalformedFragmentChangesNothing) {
    auto text = Text();
    text->SetFontBold(true);
    Forget();
    const std::string before = Saved(*text);
    // Both fragments hold a good bold value ahead of one that does not convert. Bold must still be
    // true afterwards, so the attributes have to be converted before the first one is applied.
    for (const char* xml : {R"(<eF><eC/><eS aFB="False" aBC="255" aFS="big"/></eF>)",
                            R"(<eF><eC/><eS aFB="False" aTD="left"/></eF>)"}) {
        SCOPED_TRACE(xml);
        EXPECT_EQ(text->LoadFromXML(Parse(parsed, xml), 4, 0, errorInfo), RWStatus::Failed);
        EXPECT_EQ(Saved(*text), before);
        EXPECT_TRUE(Records().empty());
        // The early exit must leave the propagation of property changes on.
        EXPECT_TRUE(text->PropagatePropertyChanges());
    }
}

TEST_F(TextField, EveryOwnValueSurvivesSaveAndLoad) {
    auto text = Text();
    // Quotes and angle brackets here, and ampersands further down, are not allowed to stand as
    // they are in an XML attribute, so the round trip also checks the escaping.
    text->SetFilterDetailsFormatting("a \"b\" <c>");
    text->SetFontBold(true);
    text->SetFontCharset(2);
    text->SetFontItalic(true);
    text->SetFontName("Courier & Co");
    text->SetFontSize(17);
    text->SetFontStrikethru(true);
    text->SetForeColor(255);
    text->SetHorizontalAlignment(2);
    text->SetHyperlink("http://x?a=1&b=2");
    text->SetHyperlinks("<eHs><eH/></eHs>");
    text->SetNFCategory(3);
    text->SetNFCurrencyPosition(2);
    text->SetNFCurrencySymbol("€");
    text->SetNFDecimalPlaces(4);
    text->SetNFFormat("0.00%");
    text->SetNFNegativeNumbers(3);
    text->SetNFThousandSeparator(true);
    text->SetOpenInNewWindow(false);
    text->SetPaddingBottom(0.25);
    text->SetPaddingLeft(0.5);
    text->SetPaddingRight(0.75);
    text->SetPaddingTop(2.5);
    // XML parsers turn a literal tab in an attribute into a space, so it only comes back as a tab
    // if it was saved as a character reference.
    text->SetText("line one\tline two");
    text->SetTextDirection("1");
    text->SetWordWrap(false);
    const std::string saved = Saved(*text);
    auto copy = Text();
    ASSERT_EQ(copy->LoadFromXML(Parse(parsed, saved), -1, 0, errorInfo), RWStatus::Done) << saved;
    // Comparing the two saved elements covers all the values set above at once; the checks after
    // it pin down the ones that depend on escaping or on the link.
    EXPECT_EQ(SavedStyle(*copy), SavedStyle(*text));
    EXPECT_EQ(copy->Hyperlink(), "http://x?a=1&b=2");
    EXPECT_EQ(copy->Text(), "line one\tline two");
    // The underline was not set directly on the source: it came with the hyperlink and has to
    // survive the load.
    EXPECT_TRUE(copy->FontUnderline());
}

TEST_F(TextField, AFormatGivesNavigationAndNumbersOnlyInModeZero) {
    test::SparseFormat format;
    format.Put("FormattingNavigation", "Hyperlink", Variant("http://f"));
    format.Put("FormattingNumber", "Category", Variant(int32_t{4}));
    format.Put("FormattingNumber", "DecimalPlaces", Variant(int32_t{3}));
    format.Put("FormattingFont", "Size", Variant(int32_t{16}));
    format.Put("FormattingAlignment", "TextDirection", Variant(int32_t{1}));
    format.Put("FormattingPadding", "TopPadding", Variant(0.5));
    // The deleter does nothing because the format lives on the stack. It is declared before this
    // pointer and so is destroyed after it.
    const auto shared = std::shared_ptr<IFormatObject>(&format, [](IFormatObject*) {});
    // In modes 1 and 2 the font, alignment and padding arrive, but the link stays empty and the
    // decimal places stay 0.
    for (const int32_t mode : {1, 2}) {
        auto text = Text();
        ASSERT_EQ(text->LoadFromFormat(shared, mode, errorInfo), RWStatus::Done);
        EXPECT_EQ(text->Hyperlink(), "");
        EXPECT_EQ(text->NFDecimalPlaces(), 0);
        EXPECT_EQ(text->FontSize(), 16);
        EXPECT_EQ(text->TextDirection(), "1");
        EXPECT_DOUBLE_EQ(text->PaddingTop(), 0.5);
    }
    auto text = Text();
    ASSERT_EQ(text->LoadFromFormat(shared, 0, errorInfo), RWStatus::Done);
    EXPECT_EQ(text->Hyperlink(), "http://f");
    EXPECT_TRUE(text->FontUnderline());
    EXPECT_EQ(text->NFCategory(), 4);
    EXPECT_EQ(text->NFDecimalPlaces(), 3);
    // The item still holds 4, but with its use-default mark set the category loads as -1.
    format.sets->Named("FormattingNumber")->Item("Category")->SetUseDefault(true);
    ASSERT_EQ(text->LoadFromFormat(shared, 0, errorInfo), RWStatus::Done);
    EXPECT_EQ(text->NFCategory(), -1);
    // Without a number set at all the rest still loads.
    test::SparseFormat bare;
    bare.Put("FormattingFont", "Size", Variant(int32_t{9}));
    ASSERT_EQ(text->LoadFromFormat(std::shared_ptr<IFormatObject>(&bare, [](IFormatObject*) {}), 0, errorInfo),
              RWStatus::Done);
    EXPECT_EQ(text->FontSize(), 9);
    // The bare format has no number set, so the -1 from the load before it is kept.
    EXPECT_EQ(text->NFCategory(), -1);
}

TEST_F(TextField, TheHostFaceAndTheKindTable) {
    auto text = Text();
    const auto kindFace = text->Face();
    auto& face = dynamic_cast<CRWFieldTextFace&>(*kindFace);
    EXPECT_EQ(face.FieldInfo(), std::shared_ptr<IZEPRWField>(kindFace));
    EXPECT_EQ(kindFace->Special(), UnknownPtr(kindFace));
    // The face takes and gives the direction as a number, while the field itself gives it as text.
    face.SetTextDirection(1);
    EXPECT_EQ(text->TextDirection(), "1");
    EXPECT_EQ(face.TextDirection(), 1);
    face.SetPaddingTop(0.25);
    // The field answers a failed conversion with a status; its face raises it as a ComError.
    EXPECT_THROW(kindFace->ChangeProperty(38, Variant("big")), ComError);
    // The value readers box the getters' answers.
    EXPECT_EQ(GetFieldPropValue(text, 100), Variant(0.25));
    EXPECT_EQ(GetFieldPropValue(text, 147), Variant("1"));
    // Two lookups, two handles on one row.
    const auto first = MakeFieldHandle(*document, data, text->RowIndex());
    const auto second = MakeFieldHandle(*document, data, text->RowIndex());
    ASSERT_TRUE(std::dynamic_pointer_cast<CRWFieldText>(first));
    // The handles are distinct objects, so comparing pointers does not tell whether two of them
    // stand for the same field; comparing their IDs does.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->ID(), second->ID());
    // Removes the row while the face still refers to it. A later setter call has to raise an error
    // instead of writing.
    Storage().Remove(text->ID(), errorInfo, status);
    EXPECT_THROW(face.SetFontSize(20), ComError);
}

}  // namespace
}  // namespace rw
