#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "platform/server/CDerivedMetric.h"
#include "platform/server/CFieldNodeList.h"
#include "platform/server/CFormatFactory.h"
#include "platform/server/CObjectSource.h"
#include "platform/server/CProjectServices.h"
#include "platform/server/CReport.h"
#include "platform/server/CServerBuilder.h"
#include "platform/server/CServerStore.h"
#include "platform/server/CServerStoreCheck.h"
#include "platform/server/ServerCommon.h"
#include "reportwriting/server/ServerConstants.h"
#include "support/ServerFailure.h"
#include "support/StoreLoadFailure.h"
#include "support/TempFolder.h"

namespace rw::server {
namespace {

using test::FailureOf;
using test::LoadFailure;
using test::With;
using ::testing::EndsWith;

// A server that uses every kind of content the store keeps.
class ServerStore : public ::testing::Test {
protected:
    ServerStore() {
        auto form = builder.AddForm(*region, "ID", 0);
        builder.AddForm(*region, "Description", 1);
        builder.AddForm(*region, "Both", std::nullopt,
                        {builder.NewForm("First half", 0), builder.NewForm("Second half", 1)}, true);
        sales->WorkingSetForms(region->ID())->Add(form);
        sales->AddWorkingSetObject(region, "Area");
        builder.SetProjectDefault(56, "CurrencySymbol", Variant("EUR"));

        banded.definition->OwnDatasets()->Add(sales, true);
        banded.definition->OwnDatasets()->Add(gone, false);
        SetNamedProperty(*banded.definition, "AnalyticalEngineProperties", "TrimEmptySections", Variant(true));
        SetNumberedProperty(*banded.definition, "31FB047CF27543C3989AEB3543A0E18B", 7, Variant(int32_t{1}));
        banded.definition->DefaultFormat(4);

        auto sorts = banded.levels[0].Node()->SortList();
        auto entry = sorts->Append(2);
        entry->SetAttribute(region);
        entry->SetForm(form);
        entry->SetDirection(false);
        banded.levels[0].Node()->SetPageByStyle(2);

        banded.content.Named("Layout 1").Set("FormattingLayout", "DefaultDatasetID", Variant(sales->ID()));
        auto text = banded.detail.Field(kControlText, "Line 1\nLine 2\t\x01", "Text1");
        banded.detail.Format(*text)->Sets()->SetPropertyValue("c32aebc344cd11d5920000c04f37dcf8", 4, Variant(int16_t{12}));
        SetNamedProperty(*banded.detail.Format(*text), "FormattingPosition", "Left", Variant(0.1 + 0.2));
        banded.pageFooter.Field(kControlLine, "", "Rule", "RULE").get();
        banded.pageHeader.Format(2)->Sets()->SetPropertyValue("7259D25EC5B64394ABEBC34F01CE2B5A", 5, Variant(false));
        builder.Server()->Objects()->Delete(gone->ID());
    }

    CServerBuilder builder;
    std::shared_ptr<CAttribute> region = builder.AddAttribute("Region");
    std::shared_ptr<CReport> sales = builder.AddReport("Sales report");
    std::shared_ptr<CReport> gone = builder.AddReport("Deleted report");
    BandedDefinition banded = builder.AddBandedDefinition("Sales", {{region}});
};

TEST_F(ServerStore, ASavedServerLoadsBackIdentical) {
    const std::string text = CServerStore::SaveToText(*builder.Server());
    auto loaded = CServerStore::LoadFromText(text);
    EXPECT_EQ(CServerStore::SaveToText(*loaded), text);

    const test::TempFolder temp;
    const auto path = temp.Path("server.xml");
    CServerStore::Save(*loaded, path.string());
    EXPECT_EQ(CServerStore::SaveToText(*CServerStore::Load(path.string())), text);
}

// Formats nobody gave a value (most of a large definition's) have no property sets: a save reads
// none into being, a load makes none for them, and sets made empty later write the same bytes.
TEST_F(ServerStore, FormatsWithoutValuesGetNoSetsFromASaveOrALoad) {
    auto group = banded.detail.FieldGroup();
    auto bare = group.Field(kControlText, "Bare", "Bare");
    const std::vector<std::shared_ptr<CFormatObject>> unset = {group.Format(*bare), banded.pageFooter.Format(3)};
    const std::string text = CServerStore::SaveToText(*builder.Server());
    for (const auto& format : unset) EXPECT_EQ(format->ExistingSets(), nullptr);

    auto loaded = CServerStore::LoadFromText(text);
    auto definition = std::dynamic_pointer_cast<CDocumentDefinition>(loaded->Objects()->Find(banded.definition->ID()));
    const auto fields = definition->Node(group.Key())->FieldList();
    const auto given = fields->Fields().At(0)->OwnFormat();
    const std::vector<std::shared_ptr<CFormatObject>> loadedUnset = {fields->Fields().At(fields->Count() - 1)->OwnFormat(),
                                                                     definition->Node(banded.pageFooter.Key())->Formats().At(3)};
    for (const auto& format : loadedUnset) {
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->ExistingSets(), nullptr);
    }
    ASSERT_NE(given->ExistingSets(), nullptr);
    EXPECT_FALSE(given->ExistingSets()->Sets().empty());
    EXPECT_EQ(CServerStore::SaveToText(*loaded), text);

