#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/RWModelFace.h"
#include "core/modRWErrorTrap.h"
#include "reportwriting/IZEPRWField.h"
#include "reportwriting/IZEPRWObject.h"

namespace rw {

class CRWFieldKind;

// A field handle as the host sees it: every member of the field's host interface goes to the
// handle's own member (so a kind's replacement applies), any failure reaching the host as a
// ComError. A kind with an interface of its own derives its face from this one and adds it; the
// face is then the same object under each interface (Special, FieldInfo).
//
// The face keeps its handle (nothing else may): once the field has left its document, or the
// document is gone, every member raises 91 and nothing of the old row is read.
class CRWFieldKindFace : public virtual IZEPRWField,
                         public virtual IZEPRWObject,
                         public RWModelFace<CRWFieldKind, std::shared_ptr<CRWFieldKind>>,
                         public std::enable_shared_from_this<CRWFieldKindFace> {
public:
    explicit CRWFieldKindFace(const std::shared_ptr<CRWFieldKind>& handle);

#define RW_FIELD_FACE_PAIR(Type, Name) \
    Type Name() override;              \
    void Set##Name(Type value) override;
#define RW_FIELD_FACE_GET(Type, Name) Type Name() override;
    RW_ZEPRW_FIELD_PROPERTIES(RW_FIELD_FACE_PAIR)
    RW_ZEPRW_FIELD_READINGS(RW_FIELD_FACE_GET)
#undef RW_FIELD_FACE_GET
#undef RW_FIELD_FACE_PAIR

    double AbsoluteLeft() override;
    double AbsoluteTop() override;
    void BringForward() override;
    void BringToFront() override;
    void SendBackward() override;
    void SendToBack() override;
    // A list of another make raises 13 before anything changes; a failing pair raises its error.
    void ChangeProperties(const std::shared_ptr<IZEPRWPropValues>& values) override;
    void ChangeProperties2(const std::shared_ptr<IZEPRWPropValues>& values, const std::string& caption) override;
    void ChangeProperty(int32_t propertyId, const Variant& value) override;
    // Null when the field has no container.
    std::shared_ptr<IZEPRWFieldContainer> Container() override;
    int32_t FieldType() override;
    void Move(double left, double top) override;
    void Resize(double width, double height) override;
    UnknownPtr Special() override { return Passed<UnknownPtr>(shared_from_this()); }
    // Null when the field is in no subsection.
    std::shared_ptr<IZEPRWSubsection> Subsection() override;

    // IZEPRWObject
    ZEPRWObjectType Type() override { return Passed(ZEPRWObjectType::Field); }

protected:
    // Runs `body` on the handle as the kind the face was made for.
    template <class Kind, class Body>
    auto CallKind(Body&& body) const {
        return Call([&](CRWFieldKind& handle) { return std::forward<Body>(body)(static_cast<Kind&>(handle)); });
    }
    // The face as the field interface, which a kind interface's FieldInfo answers.
    std::shared_ptr<IZEPRWField> AsField() { return shared_from_this(); }

private:
    // The position read once for either coordinate.
    double AbsolutePart(bool top) const;
};

// The get of a kind interface's property, and its get and let (the let taking `Argument`),
// forwarded to the kind's own members of that name; for the body of a kind's face class.
#define RW_KIND_FACE_GET(Kind, Type, Name) \
    Type Name() override { return CallKind<Kind>([](Kind& kind) { return kind.Name(); }); }
#define RW_KIND_FACE_PAIR_OF(Kind, Type, Argument, Name)            \
    RW_KIND_FACE_GET(Kind, Type, Name)                              \
    void Set##Name(Argument value) override {                       \
        CallKind<Kind>([&](Kind& kind) { kind.Set##Name(value); }); \
    }
#define RW_KIND_FACE_PAIR(Kind, Type, Name) RW_KIND_FACE_PAIR_OF(Kind, Type, Type, Name)

}  // namespace rw
