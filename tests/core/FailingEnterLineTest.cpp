/*
 * Runs a table of library procedures under a logger that raises an error on Enter lines, and
 * checks that each one treats this as its own failure. The fixture prepares a document, a server
 * definition and one undoable change while logging still works, then switches the logger. Each row
 * calls one procedure and says whether it gave its failure answer; the loop then checks the
 * reporter and the last log line. The rows share the document and its undo history, so they rely
 * on earlier rows having changed nothing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/CRWStorage.h"
#include "core/RWRuntime.h"
#include "core/modCommonFunctions.h"
#include "core/modRWCommon.h"
#include "platform/server/CServerBuilder.h"
#include "properties/CRWPropValues.h"
#include "reportwriting/KeyedCollection.h"
#include "support/RecordingLogger.h"
#include "support/ServerDocument.h"
#include "support/TestServerObject.h"
#include "support/TrackedDocument.h"

namespace rw {
namespace {

using T = RWCommandType;
constexpr int32_t kLoggerError = test::FailingEnterLogger::kError;

// A document with one logged change and a server definition; the logger starts failing on every
// Enter line once they are made.
class FailingEnterLine : public test::TrackedDocument {
protected:
    FailingEnterLine() {
        server.session = builder.NewSession();
        server.definition = banded.definition;
        // This must come before the logger is switched: LogCmdDocumentProperty is traced itself
        // and would record nothing under the failing logger. The one entry it leaves is the undo
        // count of 1 that rows below compare with.
        UndoLog().LogCmdDocumentProperty(static_cast<int32_t>(RWPropertyID::Width), 1, 2);
        command = LastLogged();
        RWRuntime::Current()->Logger() = logger;
    }

    std::shared_ptr<test::FailingEnterLogger> logger = std::make_shared<test::FailingEnterLogger>();
    server::CServerBuilder builder;
    // Uses builder in its initializer, so it has to be declared after it.
    server::BandedDefinition banded = builder.AddBandedDefinition("Sales");
    test::ServerDocument server;
    std::shared_ptr<CRWCommand> command;
};

// Every traced procedure that answers without raising answers its failure value when its Enter
// line fails, raises nothing, still writes its Leave line, and reports the logger's error as its
// own failure unless it traps silently.
TEST_F(FailingEnterLine, IsAFailureOfTheProcedureItself) {
    // The names are those expected in the report and the Leave line. reports is false for a
    // procedure that traps silently, and answersFailure returns true when the call gave its
    // failure value.
    struct Case {
        const char* className;
        const char* procedure;
        bool reports;
        std::function<bool()> answersFailure;
    };
    CRWStorage& storage = *document->Storage();
    const std::string documentId = document->ID();
    KeyedCollection collection;
    // The key is really there, so a "no" from DoesKeyExistInCollection can only come from the
    // failed Enter line.
    collection.Add(int32_t{1}, "R1");
    auto embedded = std::make_shared<test::TestServerObject>();
    embedded->flags = 0x8000;
    const std::string key = banded.detail.Key();
    const auto history = [&] { return services->manager->UndoCount(); };
    std::shared_ptr<IDefinitionNode> node;
    // A value to recognise afterwards: the row expects the failed call to leave it untouched.
    int32_t treeType = -1;
    ErrorInfoPtr info;
    // Built with the failing logger already in place, so its own Class_Initialize adds a report
    // before the loop starts.
    const auto list = std::make_shared<CRWPropValues>();

    // Where a call returns nothing to test, the row just returns true and leaves the proof to the
    // report and the Leave line. For Clear and LogCmdDocumentProperty the proof is the history:
    // still 1, neither emptied to 0 nor grown to 2.
    const Case cases[] = {
        {"CRWStorage", "GetObject", true, [&] { return !storage.GetObject(documentId); }},
        {"CRWStorage", "GetObject", true, [&] { return !face->FindObject(documentId); }},
        {"CRWStorage", "GetAncestor", true,
         [&] { return !storage.GetAncestor(documentId, RWObjectType::Document); }},
        {"CRWStorage", "GetFieldContainer", true, [&] { return !storage.GetFieldContainer("R2"); }},
        {"modCommonFunctions", "IsEmbedded", true, [&] { return !IsEmbedded(embedded); }},
        {"modCommonFunctions", "IsPromptActive", true, [&] { return !IsPromptActive(embedded); }},
        {"modCommonFunctions", "DoesKeyExistInCollection", false,
         [&] { return !DoesKeyExistInCollection(collection, "R1"); }},
        {"modRWCommon", "RWFindVKBNode", false,
         [&] {
             return RWFindVKBNode(server, 1, key, node, info) == RWStatus::Failed && !node;
         }},
        {"modRWCommon", "RWGetCOMTreeTypeFromNodeKey", false,
         [&] {
             return RWGetCOMTreeTypeFromNodeKey(server, key, treeType, info) == RWStatus::Failed &&
                    treeType == -1;
         }},
        {"modRWCommon", "IsFormID", true, [&] { return !IsFormID(nullptr); }},
        {"modRWCommon", "RWGetAutoTextCode", true, [&] { return RWGetAutoTextCode(0).empty(); }},
        {"modRWCommon", "RWGenerateMacroCaption", true,
         [&] { return RWGenerateMacroCaption(nullptr, "", "", false, true, 6).empty(); }},
        {"CRWDocumentObservers", "Register", true,
         [&] {
             Observers().Register(std::make_shared<test::EventRecorder>(), 2);
             return true;
         }},
        {"CRWDocumentObservers", "Unregister", true,
         [&] {
             Observers().Unregister(1);
             return true;
         }},
        {"CRWUndoStack", "Clear", true,
         [&] {
             UndoLog().Clear();
             return history() == 1;
         }},
        {"CRWUndoStack", "LogCmdDocumentProperty", true,
         [&] {
             UndoLog().LogCmdDocumentProperty(static_cast<int32_t>(RWPropertyID::Width), 2, 3);
             return history() == 1;
         }},
        {"CRWCommand", "Undo", true, [&] { return command->Undo() != 0 && replay->replayed.empty(); }},
        {"CRWCommand", "Redo", true, [&] { return command->Redo() != 0 && replay->replayed.empty(); }},
        {"CRWPropValues", "Class_Initialize", true,
         [&] { return std::make_shared<CRWPropValues>()->Count() == 0; }},
        {"CRWPropValues", "Initialize", true,
         [&] {
             list->Initialize(nullptr);
             return true;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.procedure);
        // Taken anew for each row, so reports from the setup and from earlier rows do not count.
        const size_t reportsBefore = reporter->Records().size();
        // Stays false if the call throws, so the row then fails both checks.
        bool answered = false;
        EXPECT_NO_THROW(answered = c.answersFailure());
        EXPECT_TRUE(answered);
        const auto& records = reporter->Records();
        // Stops the test on a wrong count, since the checks below read the newest record as this
        // row's own.
        ASSERT_EQ(records.size(), reportsBefore + (c.reports ? 1 : 0));
        if (c.reports) {
            EXPECT_EQ(records.back().number, kLoggerError);
            EXPECT_EQ(records.back().className, c.className);
            EXPECT_EQ(records.back().procedureName, c.procedure);
        }
        ASSERT_FALSE(logger->lines.empty());
        // The procedure's own Leave line must be the last one written, also for the row that
        // reaches GetObject through FindObject.
        EXPECT_EQ(logger->lines.back(),
                  std::string("32 [") + c.className + "][" + c.procedure + "] Function Leave");
    }
}

}  // namespace
}  // namespace rw
