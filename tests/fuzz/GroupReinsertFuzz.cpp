// The replay of an added or removed group-by level: an "eG" record re-inserted into a layout's
// chain. A refused text answers 3 and changes neither the document nor the server's chain; an
// accepted one adds exactly one level, in the same place of the server's chain as of the model's,
// and the removal that follows leaves the chain as it was for the next input.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzDocuments.h"
#include "core/CRWStringConcatenator.h"
#include "editing/modRWExecuteCommand.h"
#include "layout/CRWBody.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroups.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"
#include "platform/host/CNameValueList.h"
#include "reportwriting/server/ServerConstants.h"
#include "tracking/CRWCommand.h"
#include "tracking/RWCommandType.h"

namespace {

using namespace rw;
using rw::fuzz::Require;

// A document grouped by region, whose default dataset also holds the city.
struct GroupedDocument : fuzz::LoadedDocument {
    GroupedDocument() {
        sales->AddWorkingSetObject(region, "Region");
        sales->AddWorkingSetObject(city, "City");
        banded.definition->OwnDatasets()->Add(sales, true);
        Load(banded);
        layout = document->Layouts()->ItemByIndex(1);
    }
    // The server keys of the levels: the model's, outermost first, and the server's around the body.
    std::vector<std::string> ModelChain() {
        std::vector<std::string> keys;
        for (auto level = layout->Groups()->GetChild(); level; level = level->Child()) keys.push_back(level->COMKey());
        return keys;
    }
    std::vector<std::string> ServerChain() {
        std::vector<std::string> keys;
        auto node = banded.definition->Node(layout->Body()->COMKey());
        for (auto parent = node->OwnParent(); parent && parent->SectionType() == server::kSectionGroupBy;
             parent = parent->OwnParent()) {
            keys.insert(keys.begin(), parent->NodeKey());
        }
        return keys;
    }

    std::shared_ptr<server::CReport> sales = builder.AddReport("Sales");
    std::shared_ptr<server::CAttribute> region = builder.AddAttribute("Region");
    std::shared_ptr<server::CAttribute> city = builder.AddAttribute("City");
    server::BandedDefinition banded = builder.AddBandedDefinition("Sales by region", {{region}});
    std::shared_ptr<CRWLayout> layout;
};

GroupedDocument& Fixture() {
    static GroupedDocument document;
    return document;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& fixture = Fixture();
    const auto before = fixture.ModelChain();
    Require(before == fixture.ServerChain(), "the chains start in step");

    auto params = std::make_shared<CNameValueList>();
    params->Add("PARAM_LAYOUTID", Variant(fixture.layout->ID()));
    params->Add("PARAM_GROUPID", Variant(std::string()));
    params->Add("PARAM_GROUPBYDATA", Variant(rw::fuzz::TextOf(data, size)));
    CRWCommand command;
    command.Initialize(fixture.document, static_cast<int32_t>(RWCommandType::AddGroupBy), params);
    Variant reserved;
    ErrorInfoPtr errorInfo;
    const RWStatus replayed = ExecuteUndoCommand(*fixture.document, command, reserved, errorInfo);
    const auto after = fixture.ModelChain();
    Require(after == fixture.ServerChain(), "the server's chain follows the model's");
    if (replayed == RWStatus::Failed) {
        Require(after == before, "a refused record changes no chain");
        return 0;
    }
    Require(after.size() == before.size() + 1, "one record adds one level");
    std::string added;
    for (auto level = fixture.layout->Groups()->GetChild(); level; level = level->Child()) {
        if (std::find(before.begin(), before.end(), level->COMKey()) == before.end()) added = level->ID();
    }
    RWStatus removed = RWStatus::Failed;
    fixture.layout->Groups()->Remove(added, Variant(int32_t{0}), errorInfo, removed);
    Require(removed == RWStatus::Done && fixture.ModelChain() == before && fixture.ServerChain() == before,
            "the re-inserted level goes again");
    return 0;
}
