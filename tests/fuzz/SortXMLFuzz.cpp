// The readers of sort XML: an "eS" read into a new sort, an "eSs" appended to a body's detail sorts,
// and the replay of logged detail sorts. A refused sort answers status 3 and keeps its state; a
// list reads every sort it can and skips the rest; what was read writes back to a text that reads
// to the same text. The replay leaves the list alone unless the text holds a sort list, and
// replaying it twice leaves one copy. What an input added goes before the next.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "FuzzDocuments.h"
#include "data/CRWDatasets.h"
#include "data/CRWSort.h"
#include "data/CRWSorts.h"
#include "editing/modRWExecuteCommand.h"
#include "platform/host/CNameValueList.h"
#include "platform/server/CDerivedMetric.h"
#include "platform/server/CServerObject.h"
#include "platform/xml/XMLDOMDocument.h"
#include "reportwriting/server/ServerConstants.h"
#include "support/LayoutObjects.h"
#include "support/TreeDump.h"
#include "tracking/CRWCommand.h"
#include "tracking/RWCommandRecords.h"
#include "tracking/RWCommandType.h"

namespace {

using namespace rw;
using rw::fuzz::Require;
using rw::fuzz::Written;

// A loaded document whose dataset shows an attribute with three forms, a metric, a sortable custom
// group, a consolidation, objects that are no units and a derived metric; a test layout with that
// dataset as its default holds two bodies with their detail sorts, each starting with three sorts.
struct SortedDocument : fuzz::LoadedDocument {
    SortedDocument() {
        for (int32_t base = 1; base <= 3; ++base)
            sales->WorkingSetForms(region->ID())->Add(builder.AddForm(*region, "Form " + std::to_string(base), base));
        customGroup->SetSubtype(257);
        embedded->SetFlags(server::kEmbedded);
        for (const auto& [object, alias] : std::vector<std::pair<std::shared_ptr<IServerObject>, std::string>>{
                 {region, "Region Name"}, {revenue, "Revenue"}, {customGroup, "Top"}, {consolidation, "Quarters"},
                 {skipped, "Skipped"}, {noUnit, "No unit"}, {embedded, "Embedded"}})
            sales->AddWorkingSetObject(object, alias);
        banded.definition->OwnDatasets()->Add(sales, true);
        auto margin = std::make_shared<server::CDerivedMetric>(builder.Server(), builder.Server()->NewObjectID(), "1",
                                                               false);
        margin->SetName("Margin");
        banded.definition->OwnDatasets()->Entries().back()->Metrics().push_back(margin);
        Load(banded);
        layout->defaultDataset = document->Datasets()->Item(sales->ID());
        Require(layout->defaultDataset != nullptr, "the dataset is read");
        Register(layout, document->ID());
        for (auto* list : {&loaded, &replayed}) {
            const auto body = std::make_shared<test::TestObject>(list == &loaded ? "B1" : "B2", RWObjectType::Body);
            Register(body, layout->ID());
            *list = std::make_shared<CRWSorts>();
            (*list)->Construct(*document, {}, errorInfo, status);
            Register(*list, body->ID());
            FillAnew(**list);
        }
    }
    void Register(const std::shared_ptr<IRWObject>& object, const std::string& parentId) {
        document->Storage()->Add1(object, parentId, errorInfo, status);
        Check("an object is registered");
    }
    // The list emptied and given its three starting sorts.
    void FillAnew(CRWSorts& list) {
        Drop(list, 1);
        Require(list.Add(revenue, Variant(), true, 1) && list.Add(region, Variant(), false, 1) &&
                    list.Add(consolidation, Variant(), false, 1),
                "the starting sorts are added");
    }
    // Terminates the sorts of the list from position `first` on.
    static void Drop(CRWSorts& list, int32_t first) {
        while (const auto sort = list.Item(first)) {
            sort->Terminate(TerminateMode::Sort);
            Require(list.Item(first) != sort, "a terminated sort leaves its list");
        }
    }
    std::string Snapshot() { return test::Dump(*document->Storage(), document->ID()) + "|" + XmlOf(*loaded); }
    template <class Object>
    static std::string XmlOf(Object& object) {
        return Written([&](auto& buffer, auto& info, auto& done) { object.SaveToXML(buffer, info, done); });
    }

