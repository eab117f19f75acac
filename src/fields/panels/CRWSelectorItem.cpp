/*
 * Keeps a selector item's formatting as one array of values, with the table kProperties giving
 * each slot its id, type, starting value, XML attribute and server property. Typed setters and
 * ChangeProperty end in the same few private setters, which store a value and log it to the
 * document's undo stack. Changing the fill or the 3-D effect also adjusts dependent values. The
 * load methods write the array directly, without undo records. Construct must come first, because
 * it fills the array and supplies the document that logging needs.
 */
#include "fields/panels/CRWSelectorItem.h"

#include <optional>
#include <string_view>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWKeepableValue.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWXML.h"
#include "platform/xml/XMLDOMElement.h"
#include "properties/modRWPropSets.h"
#include "properties/modRWProperties.h"
#include "reportwriting/RWError.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/UndoGroup.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWSelectorItem";
// LoadFromFormat and SaveToFormat compare these set names by pointer, not by text. Table rows must
// therefore use these constants; a row with its own literal might never match.
constexpr const char* kBorder = "FormattingBorder";
constexpr const char* kPatterns = "FormattingPatterns";
constexpr int32_t kBackColor = 2;
constexpr int32_t kBorder3DEffect = 9;
constexpr int32_t kOpaque = 0;
constexpr int32_t kTransparent = 1;
constexpr int32_t kGradient = 2;
constexpr int32_t kGradientVariant = 45;

// Fixes the type a slot holds. Whatever is stored must have the row's type, because Same treats
// values of different types as unequal.
enum class Kind { Long, Bool, Text };

// One property of the item. A property without an XML attribute has no `xml`; one the server
// keeps by name has its set and name; `settable` is false for the 3-D colours, which follow from
// the fill and the effect.
struct ItemProperty {
    // The accessors in the header use these ids as literals, so a changed id has to be changed
    // there as well.
    int32_t id;
    Kind kind;
    int32_t constructed;     // the value after Construct (Long and Bool)
    const char* xml;         // attribute of "eSI", or null
    // Stands for an absent attribute and can differ from the constructed value. Property 10 starts
    // at 2 but defaults to 0 here, so a new item writes "aB3DW", and an element without it loads
    // as 0.
    int32_t xmlDefault;
    const char* set;         // server property set, or null
    const char* serverName;  // property of that set, or null
    bool settable;
};

// In the order of the "eSI" attributes.
constexpr std::array<ItemProperty, CRWSelectorItem::kPropertyCount> kProperties{{
    {2, Kind::Long, 16777215, "aBC", 16777215, kPatterns, "FillColor", true},
    {3, Kind::Long, 1, "aBS", 1, kPatterns, "FillStyle", true},
    {5, Kind::Long, 0, "aB3DCB", 0, kBorder, "Border3DBottomColor", false},
    {6, Kind::Long, 0, "aB3DCL", 0, kBorder, "Border3DLeftColor", false},
    {7, Kind::Long, 0, "aB3DCR", 0, kBorder, "Border3DRightColor", false},
    {8, Kind::Long, 0, "aB3DCT", 0, kBorder, "Border3DTopColor", false},
    {9, Kind::Long, 0, "aB3DE", 0, kBorder, "Border3DStyle", true},
    {10, Kind::Long, 2, "aB3DW", 0, kBorder, "Border3DWeight", true},
    {11, Kind::Long, 0, "aBBC", 0, kBorder, "BottomColor", true},
    {12, Kind::Long, 0, "aBBS", 0, kBorder, "BottomStyle", true},
    {13, Kind::Long, 0, "aBLC", 0, kBorder, "LeftColor", true},
    {14, Kind::Long, 0, "aBLS", 0, kBorder, "LeftStyle", true},
    {15, Kind::Long, 0, "aBRC", 0, kBorder, "RightColor", true},
    {16, Kind::Long, 0, "aBRS", 0, kBorder, "RightStyle", true},
    {17, Kind::Long, 0, "aBTC", 0, kBorder, "TopColor", true},
    {18, Kind::Long, 0, "aBTS", 0, kBorder, "TopStyle", true},
    {44, Kind::Long, 8421504, "aGrC", 16777215, kPatterns, "GradientColor", true},
    // The gradient variant travels in the server's gradient set, read and written on its own.
    {kGradientVariant, Kind::Long, 0, "aGrV", 0, nullptr, nullptr, true},
    {34, Kind::Bool, 0, nullptr, 0, nullptr, nullptr, true},
    {35, Kind::Long, 0, nullptr, 0, nullptr, nullptr, true},
    {36, Kind::Bool, 0, nullptr, 0, nullptr, nullptr, true},
    {37, Kind::Text, 0, nullptr, 0, nullptr, nullptr, true},
    {38, Kind::Long, 10, nullptr, 0, nullptr, nullptr, true},
    {39, Kind::Bool, 0, nullptr, 0, nullptr, nullptr, true},
    {40, Kind::Bool, 0, nullptr, 0, nullptr, nullptr, true},
    {42, Kind::Long, 0, nullptr, 0, nullptr, nullptr, true},
    {61, Kind::Long, 0, nullptr, 0, nullptr, nullptr, true},
}};
constexpr const char* kConstructedFontName = "Arial";
// The XML methods walk the first 18 rows by index, so rows with an attribute must come before
// those without. A new attribute row belongs inside this range, and the count must grow with it.
constexpr std::size_t kXMLAttributes = 18;

