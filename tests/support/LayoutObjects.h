#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "editing/CRWLayoutSelection.h"
#include "fields/CRWSelectedFields.h"
#include "formatting/CRWLayoutProperties.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroups.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWLayoutSubsections.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "support/RegistryObjects.h"

// Stand-ins for the layout tree and a layout's selection: a layout with its group levels, its
// flat subsection list and its selected fields.
namespace rw::test {

// A group level with a caption derived from its id: id "G1" gives "Group G1". Saving it reports
// Failed.
class TestGroup : public TestObject, public CRWGroup {
public:
    explicit TestGroup(std::string id) : TestObject(std::move(id), RWObjectType::Group) {}
    RW_TEST_OBJECT_IDENTITY
    std::string Caption() override { return "Group " + ID(); }
    // Null until a test sets `layout`, and null again once that layout is gone, so callers may
    // meet a level without a layout.
    std::shared_ptr<CRWLayout> Layout() override { return layout.lock(); }
    bool RenderChildrenHorizontally() override { return renderHorizontally; }
    void SetPageByStyle(int32_t) override {}
    void SaveToXML(int32_t, CRWStringConcatenator&, ErrorInfoPtr&, RWStatus& status) override {
        status = RWStatus::Failed;
    }

    std::weak_ptr<CRWLayout> layout;  // the layout holds its levels
    bool renderHorizontally = false;
};

// The group levels of a layout as a list that tests fill directly. Adding, moving and removing
// through the interface report Failed and leave both the list and the output group untouched.
class TestGroups : public TestObject, public CRWGroups {
public:
    TestGroups() : TestObject("groups", RWObjectType::Groups) {}
    RW_TEST_OBJECT_IDENTITY
    void AddGroupAsRoot(const std::string&, const std::shared_ptr<IServerObject>&,
                        std::shared_ptr<CRWGroup>&, ErrorInfoPtr&, RWStatus& status) override {
        status = RWStatus::Failed;
    }
    void AddGroupAsRelative(const std::string&, const std::shared_ptr<IServerObject>&,
                            const std::string&, int32_t, std::shared_ptr<CRWGroup>&, ErrorInfoPtr&,
                            RWStatus& status) override {
        status = RWStatus::Failed;
    }
    void AddFromXML(const XMLDOMElement&, std::shared_ptr<CRWGroup>&, ErrorInfoPtr&,
                    RWStatus& status) override {
        status = RWStatus::Failed;
    }
    void GetIterator(std::shared_ptr<CRWGroupsIterator>& iterator, ErrorInfoPtr&,
                     RWStatus& status) override {
        // The iterator walks `levels` in stored order, with no sorting or check of the nesting.
        HandOutIterator(levels, iteratorFails, iterator, status);
    }
    void Move(const std::string&, const std::string&, int32_t, const Variant&, ErrorInfoPtr&,
              RWStatus& status) override {
        status = RWStatus::Failed;
    }
    void Remove(const std::string&, const Variant&, ErrorInfoPtr&, RWStatus& status) override {
        status = RWStatus::Failed;
    }

    // A parent comes before its children, and a child's whole branch before its next sibling: if A
    // holds B and C, and B holds D, the order is A, B, D, C. The test must insert them that way.
    std::vector<std::shared_ptr<TestGroup>> levels;  // pre-order
    bool iteratorFails = false;
};

// A subsection whose property getters answer from `stub`, in a section of its own.
class TestSubsection : public TestObject, public CRWSubsection {
public:
    // The section's id is built from ID() and not from the parameter, which has been moved from by
    // then. The base classes are already constructed at this point, so the call is valid: id "S1"
    // gives "section of S1".
    explicit TestSubsection(std::string id, RWSectionType type = RWSectionType::Detail)
        : TestObject(std::move(id), RWObjectType::Subsection),
          section(std::make_shared<TestSection>("section of " + ID(), type)) {}
    // Id and object type both come from TestObject, which holds what the constructor passed on.
    std::string ID() override { return TestObject::ID(); }
    bool IsFieldContainer() override { return true; }
    RWObjectType ObjectType() override { return TestObject::ObjectType(); }
    std::string COMFieldGroupKey() override { return {}; }
    std::string COMKey() override { return {}; }
    RW_STUB(int32_t, BackColor)
    RW_STUB(int32_t, BackStyle)
    RW_STUB(bool, CanGrowHeight)
    RW_STUB(bool, CanGrowWidth)
    RW_STUB(bool, CanShrinkHeight)
    RW_STUB(bool, CanShrinkWidth)
    std::shared_ptr<CRWFields> Fields() override { return fields; }
    RW_STUB(int32_t, ForceNewPage)
    RW_STUB(int32_t, GradientColor)
    RW_STUB(int32_t, GradientVariant)
    RW_STUB(double, Height)
    RW_STUB(bool, HideIfEmpty)
    RW_STUB(bool, KeepTogether)
    RW_STUB(double, MaxHeight)
    RW_STUB(double, MaxWidth)
    RW_STUB(std::string, Name)
    RW_STUB(bool, RepeatHorizontally)
    RW_STUB(bool, RepeatSection)
    void Save(ErrorInfoPtr&, RWStatus& status) override { status = RWStatus::Failed; }
    void SaveToXML(CRWStringConcatenator&, ErrorInfoPtr&, RWStatus& status) override {
        status = RWStatus::Failed;
    }
    std::shared_ptr<CRWSection> Section() override { return section; }
    RW_STUB(bool, ShowInHTMLViewMode)
    RW_STUB(bool, Visible)
    RW_STUB(double, Width)

