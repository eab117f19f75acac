#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "core/modCommonFunctions.h"
#include "platform/desktop/CLocaleMeasurement.h"
#include "support/ErrorOf.h"
#include "support/LoadedDocument.h"

namespace rw {
namespace {

// Sets the locale variables for the test and puts them back afterwards.
class LocaleVariables {
public:
    LocaleVariables() {
        for (const char* name : kNames) {
            if (const char* value = std::getenv(name)) saved_[name] = value;
            unsetenv(name);
        }
    }
    ~LocaleVariables() {
        for (const char* name : kNames) {
            const auto found = saved_.find(name);
            if (found == saved_.end()) {
                unsetenv(name);
            } else {
                setenv(name, found->second.c_str(), 1);
            }
        }
    }
    void Set(const char* name, const char* value) { setenv(name, value, 1); }

private:
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MEASUREMENT", "LANG"};
    std::map<std::string, std::string> saved_;
};

TEST(LocaleMeasurement, ReadsTheLocaleTheVariablesName) {
    LocaleVariables variables;
    CLocaleMeasurement measurement;
    EXPECT_EQ(measurement.Value(), std::nullopt);  // no setting at all
    variables.Set("LANG", "C");
    EXPECT_EQ(measurement.Value(), "0");  // the C locale measures in metric
    variables.Set("LC_MEASUREMENT", "no_SUCH.locale");
    EXPECT_EQ(measurement.Value(), std::nullopt);  // not installed
    variables.Set("LC_ALL", "POSIX");
    EXPECT_EQ(measurement.Value(), "0");  // LC_ALL wins
}

using MeasurementSystem = test::LoadedDocument;

TEST_F(MeasurementSystem, IsTheSettingAsANumberAndMetricWithoutOne) {
    measurement->value = std::string("1");  // not a char array: GCC 12 warns falsely (restrict) in Release
    EXPECT_EQ(GetMeasurementSystem(), 1);
    measurement->value = std::nullopt;
    EXPECT_EQ(GetMeasurementSystem(), 0);
    measurement->value = "US";
    EXPECT_EQ(test::ErrorOf([] { GetMeasurementSystem(); }), errors::TypeMismatch);
}

}  // namespace
}  // namespace rw