    for (const auto& format : unset) EXPECT_TRUE(format->Sets()->Sets().empty());
    EXPECT_EQ(CServerStore::SaveToText(*builder.Server()), text);
}

TEST_F(ServerStore, ReadingAProjectSetLeavesTheTextAsItWas) {
    // A document's load reads the project's defaults: that must not show in the saved server.
    const std::string text = CServerStore::SaveToText(*builder.Server());
    builder.Server()->Project()->PropertySet(58);
    EXPECT_EQ(CServerStore::SaveToText(*builder.Server()), text);
}

TEST_F(ServerStore, LoadedContentAnswersAsTheOriginal) {
    auto loaded = CServerStore::LoadFromText(CServerStore::SaveToText(*builder.Server()));
    auto definition = std::dynamic_pointer_cast<CDocumentDefinition>(loaded->Objects()->Find(banded.definition->ID()));
    ASSERT_TRUE(definition);

    auto group = QueryInterface<IThresholdsOwner>(definition->FindNode(kTreeContent, banded.detail.FieldGroup().Key()));
    auto text = group->FieldNodes()->Item(Variant(int32_t{1}));
    EXPECT_EQ(text->Text(), "Line 1\nLine 2\t\x01");
    auto textFormat = QueryInterface<IFormatOwnerNode>(text)->Format();
    auto size = QueryInterface<IPropertyDefaults>(textFormat->PropertySets())->PropertyValue("C32AEBC344CD11D5920000C04F37DCF8", 4);
    EXPECT_EQ(size.Type(), VariantType::I2);
    EXPECT_EQ(textFormat->PropertySets()->Item("FormattingPosition")->Item("Left")->Value(), Variant(0.1 + 0.2));
    EXPECT_NO_THROW(definition->FindNode(kTreePageFooter, banded.pageFooter.FieldGroup().Key()));

    EXPECT_EQ(definition->Datasets()->Default()->Report()->Name(), "Sales report");
    const auto report = std::dynamic_pointer_cast<CReport>(loaded->Objects()->Find(sales->ID()));
    ASSERT_TRUE(report);
    ASSERT_EQ(report->WorkingSetObjects().size(), 1u);
    EXPECT_EQ(report->WorkingSetObjects()[0]->ID(), region->ID());
    EXPECT_EQ(report->AliasAt(0), "Area");
    EXPECT_EQ(FailureOf([&] { definition->Datasets()->Item(2)->Report()->Name(); }), failures::ObjectNotFound);

    auto level = definition->FindNode(kTreeContent, banded.levels[0].Key());
    auto entry = QueryInterface<IGroupByNode>(level)->GroupByUnits()->Sorts()->Item(1);
    EXPECT_EQ(entry->Form()->Object()->Name(), "ID");
    EXPECT_FALSE(entry->Direction());
    EXPECT_EQ(QueryInterface<ISectionNode>(level)->PageByStyle(), 2);
    EXPECT_EQ(loaded->Objects()->ProjectServices()->PropertySet(56)->Item("CurrencySymbol")->DefaultValue(),
              Variant("EUR"));

    // Keys and IDs go on from where the saved server stopped.
    EXPECT_EQ(definition->IssueKey(), banded.definition->IssueKey());
    EXPECT_EQ(loaded->NewObjectID(), builder.Server()->NewObjectID());
}

TEST_F(ServerStore, DerivedMetricsAndTemplateControlsComeBackInPlace) {
    auto metric = std::make_shared<CDerivedMetric>(builder.Server(), builder.Server()->NewObjectID(), "Revenue * 2", true);
    metric->SetName("Twice");
    builder.Server()->Objects()->Add(metric);
    banded.definition->OwnDatasets()->Entries().front()->Metrics().push_back(metric);
    auto templateNode = banded.detail.Child(kNodeTemplate, 0).Node();
    auto control = std::make_shared<CControl>();
    control->key = "C1";
    templateNode->Controls()->Insert(0, control);

    const std::string text = CServerStore::SaveToText(*builder.Server());
    auto loaded = CServerStore::LoadFromText(text);

    EXPECT_EQ(CServerStore::SaveToText(*loaded), text);
    auto definition = std::dynamic_pointer_cast<CDocumentDefinition>(loaded->Objects()->Find(banded.definition->ID()));
    const auto& metrics = definition->OwnDatasets()->Entries().front()->Metrics();
    ASSERT_EQ(metrics.size(), 1u);
    EXPECT_EQ(metrics[0], loaded->Objects()->Find(metric->ID()));
    EXPECT_EQ(metrics[0]->Formula(), "Revenue * 2");
    EXPECT_TRUE(metrics[0]->Summary());
    EXPECT_EQ(metrics[0]->Name(), "Twice");
    auto controls = QueryInterface<ITemplateNode>(definition->NodeIn(kTreeContent, templateNode->NodeKey()))->ControlList();
    ASSERT_TRUE(controls);
    EXPECT_EQ(controls->Count(), 1);
}

TEST_F(ServerStore, TextThatIsNoServerFileIsRefused) {
    EXPECT_EQ(FailureOf([] { CServerStore::LoadFromText("<server><object"); }), failures::InvalidArgument);
    EXPECT_EQ(FailureOf([] { CServerStore::LoadFromText("<other/>"); }), failures::InvalidArgument);
    EXPECT_EQ(FailureOf([] { CServerStore::Load("/nonexistent/dir/server.xml"); }), failures::InvalidArgument);
}

// The text of the failure `call` raises, which must be InvalidArgument; empty when it raises none.
std::string StoreFailure(const std::function<void()>& call) {
    try {
        call();
    } catch (const RWError& error) {
        EXPECT_EQ(error.Number(), failures::InvalidArgument) << error.Description();
        return error.Description();
    }
    return {};
}

// A file that cannot be read or written is refused naming the path and why, before anything is
// built; a folder given for a file is one of them (its size read as -1 once asked for all memory).
TEST_F(ServerStore, AFileThatCannotBeReadOrWrittenSaysWhy) {
    const test::TempFolder temp;
    const auto folder = temp.Root();
    const std::string missingFolder = (folder / "missing" / "server.xml").string();
    const std::string missingFile = (folder / "server.xml").string();
    const struct {
        const char* name;
        std::function<void()> call;
        std::string says;
    } cases[] = {
        {"load without a name", [] { CServerStore::Load(""); }, "No server file is named; name a file"},
        {"save without a name", [&] { CServerStore::Save(*builder.Server(), ""); },
         "No server file is named; name a file"},
        {"load a folder", [&] { CServerStore::Load(folder.string()); },
         folder.string() + " is a folder, not a server file; name a file, not a folder"},
        {"load from a missing folder", [&] { CServerStore::Load(missingFolder); },
         "The server file cannot be read: " + missingFolder + " (no such folder); check the path"},
        {"load a missing file", [&] { CServerStore::Load(missingFile); },
         "The server file cannot be read: " + missingFile + " (no such file); check the file's name"},
        {"load a device", [] { CServerStore::Load("/dev/zero"); },
         "/dev/zero is a device, pipe or socket, not a server file; name a plain file"},
        {"save over a folder", [&] { CServerStore::Save(*builder.Server(), folder.string()); },
         "The server file cannot be written: " + folder.string() + " (is a folder); name a file, not a folder"},
        {"save into a missing folder", [&] { CServerStore::Save(*builder.Server(), missingFolder); },
         "The server file cannot be written: " + missingFolder +
             " (no such folder); create the folder, or name a file in another"},
        {"save under a file", [&] { CServerStore::Save(*builder.Server(), "/dev/null/server.xml"); },
         "The server file cannot be written: /dev/null/server.xml (a part of the path is no folder); check the path"},
        {"save over a device", [&] { CServerStore::Save(*builder.Server(), "/dev/null"); },
         "The server file cannot be written: /dev/null (is a device, pipe or socket, not a file); name a plain file"},
    };
    for (const auto& c : cases) EXPECT_EQ(StoreFailure(c.call), c.says) << c.name;
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    // A file the store cannot load says what is wrong with it, then what to do. Deleting is never
    // advised: the store cannot know whose file it is, and one named by mistake may be worth
    // keeping.
    for (const auto& [content, remedy] : std::vector<std::pair<std::string, std::string>>{
             {"<server><object", " is damaged: name another file"},
             {"<?xml version=\"1.0\"?>\n<server><object id=\"1\"/><object id=\"1\"/></server>",
              " is damaged: name another file"},
             {" \n", " is damaged: name another file"},
             {"<html><body/></html>", " is no server file: name another file"},
             {"\x7f" "ELF\x02\x01\x01", " is no server file: name another file"},
             {"Dear diary, <today> was", " is no server file: name another file"}}) {
        std::ofstream(missingFile) << content;
        const std::string says = StoreFailure([&] { CServerStore::Load(missingFile); });
        EXPECT_THAT(says, EndsWith("; " + missingFile + remedy)) << content;
        std::filesystem::remove(missingFile);
    }
    // (Permissions hold nobody back who runs the tests as root.)
    if (geteuid() != 0) {
        CServerStore::Save(*builder.Server(), missingFile);
        std::filesystem::permissions(missingFile, std::filesystem::perms::none);
        EXPECT_EQ(StoreFailure([&] { CServerStore::Load(missingFile); }),
                  "The server file cannot be read: " + missingFile + " (permission denied); check the file's permissions");
        std::filesystem::remove(missingFile);
    }
}

// A save that fails part way (here at a file-size limit, as at a full disk) leaves the file it
// was to replace as it was, with nothing beside it, and makes no file where there was none; a save
// that succeeds keeps the file's permissions, and a link to it.
TEST_F(ServerStore, ASaveThatFailsPartWayLeavesTheFileAsItWas) {
    const test::TempFolder temp;
    const auto folder = temp.Root();
    const std::string path = (folder / "server.xml").string();
    const std::string before = "<server/>\n";
    std::ofstream(path) << before;
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    {
        rlimit limit{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
        const rlimit small{64, limit.rlim_max};
        const auto handler = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        // A file that is there, and one that is not yet: neither is left cut short.
        const std::string fresh = (folder / "new.xml").string();
        const std::string says[] = {StoreFailure([&] { CServerStore::Save(*builder.Server(), path); }),
                                    StoreFailure([&] { CServerStore::Save(*builder.Server(), fresh); })};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, handler);
        EXPECT_EQ(says[0], "The server file cannot be written: " + path + " (file too large)");
        EXPECT_EQ(says[1], "The server file cannot be written: " + fresh + " (file too large)");
    }
    std::ifstream file(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);

    CServerStore::Save(*builder.Server(), path);
    EXPECT_EQ(CServerStore::SaveToText(*CServerStore::Load(path)), CServerStore::SaveToText(*builder.Server()));
    EXPECT_EQ(std::filesystem::status(path).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Saved through a link, the linked file is replaced and the link stays.
    const auto link = folder / "link.xml";
    std::filesystem::create_symlink(path, link);
    std::ofstream(path) << before;
    CServerStore::Save(*builder.Server(), link.string());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(CServerStore::SaveToText(*CServerStore::Load(path)), CServerStore::SaveToText(*builder.Server()));
}

// A store file's name of the most bytes a folder allows (255 here), ending in "é"s so that a cut
// at a byte count would fall inside a character.
std::string LongestName(const std::filesystem::path& folder) {
    const auto limit = static_cast<std::size_t>(pathconf(folder.c_str(), _PC_NAME_MAX));
    std::string name = (limit - 4) % 2 == 1 ? "s" : "";
    while (name.size() + 2 + 4 <= limit) name += "\xC3\xA9";
    return name + ".xml";
}

// The new file a save writes beside the store takes a name that fits the folder: the store's
// name cut at a whole character where it must be, a dot and six letters or digits.
TEST_F(ServerStore, AStoreWhoseNameIsAsLongAsTheFolderAllowsSavesAndOpensAgain) {
    const test::TempFolder temp;
    const auto folder = temp.Root();
    const std::string path = (folder / LongestName(folder)).string();
    const std::string text = CServerStore::SaveToText(*builder.Server());
    for (int save = 0; save < 2; ++save) {  // a new file, then one saved over
        CServerStore::Save(*builder.Server(), path);
        EXPECT_EQ(CServerStore::SaveToText(*CServerStore::Load(path)), text);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    }
}

// A save whose process dies in the write (here at a file-size limit with SIGXFSZ at its default,
// as at a kill -9) leaves the old file whole, and its new file beside it under the name the
// documentation gives, which no later save takes away: the library cannot tell it from a file
// of the user's.
TEST_F(ServerStore, ASaveKilledInItsWriteLeavesItsNewFileBesideTheOldOneWhole) {
    const test::TempFolder temp;
    const auto folder = temp.Root();
    const std::string name = LongestName(folder);
    const std::string path = (folder / name).string();
    const std::string before = "<server/>\n";
    std::ofstream(path) << before;
    const rlimit small{256, RLIM_INFINITY};
    ASSERT_GT(CServerStore::SaveToText(*builder.Server()).size(), small.rlim_cur);
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_DFL);
            setrlimit(RLIMIT_FSIZE, &small);
            CServerStore::Save(*builder.Server(), path);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGXFSZ), "");

    std::ifstream file(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), before);
    std::vector<std::string> beside;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename() != name) beside.push_back(entry.path().filename().string());
    }
    ASSERT_EQ(beside.size(), 1u);
    // Seven bytes for the dot and the letters, and one more: the cut backs off the "é" it fell in.
    const std::string kept = name.substr(0, name.size() - 8);
    EXPECT_THAT(beside[0], ::testing::MatchesRegex(kept + "\\.[a-zA-Z0-9]{6}"));
    EXPECT_EQ(std::filesystem::file_size(folder / beside[0]), small.rlim_cur);

    CServerStore::Save(*builder.Server(), path);
    EXPECT_EQ(CServerStore::SaveToText(*CServerStore::Load(path)), CServerStore::SaveToText(*builder.Server()));
    EXPECT_TRUE(std::filesystem::exists(folder / beside[0]));
}