    std::shared_ptr<server::CReport> sales = builder.AddReport("Sales");
    std::shared_ptr<server::CAttribute> region = builder.AddAttribute("Region");
    server::BandedDefinition banded = builder.AddBandedDefinition("Sales by region", {{region}});
    std::shared_ptr<server::CServerObject> revenue = builder.AddObject(server::kTypeMetric, "Revenue");
    std::shared_ptr<server::CServerObject> customGroup = builder.AddObject(server::kTypeCustomGroup, "Top");
    std::shared_ptr<server::CServerObject> consolidation = builder.AddObject(server::kTypeConsolidation, "Quarters");
    std::shared_ptr<server::CServerObject> skipped = builder.AddObject(10, "Skipped");
    std::shared_ptr<server::CServerObject> noUnit = builder.AddObject(14, "No unit");
    std::shared_ptr<server::CServerObject> embedded = builder.AddObject(server::kTypeMetric, "Embedded");
    std::shared_ptr<test::TestLayout> layout = std::make_shared<test::TestLayout>("L9");
    std::shared_ptr<CRWSorts> loaded;    // the list the readers append to
    std::shared_ptr<CRWSorts> replayed;  // the list the replay replaces
};

SortedDocument& Fixture() {
    static SortedDocument document;
    return document;
}

// The text less its "aID" attributes: a list read again gives its sorts new IDs.
std::string WithoutIDs(const std::string& xml) {
    std::string kept;
    std::size_t from = 0;
    for (std::size_t at; (at = xml.find(" aID=\"", from)) != std::string::npos;) {
        kept.append(xml, from, at - from);
        const std::size_t end = xml.find('"', at + 6);
        from = end == std::string::npos ? xml.size() : end + 1;
    }
    return kept.append(xml, from, std::string::npos);
}

// A sort whose object was found nowhere joins the list invalid, and the list cannot be written
// while it holds one; no other sort may stop the list's XML.
bool ObjectlessSortsExplain(CRWSorts& list, const std::string& written) {
    bool objectless = false;
    for (int32_t index = 1; index <= list.Count(); ++index) {
        const auto sort = list.Item(index);
        if (!sort->VKBObject()) {
            Require(!sort->IsValid(), "a sort without object is invalid");
            objectless = true;
        }
    }
    return written != "failed" || objectless;
}

struct SortState {
    std::shared_ptr<IServerObject> object;
    Variant criterion;
    bool ascending;
    int32_t parentPosition;
    bool operator==(const SortState& other) const {
        return object == other.object && criterion.IsEmpty() == other.criterion.IsEmpty() &&
               ascending == other.ascending && parentPosition == other.parentPosition;
    }
};
SortState StateOf(CRWSort& sort) { return {sort.VKBObject(), sort.Criterion(), sort.Ascending(), sort.ParentPosition()}; }

// CRWSort::LoadFromXML into a new sort under the layout, as a group unit holds one.
void ReadIntoNewSort(const XMLDOMElement& element) {
    SortedDocument& sorted = Fixture();
    const std::string before = sorted.Snapshot();
    const auto readInto = [&](const std::string& id, const XMLDOMElement& from, ErrorInfoPtr& errorInfo,
                              RWStatus& status) {
        auto sort = std::make_shared<CRWSort>();
        sort->Construct(*sorted.document, id, errorInfo, status);
        sorted.Check("a sort is made");
        sorted.Register(sort, sorted.layout->ID());
        const SortState fresh = StateOf(*sort);
        sort->LoadFromXML(from, errorInfo, status);
        if (status != RWStatus::Done) {
            Require(status == RWStatus::Failed, "a reader answers 1 or 3");
            Require(StateOf(*sort) == fresh, "a refused sort keeps its state");
        }
        return sort;
    };
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    auto sort = readInto(std::string(), element, errorInfo, status);
    const std::string written = status == RWStatus::Done ? SortedDocument::XmlOf(*sort) : "failed";
    const std::string id = sort->ID();
    sort->Terminate(TerminateMode::Sort);
    Require(sorted.Snapshot() == before, "a sort read and dropped leaves nothing behind");
    if (written == "failed") return;  // some criteria are read but not written (see CRWSort::SaveToXML)
    XMLDOMDocument again;
    Require(again.LoadXML(written), "a sort writes well-formed XML");
    sort = readInto(id, again.DocumentElement(), errorInfo, status);
    Require(status == RWStatus::Done, "a sort reads what it wrote");
    Require(SortedDocument::XmlOf(*sort) == written, "a sort read from its own XML writes the same text");
    sort->Terminate(TerminateMode::Sort);
}

// CRWSorts::LoadFromXML, appending to the first body's detail sorts.
void AppendSorts(const XMLDOMElement& element) {
    SortedDocument& sorted = Fixture();
    auto& list = *sorted.loaded;
    const std::string before = sorted.Snapshot();
    const int32_t count = list.Count();
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    list.LoadFromXML(element, errorInfo, status);
    Require(status == RWStatus::Done, "a sort list reads what it can and skips the rest");
    const std::string whole = SortedDocument::XmlOf(list);
    Require(ObjectlessSortsExplain(list, whole), "the sorts a list read can be written");
    if (whole == "failed") {
        SortedDocument::Drop(list, count + 1);
        Require(sorted.Snapshot() == before, "appended sorts dropped again leave the list as it was");
        return;
    }
    std::string appended = "<eSs>";
    for (int32_t index = count + 1; index <= list.Count(); ++index) appended += SortedDocument::XmlOf(*list.Item(index));
    appended += "</eSs>";
    SortedDocument::Drop(list, count + 1);
    Require(sorted.Snapshot() == before, "appended sorts dropped again leave the list as it was");
    XMLDOMDocument again;
    Require(again.LoadXML(appended), "sorts write well-formed XML");
    list.LoadFromXML(again.DocumentElement(), errorInfo, status);
    Require(WithoutIDs(SortedDocument::XmlOf(list)) == WithoutIDs(whole),
            "sorts read from their own XML write the same text");
    SortedDocument::Drop(list, count + 1);
}

// The replay of logged detail sorts into the second body's list.
void ReplaySorts(const std::string& text) {
    SortedDocument& sorted = Fixture();
    auto& list = *sorted.replayed;
    const std::string before = SortedDocument::XmlOf(list);
    auto params = std::make_shared<CNameValueList>();
    params->Add(kParamBodyId, Variant("B2"));
    params->Add(kParamOldValue, Variant(before));
    params->Add(kParamNewValue, Variant(text));
    CRWCommand command;
    command.Initialize(sorted.document, static_cast<int32_t>(RWCommandType::ChangeDetailSorts), params);
    RWStatus answered = RWStatus::Failed;
    const auto replay = [&] {
        ErrorInfoPtr errorInfo;
        Variant reserved;
        answered = ExecuteUndoCommand(*sorted.document, command, reserved, errorInfo);
        return SortedDocument::XmlOf(list);
    };
    const std::string once = replay();
    Require(answered == RWStatus::Done || once == before, "a failed replay leaves the sorts as they were");
    XMLDOMDocument xml;
    if (!xml.LoadXML(text) || xml.GetElementsByTagName("eSs").empty()) {
        Require(once == before, "a logged value without a sort list leaves the list as it was");
        return;
    }
    if (answered != RWStatus::Done) return;
    Require(ObjectlessSortsExplain(list, once), "replayed sorts can be written");
    const int32_t count = list.Count();
    const std::string twice = replay();
    Require(answered == RWStatus::Done, "sorts replayed once replay again");
    Require(list.Count() == count && WithoutIDs(twice) == WithoutIDs(once), "replaying the sorts twice leaves one copy");
    sorted.FillAnew(list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = rw::fuzz::TextOf(data, size);
    XMLDOMDocument xml;
    const bool parsed = xml.LoadXML(text);
    if (parsed && rw::fuzz::HoldsTextToEscape(xml.DocumentElement(), std::initializer_list<const char*>{"aID", "aCr"})) return 0;
    ReplaySorts(text);
    if (!parsed) return 0;  // the readers are handed parsed elements only
    ReadIntoNewSort(xml.DocumentElement());
    AppendSorts(xml.DocumentElement());
    return 0;
}
