#pragma once

#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "core/CRWStringConcatenator.h"
#include "hyperlinks/CRWHyperlink.h"
#include "hyperlinks/RWHyperlinkList.h"
#include "support/LoadedDocument.h"
#include "support/ScopedSetting.h"

namespace rw::test {

// A loaded document on a server with the report "Sales" and the attributes "Region" and "Year";
// generated links start with the default page whatever the environment sets.
class HyperlinkDocument : public LoadedDocument {
protected:
    void SetUp() override { ASSERT_TRUE(LoadDocument()) << errorInfo->Description(); }

    // The address RWGenerateHyperlink gives `report` by default, before the prompt and attribute keys.
    static std::string BaseAddress(const std::string& name) {
        return "http://localhost/report/execute?server={&SERVERNAME}&project={&PROJECT}&port=0&evt=4001"
               "&src=vexaWeb.4001&reportID={&[" + name + "]:GUID}";
    }

    static std::shared_ptr<CRWHyperlink> Address(const std::string& name, const std::string& url, bool isDefault = false) {
        auto link = std::make_shared<CRWHyperlink>();
        link->DisplayText = name;
        link->URL = url;
        link->IsDefault = isDefault;
        return link;
    }
    std::shared_ptr<CRWHyperlink> Target(const std::string& name, int32_t promptAnswers,
                                         std::initializer_list<std::string> attributes, bool isDefault = false) {
        auto link = std::make_shared<CRWHyperlink>();
        link->DisplayText = name;
        link->HyperlinkType = rwHyperlinkTarget;
        link->TargetGUID = sales->ID();
        link->TargetType = sales->Type();
        link->PromptAnswers = promptAnswers;
        link->IsDefault = isDefault;
        for (const auto& guid : attributes) link->Attributes.Add(Variant(guid), guid);
        return link;
    }

    // The list's XML; "" when nothing was written, "failed" when writing failed.
    std::string Written(const RWHyperlinkList& links) {
        std::shared_ptr<CRWStringConcatenator> buffer;
        ErrorInfoPtr error;
        if (WriteHyperlinkList(links, buffer, error) != RWStatus::Done) return "failed";
        return buffer ? buffer->GetString() : "";
    }
    // The links the record reads as; fails the test when the read fails.
    RWHyperlinkList Read(const RWHyperlinkProperties& record) {
        RWHyperlinkList links;
        bool rename = false;
        ErrorInfoPtr error;
        EXPECT_EQ(ReadHyperlinkList(*document, record, links, rename, error), RWStatus::Done)
            << (error ? error->Description() : "");
        return links;
    }
    RWHyperlinkList ReadXML(const std::string& xml) { return Read({"", xml, false, false, ""}); }

    // Every field of the link, for comparing links as a whole.
    static std::string Describe(const CRWHyperlink& link) {
        std::ostringstream out;
        out << link.IsDefault << '|' << link.DisplayText << '|' << link.HyperlinkType << '|' << link.URL << '|'
            << link.TargetGUID << '|' << link.TargetType << '|' << link.PromptAnswers << '|' << link.OpenInNewWindow;
        for (int32_t i = 1; i <= link.Attributes.Count(); ++i) out << '|' << link.Attributes.Item(Variant(i)).ToString();
        return out.str();
    }
    static std::string Describe(const RWHyperlinkList& links) {
        std::string all;
        for (const auto& link : links) all += "[" + Describe(*link) + "]";
        return all;
    }

    ScopedSetting page{"RW_REPORT_PAGE_URL", ""};
    ScopedSetting preferencesFile{"RW_PREFERENCES_FILE", ""};
    std::shared_ptr<server::CAttribute> year = builder.AddAttribute("Year");
};

}  // namespace rw::test