// A value the store could not give back fails the save rather than be written otherwise: an
// object, or a text that holds a NUL (which XML has no way to write, and which would read back as
// the end of the text).
TEST_F(ServerStore, AValueItCannotKeepFailsTheSave) {
    SetNamedProperty(*banded.definition, "AnalyticalEngineProperties", "RemoveNullGroups", Variant(UnknownPtr(region)));
    EXPECT_EQ(FailureOf([&] { CServerStore::SaveToText(*builder.Server()); }), failures::InvalidArgument);
    SetNamedProperty(*banded.definition, "AnalyticalEngineProperties", "RemoveNullGroups",
                     Variant(std::string("a\0b", 3)));
    EXPECT_EQ(StoreFailure([&] { CServerStore::SaveToText(*builder.Server()); }),
              "The value of a <p> element holds a NUL character, which a server file has no way to write");
}

// A server file of one definition `D` with `content` inside its <definition>, around the object.
std::string DefinitionFile(const std::string& content, const std::string& around = "") {
    return "<server>" + around + "<object id=\"D\" type=\"55\"><definition>" + content + "</definition></object></server>";
}

const std::string kContentTree = R"(<tree type="1"><node key="A" type="1" subtype="1"/></tree>)";

TEST(ServerStoreFile, AFileItCouldNotSaveBackOrFreeIsRefusedNamingTheElement) {
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"dataset without a report", DefinitionFile(R"(<datasets default="1"><dataset/></datasets>)" + kContentTree),
         "<dataset> element refers to no object"},
        {"unit without an object", DefinitionFile(R"(<tree type="1"><node key="A" type="1"><units><unit unitType="1"/></units></node></tree>)"),
         "<unit> element refers to no object"},
        {"empty tree", DefinitionFile(R"(<tree type="3"/>)" + kContentTree), "type 3 does not hold exactly one <node>"},
        {"two roots", DefinitionFile(R"(<tree type="1"><node key="A" type="1"/><node key="B" type="1"/></tree>)"),
         "type 1 does not hold exactly one <node>"},
        {"repeated tree", DefinitionFile(kContentTree + R"(<tree type="1"><node key="B" type="1"/></tree>)"), "type 1 is repeated"},
        {"tree outside 1..3", DefinitionFile(R"(<tree type="4"><node key="A" type="1"/></tree>)"), "type 4 names no tree"},
        {"node without a key", DefinitionFile(R"(<tree type="1"><node type="1"/></tree>)"), "A <node> element has no key"},
        {"repeated node key", DefinitionFile(R"(<tree type="1"><node key="A" type="1"/></tree><tree type="2"><node key="A" type="1"/></tree>)"),
         "The key 'A' of a <node> element is repeated"},
        {"field with a node's key", DefinitionFile(R"(<tree type="1"><node key="A" type="4"><fields><field key="A" controlType="1"/></fields></node></tree>)"),
         "The key 'A' of a <field> element is repeated"},
        {"repeated object id", DefinitionFile(kContentTree, R"(<object id="D" type="3"/>)"), "The id 'D' of an <object> element is repeated"},
        {"object without an id", "<server><object type=\"3\"/></server>", "An <object> element has no id"},
        {"working-set object without an object", "<server><object id=\"R\" type=\"3\"><workingSetObject/></object></server>",
         "<workingSetObject> element refers to no object"},
        {"unit naming a report as an attribute",
         DefinitionFile(R"(<tree type="1"><node key="A" type="1"><units><unit ref="R" refType="12" unitType="1"/></units></node></tree>)",
                        R"(<object id="R" type="3"/>)"),
         R"(refers to <object id="R"> as of type 12, but it is of type 3)"},
        {"unit owning its own definition", DefinitionFile(R"(<tree type="1"><node key="A" type="1"><units><unit ref="D" unitType="1"/></units></node></tree>)"),
         "The <unit> element of object 'D' refers (ref) to its own object"},
        {"field owning its own definition",
         DefinitionFile(R"(<tree type="1"><node key="A" type="4"><fields><field key="F" ref="D"/></fields></node></tree>)"),
         "The <field> element of object 'D' refers (ref) to its own object"},
        {"dataset owning its own definition", DefinitionFile(R"(<datasets><dataset ref="D"/></datasets>)" + kContentTree),
         "The <dataset> element of object 'D' refers (ref) to its own object"},
        {"two definitions owning each other",
         DefinitionFile(R"(<datasets><dataset ref="E"/></datasets>)",
                        R"(<object id="E" type="55"><definition><datasets><dataset ref="D"/></datasets></definition></object>)"),
         "which owns"},
        {"a lastKey past the counter's end", DefinitionFile(kContentTree).insert(44, R"( lastKey="2500000000000000000000000000000019")"),
         R"(holds lastKey="2500000000000000000000000000000019", which is not how the server writes one)"},
        {"a lastKey at the counter's end", DefinitionFile(kContentTree).insert(44, R"( lastKey="18446744073709551615")"),
         R"(The <definition> element holds lastKey="18446744073709551615", which is no counter the server can go on from)"},
        {"a lastObject that is no number", "<server lastObject=\"12abc\"/>", "which is not how the server writes one"},
                {"an id at the counter's end", DefinitionFile(kContentTree, R"(<object id="0000000000000000FFFFFFFFFFFFFFFF" type="3"/>)"),
         R"(The <object id="0000000000000000FFFFFFFFFFFFFFFF"> element holds id="0000000000000000FFFFFFFFFFFFFFFF", past the last key or id the server issues, 0000000000000000FFFFFFFFFFFFFFFE: no counter could go on from it)"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(LoadFailure(c.text).find(c.says), std::string::npos) << c.what << ": " << LoadFailure(c.text);
    }
}

