#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/IRWObject.h"
#include "core/RWDoorway.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IZEPRWSelectorItem.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/Variant.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

class CRWDocument;
class CRWStringConcatenator;
class CRWUndoStack;
class XMLDOMElement;

// The formatting of the items a selector shows: fill, 3-D and plain borders, font, fore colour
// and alignment. It is its own host face. Setters log one undo record each (the fill setters one
// group) and notify nothing; setters and getters trap nothing, so a failure reaches the caller.
class CRWSelectorItem : public virtual IRWObject, public IZEPRWSelectorItem, private RWOwnDoor {
public:
    static constexpr std::size_t kPropertyCount = 27;

    // Keeps the document; the ID is `id`, or a new one of the document when it is empty. The item
    // is not registered. Status 3 with `errorInfo` on failure.
    void Construct(CRWDocument& document, const std::string& id, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Sets the property through its setter, the value converted to its type; an id without a
    // setter does nothing. Status 3 with `errorInfo` when the value does not convert.
    void ChangeProperty(int32_t propertyId, const Variant& value, ErrorInfoPtr& errorInfo, RWStatus& status);
    // The property's value; Empty for an id the item does not have.
    Variant GetPropertyValue(int32_t propertyId);
    // Reads the fill and border values from the format's "FormattingPatterns" and
    // "FormattingBorder" sets, without undo records. Status 1 also without a format object.
    void LoadFromFormat(const std::shared_ptr<IFormatObject>& format, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Writes them into the properties those sets already have. Status 3 with `errorInfo` on failure.
    void SaveToFormat(const std::shared_ptr<IFormatObject>& format, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Reads the "eSI" element's 18 attributes, an absent one giving its default. Status 3, the item
    // unchanged, when one is not a number or "aGrV" is no variant a format keeps (0-5).
    void LoadFromXML(const XMLDOMElement& element, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Appends the "eSI" element, leaving out attributes at their defaults. Status 3 with
    // `errorInfo` when an append fails.
    void SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status);
    // With `remove`, takes the item's ID out of the registry; then lets go of the document. Never
    // raises.
    void Terminate(bool remove);

    std::string ID() override { return id_; }
    bool IsFieldContainer() override { return false; }
    RWObjectType ObjectType() override { return RWObjectType::SelectorItem; }

    int32_t BackColor() override { return Long(2); }
    void SetBackColor(int32_t value) override;
    int32_t BackStyle() override { return Long(3); }
    void SetBackStyle(int32_t value) override { SetPlain(3, Variant(value)); }
    int32_t Border3DColorBottom() override { return Long(5); }
    int32_t Border3DColorLeft() override { return Long(6); }
    int32_t Border3DColorRight() override { return Long(7); }
    int32_t Border3DColorTop() override { return Long(8); }
    int32_t Border3DEffect() override { return Long(9); }
    void SetBorder3DEffect(int32_t value) override;
    int32_t Border3DWeight() override { return Long(10); }
    void SetBorder3DWeight(int32_t value) override { SetPlain(10, Variant(value)); }
    int32_t BorderBottomColor() override { return Long(11); }
    void SetBorderBottomColor(int32_t value) override { SetPlain(11, Variant(value)); }
    int32_t BorderBottomStyle() override { return Long(12); }
    void SetBorderBottomStyle(int32_t value) override { SetPlain(12, Variant(value)); }
    int32_t BorderLeftColor() override { return Long(13); }
    void SetBorderLeftColor(int32_t value) override { SetPlain(13, Variant(value)); }
    int32_t BorderLeftStyle() override { return Long(14); }
    void SetBorderLeftStyle(int32_t value) override { SetPlain(14, Variant(value)); }
    int32_t BorderRightColor() override { return Long(15); }
    void SetBorderRightColor(int32_t value) override { SetPlain(15, Variant(value)); }
    int32_t BorderRightStyle() override { return Long(16); }
    void SetBorderRightStyle(int32_t value) override { SetPlain(16, Variant(value)); }
    int32_t BorderTopColor() override { return Long(17); }
    void SetBorderTopColor(int32_t value) override { SetPlain(17, Variant(value)); }
    int32_t BorderTopStyle() override { return Long(18); }
    void SetBorderTopStyle(int32_t value) override { SetPlain(18, Variant(value)); }
    bool FontBold() override { return Value(34).ToBool(); }
    void SetFontBold(bool value) override { SetPlain(34, Variant(value)); }
    int32_t FontCharset() override { return Long(35); }
    void SetFontCharset(int32_t value) override { SetPlain(35, Variant(value)); }
    bool FontItalic() override { return Value(36).ToBool(); }
    void SetFontItalic(bool value) override { SetPlain(36, Variant(value)); }
    std::string FontName() override { return Value(37).ToString(); }
    void SetFontName(const std::string& value) override { SetPlain(37, Variant(value)); }
    int32_t FontSize() override { return Long(38); }
    void SetFontSize(int32_t value) override { SetPlain(38, Variant(value)); }
    bool FontStrikethru() override { return Value(39).ToBool(); }
    void SetFontStrikethru(bool value) override { SetPlain(39, Variant(value)); }
    bool FontUnderline() override { return Value(40).ToBool(); }
    void SetFontUnderline(bool value) override { SetPlain(40, Variant(value)); }
    int32_t ForeColor() override { return Long(42); }
    void SetForeColor(int32_t value) override { SetPlain(42, Variant(value)); }
    int32_t GradientColor() override { return Long(44); }
    void SetGradientColor(int32_t value) override { SetGradient(44, value); }
    int32_t GradientVariant() override { return Long(45); }
    // Raises 5, nothing changed, for a variant a format does not keep (0-5): a save would turn it
    // into another.
    void SetGradientVariant(int32_t value) override { SetGradient(45, value); }
    int32_t HorizontalAlignment() override { return Long(61); }
    void SetHorizontalAlignment(int32_t value) override { SetPlain(61, Variant(value)); }

private:
    // Raises 91 before Construct and after Terminate.
    CRWUndoStack& UndoStack() const;
    // The stored value of a property of the item's table; raises 5 for another id. Every member
    // of the host's reaches the values through here, so here they pass the door.
    Variant& Value(int32_t propertyId);
    int32_t Long(int32_t propertyId) { return Value(propertyId).ToLong(); }
    // Compares, stores and logs; nothing for an equal value (text compared exactly). A text the
    // document could not keep raises 5, nothing changed.
    void SetPlain(int32_t propertyId, const Variant& value);
    void SetGradient(int32_t propertyId, int32_t value);
    void Log(int32_t propertyId, const Variant& oldValue, const Variant& newValue);
    // The four 3-D border colours from BackColor and Border3DEffect, stored without undo records.
    void Update3DBorderColors();

    CRWDocument* document_ = nullptr;  // the registry owns the model objects
    std::string id_;
    std::array<Variant, kPropertyCount> values_;
};

}  // namespace rw
