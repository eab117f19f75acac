#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fields/CRWFieldsCollection.h"
#include "fields/CRWFieldsData.h"
#include "fields/RWFieldKindTable.h"
#include "layout/BandsFixture.h"
#include "support/AnnouncedObjects.h"
#include "support/FieldKinds.h"
#include "support/SharedFieldHandle.h"

// Fields of a real strip of a loaded document, each bound through the shared implementation, with
// what the undo log and the observers got from them.
namespace rw::test {

class SharedFields : public Bands {
protected:
    SharedFields() {
        detail = DetailWith(1);
        strip = Strip(*detail, 1);
        data = strip->Fields()->Data();
    }

    // A new field of `kind` in `table` (the strip's by default), bound and forgotten.
    std::shared_ptr<SharedFieldHandle> Add(RWFieldType kind,
                                           std::shared_ptr<CRWFieldsData> table = nullptr) {
        if (!table) table = data;
        int32_t row = -1;
        table->AddNew(kind, row, errorInfo, 0, status);
        EXPECT_EQ(status, RWStatus::Done);
        auto field = std::make_shared<SharedFieldHandle>();
        Bind(*field, table, row);
        return field;
    }
    // A new field of `kind` bound through its real kind class `Kind`, forgotten.
    template <class Kind>
    std::shared_ptr<Kind> AddKind(RWFieldType kind, std::shared_ptr<CRWFieldsData> table = nullptr) {
        if (!table) table = data;
        int32_t row = -1;
        table->AddNew(kind, row, errorInfo, 0, status);
        EXPECT_EQ(status, RWStatus::Done);
        auto field = std::make_shared<Kind>();
        field->Initialize(*document, table, row, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        Forget();
        return field;
    }
    // The values a kind offers for a property, as integers.
    template <class Kind>
    static std::vector<int32_t> Offered(Kind& field, int32_t propertyId) {
        std::vector<Variant> values;
        field.QuerySupportedValues(propertyId, values);
        std::vector<int32_t> longs;
        for (const auto& value : values) longs.push_back(value.ToLong());
        return longs;
    }
    void Bind(SharedFieldHandle& field, const std::shared_ptr<CRWFieldsData>& table, int32_t row) {
        field.shared.Initialize(*document, table, row, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
    }
    // The field property records logged since the last Forget, as "property:old>new".
    std::vector<std::string> Records() const {
        std::vector<std::string> records;
        for (const auto& command : services->manager->pushed) {
            auto& params = *command->Params();
            records.push_back(params.Item(kParamProperty).ToString() + ":" +
                              params.Item(kParamOldValue).ToString() + ">" +
                              params.Item(kParamNewValue).ToString());
        }
        return records;
    }
    // The field notifications heard since the last Forget, as "property@ID".
    std::vector<std::string> Notified() const {
        std::vector<std::string> heard;
        for (const auto& event : recorder->heard) {
            const auto fields = HeardFields(event.params);
            const auto props = QueryInterface<IPropertyIdList>(event.params->Item("Props").ToObject());
            heard.push_back(std::to_string(props->Item(1)) + "@" + fields->Item(1).ToString());
        }
        return heard;
    }
    int32_t Steps() { return services->manager->UndoCount(); }

    std::shared_ptr<CRWSection> detail;
    std::shared_ptr<CRWSubsection> strip;
    std::shared_ptr<CRWFieldsData> data;
};

}  // namespace rw::test