    StubValues stub;
    // Made anew for each subsection, so two of them share a section only when a test assigns the
    // same one to both.
    std::shared_ptr<TestSection> section;
    std::shared_ptr<TestFields> fields = std::make_shared<TestFields>("fields");
};

// The flat subsection list of a layout. It is separate from the `sections` of TestLayout, so a
// subsection placed in a section does not appear here until a test adds it.
class TestLayoutSubsections : public CRWLayoutSubsections {
public:
    void GetIterator(std::shared_ptr<CRWLayoutSubsectionsIterator>& iterator, ErrorInfoPtr&,
                     RWStatus& status) override {
        HandOutIterator(subsections, iteratorFails, iterator, status);
    }

    std::vector<std::shared_ptr<CRWSubsection>> subsections;
    bool iteratorFails = false;
};

// The selected fields, with the count taken from the list. The type value is a number of its own:
// adding a field does not change `types`, so a test that relies on FieldTypes must set both.
class TestSelectedFields : public CRWSelectedFields {
public:
    int32_t Count() override { return static_cast<int32_t>(fields.size()); }
    int32_t FieldTypes() override { return types; }
    void GetIterator(std::shared_ptr<CRWSelectedFieldsIterator>& iterator, ErrorInfoPtr&,
                     RWStatus& status) override {
        HandOutIterator(fields, iteratorFails, iterator, status);
    }

    std::vector<std::shared_ptr<IRWField>> fields;
    int32_t types = 0;
    bool iteratorFails = false;
};

// A selection kept as a mode plus the selected objects. The methods that change the subsection set
// the mode along with it, but direct assignment to the members does not, so tests that assign them
// must keep the two consistent. It shows no property; a derived class can override that.
class TestLayoutSelection : public CRWLayoutSelection {
public:
    RWSelectionMode Mode() override { return mode; }
    std::shared_ptr<IRWField> SelectedField() override { return selectedField; }
    std::shared_ptr<CRWSelectedFields> SelectedFields() override { return fields; }
    std::shared_ptr<CRWSubsection> SelectedSubsection() override { return selectedSubsection; }
    bool CanShowProperty(int32_t, int32_t) override { return false; }
    bool CanShowProperty2(int32_t, int32_t, Variant&) override { return false; }
    void Clear(ErrorInfoPtr&, RWStatus& status) override {
        // Counts calls, including those made when nothing was selected. The field list and
        // `selectedField` are left as they are; only the mode and the subsection are reset.
        ++cleared;
        mode = RWSelectionMode::None;
        selectedSubsection = nullptr;
        status = RWStatus::Done;
    }
    void DeselectSubsection(ErrorInfoPtr&, RWStatus& status) override {
        // Only a subsection selection is undone. In Fields mode the call changes nothing and still
        // reports Done.
        if (mode == RWSelectionMode::Subsection) {
            mode = RWSelectionMode::None;
            selectedSubsection = nullptr;
        }
        status = RWStatus::Done;
    }
    void SelectSubsection(const std::shared_ptr<CRWSubsection>& subsection, ErrorInfoPtr&,
                          RWStatus& status) override {
        // A null subsection means no selection, so the mode never says Subsection while the
        // pointer set here is null.
        mode = subsection ? RWSelectionMode::Subsection : RWSelectionMode::None;
        selectedSubsection = subsection;
        status = RWStatus::Done;
    }
    // A shorter form for test setup. It goes through the virtual overload, so a derived class's
    // override still runs, and it drops the resulting status.
    void SelectSubsection(const std::shared_ptr<CRWSubsection>& subsection) {
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Failed;
        SelectSubsection(subsection, errorInfo, status);
    }

