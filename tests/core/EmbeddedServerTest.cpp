#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "platform/server/CServerBuilder.h"
#include "platform/server/CServerStore.h"
#include "reportwriting/EmbeddedServer.h"
#include "reportwriting/IZEPRWDataset.h"
#include "reportwriting/IZEPRWDatasets.h"
#include "reportwriting/IZEPRWDocument.h"
#include "reportwriting/IZEPRWGroup.h"
#include "reportwriting/IZEPRWGroups.h"
#include "reportwriting/IZEPRWLayout.h"
#include "reportwriting/IZEPRWLayouts.h"
#include "reportwriting/IZEPRWSort.h"
#include "reportwriting/IZEPRWUndoStack.h"
#include "reportwriting/RWSectionType.h"
#include "reportwriting/server/ISearch.h"
#include "reportwriting/ZEPRWFactory.h"
#include "reportwriting/server/IDocumentDefinition.h"
#include "reportwriting/server/IServerObject.h"
#include "reportwriting/server/IServerSession.h"
#include "reportwriting/server/ServerConstants.h"
#include "support/FreshRuntime.h"
#include "support/HostDocument.h"
#include "support/OrdinaryUser.h"
#include "support/TempFolder.h"

namespace rw {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;

// The library's own server as a host opens it, with a store file of its own.
class HostServer : public test::FreshRuntime {
protected:
    // The layouts of a document loaded from `definition`, after `edit` has had the document and
    // it was saved.
    static int32_t LayoutsAfter(EmbeddedServer& server, const std::shared_ptr<IDocumentDefinition2>& definition,
                                const std::function<void(IZEPRWLayouts&)>& edit = {}) {
        const auto document = ZEPRWFactory::Create()->NewZEPRWDocument();
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Failed;
        document->Load(server.NewSession(), definition, false, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        const auto layouts = QueryInterface<IZEPRWLayouts>(document->Layouts());
        if (edit) {
            edit(*layouts);
            document->Save(Variant());
        }
        const int32_t count = layouts->Count();
        document->Terminate();
        return count;
    }

    // What the outermost level of the first layout of a document loaded from the server's first
    // definition groups and sorts by, after `edit` has had the document and its levels; "" for
    // no level.
    static std::string GroupedBy(EmbeddedServer& server,
                                 const std::function<void(IZEPRWDocument&, IZEPRWGroups&)>& edit = {}) {
        const auto document = ZEPRWFactory::Create()->NewZEPRWDocument();
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Failed;
        document->Load(server.NewSession(), server.DocumentDefinitions().at(0), false, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        const auto layouts = QueryInterface<IZEPRWLayouts>(document->Layouts());
        const auto groups = test::FirstOf<IZEPRWLayout>(layouts->GetIterator())->Groups();
        if (edit) edit(*document, *groups);
        const auto level = groups->Child();
        const auto unit = level ? test::FirstOf<IZEPRWGroupUnit>(level->Units()->GetIterator()) : nullptr;
        const std::string by = unit ? unit->Sort()->VKBObject()->Name() : "";
        document->Terminate();
        return by;
    }

    // Writes the store file of a server that holds the report "Sales", whose working set lists the
    // attribute "Region" as a dataset lists an attribute, and with `withDocument` a document whose
    // dataset it is.
    void StoreSalesByRegion(bool withDocument) const {
        server::CServerBuilder builder;
        const auto sales = builder.AddReport("Sales");
        const auto region = builder.AddAttribute("Region");
        region->SetSubtype(3072);
        sales->AddWorkingSetObject(region, "Region");
        if (withDocument) builder.AddBandedDefinition("Sales").definition->OwnDatasets()->Add(sales, true);
        server::CServerStore::Save(*builder.Server(), store);
    }

    static std::vector<std::string> Names(const EmbeddedServer& server) {
        std::vector<std::string> names;
        for (const auto& definition : server.DocumentDefinitions()) {
            names.push_back(QueryInterface<IServerObject>(definition)->Name());
        }
        return names;
    }

    // A folder of the test's own in this run: ctest runs the tests side by side, and two runs of
    // the suite on one machine must not meet in one.
    const test::TempFolder temp;
    const std::filesystem::path folder = temp.Root();
    const std::string store = (folder / "server.xml").string();
};

// The definitions a host makes, and what its documents save into them, are kept in the store
// file, in the order they were made.
TEST_F(HostServer, KeepsItsDefinitionsAndTheirDocumentsInItsStoreFile) {
    const auto server = EmbeddedServer::Create();
    EXPECT_TRUE(server->DocumentDefinitions().empty());
    for (const char* name : {"Sales", "Costs", "Sales"}) server->NewDocumentDefinition(name);
    EXPECT_EQ(LayoutsAfter(*server, server->DocumentDefinitions()[1], [](IZEPRWLayouts& layouts) { layouts.Add(); }),
              2);
    server->Save(store);

    const auto reopened = EmbeddedServer::Open(store);
    EXPECT_THAT(Names(*reopened), ElementsAre("Sales", "Costs", "Sales"));
    EXPECT_EQ(LayoutsAfter(*reopened, reopened->DocumentDefinitions()[0]), 1);
    EXPECT_EQ(LayoutsAfter(*reopened, reopened->DocumentDefinitions()[1]), 2);
}

// The store file with every `counter` attribute it holds (its lastObject, or the lastKey of each
// definition) set to `to`.
void SetCounter(const std::string& store, const char* counter, uint64_t to) {
    std::ifstream in(store);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    std::ofstream(store) << std::regex_replace(text, std::regex(std::string(counter) + "=\"[0-9]+\""),
                                               std::string(counter) + "=\"" + std::to_string(to) + "\"");
}

std::string Text(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The fields of the detail strip of a layout, the first strip of the layout's own.
std::shared_ptr<IZEPRWFields> DetailFields(IZEPRWLayout& layout) {
    const auto strips = layout.Subsections()->GetIterator();
    while (strips->MoveNext()) {
        const auto strip = QueryInterface<IZEPRWSubsection>(strips->Current());
        if (strip->Section()->SectionType() == RWSectionType::Detail) return QueryInterface<IZEPRWFields>(strip->Fields());
    }
    return nullptr;
}

constexpr uint64_t kLastIssued = 18446744073709551614u;  // 0000000000000000FFFFFFFFFFFFFFFE

// A store file whose server has issued its last object id opens; a new definition, which needs
// ids, is refused saying so and leaves nothing behind, though it took the last id (its formats
// had none), and the file saved then opens.
TEST_F(HostServer, ANewDefinitionWithNoObjectIdLeftIsRefusedAndLeavesNothing) {
    const auto made = EmbeddedServer::Create();
    made->NewDocumentDefinition("Sales");
    made->Save(store);
    for (const uint64_t lastObject : {kLastIssued, kLastIssued - 1}) {
        SCOPED_TRACE(lastObject);
        SetCounter(store, "lastObject", lastObject);
        const auto server = EmbeddedServer::Open(store);
        try {
            server->NewDocumentDefinition("Costs");
            ADD_FAILURE() << "made";
        } catch (const ComError& error) {
            EXPECT_EQ(error.Number(), server::failures::InvalidArgument);
            EXPECT_EQ(error.Description(), "No object id is left: the server has issued its last, "
                                           "0000000000000000FFFFFFFFFFFFFFFE, and a server file cannot keep one past it");
        }
        EXPECT_THAT(Names(*server), ElementsAre("Sales"));
        const std::string again = (folder / "again.xml").string();
        server->Save(again);
        SetCounter(again, "lastObject", lastObject);
        EXPECT_EQ(Text(again), Text(store));
        EXPECT_THAT(Names(*EmbeddedServer::Open(again)), ElementsAre("Sales"));
    }
}

// The detail strip's text fields of the first layout of a document loaded from the server's
// definition, after `edit` has had them and the document was saved.
std::vector<std::string> DetailTexts(EmbeddedServer& server, const std::function<void(IZEPRWDocument&, IZEPRWFields&)>& edit) {
    const auto document = ZEPRWFactory::Create()->NewZEPRWDocument();
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    document->Load(server.NewSession(), server.DocumentDefinitions().at(0), false, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    const auto layout = test::FirstOf<IZEPRWLayout>(QueryInterface<IZEPRWLayouts>(document->Layouts())->GetIterator());
    const auto fields = DetailFields(*layout);
    edit(*document, *fields);
    document->Save(Variant());
    std::vector<std::string> texts;
    for (const auto walk = fields->GetIterator(0); walk->MoveNext();) {
        texts.push_back(QueryInterface<IZEPRWFieldText>(QueryInterface<IZEPRWField>(walk->Current())->Special())->Text());
    }
    document->Terminate();
    return texts;
}

// A document whose definition has one key left takes one text field more; the next, refused
// saying so, leaves the document and its undo as they were, and the store saved then opens.
TEST_F(HostServer, AFieldWithNoKeyLeftIsRefusedAndTheStoreStillOpens) {
    const auto made = EmbeddedServer::Create();
    made->NewDocumentDefinition("Sales");
    const auto keep = [](IZEPRWDocument&, IZEPRWFields& fields) { fields.AddText("Kept", 0.1, 0.1, 1.0, 0.2); };
    EXPECT_THAT(DetailTexts(*made, keep), ElementsAre("Kept"));
    made->Save(store);
    SetCounter(store, "lastKey", kLastIssued - 1);
    const auto server = EmbeddedServer::Open(store);
    const auto refused = [&](IZEPRWDocument& document, IZEPRWFields& fields) {
        fields.AddText("Last", 0.1, 0.5, 1.0, 0.2);
        const int32_t steps = document.UndoStack()->UndoCount();
        for (const char* text : {"Refused", "Refused again"}) {
            try {
                fields.AddText(text, 0.1, 0.9, 1.0, 0.2);
                ADD_FAILURE() << text << " was added";
            } catch (const ComError& error) {
                EXPECT_THAT(error.Description(), ::testing::HasSubstr("No key is left: the document definition"));
            }
            EXPECT_EQ(fields.Count(), 2);
            EXPECT_EQ(document.UndoStack()->UndoCount(), steps);
        }
    };
    EXPECT_THAT(DetailTexts(*server, refused), ElementsAre("Kept", "Last"));
    server->Save(store);
    EXPECT_NE(Text(store).find("lastKey=\"18446744073709551614\""), std::string::npos);
    EXPECT_THAT(DetailTexts(*EmbeddedServer::Open(store), [](IZEPRWDocument&, IZEPRWFields&) {}), ElementsAre("Kept", "Last"));
}

// A file the server cannot use reaches the host as a ComError that ends with what to do.
TEST_F(HostServer, AFileItCannotUseRaisesWhatToDo) {
    const auto server = EmbeddedServer::Create();
    const std::string foreign = (folder / "notes.txt").string();
    std::ofstream(foreign) << "not a server";
    const struct {
        const char* name;
        std::function<void()> call;
        std::string remedy;
    } cases[] = {
        {"open a folder", [&] { EmbeddedServer::Open(folder.string()); }, "; name a file, not a folder"},
        {"open a missing file", [&] { EmbeddedServer::Open(store); }, "; check the file's name"},
        {"open a file of another kind", [&] { EmbeddedServer::Open(foreign); }, " is no server file: name another file"},
        {"save over a folder", [&] { server->Save(folder.string()); }, "; name a file, not a folder"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.name << " raised nothing";
        } catch (const ComError& error) {
            EXPECT_EQ(error.Number(), server::failures::InvalidArgument) << c.name;
            EXPECT_THAT(error.Description(), EndsWith(c.remedy)) << c.name;
        }
    }
    EXPECT_TRUE(std::filesystem::exists(foreign));
}

// A save an ordinary user may not make, or that fails part way, leaves the host's store file as
// it was: its bytes, owner and permissions, and nothing beside it. Neither a folder the user may
// not write to nor a file the user may not write is written: the first could not be put back, the
// second is its owner's (a rename over it needs only the folder). A save the user may make replaces
// the file and keeps its permissions. Run in a child process that root's drops to "nobody".
TEST_F(HostServer, ASaveTheUserMayNotMakeOrThatFailsLeavesTheStoreFileAsItWas) {
    const auto kept = EmbeddedServer::Create();
    for (const char* name : {"Sales", "Costs", "Stock"}) kept->NewDocumentDefinition(name);
    const auto replacement = EmbeddedServer::Create();
    replacement->NewDocumentDefinition("Only");
    constexpr rlim_t kFullDisk = 4096;
    replacement->Save(store);
    ASSERT_GT(std::filesystem::file_size(store), kFullDisk);
    using P = std::filesystem::perms;
    const auto readOnly = P::owner_read | P::group_read | P::others_read;
    const auto everyone = readOnly | P::owner_write | P::group_write | P::others_write;
    const auto shut = readOnly | P::owner_exec | P::group_exec | P::others_exec;
    const auto open = everyone | P::owner_exec | P::group_exec | P::others_exec;
    // What the save raises after "The server file cannot be written: PATH".
    const auto folderRefused = [](const std::filesystem::path& in) {
        return " (its folder " + in.string() +
               " may not be written to, and a save writes the new file there before it replaces the old); check "
               "the folder's permissions, or name a file in another folder";
    };
    constexpr const char* kReplaced = nullptr;
    constexpr const char* kByTheFolder = "";
    const struct {
        const char* name;
        P folderMode;
        P fileMode;
        rlim_t sizeLimit;
        const char* says;
    } cases[] = {
        {"a folder the user may not write to", shut, everyone, 0, kByTheFolder},
        {"a folder the user may not write to, on a full disk", shut, everyone, kFullDisk, kByTheFolder},
        {"a read-only file in a folder anyone may write to", open, readOnly, 0,
         " (permission denied); check the file's permissions"},
        {"a full disk", open, everyone, kFullDisk, " (file too large)"},
        {"a file and folder the user may write", open, everyone, 0, kReplaced},
    };
    int index = 0;
    for (const auto& c : cases) {
        const auto in = folder / std::to_string(++index);
        const std::string path = (in / "server.xml").string();
        std::filesystem::create_directory(in);
        kept->Save(path);
        std::filesystem::permissions(path, c.fileMode);
        std::filesystem::permissions(in, c.folderMode);
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        std::ifstream was(path);
        const std::string bytes(std::istreambuf_iterator<char>(was), {});

        const auto run = test::RunAsOrdinaryUser(in, c.sizeLimit, [&] { replacement->Save(path); });
        std::filesystem::permissions(in, open);
        if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
        const bool replaced = c.says == kReplaced;
        std::string refusal;
        if (!replaced) refusal = "The server file cannot be written: " + path + (*c.says ? c.says : folderRefused(in));
        EXPECT_EQ(run.raised, refusal) << c.name;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(in), {}), 1) << c.name;
        EXPECT_EQ(std::filesystem::status(path).permissions(), c.fileMode) << c.name;
        if (replaced) {
            EXPECT_THAT(Names(*EmbeddedServer::Open(path)), ElementsAre("Only")) << c.name;
            continue;
        }
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_uid, before.st_uid) << c.name;
        std::ifstream is(path);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(is), {}), bytes) << c.name;
    }
}