// A child the writer writes at most once in its element, given twice, is refused naming both: the
// reader takes the first of a name, so the next save would drop the second. Each file loads with
// the child once.
TEST(ServerStoreFile, AChildTheWriterWritesOnceIsRefusedWhenItIsRepeated) {
    const auto inObject = [](const char* type, const std::string& content) {
        return std::string(R"(<server><object id="R" type=")") + type + R"(" name="Sales">)" + content + "</object></server>";
    };
    // A node of `type` (a field group 4, a control node 6, a section 1) that holds `content`.
    const auto inNode = [](const char* type, const std::string& content) {
        return DefinitionFile(std::string(R"(<tree type="1"><node key="A" type=")") + type + "\">" + content + "</node></tree>");
    };
    const struct {
        std::string file;  // "@" where the child goes
        std::string child, again;
        const char* says;
    } cases[] = {
        {"<server>@</server>", "<project/>", "<project><set number=\"56\"/></project>", "The <server> element holds <project>"},
        {inObject("55", "@"), "<definition>" + kContentTree + "</definition>", "<definition/>",
         R"(The <object id="R" name="Sales"> element holds <definition>)"},
        {inObject("2", "@"), R"(<template origin="1" displayMode="1"/>)", "<template/>",
         R"(The <object id="R" name="Sales"> element holds <template>)"},
        {inObject("4", "@"), R"(<derived formula="[A]"/>)", R"(<derived formula="[B]"/>)",
         R"(The <object id="R" name="Sales"> element holds <derived>)"},
        {inObject("12", "@"), R"(<forms><form ref="F"/></forms>)", R"(<forms><form ref="G"/></forms>)",
         R"(The <object id="R" name="Sales"> element holds <forms>)"},
        {inObject("12", "@"), R"(<outsideForms><form ref="F"/></outsideForms>)", R"(<outsideForms><form ref="G"/></outsideForms>)",
         R"(The <object id="R" name="Sales"> element holds <outsideForms>)"},
        {DefinitionFile("@" + kContentTree, R"(<object id="S" type="3"/>)"), R"(<datasets><dataset ref="S"/></datasets>)",
         R"(<datasets default="1"><dataset ref="S"/></datasets>)", "The <definition> element holds <datasets>"},
        {inNode("4", "@"), R"(<fields><field key="A1" controlType="3" name="Shown"/></fields>)",
         R"(<fields><field key="00000000000000000000000000000099" controlType="3" name="Ghost" valueType="BSTR" value="Ghost" /></fields>)",
         R"(The <node key="A"> element holds <fields>)"},
        {inNode("6", "@"), R"(<controls><control key="C1" kind="1"/></controls>)", R"(<controls><control key="C2" kind="1"/></controls>)",
         R"(The <node key="A"> element holds <controls>)"},
        {inNode("1", "@"), R"(<units><unit unitType="2"/></units>)", R"(<units><unit unitType="2"/></units>)",
         R"(The <node key="A"> element holds <units>)"},
        {inNode("1", "@"), R"(<sorts><entry sortType="1"/></sorts>)", R"(<sorts><entry sortType="2"/></sorts>)",
         R"(The <node key="A"> element holds <sorts>)"},
        {inNode("4", R"(<fields><field key="A1" controlType="1">@</field></fields>)"), R"(<format id="F1"/>)", R"(<format id="F2"/>)",
         R"(The <field key="A1"> element holds <format>)"},
        {inNode("6", R"(<controls><control key="C1" kind="1">@</control></controls>)"), R"(<format id="F1"/>)", R"(<format id="F2"/>)",
         R"(The <control key="C1"> element holds <format>)"},
        {inObject("2", R"(<template origin="1" displayMode="1">@</template>)"), R"(<viewFilter id="V1" text="[A]"/>)", R"(<viewFilter id="V2" text="[B]"/>)",
         "The <template> element holds <viewFilter>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.again);
        EXPECT_EQ(LoadFailure(With(c.file, "@", c.child)), "");
        EXPECT_EQ(LoadFailure(With(c.file, "@", c.child + c.again)), std::string(c.says) + " twice: the server writes it once");
    }
    // A file of two servers would be read as its first alone.
    EXPECT_EQ(LoadFailure("<server/><server lastObject=\"9\"/>"), "The file holds <server> twice: the server writes it once");
}

// The default dataset is a position among the definition's datasets, or none: any other is named
// with its element, as the file holds it.
TEST(ServerStoreFile, ADefaultDatasetOutsideTheDatasetsIsRefusedNamingIt) {
    const auto file = [](const std::string& datasets) {
        return DefinitionFile(datasets + kContentTree, R"(<object id="S" type="3"/><object id="T" type="3"/>)");
    };
    const std::string one = R"(<dataset ref="S"/>)", two = one + R"(<dataset ref="T"/>)";
    const struct {
        std::string datasets;
        const char* says;  // null: it loads
    } cases[] = {
        {"<datasets default=\"2\">" + one + "</datasets>",
         R"(holds default="2", which names no dataset: the server writes a position from 1 to 1, the number of its <dataset> elements)"},
        {"<datasets default=\"3\">" + two + "</datasets>",
         R"(holds default="3", which names no dataset: the server writes a position from 1 to 2, the number of its <dataset> elements)"},
        {"<datasets default=\"-1\">" + two + "</datasets>",
         R"(holds default="-1", which names no dataset: the server writes a position from 1 to 2, the number of its <dataset> elements)"},
        {"<datasets default=\"1\"/>", R"(holds default="1", which names no dataset: it holds none, and the server then writes no default)"},
        {"<datasets default=\"2\">" + two + "</datasets>", nullptr},
        {"<datasets default=\"1\">" + one + "</datasets>", nullptr},
        {"<datasets>" + two + "</datasets>", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoadFailure(file(c.datasets)), c.says ? std::string("The <datasets> element ") + c.says : "") << c.datasets;
    }
}

// A server file whose counters stand at the last key and id the server issues opens, and a change
// that needs another is refused; the file saved then opens as it was. One counter short of it, the
// last is issued once.
TEST(ServerStoreFile, AFileAtTheLastKeyOrIdOpensAndItsServerIssuesNoneBeyond) {
    const std::string last = "0000000000000000FFFFFFFFFFFFFFFE";
    for (const uint64_t number : {kLastIssuedNumber - 1, kLastIssuedNumber}) {
        const std::string counter = std::to_string(number);
        const std::string text = "<server lastObject=\"" + counter + "\"><object id=\"D\" type=\"55\"><definition lastKey=\"" +
                                 counter + "\">" + kContentTree +
                                 R"(<tree type="2"><node key="B" type="1"/></tree><tree type="3"><node key="C" type="1"/></tree>)"
                                 "</definition></object></server>";
        const auto server = CServerStore::LoadFromText(text);
        const std::string loaded = CServerStore::SaveToText(*server);
        EXPECT_NE(loaded.find("lastObject=\"" + counter + "\""), std::string::npos);
        EXPECT_NE(loaded.find("lastKey=\"" + counter + "\""), std::string::npos);
        auto definition = std::dynamic_pointer_cast<CDocumentDefinition>(server->Objects()->Find("D"));
        if (number < kLastIssuedNumber) {
            EXPECT_EQ(server->NewObjectID(), last);
            EXPECT_EQ(definition->IssueKey(), last);
        }
        EXPECT_EQ(FailureOf([&] { server->NewObjectID(); }), failures::InvalidArgument);
        EXPECT_EQ(FailureOf([&] { definition->IssueKey(); }), failures::InvalidArgument);
        const std::string saved = CServerStore::SaveToText(*server);
        EXPECT_EQ(CServerStore::SaveToText(*CServerStore::LoadFromText(saved)), saved);
    }
    // A tree left out takes a key of its own once the file's are known: none is left for it.
    const std::string noRoom = DefinitionFile(kContentTree).insert(44, " lastKey=\"" + std::to_string(kLastIssuedNumber) + "\"");
    EXPECT_EQ(LoadFailure(noRoom), R"(The <definition> element in <object id="D"> is refused: no key is left: the document )"
                                   "definition D has issued its last, 0000000000000000FFFFFFFFFFFFFFFE, and a server file "
                                   "cannot keep one past it");
}

TEST(ServerStoreFile, CountersGoOnPastEveryKeyAndIdTheFileHolds) {
    // No lastObject, a lastKey below the keys, a format and a missing object with higher ids.
    const std::string text = DefinitionFile(
        R"(<tree type="1"><node key="0000000000000000000000000000000A" type="4">)"
        R"(<format index="1" id="00000000000000000000000000000031"/>)"
        R"(<fields><field key="0000000000000000000000000000000C" controlType="1"/></fields></node></tree>)"
        R"(<datasets><dataset ref="00000000000000000000000000000040" refType="3"/></datasets>)",
        R"(<object id="00000000000000000000000000000020" type="3"/>)");
    auto server = CServerStore::LoadFromText(text);
    EXPECT_EQ(server->NewObjectID(), "00000000000000000000000000000041");
    auto definition = std::dynamic_pointer_cast<CDocumentDefinition>(server->Objects()->Find("D"));
    // The two trees the file leaves out get fresh roots after the file's keys.
    EXPECT_EQ(definition->Root(kTreePageHeader)->NodeKey(), "0000000000000000000000000000000D");
    EXPECT_EQ(definition->Root(kTreePageFooter)->NodeKey(), "0000000000000000000000000000000E");
    EXPECT_EQ(definition->IssueKey(), "0000000000000000000000000000000F");
}

// Every attribute through which an object holds another is told for one by the check, whatever
// element holds it: each moves the counter past the id it names (a file that holds it where the
// server writes none is refused later, as one the save would not give back).
TEST(ServerStoreFile, EveryReferenceMovesTheObjectCounter) {
    for (const char* reference : {"ref", "content", "target", "dataSource", "viewFilter", "attribute", "metric",
                                  "consolidation", "customGroup"}) {
        const std::string text = std::string(R"(<server><object id="R" type="3"><held )") + reference +
                                 R"(="00000000000000000000000000000040"/></object></server>)";
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(text.c_str()));
        EXPECT_EQ(CServerStoreCheck::Check(document.child("server"), [](const CServerStoreCheck::FieldAttributes&) {}), 0x40u)
            << reference;
    }
}

TEST(ServerStoreFile, KeysOutsideTheCounterDoNotMoveIt) {
    // A key with its high half set, one with a letter past F (one with lower-case digits is refused:
    // KeysAndIdsInLowerCaseAreRefused).
    const std::string text = DefinitionFile(
        R"(<tree type="1"><node key="0000000000000000000000000000000A" type="4"><fields>)"
        R"(<field key="00000000000000010000000000000050" controlType="1"/>)"
        R"(<field key="0000000000000000000000000000G0A0" controlType="1"/></fields></node></tree>)");
    auto definition = std::dynamic_pointer_cast<CDocumentDefinition>(CServerStore::LoadFromText(text)->Objects()->Find("D"));
    EXPECT_EQ(definition->Root(kTreePageHeader)->NodeKey(), "0000000000000000000000000000000B");
}

// A counter's number as a digit-by-digit reading gives it: 32 characters, the high half zeros,
// the low half upper-case hex digits; 0 for anything else.
uint64_t PlainCounterNumber(const std::string& text) {
    if (text.size() != 32 || text.find_first_not_of('0') < 16) return 0;
    uint64_t number = 0;
    for (const char c : text.substr(16)) {
        const auto digit = std::string_view("0123456789ABCDEF").find(c);
        if (digit == std::string_view::npos) return 0;
        number = number * 16 + digit;
    }
    return number;
}

// Every byte in each place of the low half, between digits of every value: the words are read
// eight bytes at a time, so a byte next to a digit's range, or with its high bit set, must not
// pass for a digit nor spill into its neighbours.
TEST(ServerStoreFile, ACountersLowHalfIsReadAsItsHexDigits) {
    const std::string zeros(16, '0');
    const std::string lows[] = {"0123456789ABCDEF", "FEDCBA9876543210", "00000000FFFFFFFE", "A0A0A0A0A0A0A0A0"};
    for (const auto& low : lows) {
        EXPECT_EQ(CServerStoreCheck::CounterNumber(zeros + low, {}), PlainCounterNumber(zeros + low)) << low;
        for (const std::size_t place : {0, 3, 7, 8, 12, 15}) {
            for (int byte = 1; byte < 256; ++byte) {
                std::string text = zeros + low;
                text[16 + place] = char(byte);
                // A lower-case digit is the server's form in another case: refused, not passed over.
                if (byte >= 'a' && byte <= 'f') {
                    ASSERT_EQ(FailureOf([&] { CServerStoreCheck::CounterNumber(text, {}); }), failures::InvalidArgument);
                    continue;
                }
                ASSERT_EQ(CServerStoreCheck::CounterNumber(text, {}), PlainCounterNumber(text)) << low << " " << place << " " << byte;
            }
        }
    }
    EXPECT_EQ(CServerStoreCheck::CounterNumber("000000000000000000000000000000A", {}), 0u);
    EXPECT_EQ(CServerStoreCheck::CounterNumber("0000000000000000000000000000000A", {}), 10u);
}

// A field's control type is the number the writer wrote, whether a short run of digits (read
// without the general reading) or not; a text next to those runs, in length or in bytes, is
// refused as any other the writer never writes.
TEST(ServerStoreFile, AControlTypeIsTheNumberTheWriterWrote) {
    const auto file = [](const std::string& text) {
        return DefinitionFile(R"(<tree type="1"><node key="A" type="4"><fields><field key="A1" controlType=")" + text +
                              R"("/></fields></node></tree>)");
    };
    for (const int32_t number : {0, 7, 12, 123456789, 1234567890, INT32_MAX, -3, INT32_MIN}) {
        auto definition =
            std::dynamic_pointer_cast<CDocumentDefinition>(CServerStore::LoadFromText(file(std::to_string(number)))->Objects()->Find("D"));
        EXPECT_EQ(definition->Node("A")->FieldList()->Fields().At(0)->ControlType(), number);
    }
    for (const char* text : {"007", "00", "0:", "-0", "12ab", "1:", "9/", "1234567890:", "2147483648", "4294967301"}) {
        EXPECT_THAT(LoadFailure(file(text)), ::testing::StartsWith(R"(The <field key="A1"> element holds controlType=")" +
                                                                   std::string(text) + "\", which is not how"));
    }
}

