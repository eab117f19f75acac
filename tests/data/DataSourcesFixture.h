/*
 * Builds a report's definition on the test server, loads a document from it and gives tests the
 * loaded datasets and a sort list to work on. The work falls into two stages: the constructor
 * shapes the definition, and SetUp loads the document and hangs a layout and its sorts on it. What
 * the loaded dataset is to show must therefore be in the definition before SetUp runs. The
 * remaining helpers turn sorts into XML text and back, reporting failure through their return
 * values.
 */
#pragma once

#include <memory>
#include <string>

#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "data/CRWDataset.h"
#include "data/CRWDatasets.h"
#include "data/CRWSort.h"
#include "data/CRWSorts.h"
#include "platform/server/CDerivedMetric.h"
#include "platform/server/CServerObject.h"
#include "platform/xml/XMLDOMDocument.h"
#include "reportwriting/server/ServerConstants.h"
#include "support/LayoutObjects.h"
#include "support/LoadedDocument.h"

namespace rw::test {

// A loaded document whose one dataset, the report Sales, shows an attribute with three forms, a
// metric, a sortable custom group, a consolidation and three objects that are not units; the
// dataset also has a derived metric. A test layout with that dataset as its default holds a sort
// list.
class DataSources : public LoadedDocument {
protected:
    DataSources() {
        // Base form 1 goes to forms[0] and base form 3 to forms[2], so a test finds a form at its
        // number less one.
        for (int32_t base = 1; base <= 3; ++base) {
            forms[base - 1] = builder.AddForm(*region, "Form " + std::to_string(base), base);
            sales->WorkingSetForms(region->ID())->Add(forms[base - 1]);
        }
        customGroup->SetSubtype(257);
        // Embedded has the same object type as Revenue, so this flag is what sets the two apart.
        embedded->SetFlags(server::kEmbedded);
        sales->AddWorkingSetObject(region, "Region Name");
        sales->AddWorkingSetObject(revenue, "Revenue");
        sales->AddWorkingSetObject(customGroup, "Top");
        sales->AddWorkingSetObject(consolidation, "Quarters");
        sales->AddWorkingSetObject(skipped, "Skipped");
        sales->AddWorkingSetObject(noUnit, "No unit");
        sales->AddWorkingSetObject(embedded, "Embedded");
        banded.definition->OwnDatasets()->Add(sales, true);
        // The metric goes into the last entry, so this must directly follow the Add of Sales;
        // another dataset added in between would receive Margin instead.
        margin = AddDerivedMetric(*banded.definition->OwnDatasets()->Entries().back(), "Margin");
    }

    // Order matters: the datasets exist only once the document is loaded, and the layout gets its
    // default dataset and its place in storage before the sorts are registered under its ID.
    void SetUp() override {
        ASSERT_TRUE(LoadDocument()) << errorInfo->Description();
        datasets = document->Datasets();
        dataset = datasets->Item(sales->ID());
        ASSERT_TRUE(dataset);
        layout->defaultDataset = dataset;
        Register(layout, document->ID());
        sorts->Construct(*document, {}, errorInfo, status);
        Register(sorts, layout->ID());
    }

    // The entry and the caller share the one metric, so a change made through the returned pointer
    // shows in the definition too.
    std::shared_ptr<server::CDerivedMetric> AddDerivedMetric(server::CDatasetDefinition& entry,
                                                             const std::string& name) {
        auto metric = std::make_shared<server::CDerivedMetric>(builder.Server(), builder.Server()->NewObjectID(),
                                                               "1", false);
        metric->SetName(name);
        entry.Metrics().push_back(metric);
        return metric;
    }

    void Register(const std::shared_ptr<IRWObject>& object, const std::string& parentId) {
        // A local status that starts as Failed keeps an earlier Done in the fixture's status from
        // passing for this call's result.
        RWStatus registered = RWStatus::Failed;
        document->Storage()->Add1(object, parentId, errorInfo, registered);
        ASSERT_EQ(registered, RWStatus::Done);
    }

    std::string SortsXML() {
        CRWStringConcatenator buffer;
        RWStatus written = RWStatus::Failed;
        sorts->SaveToXML(buffer, errorInfo, written);
        // A failed save gives the word "failed" rather than whatever was written so far, so a
        // comparison with expected XML cannot match partial text.
        return written == RWStatus::Done ? buffer.GetString() : "failed";
    }

    std::string SortXML(CRWSort& sort) {
        CRWStringConcatenator buffer;
        RWStatus written = RWStatus::Failed;
        sort.SaveToXML(buffer, errorInfo, written);
        return written == RWStatus::Done ? buffer.GetString() : "failed";
    }

    // Reads "eSs" text into the list.
    RWStatus LoadSorts(const std::string& text) {
        XMLDOMDocument xml;
        xml.Load(text);
        RWStatus loaded = RWStatus::Failed;
        sorts->LoadFromXML(xml.DocumentElement(), errorInfo, loaded);
        return loaded;
    }

    std::shared_ptr<server::CAttributeForm> forms[3];
    // These initializers run after the base class is built and before the constructor body, which
    // already adds the objects to Sales.
    std::shared_ptr<server::CServerObject> revenue = builder.AddObject(server::kTypeMetric, "Revenue");
    std::shared_ptr<server::CServerObject> customGroup = builder.AddObject(server::kTypeCustomGroup, "Top");
    std::shared_ptr<server::CServerObject> consolidation = builder.AddObject(server::kTypeConsolidation, "Quarters");
    std::shared_ptr<server::CServerObject> skipped = builder.AddObject(10, "Skipped");
    std::shared_ptr<server::CServerObject> noUnit = builder.AddObject(14, "No unit");
    std::shared_ptr<server::CServerObject> embedded = builder.AddObject(server::kTypeMetric, "Embedded");
    std::shared_ptr<server::CDerivedMetric> margin;

    // Both stay null until SetUp has loaded the document.
    std::shared_ptr<CRWDatasets> datasets;
    std::shared_ptr<CRWDataset> dataset;
    std::shared_ptr<TestLayout> layout = std::make_shared<TestLayout>("L9");
    std::shared_ptr<CRWSorts> sorts = std::make_shared<CRWSorts>();
};

}  // namespace rw::test