std::optional<std::size_t> RowOf(int32_t propertyId) {
    for (std::size_t row = 0; row < kProperties.size(); ++row)
        if (kProperties[row].id == propertyId) return row;
    return std::nullopt;
}

Variant Constructed(const ItemProperty& property) {
    switch (property.kind) {
        case Kind::Bool: return Variant(property.constructed != 0);
        // Text rows ignore their `constructed` number; another text property added to the table
        // would also start with this font name.
        case Kind::Text: return Variant(std::string(kConstructedFontName));
        case Kind::Long: break;
    }
    return Variant(property.constructed);
}

// Brings a loosely typed value to the row's type, so that Same can compare it with the stored one.
// It raises if the value does not convert.
Variant Converted(const ItemProperty& property, const Variant& value) {
    switch (property.kind) {
        case Kind::Bool: return Variant(value.ToBool());
        case Kind::Text: return Variant(value.ToString());
        case Kind::Long: break;
    }
    return Variant(value.ToLong());
}

// Equal as the setters compare: text exactly, numbers and flags by value.
bool Same(const Variant& left, const Variant& right) {
    // The type check keeps a text "1" apart from the number 1, which would otherwise compare equal
    // as strings.
    return left.Type() == right.Type() && left.ToString() == right.ToString();
}

}  // namespace

void CRWSelectorItem::Construct(CRWDocument& document, const std::string& id, ErrorInfoPtr& errorInfo,
                                RWStatus& status) {
    RunTraced(kClass, "Construct", errorInfo, status, [&] {
        document_ = &document;
        id_ = id.empty() ? document.NextID() : id;
        // Starting values go straight into the array, so constructing an item leaves nothing to
        // undo.
        for (std::size_t row = 0; row < kProperties.size(); ++row) values_[row] = Constructed(kProperties[row]);
        return RWStatus::Done;
    });
}

CRWUndoStack& CRWSelectorItem::UndoStack() const {
    if (!document_) throw RWError::MissingObject("document");
    return *RWRequire(document_->UndoStack(), "undo log");
}

Variant& CRWSelectorItem::Value(int32_t propertyId) {
    // Passing the door comes before the lookup, so it also happens for an id that is then refused.
    Pass();
    const auto row = RowOf(propertyId);
    if (!row) throw RWError(errors::InvalidProcedureCall, "A selector item has no property " + std::to_string(propertyId));
    return values_[*row];
}

void CRWSelectorItem::Log(int32_t propertyId, const Variant& oldValue, const Variant& newValue) {
    UndoStack().LogCmdFieldProperty(id_, propertyId, oldValue, newValue);
}

void CRWSelectorItem::SetPlain(int32_t propertyId, const Variant& value) {
    Variant& stored = Value(propertyId);
    // The check runs before the comparison and the store, so a refused value leaves both the item
    // and the undo log as they were.
    RWRequireKeepableValue(propertyId, value);
    if (Same(stored, value)) return;
    // `stored` refers to the slot itself, so the old value must be copied before the assignment or
    // the undo record would hold the new value twice.
    const Variant old = stored;
    stored = value;
    Log(propertyId, old, value);
}