// The reader takes a field's attributes as the check read them in document order; a hand-made file
// whose child node comes before its parent's fields is read in another order.
TEST(ServerStoreFile, FieldsReadOutOfTheFilesOrderAreReadAlike) {
    const std::string text = DefinitionFile(
        R"(<tree type="1"><node key="A" type="4">)"
        R"(<node key="B" type="4"><fields><field key="B1" controlType="1" name="inner"/></fields></node>)"
        R"(<fields><field key="A1" controlType="2" name="outer" valueType="BSTR" value="x"/>)"
        R"(<field key="A2" controlType="3"/></fields></node></tree>)");
    auto definition = std::dynamic_pointer_cast<CDocumentDefinition>(CServerStore::LoadFromText(text)->Objects()->Find("D"));
    const auto outer = definition->Node("A")->FieldList();
    ASSERT_EQ(outer->Count(), 2);
    EXPECT_EQ(outer->Fields().At(0)->Name(), "outer");
    EXPECT_EQ(outer->Fields().At(0)->ControlType(), 2);
    EXPECT_EQ(outer->Fields().At(0)->Text(), "x");
    EXPECT_EQ(outer->Fields().At(1)->Key(), "A2");
    EXPECT_EQ(definition->Node("B")->FieldList()->Fields().At(0)->Name(), "inner");
    // Found by key once loaded, a taken key refused, a removal answering its place.
    EXPECT_EQ(outer->Find("A2"), outer->Fields().At(1));
    EXPECT_EQ(FailureOf([&] { outer->Insert(0, std::make_shared<CFieldNode>("A1", 1)); }), failures::InvalidArgument);
    EXPECT_EQ(outer->Remove("A1"), std::optional<std::size_t>(0));
    EXPECT_EQ(outer->Find("A1"), nullptr);
    EXPECT_EQ(outer->Fields().At(0)->Key(), "A2");

    // A <field> inside a field's format stands between two fields of the list in document order;
    // the server keeps none there, so the file is refused naming it.
    const std::string nested = DefinitionFile(
        R"(<tree type="1"><node key="A" type="4"><fields>)"
        R"(<field key="A1" controlType="1"><format id="F"><field key="N1" name="nested"/></format></field>)"
        R"(<field key="A2" controlType="2" name="after" valueType="I4" value="7"/></fields></node></tree>)");
    EXPECT_EQ(LoadFailure(nested), R"(The <format id="F"> element in <field key="A1"> holds <field key="N1" name="nested">, )"
                                   "which the server does not keep there: a save would drop it");
}

