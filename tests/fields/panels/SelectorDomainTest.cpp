/*
 * Checks which objects a selector offers as possible targets. Setup loads a document and keeps the
 * fields of one strip in its first section and of one in its last; the test then puts the selector
 * and a grid in one and a grid and a panel stack in the other, and compares the selector's domain
 * with the IDs collected on the way.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "fields/CRWFields.h"
#include "fields/CRWFieldsCollection.h"
#include "fields/CRWFieldsData.h"
#include "fields/panels/CRWFieldPanel.h"
#include "fields/panels/CRWFieldPanelStack.h"
#include "fields/panels/CRWFieldSelector.h"
#include "fields/panels/CRWPanels.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutSections.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "support/LoadedDocument.h"

namespace rw {
namespace {

// The first strip of each of two sections of a loaded document's first layout.
class SelectorDomain : public test::LoadedDocument {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadDocument()) << (errorInfo ? errorInfo->Description() : "");
        const auto sections = document->Layouts()->ItemByIndex(1)->Sections();
        // With at least two sections, index 1 and index Count() name different ones, so the domain
        // is shown to reach beyond the selector's own section.
        ASSERT_GE(sections->Count(), 2);
        first = sections->ItemByIndex(1)->Subsections()->ItemByIndex(1)->Fields();
        last = sections->ItemByIndex(sections->Count())->Subsections()->ItemByIndex(1)->Fields();
    }
    // The field that `add` makes in `fields`, as `Kind`.
    template <class Kind, class Add>
    std::shared_ptr<Kind> Made(CRWFields& fields, Add&& add) {
        // `add` fills in the row, and the field is then fetched by it. The cast gives null for a
        // field of another class, so callers assert on the result.
        int32_t row = -1;
        EXPECT_EQ(add(row), RWStatus::Done) << (errorInfo ? errorInfo->Description() : "");
        return std::dynamic_pointer_cast<Kind>(fields.ItemByIndex(row));
    }
    std::string Grid(CRWFields& fields) {
        int32_t row = -1;
        const auto made = fields.AddGridGraph(0, 0, 2, 1, row, errorInfo);
        EXPECT_EQ(made, RWStatus::Done);
        return fields.Data()->ID(row);
    }

    std::shared_ptr<CRWFields> first;
    std::shared_ptr<CRWFields> last;
};

TEST_F(SelectorDomain, EveryGridGraphAndStackOfTheLayoutPanelsIncludedButNeverTheSelector) {
    const auto selector = Made<CRWFieldSelector>(
        *last, [&](int32_t& row) { return last->AddSelector(0, 0, 2, 0.5, 0, 0, 0, row, errorInfo); });
    ASSERT_TRUE(selector);
    const std::string outer = Grid(*first);
    const auto stack = Made<CRWFieldPanelStack>(
        *first, [&](int32_t& row) { return first->AddPanelStack(0, 1, 3, 2, row, errorInfo); });
    ASSERT_TRUE(stack);
    const auto panelFields = stack->Panels()->ItemByIndex(1)->Fields();
    ASSERT_TRUE(panelFields);
    // This grid lies on a panel inside the stack, so the domain has to descend into panels to find
    // it.
    const std::string inner = Grid(*panelFields);
    const std::string lastGrid = Grid(*last);
    int32_t textRow = -1;
    ASSERT_EQ(last->AddText("not a target", 0, 0, 1, 1, textRow, errorInfo), RWStatus::Done);

    const auto domain = selector->GetDomain();
    ASSERT_TRUE(domain);
    // The outer grid, the stack, the inner grid and the grid beside the selector make four; a
    // fifth would be the text or the selector itself.
    EXPECT_EQ(domain->Count(), 4);
    for (const auto& id : {outer, stack->ID(), inner, lastGrid}) EXPECT_TRUE(domain->Exists(id)) << id;
    EXPECT_FALSE(domain->Exists(selector->ID()));
    EXPECT_FALSE(domain->Exists(last->Data()->ID(textRow)));
}

}  // namespace
}  // namespace rw
