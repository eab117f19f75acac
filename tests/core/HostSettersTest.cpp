// What a host hears when a let of a strip, a field, a layout or the document refuses its value:
// each refusal is raised, reported to the error reporter, or (where the header names the rule)
// passed over without a word, as the interface's header says; never two of these, and the old
// value is kept.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "reportwriting/IZEPRWDocumentProperties.h"
#include "reportwriting/IZEPRWLayoutProperties.h"
#include "reportwriting/RWError.h"
#include "support/ErrorOf.h"
#include "support/HostDocument.h"
#include "support/TrackedDocument.h"
#include "tracking/CRWUndoStack.h"

namespace rw {
namespace {

// How the host hears of a refused value.
enum class Heard {
    Raised,       // a ComError 5, nothing reported
    Reported,     // one report of error 5 to the error reporter, nothing raised
    Ignored,      // neither: the header names the rule that passes the value over
    ChangedBack,  // neither, but the host is told the property changed and reads the old value
};

// One row of the table the test walks. Both functions are closures over the same object, so the
// test can run a let and read its property back without knowing the object's type or the type of
// the value.
struct Refusal {
    std::string setter;
    std::string value;  // as the failure message shows it
    Heard heard;
    // Gives the property as text, so that old and new values of every type are compared as
    // strings.
    std::function<std::string()> read;
    std::function<void()> let;
};

// A value as a failure message shows it: a text's bytes outside printable ASCII as \xHH.
std::string Shown(const std::string& text) {
    std::string shown;
    // The byte is taken as unsigned: a signed char would make 0xFF negative, which would fail to
    // match the range below as intended and print as more than two hex digits.
    for (const unsigned char byte : text) {
        if (byte >= 0x20 && byte < 0x7F) {
            shown += static_cast<char>(byte);
            continue;
        }
        // Room for the backslash, the x, two hex digits and the closing NUL. The byte 0xC3, for
        // example, becomes the four characters \xC3.
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        shown += escaped;
    }
    return shown;
}
// Takes every type other than std::string, for which the overload above is the better match. An
// object pointer is shown as its address, which is enough to tell whether it is still the same
// object.
template <class Value>
std::string Shown(const Value& value) {
    std::ostringstream shown;
    // Seventeen significant digits tell any two different doubles apart. With the stream's default
    // of six, 0.1 and 0.10000001 would both print as 0.1 and a changed value could pass as kept.
    shown.precision(17);
    shown << value;
    return shown.str();
}

// Texts that are no valid UTF-8 or hold a NUL. The first needs its length of 14 spelled out, since
// a string built from the bare literal would end at the NUL and be the harmless "a NUL ".
const std::vector<std::string> kUnkeepableTexts = {
    std::string("a NUL \0 inside", 14),
    "a stray \xFF byte",
    "cut \xC3",          // a two-byte character cut short
    "cut \xE2\x82",      // a three-byte one
};
// The lets that treat negative infinity differently from the other two, such as LineLength, list
// their values themselves instead of using this.
const std::vector<double> kNotFinite = {std::nan(""), std::numeric_limits<double>::infinity(),
                                        -std::numeric_limits<double>::infinity()};
const std::vector<int32_t> kNoGradientVariant = {-1, 6};

// One row per value, for the let `set` of `object` whose get is `get`.
template <class Object, class Get, class Set, class Value>
void AddRows(std::vector<Refusal>& rows, const std::string& setter, Heard heard, const std::shared_ptr<Object>& object,
             Get get, Set set, const std::vector<Value>& values) {
    // Each value gets a row of its own, so a failure names both the setter and the value.
    for (const Value& value : values) {
        // The closures copy the shared pointer and the value, because the rows outlive the
        // function that builds them and often its local object too. The member is called through
        // (*object).* since std::shared_ptr has no ->* operator.
        rows.push_back({setter, Shown(value), heard, [object, get] { return Shown(((*object).*get)()); },
                        [object, set, value] { ((*object).*set)(value); }});
    }
}

// The rows of several lets of one object alike: (name, get, let) each.
template <class Object, class Get, class Set, class Value>
void AddEach(std::vector<Refusal>& rows, const std::string& owner, Heard heard, const std::shared_ptr<Object>& object,
             std::initializer_list<std::tuple<const char*, Get, Set>> lets, const std::vector<Value>& values) {
    // An initializer list holds one element type, so the lets of one call must share their get and
    // set signatures. That is why texts and doubles go in separate calls. The owner and name join
    // to a label such as "strip Height".
    for (const auto& [name, get, set] : lets) AddRows(rows, owner + " " + name, heard, object, get, set, values);
}

// Each part below only builds rows. No let under test runs until the test walks the table, so the
// parts may be built in one go from the objects of the base fixture.
class HostSetters : public test::HostDocument {
protected:
    // A strip's lets report a bad text or number to the error reporter, where a field's lets raise
    // for the same values.
    std::vector<Refusal> StripRows() {
        std::vector<Refusal> rows;
        using S = IZEPRWSubsection;
        AddRows(rows, "strip Tooltip", Heard::Reported, strip, &S::Tooltip, &S::SetTooltip, kUnkeepableTexts);
        // The auto makes this an initializer list whose tuples live as long as the variable, so
        // the same three lets can serve two calls with different outcomes.
        const auto limits = {std::tuple{"Height", &S::Height, &S::SetHeight},
                             std::tuple{"MaxHeight", &S::MaxHeight, &S::SetMaxHeight},
                             std::tuple{"MaxWidth", &S::MaxWidth, &S::SetMaxWidth}};
        AddEach(rows, "strip", Heard::Reported, strip, limits, kNotFinite);
        // A limit below zero is passed over in silence, while one that is not finite is reported.
        // Negative infinity counts as not finite here, so it belongs to the call above.
        AddEach(rows, "strip", Heard::Ignored, strip, limits, std::vector{-0.5});
        // Width stands apart from the three limits because it shares only their refusal of numbers
        // that are not finite. The table makes no claim about a negative Width.
        AddRows(rows, "strip Width", Heard::Reported, strip, &S::Width, &S::SetWidth, kNotFinite);
        AddRows(rows, "strip GradientVariant", Heard::Reported, strip, &S::GradientVariant, &S::SetGradientVariant,
                kNoGradientVariant);
        return rows;
    }

