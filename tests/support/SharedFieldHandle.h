/*
 * Puts one CRWField behind the field interface so that the shared behaviour can be tested without
 * a concrete kind. The two loads hand this object to the shared implementation as the face, so a
 * let made through it lands in faceLets before it is forwarded, while a let the shared field makes
 * on itself leaves no entry. Both loads run inside Quietly and turn the shared status into their
 * return value. SharedPanelHandle reuses all of this and changes only what a panel answers as a
 * container and for its position.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/IRWObject.h"
#include "fields/CRWField.h"
#include "fields/IRWField.h"
#include "fields/IRWFieldContainer.h"

// A field kind reduced to its frame: every IRWField member forwards to the shared implementation,
// and each let that comes through the face is noted, so that tests see which lets a loader used.
namespace rw::test {

class SharedFieldHandle : public virtual IRWField, public virtual IRWObject {
public:
    // Public so that a test can prepare or read the field directly, without adding to faceLets.
    CRWField shared;
    // Nothing here clears the list, so lets made through the face during a test's setup stand
    // before those of a later load.
    std::vector<std::string> faceLets;  // the lets called on this face, in order
    bool stackElement = false;

    std::string ID() override { return shared.ID(); }
    bool IsFieldContainer() override { return false; }
    RWObjectType ObjectType() override { return RWObjectType::Field; }
    RWFieldType FieldType() override { return shared.FieldType(); }
    bool IsStackElement() override { return stackElement; }

#define RW_SHARED_GET(Type, Name) \
    Type Name() override { return shared.Name(); }
// The name is noted without "Set" and before the value is forwarded: SetLeft(2.0) appends "Left",
// then calls shared.SetLeft(2.0). A let that throws is therefore still listed, and setting an
// unchanged value is listed too.
#define RW_SHARED_PROPERTY(Type, Name)  \
    RW_SHARED_GET(Type, Name)           \
    void Set##Name(Type value) override { \
        faceLets.push_back(#Name);      \
        shared.Set##Name(value);        \
    }
    RW_SHARED_PROPERTY(int32_t, BackColor)
    RW_SHARED_PROPERTY(int32_t, BackStyle)
    RW_SHARED_GET(int32_t, Border3DColorBottom)
    RW_SHARED_GET(int32_t, Border3DColorLeft)
    RW_SHARED_GET(int32_t, Border3DColorRight)
    RW_SHARED_GET(int32_t, Border3DColorTop)
    RW_SHARED_PROPERTY(int32_t, Border3DEffect)
    RW_SHARED_PROPERTY(int32_t, Border3DWeight)
    RW_SHARED_PROPERTY(int32_t, BorderBottomColor)
    RW_SHARED_PROPERTY(int32_t, BorderBottomStyle)
    RW_SHARED_PROPERTY(int32_t, BorderLeftColor)
    RW_SHARED_PROPERTY(int32_t, BorderLeftStyle)
    RW_SHARED_PROPERTY(int32_t, BorderRightColor)
    RW_SHARED_PROPERTY(int32_t, BorderRightStyle)
    RW_SHARED_PROPERTY(int32_t, BorderTopColor)
    RW_SHARED_PROPERTY(int32_t, BorderTopStyle)
    RW_SHARED_PROPERTY(bool, DropShadow)
    RW_SHARED_PROPERTY(int32_t, DropShadowDepth)
    RW_SHARED_PROPERTY(int32_t, GradientColor)
    RW_SHARED_PROPERTY(int32_t, GradientVariant)
    RW_SHARED_PROPERTY(double, Height)
    RW_SHARED_PROPERTY(int32_t, HeightMode)
    RW_SHARED_PROPERTY(double, Left)
    RW_SHARED_PROPERTY(int32_t, LightDirection)
    RW_SHARED_PROPERTY(double, Top)
    RW_SHARED_PROPERTY(bool, Visible)
    RW_SHARED_PROPERTY(double, Width)
    RW_SHARED_PROPERTY(int32_t, WidthMode)
    RW_SHARED_PROPERTY(int32_t, ZOrder)
    RW_SHARED_PROPERTY(int32_t, State)
#undef RW_SHARED_PROPERTY
#undef RW_SHARED_GET
    std::string Name() override { return shared.Name(); }
    // Written out because the macro's setter takes its value by copy, which would not match this
    // const reference signature. The entry has the same form as the macro's.
    void SetName(const std::string& value) override {
        faceLets.push_back("Name");
        shared.SetName(value);
    }
    std::string Tooltip() override { return shared.Tooltip(); }
    void SetTooltip(const std::string& value) override {
        faceLets.push_back("Tooltip");
        shared.SetTooltip(value);
    }
    std::string COMKey() override { return shared.COMKey(); }
    // Forwarded without an entry in faceLets, as are ChangeProperty, Move and Resize below, so a
    // test cannot tell from the list that one of them was called.
    void SetCOMKey(const std::string& value) override { shared.SetCOMKey(value); }

    void BringForward() override { shared.BringForward(); }
    void BringToFront() override { shared.BringToFront(); }
    void SendBackward() override { shared.SendBackward(); }
    void SendToBack() override { shared.SendToBack(); }
    // Changing several properties at once is not supported: it answers Failed, applies none of the
    // values and leaves the error info as it was passed.
    RWStatus ChangeProperties(CRWPropValues&, const std::string&, ErrorInfoPtr&) override {
        return RWStatus::Failed;
    }
    RWStatus ChangeProperty(int32_t id, const Variant& value, ErrorInfoPtr& errorInfo) override {
        return shared.ChangeProperty(id, value, errorInfo);
    }
    void Move(double left, double top) override { shared.Move(left, top); }
    void Resize(double width, double height) override { shared.Resize(width, height); }
    RWStatus LoadFromFormat(const std::shared_ptr<IFormatObject>& format, int32_t mode,
                            ErrorInfoPtr& errorInfo) override {
        // Starts as Failed, so a load that returns without setting the status counts as failed.
        RWStatus status = RWStatus::Failed;
        // The first argument is this handle, not the shared field, which is what lets faceLets
        // record the lets a load makes through the face.
        Quietly([&] { shared.LoadFromFormat(*this, format, mode, errorInfo, status); });
        return status;
    }
    RWStatus LoadFromXML(const XMLDOMElement& element, int32_t what, int32_t except,
                         ErrorInfoPtr& errorInfo) override {
        RWStatus status = RWStatus::Failed;
        Quietly([&] { shared.LoadFromXML(*this, element, what, except, errorInfo, status); });
        return status;
    }
    // As a kind's loader does: the dependent-property rules are off while stored values apply.
    template <class Body>
    void Quietly(Body&& body) {
        shared.SetPropagatePropertyChanges(false);
        body();
        // Switches the rules on whatever they were before, so a test that wants them off after a
        // load has to switch them off again.
        shared.SetPropagatePropertyChanges(true);
    }
    std::string ParentID() override { return shared.ParentID(); }
    bool PropagatePropertyChanges() override { return shared.PropagatePropertyChanges(); }
    void SetPropagatePropertyChanges(bool value) override { shared.SetPropagatePropertyChanges(value); }
    // Answers Failed and writes nothing to the concatenator, so saving cannot be tested through
    // this handle.
    RWStatus SaveToXML(CRWStringConcatenator&, ErrorInfoPtr&) override { return RWStatus::Failed; }
    std::shared_ptr<CRWSubsection> Subsection() override { return shared.Subsection(); }
    bool Supports(int32_t id) override { return shared.Supports(id); }
    UnknownPtr Thresholds() override { return shared.Thresholds(); }
};

// A panel of a panel stack: a container of its own that fills the stack, so its place is 0.0.
class SharedPanelHandle : public SharedFieldHandle, public virtual IRWFieldContainer {
public:
    // Sets the base's flag, which IsStackElement then answers, instead of overriding that method.
    SharedPanelHandle() { stackElement = true; }
    // This override answers for the field and the container interface alike, and still reads the
    // one shared field. The same holds for COMKey, Height, Width and Subsection below.
    std::string ID() override { return shared.ID(); }
    bool IsFieldContainer() override { return true; }
    std::string COMFieldGroupKey() override { return {}; }
    std::string COMKey() override { return shared.COMKey(); }
    // Null, not an empty collection, so code that walks a panel's fields has to test for it first.
    std::shared_ptr<IRWFields> FieldCollection() override { return nullptr; }
    // Reports success but leaves the node pointer as the caller passed it, so Done alone does not
    // mean that there is a node.
    RWStatus GetVKBFieldGroupNode(bool, std::shared_ptr<IDefinitionNode>&, ErrorInfoPtr&) override {
        return RWStatus::Done;
    }
    double Height() override { return shared.Height(); }
    // Only the getter is fixed. SetLeft is inherited, so it is still noted and forwarded, but
    // Left() goes on answering 0.0; shared.Left() has to be asked for the stored value. Top works
    // the same way.
    double Left() override { return 0.0; }
    std::shared_ptr<CRWSubsection> Subsection() override { return shared.Subsection(); }
    double Top() override { return 0.0; }
    double Width() override { return shared.Width(); }
};

}  // namespace rw::test
