#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "fields/CRWFields.h"
#include "fields/CRWFieldsFace.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/IZEPRWDataset.h"
#include "reportwriting/IZEPRWDatasets.h"
#include "reportwriting/IZEPRWField.h"
#include "reportwriting/IZEPRWFieldGridGraph.h"
#include "reportwriting/IZEPRWFieldImage.h"
#include "reportwriting/IZEPRWFieldLine.h"
#include "reportwriting/IZEPRWFieldPanel.h"
#include "reportwriting/IZEPRWFieldPanelStack.h"
#include "reportwriting/IZEPRWFieldSelector.h"
#include "reportwriting/IZEPRWFieldShape.h"
#include "reportwriting/IZEPRWFieldText.h"
#include "reportwriting/IZEPRWFields.h"
#include "reportwriting/IZEPRWGroup.h"
#include "reportwriting/IZEPRWGroups.h"
#include "reportwriting/IZEPRWLayout.h"
#include "reportwriting/IZEPRWLayouts.h"
#include "reportwriting/IZEPRWPanels.h"
#include "reportwriting/IZEPRWSection.h"
#include "reportwriting/IZEPRWSelectorTargets.h"
#include "reportwriting/IZEPRWSubsection.h"
#include "reportwriting/IZEPRWSubsections.h"
#include "support/LoadedDocument.h"

namespace rw::test {

// The first item of a host walk as `Interface`; null when the walk is empty.
template <class Interface>
std::shared_ptr<Interface> FirstOf(const std::shared_ptr<IZEPIterator>& walk) {
    return walk && walk->MoveNext() ? QueryInterface<Interface>(walk->Current()) : nullptr;
}

// A document the factory made and loaded, holding one host object of every kind, each reached
// as the host reaches it: two layouts, a group-by level with its unit, a dataset, and in the
// first layout's detail strip a text, a line, a shape, an image, a grid/graph, a panel stack whose
// panel holds a text, and a selector acting on the grid/graph.
class HostDocument : public LoadedDocument {
protected:
    void SetUp() override {
        sales->AddWorkingSetObject(region, "Region");
        grouped.definition->OwnDatasets()->Add(sales, true);
        face->Load(session, grouped.definition, false, errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
        datasets = QueryInterface<IZEPRWDatasets>(face->Datasets());
        dataset = datasets->Item(sales->ID());
        layouts = QueryInterface<IZEPRWLayouts>(face->Layouts());
        layout = FirstOf<IZEPRWLayout>(layouts->GetIterator());
        second = QueryInterface<IZEPRWLayout>(layouts->Add());
        ASSERT_TRUE(dataset && layout && second);
        level = layout->Groups()->Child();
        ASSERT_TRUE(level);
        unit = FirstOf<IZEPRWGroupUnit>(level->Units()->GetIterator());
        detail = level->Detail();
        strip = FirstOf<IZEPRWSubsection>(detail->Subsections()->GetIterator());
        ASSERT_TRUE(unit && strip);
        fields = QueryInterface<IZEPRWFields>(strip->Fields());
        text = fields->AddText("Hello", 0.1, 0.1, 1.0, 0.2);
        line = fields->AddLine(0.1, 0.4, 0, 1.0);
        shape = fields->AddShape(0.1, 0.6, 1.0, 0.2);
        image = fields->AddImage(std::string(), 0.1, 0.9, 1.0, 0.2);
        gridGraph = QueryInterface<IZEPRWFieldGridGraph>(fields->Add(1, 2.0, 0.1, 1.5, 1.0)->Special());
        stack = fields->AddPanelStack(4.0, 0.1, 1.5, 1.0);
        panel = stack->Panels()->Item(1);
        QueryInterface<IZEPRWFields>(panel->Fields())->AddText("Inside", 0.1, 0.1, 0.5, 0.2);
        selector = fields->AddSelector(6.0, 0.1, 1.0, 0.3);
        selector->SetSelectorActionType(1);
        selector->SelectorTargets()->Add(gridGraph->FieldInfo()->ID());
    }

    // A field collection registered under the layout, in no strip: a strip's server refuses HTML
    // fields, which a collection so placed takes.
    std::shared_ptr<IZEPRWFields> LooseFields() {
        auto loose = std::make_shared<CRWFields>();
        loose->Construct(*document, std::string(), errorInfo, status);
        document->Storage()->Add1(loose, layout->ID(), errorInfo, status);
        return std::make_shared<CRWFieldsFace>(document, loose);
    }

    server::BandedDefinition grouped = builder.AddBandedDefinition("Grouped by region", {{region}});
    std::shared_ptr<IZEPRWDatasets> datasets;
    std::shared_ptr<IZEPRWDataset> dataset;
    std::shared_ptr<IZEPRWLayouts> layouts;
    std::shared_ptr<IZEPRWLayout> layout;
    std::shared_ptr<IZEPRWLayout> second;
    std::shared_ptr<IZEPRWGroup> level;
    std::shared_ptr<IZEPRWGroupUnit> unit;
    std::shared_ptr<IZEPRWSection> detail;
    std::shared_ptr<IZEPRWSubsection> strip;
    std::shared_ptr<IZEPRWFields> fields;
    std::shared_ptr<IZEPRWFieldText> text;
    std::shared_ptr<IZEPRWFieldLine> line;
    std::shared_ptr<IZEPRWFieldShape> shape;
    std::shared_ptr<IZEPRWFieldImage> image;
    std::shared_ptr<IZEPRWFieldGridGraph> gridGraph;
    std::shared_ptr<IZEPRWFieldPanelStack> stack;
    std::shared_ptr<IZEPRWFieldPanel> panel;
    std::shared_ptr<IZEPRWFieldSelector> selector;
};

}  // namespace rw::test
