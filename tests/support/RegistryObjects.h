#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/IRWObject.h"
#include "fields/IRWField.h"
#include "fields/IRWFieldContainer.h"
#include "fields/IRWFields.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSection.h"
#include "reportwriting/RWError.h"

// Small stand-ins for the model classes, enough to fill an object registry.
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

// Teardown calls land in a log shared by the objects of one test.
using TerminateLog = std::vector<std::string>;

class TestSection : public CRWSection {
public:
    TestSection(std::string id, RWSectionType type, TerminateLog* log = nullptr)
        : id_(std::move(id)), type_(type), log_(log) {}
    std::string ID() override { return id_; }
    bool IsFieldContainer() override { return false; }
    RWObjectType ObjectType() override { return RWObjectType::Section; }
    RWSectionType SectionType() override { return type_; }
    void Terminate(TerminateMode) override {
        if (log_) log_->push_back("section " + id_);
    }

private:
    std::string id_;
    RWSectionType type_;
    TerminateLog* log_;
};

class TestLayouts : public CRWLayouts {
public:
    TestLayouts(std::string id, TerminateLog* log, bool raises = false)
        : id_(std::move(id)), log_(log), raises_(raises) {}
    std::string ID() override { return id_; }
    bool IsFieldContainer() override { return false; }
    RWObjectType ObjectType() override { return RWObjectType::Layouts; }
    void Terminate(TerminateMode) override {
        log_->push_back("layouts " + id_);
        if (raises_) throw RWError(1002, "layouts broke");
    }

private:
    std::string id_;
    TerminateLog* log_;
    bool raises_;
};

class TestContainer : public TestObject, public IRWFieldContainer {
public:
    using TestObject::TestObject;
    bool IsFieldContainer() override { return true; }
    std::string COMFieldGroupKey() override { return "group of " + ID(); }
    std::string COMKey() override { return "node of " + ID(); }
};

// A field handle or lasting field object: only its ID and kind mean anything.
class TestField : public TestObject, public IRWField {
public:
    explicit TestField(std::string id, RWFieldType kind = RWFieldType::Text)
        : TestObject(std::move(id), RWObjectType::Field), kind_(kind) {}
    int32_t BackColor() override { return 0; }
    int32_t BackStyle() override { return 0; }
    int32_t Border3DColorBottom() override { return 0; }
    int32_t Border3DColorLeft() override { return 0; }
    int32_t Border3DColorRight() override { return 0; }
    int32_t Border3DColorTop() override { return 0; }
    int32_t Border3DEffect() override { return 0; }
    int32_t Border3DWeight() override { return 0; }
    int32_t BorderBottomColor() override { return 0; }
    int32_t BorderBottomStyle() override { return 0; }
    int32_t BorderLeftColor() override { return 0; }
    int32_t BorderLeftStyle() override { return 0; }
    int32_t BorderRightColor() override { return 0; }
    int32_t BorderRightStyle() override { return 0; }
    int32_t BorderTopColor() override { return 0; }
    int32_t BorderTopStyle() override { return 0; }
    std::string COMKey() override { return {}; }
    bool DropShadow() override { return false; }
    int32_t DropShadowDepth() override { return 0; }
    RWFieldType FieldType() override { return kind_; }
    int32_t GradientColor() override { return 0; }
    int32_t GradientVariant() override { return 0; }
    double Height() override { return 0; }
    int32_t HeightMode() override { return 0; }
    double Left() override { return 0; }
    int32_t LightDirection() override { return 0; }
    std::string Name() override { return ID(); }
    bool Supports(int32_t) override { return true; }
    std::string Tooltip() override { return {}; }
    double Top() override { return 0; }
    bool Visible() override { return true; }
    double Width() override { return 0; }
    int32_t WidthMode() override { return 0; }
    int32_t ZOrder() override { return 0; }

private:
    RWFieldType kind_;
};

// A field collection whose fields are records: it hands out a new handle for each of its IDs.
class TestFields : public TestObject, public IRWFields {
public:
    TestFields(std::string id, std::set<std::string> records)
        : TestObject(std::move(id), RWObjectType::Fields), records_(std::move(records)) {}
    std::shared_ptr<IRWField> ItemByID(const std::string& id) override {
        if (!records_.contains(id)) throw RWError(5, "No field record " + id);
        return std::make_shared<TestField>(id);
    }
    RWStatus GetIterator(std::shared_ptr<IZEPIterator>&, ErrorInfoPtr&) override {
        return RWStatus::Failed;  // not needed by the registry
    }

private:
    std::set<std::string> records_;
};

}  // namespace rw::test