// A host cannot make what a document groups and sorts by on this server (an attribute it makes
// has no name and no forms), but a store file that holds it, a report whose working set lists an
// attribute, opens: its document groups by the attribute, sorted by it, and the file keeps it.
TEST_F(HostServer, AStoreFileWithAnAttributeToGroupByOpensAndItsDocumentGroupsByIt) {
    StoreSalesByRegion(true);
    const auto server = EmbeddedServer::Open(store);
    const auto source = server->NewSession()->ObjectSource();
    const auto groupByRegion = [&](IZEPRWDocument& document, IZEPRWGroups& groups) {
        const auto datasets = QueryInterface<IZEPRWDatasets>(document.Datasets());
        const std::string dataset = test::FirstOf<IZEPRWDataset>(datasets->GetIterator())->ID();
        EXPECT_FALSE(groups.CanAdd(dataset, source->NewObject(server::kTypeAttribute, 0, nullptr)));
        const auto search = QueryInterface<ISearch>(source->NewObject(server::kTypeSearch, 0, nullptr));
        search->AddType(server::kTypeAttribute);
        search->SetNamePattern("Region");
        const auto found = search->Execute();
        ASSERT_EQ(found.size(), 1u);
        groups.Add(dataset, found[0]);
        document.Save(Variant());
    };
    EXPECT_EQ(GroupedBy(*server, groupByRegion), "Region");
    server->Save(store);
    EXPECT_EQ(GroupedBy(*EmbeddedServer::Open(store)), "Region");
}

