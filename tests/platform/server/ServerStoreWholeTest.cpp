#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "platform/server/CControlList.h"
#include "platform/server/CDerivedMetric.h"
#include "platform/server/CObjectSource.h"
#include "platform/server/CServerBuilder.h"
#include "platform/server/CServerStore.h"
#include "platform/server/CTemplate.h"
#include "reportwriting/EmbeddedServer.h"
#include "reportwriting/RWError.h"
#include "reportwriting/server/IDocumentManipulator.h"
#include "reportwriting/server/IFilterExpression.h"
#include "reportwriting/server/IServerSession.h"
#include "reportwriting/server/ServerConstants.h"
#include "support/StoreContents.h"
#include "support/StoreLoadFailure.h"
#include "support/TempFolder.h"

// A store file opens whole or not at all: every store the library wrote, mutated one element at a
// time in every way a hand or a tool might change it, is either refused, naming what it holds that
// the server would not keep, and left as it was, or opens and saves back all it held.
namespace rw::server {
namespace {

// The store's seed corpus, which keeps stores the library wrote in earlier releases, and the
// demo's store as the demo writes it.
const std::filesystem::path kCorpus = std::filesystem::path(RW_TEST_SOURCE_DIR) / "tests/fuzz/corpus/ServerStore";

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}


// A store the library wrote with what the demo's does not hold: a derived metric in a dataset, a
// template (from the dataset) with a view filter, a control with a target node, attribute forms
// with parts, a working set with forms and an aliased object, a project default.
std::string SmallRichStore() {
    CServerBuilder builder;
    const auto region = builder.AddAttribute("Region");
    const auto sales = builder.AddReport("Sales");
    const auto form = builder.AddForm(*region, "ID", 0);
    builder.AddForm(*region, "Both", std::nullopt, {builder.NewForm("First", 0), builder.NewForm("Second", 1)});
    sales->WorkingSetForms(region->ID())->Add(form);
    sales->AddWorkingSetObject(region, "Area");
    builder.SetProjectDefault(56, "CurrencySymbol", Variant("EUR"));
    BandedDefinition banded = builder.AddBandedDefinition("Sales by region", {{region}});
    banded.definition->OwnDatasets()->Add(sales, true);
    auto metric = std::make_shared<CDerivedMetric>(builder.Server(), builder.Server()->NewObjectID(), "Revenue * 2", true);
    metric->SetName("Twice");
    builder.Server()->Objects()->Add(metric);
    banded.definition->OwnDatasets()->Entries().front()->Metrics().push_back(metric);
    const auto text = banded.detail.Field(kControlText, "Hello", "Greeting");
    SetNamedProperty(*banded.detail.Format(*text), "FormattingPosition", "Left", Variant(1.5));

    const auto session = builder.NewSession();
    const auto manipulator = [&] {
        auto instances = QueryInterface<IInstanceService>(session->GetService(kInstanceService));
        auto instance = instances->CreateInstance(banded.definition, nullptr, 0, nullptr);
        auto factory = QueryInterface<IManipulatorFactory>(session->GetService(kManipulatorFactory));
        return factory->CreateManipulator(QueryInterface<IManipulableInstance>(instance), 1, nullptr);
    };
    auto add = manipulator();
    add->AddTemplateNodeFromDataset(kTreeContent, banded.detail.Key(), Variant(), 0, nullptr, sales);
    add->Commit();
    auto node = banded.definition->FindNode(kTreeContent, banded.detail.Key())->FirstChild();
    while (node->NextSibling()) node = node->NextSibling();
    auto filter = QueryInterface<IFilterExpression>(banded.definition->FormatFactory()->NewObject(kTypeFilter, nullptr));
    filter->Expression()->SetText("Region = \"West\"");
    auto set = manipulator();
    set->SetViewFilter(kTreeContent, node->NodeKey(), QueryInterface<IServerObject>(filter), 0);
    set->Commit();
    auto control = std::make_shared<CControl>();
    control->key = banded.definition->IssueKey();
    control->kind = 1;
    control->target = region;
    control->targetKeys.push_back(banded.detail.Key());
    banded.detail.Child(kNodeTemplate, 0).Node()->Controls()->Insert(0, control);
    return CServerStore::SaveToText(*builder.Server());
}

enum class Change { Duplicate, Remove, MoveUp, UnknownChild, UnknownAttribute, Text, Value };

struct Mutant {
    Change change;
    std::string element;  // the name of the element changed
    std::string parent;   // its parent's, "" for the root
    std::string what;     // for a message
    std::string text;
};

// `value` changed as a hand would: a key's or id's last digit, a number one up, a Boolean turned,
// a text lengthened.
std::string Changed(const std::string& value) {
    if (value == "True") return "False";
    if (value == "False") return "True";
    if (value.size() == 32) return value.substr(0, 31) + (value.back() == '1' ? "2" : "1");
    if (!value.empty() && value.find_first_not_of("-0123456789") == std::string::npos) {
        return std::to_string(std::stoll(value) + 1);
    }
    return value + "Z";
}

std::string Printed(const pugi::xml_document& document) {
    std::ostringstream out;
    document.save(out, "  ");
    return out.str();
}

// Whether `element` lies below the root, so that it can be taken out or moved up.
bool BelowRoot(pugi::xml_node element) { return element.parent().type() == pugi::node_element; }

// Every mutant of `store`, of each `stride`-th element in document order.
std::vector<Mutant> Mutants(const std::string& store, std::size_t stride) {
    pugi::xml_document original;
    original.load_string(store.c_str());
    const auto elements = test::ElementsBelow(original);
    std::vector<Mutant> mutants;
    const auto make = [&](std::size_t at, Change change, const std::string& what, auto&& edit) {
        pugi::xml_document copy;
        copy.reset(original);
        const auto element = test::ElementsBelow(copy)[at];
        const std::string name = element.name(), parent = BelowRoot(element) ? element.parent().name() : "";
        if (!edit(element)) return;
        mutants.push_back({change, name, parent, what + " <" + name + "> (element " + std::to_string(at) + ")", Printed(copy)});
    };
    for (std::size_t at = 0; at < elements.size(); at += stride) {
        make(at, Change::Duplicate, "duplicated", [](pugi::xml_node e) { return bool(e.parent().insert_copy_after(e, e)); });
        make(at, Change::Remove, "removed", [](pugi::xml_node e) { return BelowRoot(e) && e.parent().remove_child(e); });
        make(at, Change::MoveUp, "moved up", [](pugi::xml_node e) {
            const auto parent = e.parent();
            return BelowRoot(e) && bool(parent.parent().insert_move_after(e, parent));
        });
        make(at, Change::UnknownChild, "an unknown child in", [](pugi::xml_node e) {
            return e.append_child("zzUnknown").append_attribute("a").set_value("1");
        });
        make(at, Change::UnknownAttribute, "an unknown attribute on",
             [](pugi::xml_node e) { return e.append_attribute("zzUnknown").set_value("1"); });
        make(at, Change::Text, "text in", [](pugi::xml_node e) { return e.append_child(pugi::node_pcdata).set_value("zz"); });
        for (auto attribute = elements[at].first_attribute(); attribute; attribute = attribute.next_attribute()) {
            const std::string name = attribute.name();
            make(at, Change::Value, name + " changed on", [&](pugi::xml_node e) {
                auto changed = e.attribute(name.c_str());
                return changed.set_value(Changed(changed.value()).c_str());
            });
        }
    }
    return mutants;
}

// Opens each mutant of `store` as a host does, from a file: a refused one must be left as it was
// and its refusal name an element (the one changed or its parent, for a change made to it); one
// that opens must save all it held, and save the same again once reopened.
void HoldEveryMutant(const std::string& store, std::size_t stride) {
    const test::TempFolder folder;
    const auto file = folder.Path("server.xml"), saved = folder.Path("saved.xml");
    // The store itself, as another tool prints it (its own layout and escapes), opens and saves
    // back as the library wrote it.
    pugi::xml_document parsed;
    ASSERT_TRUE(parsed.load_string(store.c_str()));
    WriteText(file, Printed(parsed));
    EmbeddedServer::Open(file.string())->Save(saved.string());
    ASSERT_EQ(ReadText(saved), store);

    int refused = 0, opened = 0;
    for (const auto& mutant : Mutants(store, stride)) {
        SCOPED_TRACE(mutant.what);
        WriteText(file, mutant.text);
        std::shared_ptr<EmbeddedServer> server;
        try {
            server = EmbeddedServer::Open(file.string());
        } catch (const ComError& error) {
            ++refused;
            EXPECT_EQ(error.Number(), failures::InvalidArgument) << error.Description();
            EXPECT_EQ(ReadText(file), mutant.text);
            const std::string& says = error.Description();
            const bool itself = says.find("<" + mutant.element) != std::string::npos ||
                                (!mutant.parent.empty() && says.find("<" + mutant.parent) != std::string::npos);
            const bool names = mutant.change == Change::Remove || mutant.change == Change::MoveUp
                                   ? says.find('<') != std::string::npos
                                   : itself;
            EXPECT_TRUE(names) << says;
            continue;
        }
        ++opened;
        server->Save(saved.string());
        const std::string text = ReadText(saved);
        EXPECT_EQ(test::LostFrom(test::StoreContents(mutant.text), test::StoreContents(text)), "");
        EmbeddedServer::Open(saved.string())->Save(saved.string());
        EXPECT_EQ(ReadText(saved), text);
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(opened, 0);
}

// A sanitizer's build runs some thirty times slower: it mutates every seventh element of the
// demo's store and every second of the small one, which still meets every kind of element, so
// that the suite under it stays within a minute for these.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kLargeStride = 7, kSmallStride = 2;
#else
constexpr std::size_t kLargeStride = 1, kSmallStride = 1;
#endif

TEST(ServerStoreWhole, EveryMutantOfASmallRichStoreIsRefusedOrSavedWhole) {
    HoldEveryMutant(SmallRichStore(), kSmallStride);
}

TEST(ServerStoreWhole, EveryMutantOfTheDemosStoreIsRefusedOrSavedWhole) {
    HoldEveryMutant(ReadText(kCorpus / "demo-store.xml"), kLargeStride);
}

// Stores the library wrote, in this release and earlier ones, open and save back byte for byte.
TEST(ServerStoreWhole, StoresTheLibraryWroteOpenAndSaveBackByteForByte) {
    const test::TempFolder folder;
    const auto saved = folder.Path("saved.xml");
    for (const char* name : {"demo-store.xml", "demo-server.xml", "every-kind-of-content.xml",
                             "typed-values-at-their-extremes.xml", "counters-at-the-last-key-and-id.xml"}) {
        SCOPED_TRACE(name);
        const std::string text = ReadText(kCorpus / name);
        ASSERT_FALSE(text.empty());
        EmbeddedServer::Open((kCorpus / name).string())->Save(saved.string());
        EXPECT_EQ(ReadText(saved), text);
    }
    const std::string small = SmallRichStore();
    EXPECT_EQ(CServerStore::SaveToText(*CServerStore::LoadFromText(small)), small);
}

// The cases of the store's fuzz corpus that a load once took and a save then dropped or changed
// (or that crashed it), each refused now with the element, attribute and value named.
TEST(ServerStoreWhole, WhatALoadOnceDroppedIsRefusedNamingIt) {
    const struct {
        const char* file;
        const char* says;
    } cases[] = {
        {"regression-unknown-element-holding-the-last-id.xml",
         R"(The <object id="00000000000000000000000000000005" name="Plain"> element holds <zzNote id="0000000000000000FFFFFFFFFFFFFFFE">, which the server does not keep there)"},
        {"regression-two-formats-of-one-index.xml",
         R"(The <node key="00000000000000000000000000000001"> element holds <format id="00000000000000000000000000000012" index="1"> and <format id="00000000000000000000000000000010" index="1">, which the server keeps as one)"},
        {"regression-two-project-sets-of-one-number.xml",
         R"(The <project> element holds <set number="56"> and <set number="56">, which the server keeps as one)"},
        {"regression-two-formats-of-one-id.xml",
         R"(The <format id="00000000000000000000000000000011"> element in <field key="00000000000000000000000000000006" name="Text2"> gives the id of <format id="00000000000000000000000000000011"> in <field key="00000000000000000000000000000005" name="Text1"> again)"},
        {"regression-definition-moved-under-the-server.xml",
         R"(The <server> element holds <definition>, which the server does not keep there)"},
        {"regression-definition-on-an-object-of-another-type.xml",
         R"(The <object id="00000000000000000000000000000003" name="Sales by region"> element holds <definition>, which the server does not keep there)"},
        {"regression-lower-case-key.xml",
         R"(The <field key="0000000000000000000000000000000c" name="Text2"> element holds key="0000000000000000000000000000000c", which is not how the server writes a key or id)"},
        {"regression-dataset-metric-naming-a-plain-metric.xml",
         R"(The <dataset ref="00000000000000000000000000000001"> element in <datasets> in <definition> in <object id="00000000000000000000000000000003" name="Sales by region"> holds <metric ref="00000000000000000000000000000005">, which the server does not keep there)"},
        {"regression-two-working-set-objects-of-one-ref.xml",
         R"(The <object id="00000000000000000000000000000001" name="Sales"> element holds <workingSetObject ref="00000000000000000000000000000002"> and <workingSetObject ref="00000000000000000000000000000002">, which the server keeps as one)"},
        {"regression-form-parts-nested-past-the-bound.xml",
         "lies more than 1009 elements deep below <server>, deeper than the server nests any"},
        {"regression-summary-false-spelled.xml",
         R"(The <derived> element in <object id="00000000000000000000000000000005" name="Plain"> holds summary="False", which the server does not keep there)"},
    };
    EXPECT_EQ(CServerStore::SaveToText(*CServerStore::LoadFromText(ReadText(kCorpus / "seed-small-store.xml"))),
              ReadText(kCorpus / "seed-small-store.xml"));
    for (const auto& c : cases) {
        EXPECT_THAT(test::LoadFailure(ReadText(kCorpus / c.file)), ::testing::HasSubstr(c.says)) << c.file;
    }
}

// Elements nested far past what the server reads are refused before anything recurses into them:
// a form's parts 35,000 deep once ran the form reader out of stack.
TEST(ServerStoreWhole, ElementsNestedPastTheBoundAreRefusedWithoutACrash) {
    const auto nested = [](const char* open, const char* close, int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += open;
        for (int i = 0; i < depth; ++i) text += close;
        return text;
    };
    const std::string form = R"(<form ref="00000000000000000000000000000004" refType="21">)";
    const struct {
        std::string text;
        const char* says;
    } cases[] = {
        {R"(<server><object id="00000000000000000000000000000002" type="12"><forms>)" + nested(form.c_str(), "</form>", 35000) +
             "</forms></object></server>",
         R"(The <form ref="00000000000000000000000000000004"> element in <form ref="00000000000000000000000000000004"> in )"},
        {R"(<server><object id="00000000000000000000000000000002" type="12">)" + nested("<zz>", "</zz>", 35000) +
             "</object></server>",
         "The <zz> element in <zz> in <zz> in <zz> in <zz> in … lies"},
        {"<server><project>" + nested("<set>", "</set>", 35000) + "</project></server>",
         "The <set> element in <set> in <set> in <set> in <set> in … lies"},
    };
    const std::string bound = " more than 1009 elements deep below <server>, deeper than the server nests any: its readers and "
                              "writers recurse, and would run out of stack";
    for (const auto& c : cases) {
        const std::string says = test::LoadFailure(c.text);
        EXPECT_EQ(says.rfind(c.says, 0), 0u) << says;
        EXPECT_TRUE(says.ends_with(bound)) << says;
    }
}

}  // namespace
}  // namespace rw::server
