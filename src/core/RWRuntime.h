#pragma once

#include <cstdint>
#include <memory>

#include "core/RWDoor.h"
#include "reportwriting/IErrorHandler.h"
#include "reportwriting/IHostApplication.h"
#include "reportwriting/ILogger.h"
#include "reportwriting/IMessageFormatter.h"
#include "reportwriting/IMessageService.h"
#include "reportwriting/INameValueList.h"

namespace rw {

class IRWDialogs;
class IRWUndoReplay;
struct RWPropertyCatalogue;

// The services every part of the library relies on, one set per thread. The first object of the
// library made in a thread starts the set up; documents keep their thread's set alive, so their
// teardown never outlives the logger or the error reporter.
class RWRuntime {
public:
    // The thread's runtime, starting it up (message service, logger, formatter) on first use.
    static std::shared_ptr<RWRuntime> Current();
    // The thread's runtime if it was started; no start-up. For paths that must stay cheap.
    static RWRuntime* Peek();
    // The thread's runtime, started as Current() starts it, without a hold of its own: for the
    // services asked for on every notification or record, which the thread's hold keeps.
    static RWRuntime& Here();
    // Forgets the thread's runtime so that the next Current() starts up again. Objects made
    // before keep the runtime they hold.
    static void ResetForThread();

    // Created on first use.
    std::shared_ptr<IMessageService>& MessageService();
    // Null when start-up could not initialise the message service.
    std::shared_ptr<ILogger>& Logger() { return logger_; }
    std::shared_ptr<IMessageFormatter>& Formatter() { return formatter_; }
    // Created on the first trapped error.
    std::shared_ptr<IErrorHandler>& ErrorHandler();
    // The host application and the list factory, each made on first use and kept. Raise 429 when
    // the component cannot be made.
    std::shared_ptr<IHostApplication>& HostApplication();
    std::shared_ptr<INameValueListFactory>& ListFactory();

    // The thread's property catalogue; its tables stay absent until it is built.
    RWPropertyCatalogue& PropertyCatalogue();

    // What shows the dialogs and what replays undo records: installed by the host or a test
    // (ScopedDialogs, ScopedUndoReplay); null until then (RWDialogs() then puts the library's own in).
    std::shared_ptr<IRWDialogs>& Dialogs() { return dialogs_; }
    std::shared_ptr<IRWUndoReplay>& UndoReplay() { return undoReplay_; }

    // The clipboard format the first copy registered; 0 until a registration succeeded.
    int32_t& PrivateClipboardFormat() { return privateClipboardFormat_; }

    // The door of what is made on the runtime's thread without a document (a factory).
    const RWDoor& Door() const { return door_; }

    // Whether a trace line would be written: a logger exists and takes level 32.
    bool Tracing() const;

private:
    void StartUp();

    std::shared_ptr<IMessageService> messageService_;
    std::shared_ptr<ILogger> logger_;
    RWDoor door_;
    std::shared_ptr<IMessageFormatter> formatter_;
    std::shared_ptr<IErrorHandler> errorHandler_;
    std::shared_ptr<RWPropertyCatalogue> propertyCatalogue_;
    std::shared_ptr<IHostApplication> hostApplication_;
    std::shared_ptr<INameValueListFactory> listFactory_;
    std::shared_ptr<IRWDialogs> dialogs_;
    std::shared_ptr<IRWUndoReplay> undoReplay_;
    int32_t privateClipboardFormat_ = 0;
};

}  // namespace rw
