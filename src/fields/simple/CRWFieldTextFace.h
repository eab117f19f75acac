#pragma once

#include <memory>
#include <string>

#include "fields/simple/CRWFieldKindFace.h"
#include "fields/simple/CRWFieldText.h"
#include "reportwriting/IZEPRWFieldText.h"

namespace rw {

// A text handle as the host sees it, as a field and as text; the text's members apply without a
// support check, and any failure reaches the host as a ComError. The direction crosses as a
// number: its let passes the number's decimal text on.
class CRWFieldTextFace : public CRWFieldKindFace, public IZEPRWFieldText {
public:
    explicit CRWFieldTextFace(std::shared_ptr<CRWFieldText> text) : CRWFieldKindFace(std::move(text)) {}

    std::shared_ptr<IZEPRWField> FieldInfo() override { return Passed(AsField()); }
#define RW_TEXT_FACE_MEMBER(Type, Argument, Name) RW_KIND_FACE_PAIR_OF(CRWFieldText, Type, Argument, Name)
    RW_ZEPRW_FIELD_TEXT_MEMBERS(RW_TEXT_FACE_MEMBER)
#undef RW_TEXT_FACE_MEMBER
    int32_t TextDirection() override {
        return CallKind<CRWFieldText>([](CRWFieldText& text) { return Variant(text.TextDirection()).ToLong(); });
    }
    void SetTextDirection(int32_t value) override {
        CallKind<CRWFieldText>([&](CRWFieldText& text) { text.SetTextDirection(std::to_string(value)); });
    }
    RW_KIND_FACE_PAIR(CRWFieldText, bool, WordWrap)
};

}  // namespace rw