void CRWSelectorItem::SetBackColor(int32_t value) {
    // An equal colour is a no-op only if the fill is visible. A new item is transparent (style 1)
    // with colour 16777215; setting 16777215 again still goes on and makes it opaque (style 0).
    if (value == BackColor() && BackStyle() != kTransparent) return;
    // The style change logs its own record, so the group ties it to the colour record and both
    // belong to one step named after the colour.
    UndoGroup group(UndoStack(), RWGetPropertyName(kBackColor));
    if (BackStyle() == kTransparent) SetBackStyle(kOpaque);
    const Variant old = Value(kBackColor);
    Value(kBackColor) = Variant(value);
    // The new colour must already be stored, since the 3-D colours are computed from BackColor().
    Update3DBorderColors();
    Log(kBackColor, old, Variant(value));
}

void CRWSelectorItem::SetGradient(int32_t propertyId, int32_t value) {
    if (propertyId == kGradientVariant) RWRequireGradientVariant(value);
    // Setting a gradient value also switches the fill to gradient, so an equal value is skipped
    // only when that style is already set. On a new item, setting colour 8421504 again changes no
    // colour but moves the style from 1 to 2.
    if (value == Long(propertyId) && BackStyle() == kGradient) return;
    UndoGroup group(UndoStack(), RWGetPropertyName(propertyId));
    const Variant old = Value(propertyId);
    Value(propertyId) = Variant(value);
    SetBackStyle(kGradient);
    Log(propertyId, old, Variant(value));
}

void CRWSelectorItem::SetBorder3DEffect(int32_t value) {
    // Must be worked out before SetPlain, which overwrites the effect it compares with.
    const bool changed = value != Border3DEffect();
    SetPlain(kBorder3DEffect, Variant(value));
    // Turning the effect off (0) keeps the last 3-D colours; they are recomputed at the next
    // change to a non-zero effect.
    if (changed && value != 0) Update3DBorderColors();
}

void CRWSelectorItem::Update3DBorderColors() {
    // A failure in here is reported but not passed on, so the setter that called it still
    // completes. The colours are computed in locals and stored afterwards, so a failing helper
    // leaves all four as they were.
    ReportAndSwallow(kClass, "Update3DBorderColors", 0, [&] {
        // Without an effect the helper leaves the colours as they are.
        int32_t bottom = Long(5), left = Long(6), right = Long(7), top = Long(8);
        RWGet3DBorders(BackColor(), Border3DEffect(), bottom, left, right, top);
        Value(5) = Variant(bottom);
        Value(6) = Variant(left);
        Value(7) = Variant(right);
        Value(8) = Variant(top);
        return 0;
    });
}

void CRWSelectorItem::ChangeProperty(int32_t propertyId, const Variant& value, ErrorInfoPtr& errorInfo,
                                     RWStatus& status) {
    RunTraced(kClass, "ChangeProperty", errorInfo, status, [&] {
        const auto row = RowOf(propertyId);
        // The 3-D colours 5 to 8 are in the table but not settable, so a request for one of them
        // succeeds without effect, just as an unknown id does.
        if (!row || !kProperties[*row].settable) return RWStatus::Done;
        // Conversion comes before any setter, so a value of the wrong kind fails with nothing
        // stored or logged.
        const Variant converted = Converted(kProperties[*row], value);
        // Only properties whose change affects others need their own case. The rest, including the
        // fill style, take the plain compare, store and log.
        switch (propertyId) {
            case kBackColor: SetBackColor(converted.ToLong()); break;
            case kBorder3DEffect: SetBorder3DEffect(converted.ToLong()); break;
            case 44:
            case 45: SetGradient(propertyId, converted.ToLong()); break;
            default: SetPlain(propertyId, converted);
        }
        return RWStatus::Done;
    });
}

Variant CRWSelectorItem::GetPropertyValue(int32_t propertyId) {
    return TracedReportAndSwallow(kClass, "GetPropertyValue", Variant(), [&] {
        const auto row = RowOf(propertyId);
        // Reads the array directly and not through Value, so an unknown id gives Empty where Value
        // would raise, and no door is passed.
        return row ? values_[*row] : Variant();
    });
}

// ---- Server format ----

