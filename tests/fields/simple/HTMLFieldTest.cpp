/*
 * Checks a field that holds both a text and an address, with a type that decides which of them is
 * offered. Changes by id, pasted XML, formats and the host face are each tried against the same
 * starting content, and the saved XML is compared to see what moved. The type restricts only what
 * is offered: the setters and ChangeProperty store either value whatever it says. How much of the
 * content a load replaces depends on its mask or mode.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CRWStringConcatenator.h"
#include "fields/SharedFieldFixture.h"
#include "fields/simple/CRWFieldHTML.h"
#include "fields/simple/CRWFieldHTMLFace.h"
#include "platform/xml/XMLDOMDocument.h"
#include "support/SparseFormat.h"

namespace rw {
namespace {

using Texts = std::vector<std::string>;

class HTMLField : public test::SharedFields {
protected:
    // Text and address are both filled in for any type, so a test can notice when the one not in
    // use is lost. The values go straight into the record.
    std::shared_ptr<CRWFieldHTML> HTML(int32_t type = 0) {
        auto html = AddKind<CRWFieldHTML>(RWFieldType::HTML);
        data->SetHTMLType(html->RowIndex(), type);
        data->SetHTMLText(html->RowIndex(), "<b>hi</b>");
        data->SetURL(html->RowIndex(), "http://page");
        return html;
    }
    // Keeps only the part from the eS element on, so two different fields can be compared by their
    // own values. If that element were missing, substr would throw and the test would fail.
    std::string Saved(CRWFieldHTML& html) {
        CRWStringConcatenator buffer;
        EXPECT_EQ(html.SaveToXML(buffer, errorInfo), RWStatus::Done);
        const std::string xml = buffer.GetString();
        return xml.substr(xml.find("<eS"));
    }
    XMLDOMDocument parsed;
};

TEST_F(HTMLField, TheTypeDecidesWhetherTextOrAddressIsOffered) {
    struct Case {
        int32_t type;
        bool text, url;
    };
    // Type 0 offers the address, 1 the text and 2 neither, while the font size (38) is supported
    // under all three.
    for (const Case& c : {Case{0, false, true}, Case{1, true, false}, Case{2, false, false}}) {
        SCOPED_TRACE(c.type);
        auto html = HTML(c.type);
        EXPECT_EQ(html->Supports(62), c.text);
        EXPECT_EQ(html->Supports(191), c.url);
        EXPECT_TRUE(html->Supports(38));
    }
}

TEST_F(HTMLField, ChangePropertyIgnoresTheTypeAndTheTypeKeepsTheContent) {
    auto html = HTML(0);
    Forget();
    EXPECT_EQ(html->ChangeProperty(62, Variant("<i>new</i>"), errorInfo), RWStatus::Done);
    EXPECT_EQ(html->HTMLText(), "<i>new</i>");
    // The record joins old and new text with ">", so the middle of "62:<b>hi</b>><i>new</i>" has
    // the tag's own bracket followed by the separator.
    EXPECT_EQ(Records(), (Texts{"62:<b>hi</b>><i>new</i>"}));
    EXPECT_EQ(Notified(), (Texts{"62@" + html->ID()}));
    // Going to type 1 and back must not clear the text or the address.
    html->SetHTMLType(1);
    html->SetHTMLType(0);
    EXPECT_EQ(html->HTMLText(), "<i>new</i>");
    EXPECT_EQ(html->URL(), "http://page");
    Forget();
    const std::string before = Saved(*html);
    // A type that does not convert fails, while an id that does not apply here reports Done.
    // Neither changes the saved XML or leaves a record.
    EXPECT_EQ(html->ChangeProperty(63, Variant("web"), errorInfo), RWStatus::Failed);
    EXPECT_EQ(html->ChangeProperty(147, Variant(int32_t{1}), errorInfo), RWStatus::Done);
    EXPECT_EQ(Saved(*html), before);
    EXPECT_TRUE(Records().empty());
}

TEST_F(HTMLField, PastedFormattingNeverTouchesTheContent) {
    auto html = HTML(1);
    html->SetFontName("Verdana");
    html->SetFontSize(14);
    // The XML carries content as well as formatting. Mask 4 must take only the formatting, and the
    // missing font size falls back to 10 while the missing name is kept. Mask -1 has every bit
    // set, so the second load brings in text, type and address too.
    const std::string xml = R"(<eF><eC/><eS aFB="True" aHA="2" aHTx="other" aHTy="0" aU="http://other"/></eF>)";
    ASSERT_EQ(html->LoadFromXML(Parse(parsed, xml), 4, 0, errorInfo), RWStatus::Done);
    EXPECT_TRUE(html->FontBold());
    EXPECT_EQ(html->HorizontalAlignment(), 2);
    EXPECT_EQ(html->FontSize(), 10);
    EXPECT_EQ(html->FontName(), "Verdana");
    EXPECT_EQ(html->HTMLText(), "<b>hi</b>");
    EXPECT_EQ(html->HTMLType(), 1);
    EXPECT_EQ(html->URL(), "http://page");
    ASSERT_EQ(html->LoadFromXML(Parse(parsed, xml), -1, 0, errorInfo), RWStatus::Done);
    EXPECT_EQ(html->HTMLText(), "other");
    EXPECT_EQ(html->HTMLType(), 0);
    EXPECT_EQ(html->URL(), "http://other");
    // A value that does not convert leaves the field as it was.
    const std::string before = Saved(*html);
    Forget();
    // aFB is valid and comes first, so an unchanged field shows that values are converted before
    // any is stored.
    EXPECT_EQ(html->LoadFromXML(Parse(parsed, R"(<eF><eC/><eS aFB="False" aFS="big"/></eF>)"), 4, 0, errorInfo),
              RWStatus::Failed);
    EXPECT_EQ(Saved(*html), before);
    EXPECT_TRUE(Records().empty());
}

TEST_F(HTMLField, AFormatGivesContentTypeAndAlignmentByMode) {
    test::SparseFormat format;
    format.Put("FormattingHTML", "HTMLText", Variant("<p/>"));
    format.Put("FormattingHTML", "URL", Variant("http://f"));
    format.Put("FormattingHTML", "HTMLType", Variant(int32_t{1}));
    format.Put("FormattingAlignment", "Horizontal", Variant(int32_t{2}));
    format.Put("FormattingFont", "Size", Variant(int32_t{20}));
    // The format lives on the stack, so the shared pointer gets a deleter that does nothing. It
    // must not be used after this test returns.
    const auto shared = std::shared_ptr<IFormatObject>(&format, [](IFormatObject*) {});
    struct Case {
        int32_t mode;
        std::string text;
        int32_t type;
    };
    // Mode 0 takes text and type, 1 the type alone, and 2 neither; the alignment comes over in all
    // three. Each case starts with a fresh field of type 0, so an earlier load cannot lend it a
    // value.
    for (const Case& c : {Case{0, "<p/>", 1}, Case{1, "<b>hi</b>", 1}, Case{2, "<b>hi</b>", 0}}) {
        SCOPED_TRACE(c.mode);
        auto html = HTML(0);
        ASSERT_EQ(html->LoadFromFormat(shared, c.mode, errorInfo), RWStatus::Done);
        EXPECT_EQ(html->HTMLText(), c.text);
        EXPECT_EQ(html->HTMLType(), c.type);
        EXPECT_EQ(html->HorizontalAlignment(), 2);
        EXPECT_EQ(html->FontSize(), 0);  // no font comes from a format
    }
    // The apply-defaults command may pass no format at all: nothing of the kind's is read.
    auto html = HTML(1);
    html->SetHorizontalAlignment(2);
    EXPECT_EQ(html->LoadFromFormat(nullptr, 1, errorInfo), RWStatus::Done);
    EXPECT_EQ(html->HTMLType(), 1);
    EXPECT_EQ(html->HTMLText(), "<b>hi</b>");
    EXPECT_EQ(html->HorizontalAlignment(), 2);
}

TEST_F(HTMLField, OffersAppendAndTheFaceIsOneObject) {
    auto html = HTML(0);
    // The list starts with a 7 to show that offers are appended: it ends as 7, 0, 2. A caller that
    // wants only the offers has to pass an empty list.
    std::vector<Variant> values{Variant(int32_t{7})};
    html->QuerySupportedValues(58, values);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[1], Variant(int32_t{0}));
    EXPECT_EQ(values[2], Variant(int32_t{2}));
    EXPECT_TRUE(Offered(*html, 61).empty());
    const auto kindFace = html->Face();
    // Casting to a reference throws if the face is of another class. For this kind the face, its
    // FieldInfo and its Special are one object.
    auto& face = dynamic_cast<CRWFieldHTMLFace&>(*kindFace);
    EXPECT_EQ(face.FieldInfo(), std::shared_ptr<IZEPRWField>(kindFace));
    EXPECT_EQ(kindFace->Special(), UnknownPtr(kindFace));
    face.SetURL("http://face");  // whatever the type says
    EXPECT_EQ(html->URL(), "http://face");
    // Builds a second handle from the row alone; it must come out as the HTML kind and carry the
    // same id.
    const auto handle = MakeFieldHandle(*document, data, html->RowIndex());
    EXPECT_TRUE(std::dynamic_pointer_cast<CRWFieldHTML>(handle));
    EXPECT_EQ(handle->ID(), html->ID());
}

TEST_F(HTMLField, EveryOwnValueSurvivesSaveAndLoad) {
    auto html = HTML(1);
    html->SetFontBold(true);
    html->SetFontCharset(3);
    html->SetFontItalic(true);
    // The ampersands, quotes and angle brackets in name, text and address would break the XML
    // unless they are escaped on saving and restored on loading.
    html->SetFontName("Lucida & Co");
    html->SetFontSize(13);
    html->SetFontStrikethru(true);
    html->SetFontUnderline(true);
    html->SetForeColor(65280);
    html->SetHorizontalAlignment(1);
    html->SetHTMLText("<a href=\"x\">link</a>");
    html->SetURL("http://x?a=1&b=2");
    CRWStringConcatenator buffer;
    ASSERT_EQ(html->SaveToXML(buffer, errorInfo), RWStatus::Done);
    // The copy starts with another type and text, so equal XML afterwards can only come from the
    // load. Mask -1 is needed because a narrower one such as 4 leaves the content out.
    auto copy = HTML(0);
    ASSERT_EQ(copy->LoadFromXML(Parse(parsed, buffer.GetString()), -1, 0, errorInfo), RWStatus::Done);
    EXPECT_EQ(Saved(*copy), Saved(*html));
    EXPECT_EQ(copy->HTMLText(), "<a href=\"x\">link</a>");
}

}  // namespace
}  // namespace rw
