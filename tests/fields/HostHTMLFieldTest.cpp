#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/RWRuntime.h"
#include "reportwriting/IZEPRWLayoutSubsections.h"
#include "reportwriting/RWError.h"
#include "support/HostDocument.h"
#include "support/StoreText.h"

namespace rw {
namespace {

using HostHTMLField = test::HostDocument;

// The server holds no HTML field, so no collection a host reaches on it makes one: not a strip of
// any band of a layout, nor a panel stack's panel, nor a panel standing free in a strip. Each
// refuses with 5 and a message that says so, by AddHTML and by Add of the kind's number, and leaves
// the document and the server as they were.
TEST_F(HostHTMLField, EveryFieldCollectionOfADocumentOnAServerRefusesAnHTMLField) {
    std::vector<std::pair<std::string, std::shared_ptr<IZEPRWFields>>> collections;
    std::set<int32_t> bands;
    const auto strips = layout->Subsections()->GetIterator();
    while (strips->MoveNext()) {
        const auto each = QueryInterface<IZEPRWSubsection>(strips->Current());
        const int32_t band = each->Section()->SectionType();
        bands.insert(band);
        collections.emplace_back("a strip of band " + std::to_string(band),
                                 QueryInterface<IZEPRWFields>(each->Fields()));
    }
    // Page header and footer, report header and footer, the level's header and footer, detail
    // header, detail and detail footer.
    ASSERT_EQ(bands.size(), 9u);
    collections.emplace_back("a panel stack's panel", QueryInterface<IZEPRWFields>(panel->Fields()));
    const auto free = fields->AddPanel(4.0, 1.5, 1.5, 1.0);
    collections.emplace_back("a free panel", QueryInterface<IZEPRWFields>(free->Fields()));
    const std::string says = RWRuntime::Current()->MessageService()->GetString(10748);
    ASSERT_NE(says.find("cannot hold an HTML field"), std::string::npos);

    constexpr int32_t kHTMLFieldType = 2;
    for (const auto& [where, collection] : collections) {
        ASSERT_TRUE(collection) << where;
        const std::string xml = face->SaveToXML();
        const std::string stored = test::StoreTextWithoutCounters(*builder.Server());
        const int32_t count = collection->Count();
        for (const auto& add : {std::function<void()>([&] { collection->AddHTML(0.1, 0.1, 1.0, 0.5); }),
                                std::function<void()>([&] { collection->Add(kHTMLFieldType, 0.1, 0.1, 1.0, 0.5); })}) {
            try {
                add();
                ADD_FAILURE() << "an HTML field was made in " << where;
            } catch (const ComError& error) {
                EXPECT_EQ(error.Number(), 5) << where;
                EXPECT_EQ(error.Description(), says) << where;
            }
            EXPECT_EQ(collection->Count(), count) << where;
            EXPECT_EQ(face->SaveToXML(), xml) << where;
            EXPECT_EQ(test::StoreTextWithoutCounters(*builder.Server()), stored) << where;
        }
    }
}

}  // namespace
}  // namespace rw