void CRWSelectorItem::LoadFromFormat(const std::shared_ptr<IFormatObject>& format, ErrorInfoPtr& errorInfo,
                                     RWStatus& status) {
    status = Trapped(kClass, "LoadFromFormat", errorInfo, [&] {
        if (!format) return RWStatus::Done;
        for (const char* setName : {kBorder, kPatterns}) {
            const auto set = RWGetPropertySet(format, setName);
            if (!set) continue;
            // One of the colours 5 to 8 found in the border set is enough to keep the colours as
            // read; they are computed only if the set has none of them.
            bool any3DColor = false;
            for (std::size_t row = 0; row < kProperties.size(); ++row) {
                const ItemProperty& property = kProperties[row];
                Variant value;
                // A property missing from the set keeps the item's current value; no default is
                // put in its place.
                if (property.set != setName || !RWGetPropertyValue(set, property.serverName, value)) continue;
                values_[row] = Variant(value.ToLong());
                any3DColor = any3DColor || (property.id >= 5 && property.id <= 8);
            }
            if (setName == kBorder && !any3DColor) Update3DBorderColors();
            // The variant is read from the format as a whole, but only if the format has a
            // patterns set.
            if (setName == kPatterns) Value(kGradientVariant) = Variant(RWLoadGradientVariant(format));
        }
        return RWStatus::Done;
    });
}

void CRWSelectorItem::SaveToFormat(const std::shared_ptr<IFormatObject>& format, ErrorInfoPtr& errorInfo,
                                   RWStatus& status) {
    status = Trapped(kClass, "SaveToFormat", errorInfo, [&] {
        for (const char* setName : {kBorder, kPatterns}) {
            const auto set = RWGetPropertySet(format, setName);
            if (!set) continue;
            for (std::size_t row = 0; row < kProperties.size(); ++row) {
                const ItemProperty& property = kProperties[row];
                // Only shows whether the property exists; its value is not used. Properties the
                // set lacks are skipped, so saving adds none.
                Variant present;
                if (property.set != setName || !RWGetPropertyValue(set, property.serverName, present)) continue;
                RWSaveVKBPropertyValue(set, property.serverName, Variant(values_[row].ToLong()));
            }
            if (setName == kPatterns && RWSaveGradientVariant(format, GradientVariant(), errorInfo) == RWStatus::Failed) {
                return RWStatus::Failed;
            }
        }
        return RWStatus::Done;
    });
}

// ---- XML ----

void CRWSelectorItem::LoadFromXML(const XMLDOMElement& element, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "LoadFromXML", errorInfo, status, [&] {
        // Every attribute converts before any is taken, so a bad one leaves the item as it was.
        std::array<Variant, kXMLAttributes> read;
        for (std::size_t row = 0; row < kXMLAttributes; ++row) {
            const ItemProperty& property = kProperties[row];
            Variant value;
            RWGetXMLAttributeDefault(value, element, property.xml, Variant(property.xmlDefault));
            read[row] = Variant(value.ToLong());
            if (property.id == kGradientVariant) RWRequireGradientVariant(read[row].ToLong());
        }
        // Only the first 18 slots are replaced. Font, fore colour and alignment have no attributes
        // and keep their values.
        for (std::size_t row = 0; row < kXMLAttributes; ++row) values_[row] = read[row];
        return RWStatus::Done;
    });
}

void CRWSelectorItem::SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "SaveToXML", errorInfo, status, [&] {
        RWStatus written = RWStatus::Failed;
        buffer.Append("<eSI", errorInfo, written);
        // The first failed append ends the loop and skips the closing "/>", and its status is what
        // the method reports.
        for (std::size_t row = 0; row < kXMLAttributes && written == RWStatus::Done; ++row) {
            const ItemProperty& property = kProperties[row];
            buffer.Append(RWGetAttrXML2(property.xml, values_[row], Variant(property.xmlDefault)), errorInfo, written);
        }
        if (written == RWStatus::Done) buffer.Append("/>", errorInfo, written);
        return written;
    });
}

void CRWSelectorItem::Terminate(bool remove) {
    ReportAndSwallow(kClass, "Terminate", 0, [&] {
        if (remove && document_ && document_->Storage()) {
            ErrorInfoPtr ignored;
            RWStatus removed = RWStatus::Failed;
            // The outcome is ignored on purpose of teardown: an ID that cannot be removed does not
            // stop the item from letting go of its document.
            document_->Storage()->Remove(id_, ignored, removed);
        }
        return 0;
    });
    // Stands outside the guarded block, so the document is released even if the removal raised. A
    // second call then finds no document and removes nothing.
    document_ = nullptr;
}

}  // namespace rw
