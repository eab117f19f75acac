#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "platform/server/CStoreXMLComparer.h"
#include "reportwriting/RWError.h"
#include "reportwriting/server/ServerConstants.h"

namespace rw::server {
namespace {

// A file of two fields whose first was held against what the load read of it as soon as it was
// read; the walk after the load then comes by that element again.
class ComparedEarly : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(document_.load_string(R"(<fields><field key="A"/><field key="B"/></fields>)"));
        comparer_.emplace(document_);
        const auto first = document_.child("fields").child("field");
        comparer_->CompareNow(first, &read_, [&] { WriteField("A"); });
    }

    // The walk up to its first field, which it writes of `what` as `key`.
    void WalkFirstField(const void* what, std::string_view key) {
        comparer_->Open("fields");
        if (comparer_->OpenUncompared("field", what)) WriteOpenField(key);
    }
    void WalkToTheEnd() {
        WriteField("B");
        comparer_->Close();
        comparer_->Finish();
    }
    void WriteField(std::string_view key) {
        comparer_->Open("field");
        WriteOpenField(key);
    }
    void WriteOpenField(std::string_view key) {
        comparer_->Attribute("key", key);
        comparer_->Close();
    }

    pugi::xml_document document_;
    std::optional<CStoreXMLComparer> comparer_;
    const int read_ = 0;
    const int other_ = 0;
};

TEST_F(ComparedEarly, TheSameObjectAtTheSameElementIsPassedOver) {
    comparer_->Open("fields");
    EXPECT_FALSE(comparer_->OpenUncompared("field", &read_));
    WalkToTheEnd();
}

// An early comparison stands only for what it saw: another object written where it compared one
// is held against the file again, and refused when it differs from it.
TEST_F(ComparedEarly, AnotherObjectAtThatElementIsComparedAgain) {
    WalkFirstField(&other_, "A");
    WalkToTheEnd();

    SetUp();
    try {
        WalkFirstField(&other_, "C");
        WalkToTheEnd();
        FAIL() << "a field the early comparison did not see was passed over";
    } catch (const RWError& error) {
        EXPECT_EQ(error.Number(), failures::InvalidArgument) << error.Description();
        EXPECT_NE(error.Description().find("key"), std::string::npos) << error.Description();
    }
}

}  // namespace
}  // namespace rw::server