    std::vector<Refusal> FieldRows() {
        std::vector<Refusal> rows;
        using F = IZEPRWField;
        // The text field's common face serves for the lets that fields of different kinds share.
        // The lets that belong to one kind are in the two functions after this one.
        const auto field = text->FieldInfo();
        AddEach(rows, "field", Heard::Raised, field,
                {std::tuple{"Name", &F::Name, &F::SetName}, std::tuple{"Tooltip", &F::Tooltip, &F::SetTooltip}},
                kUnkeepableTexts);
        AddEach(rows, "field", Heard::Raised, field,
                {std::tuple{"Height", &F::Height, &F::SetHeight}, std::tuple{"Left", &F::Left, &F::SetLeft},
                 std::tuple{"Top", &F::Top, &F::SetTop}, std::tuple{"Width", &F::Width, &F::SetWidth}},
                kNotFinite);
        AddRows(rows, "field GradientVariant", Heard::Raised, field, &F::GradientVariant, &F::SetGradientVariant,
                kNoGradientVariant);
        // These are well-formed texts that do not serve as a name: empty, blank, too long, or
        // holding a backslash, quote or bracket. Unlike the broken texts above they raise nothing,
        // but the host must get one change event and then read the old name.
        AddRows(rows, "field Name", Heard::ChangedBack, field, &F::Name, &F::SetName,
                std::vector<std::string>{"", "   ", std::string(251, 'n'), "back\\slash", "a \"quote\"",
                                         "[bracket", "bracket]"});
        AddEach(rows, "field", Heard::Ignored, field,
                {std::tuple{"HeightMode", &F::HeightMode, &F::SetHeightMode},
                 std::tuple{"WidthMode", &F::WidthMode, &F::SetWidthMode}},
                std::vector{-1});
        // Places in the z-order run from 1 to the number of fields, so these two lie just outside
        // either end: with seven fields they are 0 and 8. The count is read while the rows are
        // built, which holds because no row adds or removes a field.
        AddRows(rows, "field ZOrder", Heard::Ignored, field, &F::ZOrder, &F::SetZOrder,
                std::vector{0, fields->Count() + 1});
        return rows;
    }