    // Starts in Fields mode even though the field list is empty, so a test about no selection must
    // change the mode first.
    RWSelectionMode mode = RWSelectionMode::Fields;
    std::shared_ptr<TestSelectedFields> fields = std::make_shared<TestSelectedFields>();
    std::shared_ptr<IRWField> selectedField;
    std::shared_ptr<CRWSubsection> selectedSubsection;
    int cleared = 0;
};

// Holds just the two values it answers. The printable width is 0 until a test sets it.
class TestLayoutProperties : public CRWLayoutProperties {
public:
    std::string Name() override { return name; }
    double PrintableWidth() override { return printableWidth; }
    std::string name;
    double printableWidth = 0;
};

class TestLayout : public TestObject, public CRWLayout {
public:
    explicit TestLayout(std::string id, std::string name = {})
        : TestObject(std::move(id), RWObjectType::Layout) {
        // The name belongs to the properties, not to the object's identity. The properties object
        // already exists here, as member initializers run before the constructor body.
        properties->name = std::move(name);
    }
    RW_TEST_OBJECT_IDENTITY
    // Takes the dataset as the default, as the first dataset added makes it every layout's.
    void ChangeDefaultDataset(const std::shared_ptr<CRWDataset>& dataset, bool, ErrorInfoPtr&,
                              RWStatus& status) override {
        defaultDataset = dataset;
        status = RWStatus::Done;
    }
    std::string COMKey() override { return {}; }
    std::shared_ptr<CRWDataset> DefaultDataset() override { return defaultDataset; }
    std::shared_ptr<CRWGroups> Groups() override { return groups; }
    double HorizontalHeight() override { return horizontalHeight; }
    void SetHorizontalHeight(double height) override { horizontalHeight = height; }
    std::shared_ptr<CRWLayoutProperties> Properties() override { return properties; }
    void Save(ErrorInfoPtr&, RWStatus& status) override {
        ++saved;
        status = RWStatus::Done;
    }
    // Writes `xml` when it is set, and fails otherwise.
    void SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status) override {
        // Failed stands when `xml` is empty; otherwise Append decides the final status.
        status = RWStatus::Failed;
        if (!xml.empty()) buffer.Append(xml, errorInfo, status);
    }
    // Renames the subsections of `sections`, as a layout reset does.
    void Reset(ErrorInfoPtr& errorInfo, RWStatus& status) override {
        ++resets;
        status = RWStatus::Done;
        for (const auto& section : sections) {
            // Once a rename fails, the check on the status skips the remaining sections and keeps
            // the failure for the caller: if the second of three fails, the third keeps its names.
            // Sections without a subsection collection are passed over.
            if (status == RWStatus::Done && section->Subsections())
                section->Subsections()->RenameSubsections(errorInfo, status);
        }
    }
    std::shared_ptr<CRWLayoutSelection> Selection() override { return selection; }
    std::shared_ptr<CRWLayoutSubsections> Subsections() override { return subsections; }
    // Only counts the call, whatever the mode. The parts stay in place, so a test can still
    // inspect the layout afterwards.
    void Terminate(TerminateMode) override { ++terminated; }

    std::shared_ptr<TestGroups> groups = std::make_shared<TestGroups>();
    std::shared_ptr<CRWDataset> defaultDataset;
    std::shared_ptr<TestLayoutProperties> properties = std::make_shared<TestLayoutProperties>();
    std::shared_ptr<TestLayoutSelection> selection = std::make_shared<TestLayoutSelection>();
    std::shared_ptr<TestLayoutSubsections> subsections =
        std::make_shared<TestLayoutSubsections>();
    std::string xml;
    std::vector<std::shared_ptr<CRWSection>> sections;  // those a reset renames
    double horizontalHeight = 0;
    int resets = 0;
    int saved = 0;
    int terminated = 0;
};

// Takes the layouts a loaded document read from its definition out of the registry, so that a
// test's stand-in layouts are the only ones.
inline void RemoveLoadedLayouts(CRWDocument& document) {
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    // Asks for the first layout each time, because removal shortens the collection being walked:
    // three layouts take three passes, and the loop ends when none is left.
    while (auto loaded = document.Layouts()->ItemByIndex(1)) {
        loaded->Terminate(TerminateMode::Layout);
        document.Storage()->Remove(loaded->ID(), errorInfo, status);
        // Without this exit, a layout that cannot be removed would be returned as the first one
        // again and the loop would not end. Layouts may therefore remain after a failure, and the
        // caller is not told.
        if (status != RWStatus::Done) return;
    }
}

}  // namespace rw::test
