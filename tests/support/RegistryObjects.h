#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/IRWObject.h"
#include "fields/CRWFields.h"
#include "fields/IRWField.h"
#include "fields/IRWFieldContainer.h"
#include "layout/CRWGroup.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSection.h"
#include "properties/modRWProperties.h"
#include "reportwriting/RWError.h"
#include "support/StubValues.h"
#include "support/TestIterator.h"

// Small stand-ins for the model classes, enough to fill an object registry. Members a test has
// no use for answer status 3.
namespace rw::test {

class TestObject : public virtual IRWObject {
public:
    TestObject(std::string id, RWObjectType type) : id_(std::move(id)), type_(type) {}
    std::string ID() override { return id_; }
    bool IsFieldContainer() override { return false; }
    RWObjectType ObjectType() override { return type_; }

private:
    std::string id_;
    RWObjectType type_;
};

// For a stand-in of a class that answers its identity itself: the stand-in's identity wins.
#define RW_TEST_OBJECT_IDENTITY                                              \
    std::string ID() override { return TestObject::ID(); }                  \
    bool IsFieldContainer() override { return TestObject::IsFieldContainer(); } \
    RWObjectType ObjectType() override { return TestObject::ObjectType(); }

// Teardown calls land in a log shared by the objects of one test.
using TerminateLog = std::vector<std::string>;

class TestSection : public TestObject, public CRWSection {
public:
    // The log pointer is borrowed: it may be null, which turns logging off, and otherwise it has
    // to outlive the section.
    TestSection(std::string id, RWSectionType type, TerminateLog* log = nullptr)
        : TestObject(std::move(id), RWObjectType::Section), type_(type), log_(log) {}
    RW_TEST_OBJECT_IDENTITY
    void Construct(CRWDocument&, const std::string&, RWSectionType, ErrorInfoPtr&,
                   RWStatus& status) override {
        // Failure is told through the status alone; the error info argument is left as the caller
        // passed it.
        status = RWStatus::Failed;
    }
    std::shared_ptr<CRWGroup> Group() override { return group; }
    bool RenderHorizontally() override { return renderHorizontally; }
    void Save(ErrorInfoPtr&, RWStatus& status) override { status = RWStatus::Failed; }
    void SaveToXML(CRWStringConcatenator&, ErrorInfoPtr&, RWStatus& status) override {
        status = RWStatus::Failed;
    }
    RWSectionType SectionType() override { return type_; }
    // Logs the class word and the ID, so a section with ID "S1" adds "section S1". The group is
    // neither terminated nor let go here, so a test that expects the group's teardown must see it
    // come from elsewhere.
    void Terminate(TerminateMode) override {
        if (log_) log_->push_back("section " + ID());
    }

    // Null until a test assigns it.
    std::shared_ptr<CRWGroup> group;
    bool renderHorizontally = false;

private:
    // Separate from the private member of the same name in TestObject: this one answers
    // SectionType, while ObjectType still answers Section from the base.
    RWSectionType type_;
    TerminateLog* log_;
};

class TestLayouts : public TestObject, public CRWLayouts {
public:
    TestLayouts(std::string id, TerminateLog* log = nullptr, bool raises = false)
        : TestObject(std::move(id), RWObjectType::Layouts), log_(log), raises_(raises) {}
    RW_TEST_OBJECT_IDENTITY
    void Construct(CRWDocument&, const std::string&, ErrorInfoPtr&, RWStatus& status) override {
        status = RWStatus::Failed;
    }
    // Each call makes a new iterator over the layouts the test put in; Insert, Import and Remove
    // fail and never change that list.
    std::shared_ptr<IZEPIterator> GetIterator() override {
        return std::make_shared<TestIterator<>>(layouts);
    }
    void Import(const std::string&, const UnknownPtr&, std::shared_ptr<CRWLayout>&, ErrorInfoPtr&,
                RWStatus& status) override {
        status = RWStatus::Failed;
    }
    void Insert(const std::string&, const std::shared_ptr<CRWLayout>&, ErrorInfoPtr&,
                RWStatus& status) override {
        status = RWStatus::Failed;
    }
    void Load(ErrorInfoPtr&, RWStatus& status) override { status = RWStatus::Failed; }
    void Remove(const std::string&, ErrorInfoPtr&, RWStatus& status) override {
        status = RWStatus::Failed;
    }
    void Save(ErrorInfoPtr&, RWStatus& status) override { status = RWStatus::Failed; }
    // The line is logged before the throw, so the log proves the call was made even when it
    // raises. A caller that carries on after the error can then be checked by the entries that
    // follow.
    void Terminate(TerminateMode) override {
        if (log_) log_->push_back("layouts " + ID());
        if (raises_) throw RWError(1002, "layouts broke");
    }