    std::vector<Refusal> SimpleKindRows() {
        std::vector<Refusal> rows;
        using T = IZEPRWFieldText;
        AddEach(rows, "text", Heard::Raised, text,
                {std::tuple{"FilterDetailsFormatting", &T::FilterDetailsFormatting, &T::SetFilterDetailsFormatting},
                 std::tuple{"FontName", &T::FontName, &T::SetFontName},
                 std::tuple{"Hyperlink", &T::Hyperlink, &T::SetHyperlink},
                 std::tuple{"NFCurrencySymbol", &T::NFCurrencySymbol, &T::SetNFCurrencySymbol},
                 std::tuple{"NFFormat", &T::NFFormat, &T::SetNFFormat}, std::tuple{"Text", &T::Text, &T::SetText}},
                kUnkeepableTexts);
        AddEach(rows, "text", Heard::Raised, text,
                {std::tuple{"PaddingBottom", &T::PaddingBottom, &T::SetPaddingBottom},
                 std::tuple{"PaddingLeft", &T::PaddingLeft, &T::SetPaddingLeft},
                 std::tuple{"PaddingRight", &T::PaddingRight, &T::SetPaddingRight},
                 std::tuple{"PaddingTop", &T::PaddingTop, &T::SetPaddingTop}},
                kNotFinite);
        using I = IZEPRWFieldImage;
        AddEach(rows, "image", Heard::Raised, image,
                {std::tuple{"Hyperlink", &I::Hyperlink, &I::SetHyperlink},
                 std::tuple{"ImageSource", &I::ImageSource, &I::SetImageSource}},
                kUnkeepableTexts);
        using L = IZEPRWFieldLine;
        // Negative infinity is missing here on purpose: for a line's length it is passed over as a
        // negative number, together with -0.5 in the next call, and not raised as one that is not
        // finite.
        AddRows(rows, "line LineLength", Heard::Raised, line, &L::LineLength, &L::SetLineLength,
                std::vector{std::nan(""), std::numeric_limits<double>::infinity()});
        AddRows(rows, "line LineLength", Heard::Ignored, line, &L::LineLength, &L::SetLineLength,
                std::vector{-0.5, -std::numeric_limits<double>::infinity()});
        AddRows(rows, "shape LineWeight", Heard::Ignored, shape, &IZEPRWFieldShape::LineWeight,
                &IZEPRWFieldShape::SetLineWeight, std::vector{0});
        return rows;
    }