// A save takes room for a list from its first field and asks for the fields some way ahead of
// writing them: every field is written once and in order whatever the list's length against that
// distance, with later fields far longer than the first (or the first far longer than the rest)
// and some holding a format of their own.
TEST(ServerStoreFile, AFieldListIsWrittenWholeAndInOrderWhateverItsLength) {
    const struct {
        std::size_t count, firstLength;
    } cases[] = {{1, 0}, {2, 0}, {8, 0}, {9, 0}, {10, 0}, {40, 0}, {12, 3000}};
    for (const auto [count, firstLength] : cases) {
        SCOPED_TRACE(testing::Message() << count << " fields, the first " << firstLength << " long");
        CServerBuilder builder;
        BandedDefinition banded = builder.AddBandedDefinition("Fields");
        auto group = banded.detail.FieldGroup();
        const auto contentOf = [&](std::size_t i) {
            return i == 0 ? std::string(firstLength, 'z') : std::string(i * 40, char('a' + i % 26));
        };
        for (std::size_t i = 0; i < count; ++i) {
            auto field = group.Field(kControlText, contentOf(i), "F" + std::to_string(i));
            if (i % 3 == 2) group.Format(*field);
        }
        const std::string text = CServerStore::SaveToText(*builder.Server());
        const auto server = CServerStore::LoadFromText(text);
        auto loaded = std::dynamic_pointer_cast<CDocumentDefinition>(server->Objects()->Find(banded.definition->ID()));
        const auto fields = loaded->Node(group.Key())->FieldList();
        ASSERT_EQ(fields->Count(), count);
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_EQ(fields->Fields().At(i)->Name(), "F" + std::to_string(i));
            EXPECT_EQ(fields->Fields().At(i)->Text(), contentOf(i));
            EXPECT_EQ(fields->Fields().At(i)->OwnFormat() != nullptr, i % 3 == 2);
        }
        EXPECT_EQ(CServerStore::SaveToText(*server), text);
    }
}

