#pragma once

#include <map>
#include <string>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "editing/CRWDocumentSelection.h"
#include "properties/CRWPropValue.h"
#include "properties/CRWPropValues.h"
#include "support/LayoutObjects.h"

namespace rw::test {

// A layout selection that records each list applied to it, failing from the `failFrom`-th call.
class RecordingLayoutSelection : public TestLayoutSelection {
public:
    void ChangeProperties(const std::shared_ptr<CRWPropValues>& values, const std::string& caption, ErrorInfoPtr&,
                          RWStatus& status) override {
        applied.push_back(values);
        captions.push_back(caption);
        status = static_cast<int>(applied.size()) >= failFrom ? RWStatus::Failed : RWStatus::Done;
    }
    std::vector<std::shared_ptr<CRWPropValues>> applied;
    std::vector<std::string> captions;
    int failFrom = 1 << 30;
};

// A selection answering the formatting dialog from tables: a property absent from `common` is not
// shown, an Empty value is mixed; `supported` lists the supported values, and without an entry the
// query fails as it does with the document selected. Its current layout holds the selected fields.
class FormatTableSelection : public CRWDocumentSelection {
public:
    std::shared_ptr<CRWLayout> CurrentLayout() override { return layout; }
    TestSelectedFields& Fields() { return *layout->selection->fields; }
    bool CanShowProperty(int32_t propertyId, int32_t rule) override {
        EXPECT_EQ(rule, 1);
        return common.count(propertyId) > 0;
    }
    bool CanShowProperty2(int32_t propertyId, int32_t rule, Variant& value) override {
        EXPECT_EQ(rule, 1);
        const auto found = common.find(propertyId);
        if (found == common.end()) return false;
        value = found->second;
        return true;
    }
    void QuerySupportedValues(int32_t propertyId, int32_t rule, bool flag, std::vector<Variant>& values,
                              ErrorInfoPtr&, RWStatus& status) override {
        EXPECT_EQ(rule, 0);
        EXPECT_TRUE(flag);
        const auto found = supported.find(propertyId);
        status = found == supported.end() ? RWStatus::Failed : RWStatus::Done;
        if (found != supported.end()) values = found->second;
    }

    std::map<int32_t, Variant> common;
    std::map<int32_t, std::vector<Variant>> supported;
    std::shared_ptr<RecordingLayoutSelection> recorder = std::make_shared<RecordingLayoutSelection>();
    std::shared_ptr<TestLayout> layout = [this] {
        auto made = std::make_shared<TestLayout>("L1");
        made->selection = recorder;
        return made;
    }();
};

using PropPairs = std::vector<std::pair<int32_t, Variant>>;

inline PropPairs PairsOf(CRWPropValues& values) {
    PropPairs pairs;
    for (int32_t i = 1; i <= values.Count(); ++i) pairs.emplace_back(values.Item(i)->Prop(), values.Item(i)->Value());
    return pairs;
}

}  // namespace rw::test