    // The kinds with a title, and the selector. The title's lets repeat for the grid/graph and the
    // panel stack because each interface has its own members for them.
    std::vector<Refusal> FramedKindRows() {
        std::vector<Refusal> rows;
        using G = IZEPRWFieldGridGraph;
        AddEach(rows, "grid/graph", Heard::Raised, gridGraph,
                {std::tuple{"Title", &G::Title, &G::SetTitle},
                 std::tuple{"TitleFontName", &G::TitleFontName, &G::SetTitleFontName},
                 std::tuple{"SecondaryDataProviders", &G::SecondaryDataProviders, &G::SetSecondaryDataProviders}},
                kUnkeepableTexts);
        AddRows(rows, "grid/graph TitleHeight", Heard::Raised, gridGraph, &G::TitleHeight, &G::SetTitleHeight,
                kNotFinite);
        AddRows(rows, "grid/graph TitleGradientVariant", Heard::Raised, gridGraph, &G::TitleGradientVariant,
                &G::SetTitleGradientVariant, kNoGradientVariant);
        using P = IZEPRWFieldPanelStack;
        AddEach(rows, "panel stack", Heard::Raised, stack,
                {std::tuple{"Title", &P::Title, &P::SetTitle},
                 std::tuple{"TitleFontName", &P::TitleFontName, &P::SetTitleFontName}},
                kUnkeepableTexts);
        AddRows(rows, "panel stack TitleHeight", Heard::Raised, stack, &P::TitleHeight, &P::SetTitleHeight,
                kNotFinite);
        AddRows(rows, "panel stack TitleGradientVariant", Heard::Raised, stack, &P::TitleGradientVariant,
                &P::SetTitleGradientVariant, kNoGradientVariant);
        using Se = IZEPRWFieldSelector;
        AddEach(rows, "selector", Heard::Raised, selector,
                {std::tuple{"FontName", &Se::FontName, &Se::SetFontName},
                 std::tuple{"SelectorAliasForAll", &Se::SelectorAliasForAll, &Se::SetSelectorAliasForAll},
                 std::tuple{"SelectorSourceID", &Se::SelectorSourceID, &Se::SetSelectorSourceID}},
                kUnkeepableTexts);
        AddRows(rows, "selector SelectorFlashStyle", Heard::Raised, selector, &Se::SelectorFlashStyle,
                &Se::SetSelectorFlashStyle, std::vector{-1, 1000});
        return rows;
    }

    std::vector<Refusal> LayoutRows() {
        std::vector<Refusal> rows;
        using P = IZEPRWLayoutProperties;
        const auto properties = layout->Properties();
        AddRows(rows, "layout Name", Heard::Raised, properties, &P::Name, &P::SetName, kUnkeepableTexts);
        // An empty name is valid text, so it is not raised like the broken ones above; it is
        // simply not taken.
        AddRows(rows, "layout Name", Heard::Ignored, properties, &P::Name, &P::SetName, std::vector<std::string>{""});
        AddEach(rows, "layout", Heard::Raised, properties,
                {std::tuple{"MarginBottom", &P::MarginBottom, &P::SetMarginBottom},
                 std::tuple{"MarginLeft", &P::MarginLeft, &P::SetMarginLeft},
                 std::tuple{"MarginRight", &P::MarginRight, &P::SetMarginRight},
                 std::tuple{"MarginTop", &P::MarginTop, &P::SetMarginTop},
                 std::tuple{"PageHeight", &P::PageHeight, &P::SetPageHeight},
                 std::tuple{"PageWidth", &P::PageWidth, &P::SetPageWidth},
                 std::tuple{"ScalePercentage", &P::ScalePercentage, &P::SetScalePercentage},
                 std::tuple{"Width", &P::Width, &P::SetWidth}},
                kNotFinite);
        // Here NaN shares the fate of the out-of-range factors 0.2 and 4.5 and is passed over,
        // whereas the margins and page sizes above raise for it.
        AddRows(rows, "layout ZoomFactor", Heard::Ignored, properties, &P::ZoomFactor, &P::SetZoomFactor,
                std::vector{0.2, 4.5, std::nan("")});
        // A dataset of another document, loaded from the same definition.
        other->Load(session, grouped.definition, false, errorInfo, status);
        // Both documents come from one definition, so the ID of this document's dataset also finds
        // one in the other document. It is a different object, which is what the let must notice.
        const auto foreign = QueryInterface<IZEPRWDatasets>(other->Datasets())->Item(sales->ID());
        // Written out by hand because the value is an object: AddRows would show it as a bare
        // address in the failure message. The read compares addresses, so even a dataset with an
        // equal ID would count as a change.
        rows.push_back({"layout DefaultDataset", "another document's dataset", Heard::Reported,
                        [this] { return Shown(layout->DefaultDataset().get()); },
                        [this, foreign] { layout->SetDefaultDataset(foreign); }});
        return rows;
    }