    std::vector<std::shared_ptr<CRWLayout>> layouts;

private:
    TerminateLog* log_;
    bool raises_;
};

// The container members a stand-in has no use for: no collection, no field-group node, no
// subsection, geometry 0.
#define RW_TEST_CONTAINER_REST                                                                   \
    std::shared_ptr<IRWFields> FieldCollection() override { return nullptr; }                   \
    RWStatus GetVKBFieldGroupNode(bool, std::shared_ptr<IDefinitionNode>&, ErrorInfoPtr&) override { \
        return RWStatus::Failed;                                                                 \
    }                                                                                            \
    std::shared_ptr<CRWSubsection> Subsection() override { return nullptr; }

// The object type comes from the test through the inherited constructor, while IsFieldContainer is
// true whatever type was given.
class TestContainer : public TestObject, public IRWFieldContainer {
public:
    using TestObject::TestObject;
    // The identity is forwarded by hand because the shared identity macro would also define
    // IsFieldContainer, with the base's answer of false.
    std::string ID() override { return TestObject::ID(); }
    bool IsFieldContainer() override { return true; }
    // Both keys are derived from the ID and differ from each other: ID "S1" gives "group of S1"
    // here and "node of S1" below, so a test can tell which key a caller used.
    std::string COMFieldGroupKey() override { return "group of " + ID(); }
    std::string COMKey() override { return "node of " + ID(); }
    RW_TEST_CONTAINER_REST
    double Height() override { return 0.0; }
    double Left() override { return 0.0; }
    double Top() override { return 0.0; }
    double Width() override { return 0.0; }
};

// A let that keeps the value for the getter of the same name.
#define RW_STUB_LET(Type, Name) \
    void Set##Name(Type value) override { stub.Set(#Name, Variant(value)); }
// Getter and setter must agree on the key, which is the property name turned into a string: for
// Height, SetHeight stores its value under "Height".
#define RW_STUB_PROPERTY(Type, Name) RW_STUB(Type, Name) RW_STUB_LET(Type, Name)

// A field handle or lasting field object whose getters answer from `stub` and whose lets write
// into it; its name is its ID until a test sets another, and it supports what the catalogue gives
// its kind. Its other members do nothing or answer status 3.
class TestField : public TestObject, public virtual IRWField {
public:
    explicit TestField(std::string id, RWFieldType kind = RWFieldType::Text)
        : TestObject(std::move(id), RWObjectType::Field), kind_(kind) {
        // Reads the ID back through ID() because the parameter has already been moved from. The
        // name is only a starting value: a later SetName changes Name and leaves the ID as it was.
        stub.Set("Name", ID());
    }
    std::string ID() override { return TestObject::ID(); }
    RW_STUB_PROPERTY(int32_t, BackColor)
    RW_STUB_PROPERTY(int32_t, BackStyle)
    RW_STUB(int32_t, Border3DColorBottom)
    RW_STUB(int32_t, Border3DColorLeft)
    RW_STUB(int32_t, Border3DColorRight)
    RW_STUB(int32_t, Border3DColorTop)
    RW_STUB_PROPERTY(int32_t, Border3DEffect)
    RW_STUB_PROPERTY(int32_t, Border3DWeight)
    RW_STUB_BORDERS
    RW_STUB_LET(int32_t, BorderBottomColor)
    RW_STUB_LET(int32_t, BorderBottomStyle)
    RW_STUB_LET(int32_t, BorderLeftColor)
    RW_STUB_LET(int32_t, BorderLeftStyle)
    RW_STUB_LET(int32_t, BorderRightColor)
    RW_STUB_LET(int32_t, BorderRightStyle)
    RW_STUB_LET(int32_t, BorderTopColor)
    RW_STUB_LET(int32_t, BorderTopStyle)
    void BringForward() override {}
    // The stacking calls leave the stored ZOrder alone; it changes only when it is set.
    void BringToFront() override {}
    void SendBackward() override {}
    void SendToBack() override {}
    RWStatus ChangeProperties(CRWPropValues&, const std::string&, ErrorInfoPtr&) override {
        return RWStatus::Failed;
    }
    RWStatus ChangeProperty(int32_t, const Variant&, ErrorInfoPtr&) override { return RWStatus::Failed; }
    std::string COMKey() override { return {}; }
    // The key is dropped, so COMKey stays empty even after a set.
    void SetCOMKey(const std::string&) override {}
    RW_STUB_PROPERTY(bool, DropShadow)
    RW_STUB_PROPERTY(int32_t, DropShadowDepth)
    RWFieldType FieldType() override { return kind_; }
    RW_STUB_PROPERTY(int32_t, GradientColor)
    RW_STUB_PROPERTY(int32_t, GradientVariant)
    RW_STUB_PROPERTY(double, Height)
    RW_STUB_PROPERTY(int32_t, HeightMode)
    RW_STUB(bool, IsStackElement)
    RW_STUB_PROPERTY(double, Left)
    RW_STUB_PROPERTY(int32_t, LightDirection)
    void Move(double, double) override {}
    RWStatus LoadFromFormat(const std::shared_ptr<IFormatObject>&, int32_t, ErrorInfoPtr&) override {
        return RWStatus::Failed;
    }
    RWStatus LoadFromXML(const XMLDOMElement&, int32_t, int32_t, ErrorInfoPtr&) override {
        return RWStatus::Failed;
    }
    // The setter is written out because the let macro takes its value by plain type, and a
    // std::string parameter would not override one taken by const reference. Tooltip needs the
    // same.
    RW_STUB(std::string, Name)
    void SetName(const std::string& value) override { stub.Set("Name", Variant(value)); }
    // Has a getter only, so a test gives it a value through the public stub.
    RW_STUB(std::string, ParentID)
    RW_STUB_PROPERTY(bool, PropagatePropertyChanges)
    void Resize(double, double) override {}
    RWStatus SaveToXML(CRWStringConcatenator&, ErrorInfoPtr&) override { return RWStatus::Failed; }
    RW_STUB_PROPERTY(int32_t, State)
    std::shared_ptr<CRWSubsection> Subsection() override { return nullptr; }
    // Depends on the kind given at construction, not on which values the stub holds.
    bool Supports(int32_t id) override {
        return RWDoesFieldSupportProperty(static_cast<int32_t>(kind_), id);
    }
    UnknownPtr Thresholds() override { return nullptr; }
    RW_STUB(std::string, Tooltip)
    void SetTooltip(const std::string& value) override { stub.Set("Tooltip", Variant(value)); }
    RW_STUB_PROPERTY(double, Top)
    RW_STUB_PROPERTY(bool, Visible)
    RW_STUB_PROPERTY(double, Width)
    RW_STUB_PROPERTY(int32_t, WidthMode)
    RW_STUB_PROPERTY(int32_t, ZOrder)

