#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fields/CRWFields.h"
#include "fields/CRWFieldsIterator.h"
#include "fields/CRWSelectedFields.h"
#include "fields/SharedFieldFixture.h"
#include "reportwriting/IZEPRWField.h"
#include "support/FieldKindEntry.h"

// Fields of a real strip, made as rows of its record table, with panels and panel stacks as
// stand-ins that hold a real field collection of their own.
namespace rw::test {

// A panel or panel stack whose fields (or panels) are a real collection registered under it.
template <class Base>
class HoldingContainer : public Base {
public:
    using Base::Base;
    std::shared_ptr<IRWFields> FieldCollection() override { return fields; }
    std::shared_ptr<CRWFields> fields;
};
using HoldingPanel = HoldingContainer<TestPanel>;
using HoldingStack = HoldingContainer<TestPanelStack>;

// A layout selection that hands out a real set of selected fields.
class SelectionOf : public TestLayoutSelection {
public:
    std::shared_ptr<CRWSelectedFields> SelectedFields() override { return set; }
    // The field store takes a field out of the selection through here.
    void RemoveFromSelectedFields(const std::string& id, ErrorInfoPtr&, RWStatus& status) override {
        if (set && set->Contains(id)) set->Remove(Variant(id));
        status = RWStatus::Done;
    }
    std::shared_ptr<CRWSelectedFields> set;
};

inline std::shared_ptr<IRWObject> MakeHolding(CRWDocument&, CRWFieldsData& table, int32_t row, ErrorInfoPtr&,
                                              RWStatus& status) {
    status = RWStatus::Done;
    if (table.FieldType(row) == static_cast<int32_t>(RWFieldType::PanelStack)) {
        return std::make_shared<HoldingStack>(table.ID(row));
    }
    return std::make_shared<HoldingPanel>(table.ID(row));
}

class FieldWalk : public SharedFields {
protected:
    // A new field of `kind` in `table` (the strip's by default); answers its ID.
    std::string AddRow(RWFieldType kind, const std::shared_ptr<CRWFieldsData>& table = nullptr) {
        const auto& into = table ? table : data;
        int32_t row = -1;
        into->AddNew(kind, row, errorInfo, 0, status);
        EXPECT_EQ(status, RWStatus::Done);
        return into->ID(row);
    }
    // A new panel (or panel stack) with its own collection; answers the collection's records.
    std::shared_ptr<CRWFieldsData> AddHolder(RWFieldType kind, std::string& id,
                                             const std::shared_ptr<CRWFieldsData>& table = nullptr) {
        id = AddRow(kind, table);
        auto fields = std::make_shared<CRWFields>();
        fields->Construct(*document, std::string(), errorInfo, status);
        Register(fields, id);
        const auto holder = QueryInterface<IRWObject>(Storage().GetObject(id));
        if (auto panel = std::dynamic_pointer_cast<HoldingPanel>(holder)) panel->fields = fields;
        if (auto stack = std::dynamic_pointer_cast<HoldingStack>(holder)) stack->fields = fields;
        return fields->Data();
    }
    // The IDs the iterator stands on, asking Current at every step.
    static std::vector<std::string> IDs(IZEPIterator& fields) {
        std::vector<std::string> ids;
        while (fields.MoveNext()) ids.push_back(QueryInterface<IRWObject>(fields.Current())->ID());
        return ids;
    }
    // The same for a walk the host is handed, which hands out the fields' host faces.
    static std::vector<std::string> HostIDs(IZEPIterator& fields) {
        std::vector<std::string> ids;
        while (fields.MoveNext()) ids.push_back(QueryInterface<IZEPRWField>(fields.Current())->ID());
        return ids;
    }
    std::shared_ptr<CRWFieldsIterator> Walk(int32_t direction) {
        std::shared_ptr<CRWFieldsIterator> fields;
        strip->Fields()->GetIterator(direction, fields, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        return fields;
    }

    KindEntry panels{RWFieldType::Panel, &MakeHolding};
    KindEntry stacks{RWFieldType::PanelStack, &MakeHolding};
};

// The same, with the layout's selection handing out a real set of selected fields.
class SelectingFieldWalk : public FieldWalk {
protected:
    SelectingFieldWalk() {
        selected->Initialize(document, layout);
        selection->set = selected;
        layout->selection = selection;
    }

    std::shared_ptr<CRWSelectedFields> selected = std::make_shared<CRWSelectedFields>();
    std::shared_ptr<SelectionOf> selection = std::make_shared<SelectionOf>();
};

}  // namespace rw::test