    std::vector<Refusal> DocumentRows() {
        std::vector<Refusal> rows;
        using D = IZEPRWDocumentProperties;
        // The document hands out its properties under a general interface, so the typed one has to
        // be asked for before its members can be named.
        const auto properties = QueryInterface<D>(face->Properties());
        AddEach(rows, "document", Heard::Raised, properties,
                {std::tuple{"FilterDetailsFormatting", &D::FilterDetailsFormatting, &D::SetFilterDetailsFormatting},
                 std::tuple{"TOCFontName", &D::TOCFontName, &D::SetTOCFontName},
                 std::tuple{"TOCTitle", &D::TOCTitle, &D::SetTOCTitle}},
                kUnkeepableTexts);
        AddEach(rows, "document", Heard::Raised, properties,
                {std::tuple{"GridX", &D::GridX, &D::SetGridX}, std::tuple{"GridY", &D::GridY, &D::SetGridY},
                 std::tuple{"Width", &D::Width, &D::SetWidth}},
                kNotFinite);
        return rows;
    }

    // Every row of the parts above.
    std::vector<Refusal> Rows() {
        std::vector<Refusal> rows;
        // The parts have the same signature, so a new one is added by naming it in this list. A
        // part left out would compile and go untested.
        for (auto part : {&HostSetters::StripRows, &HostSetters::FieldRows, &HostSetters::SimpleKindRows,
                          &HostSetters::FramedKindRows, &HostSetters::LayoutRows, &HostSetters::DocumentRows}) {
            auto more = (this->*part)();
            rows.insert(rows.end(), more.begin(), more.end());
        }
        return rows;
    }

    // A member and not a local of LayoutRows, so that the other document is still there when the
    // row with its dataset runs.
    std::shared_ptr<IZEPRWDocument> other = ZEPRWFactory::Create()->NewZEPRWDocument();
};

TEST_F(HostSetters, EveryRefusedValueIsKeptAndHeardOnceAsItsHeaderSays) {
    // The rows come first because building them loads the other document, and that load writes the
    // status checked next.
    const std::vector<Refusal> rows = Rows();
    ASSERT_EQ(status, RWStatus::Done) << "the other document did not load";
    // Registered only after the rows are built, so nothing that happens during the building is
    // counted.
    const auto events = std::make_shared<test::EventRecorder>();
    face->Observable()->Register(events, 1);
    for (const Refusal& row : rows) {
        SCOPED_TRACE(row.setter + " <- " + row.value);
        const std::string before = row.read();
        // The reporter and the recorder gather entries over the whole loop, so each row is judged
        // by how much they grow during its own let and not by their totals.
        const size_t reports = reporter->Records().size();
        const size_t heard = events->heard.size();
        // A refused value must not leave a step the user could undo.
        const int32_t steps = document->UndoStack()->UndoCount();

        // Gives the number of the ComError the let raised, or 0 if it raised none, so raising and
        // not raising are checked by one comparison.
        const int32_t raised = test::ErrorOf<ComError>(row.let);
        const size_t reported = reporter->Records().size() - reports;

        EXPECT_EQ(row.read(), before);
        EXPECT_EQ(document->UndoStack()->UndoCount(), steps);
        EXPECT_EQ(raised, row.heard == Heard::Raised ? 5 : 0);
        EXPECT_EQ(reported, row.heard == Heard::Reported ? 1u : 0u);
        // The check above does not stop the test when it fails, so the count is asked again before
        // looking at the last record, which may not exist or may belong to an earlier row.
        if (row.heard == Heard::Reported && reported == 1) {
            EXPECT_EQ(reporter->Records().back().number, 5);
        }
        const size_t told = events->heard.size() - heard;
        // The other three outcomes must send no event at all, so a let that raises or reports and
        // also announces a change fails here.
        EXPECT_EQ(told, row.heard == Heard::ChangedBack ? 1u : 0u);
        if (row.heard == Heard::ChangedBack && told == 1) {
            EXPECT_EQ(events->heard.back().id, static_cast<int32_t>(RWDocumentEvent::ChangeFieldsProps));
        }
    }
}

}  // namespace
}  // namespace rw
