#pragma once

#include <memory>
#include <string>

#include "fields/simple/CRWFieldHTML.h"
#include "fields/simple/CRWFieldKindFace.h"
#include "reportwriting/IZEPRWFieldHTML.h"

namespace rw {

// An HTML handle as the host sees it, as a field and as HTML; its members apply without a support
// check, and any failure reaches the host as a ComError.
class CRWFieldHTMLFace : public CRWFieldKindFace, public IZEPRWFieldHTML {
public:
    explicit CRWFieldHTMLFace(std::shared_ptr<CRWFieldHTML> html) : CRWFieldKindFace(std::move(html)) {}

    std::shared_ptr<IZEPRWField> FieldInfo() override { return Passed(AsField()); }
#define RW_HTML_FACE_MEMBER(Type, Argument, Name) RW_KIND_FACE_PAIR_OF(CRWFieldHTML, Type, Argument, Name)
    RW_ZEPRW_FIELD_HTML_MEMBERS(RW_HTML_FACE_MEMBER)
#undef RW_HTML_FACE_MEMBER
};

}  // namespace rw