// The route the README shows a host, line for line: on a store file that holds a report, a new
// document makes the report, found by its name, a dataset, and its layout groups by the first
// object of the report's working set; the file keeps the level.
TEST_F(HostServer, ANewDocumentGroupsByAStoredReportsAttributeAsTheReadmeShows) {
    StoreSalesByRegion(false);
    const auto server = EmbeddedServer::Open(store);
    server->NewDocumentDefinition("Mine");
    const auto groupByItsFirstObject = [](IZEPRWDocument& document, IZEPRWGroups& groups) {
        const auto search = QueryInterface<ISearch>(
            document.VKBSession()->ObjectSource()->NewObject(server::kTypeSearch, 0, nullptr));
        search->AddType(server::kTypeReport);
        search->SetNamePattern("Sales");
        const auto dataset = QueryInterface<IZEPRWDatasets>(document.Datasets())->Add(search->Execute().at(0));
        const auto objects = QueryInterface<IWorkingSet>(
            document.VKBDocumentInstance()->ReportInstance(dataset->ID())->Workingset())->ObjectList(0, nullptr);
        groups.Add(dataset->ID(), objects->Item(Variant(int32_t{1})));
        document.Save(Variant());
    };
    EXPECT_EQ(GroupedBy(*server, groupByItsFirstObject), "Region");
    server->Save(store);
    EXPECT_EQ(GroupedBy(*EmbeddedServer::Open(store)), "Region");
}

}  // namespace
}  // namespace rw