    StubValues stub;

private:
    RWFieldType kind_;
};

// A field collection. Fields kept as records (`records`) come as a new handle on every request;
// lasting field objects (`fields`) come as themselves, and only they are walked.
class TestFields : public TestObject, public CRWFields {
public:
    explicit TestFields(std::string id, std::set<std::string> records = {})
        : TestObject(std::move(id), RWObjectType::Fields), records_(std::move(records)) {}
    RW_TEST_OBJECT_IDENTITY
    std::shared_ptr<IRWField> ItemByID(const std::string& id) override {
        // Lasting objects are searched first, so an ID present in both places yields the lasting
        // object. Entries must not be null, since each one is dereferenced.
        for (const auto& field : fields) {
            if (field->ID() == id) return field;
        }
        // With neither a lasting object nor a record, the lookup throws error 5 rather than
        // returning null.
        if (!records_.contains(id)) throw RWError(5, "No field record " + id);
        // The new handle is of the default Text kind and has its own stub: a value set on one
        // handle for "F1" is not seen on the next handle requested for "F1".
        return std::make_shared<TestField>(id);
    }
    // Succeeds regardless of iteratorFails, which is passed on only by the overload below.
    RWStatus GetIterator(std::shared_ptr<IZEPIterator>& iterator, ErrorInfoPtr&) override {
        iterator = std::make_shared<TestIterator<>>(fields);
        return RWStatus::Done;
    }
    void GetIterator(int32_t, std::shared_ptr<CRWFieldsIterator>& iterator, ErrorInfoPtr&,
                     RWStatus& status) override {
        HandOutIterator(fields, iteratorFails, iterator, status);
    }
    void Terminate(TerminateMode) override {}
    // Records are left out, in line with the iterators: two lasting fields and three records count
    // as 2.
    int32_t Count() override { return static_cast<int32_t>(fields.size()); }

    std::vector<std::shared_ptr<TestField>> fields;
    bool iteratorFails = false;

private:
    std::set<std::string> records_;
};

}  // namespace rw::test