// A file that leaves a tree out loads, planting it, and saves a text that loads to the same text;
// trees in another order than the server's are refused, naming the first out of place.
TEST(ServerStoreFile, WhatItLoadsSavesToTextThatLoadsToTheSameText) {
    const std::string footer = R"(<tree type="3"><node key="0000000000000000000000000000000B" type="1"/></tree>)";
    const std::string saved = CServerStore::SaveToText(*CServerStore::LoadFromText(DefinitionFile(kContentTree + footer)));
    EXPECT_EQ(CServerStore::SaveToText(*CServerStore::LoadFromText(saved)), saved);
    EXPECT_EQ(LoadFailure(DefinitionFile(footer + kContentTree)),
              R"(The <tree type="3"> element in <definition> in <object id="D"> holds type="3", which the server would )"
              R"(save as type="1": it does not keep what the file says)");
}

// A key or id is the server's only as it writes one, 32 hexadecimal digits in upper case: the same
// in lower case is refused, naming the element, the attribute and the value, wherever it stands
// (the counter would not count it, and would issue it again in upper case).
TEST(ServerStoreFile, KeysAndIdsInLowerCaseAreRefused) {
    const std::string lower = "0000000000000000000000000000001c";
    const struct {
        std::string file;
        std::string says;
    } cases[] = {
        {DefinitionFile(R"(<tree type="1"><node key="A" type="4"><fields><field key=")" + lower + R"(" controlType="1"/></fields></node></tree>)"),
         "The <field key=\"" + lower + "\"> element holds key=\"" + lower + "\""},
        {DefinitionFile(R"(<tree type="1"><node key=")" + lower + R"(" type="1"/></tree>)"),
         "The <node key=\"" + lower + "\"> element holds key=\"" + lower + "\""},
        {DefinitionFile(kContentTree, R"(<object id=")" + lower + R"(" type="3"/>)"),
         "The <object id=\"" + lower + "\"> element holds id=\"" + lower + "\""},
        {DefinitionFile(R"(<datasets><dataset ref=")" + lower + R"(" refType="3"/></datasets>)" + kContentTree),
         "The <dataset ref=\"" + lower + "\"> element holds ref=\"" + lower + "\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoadFailure(c.file), c.says + ", which is not how the server writes a key or id: 32 hexadecimal digits, "
                                                "their letters in upper case");
    }
}

}  // namespace
}  // namespace rw::server
