#include "core/RWRuntime.h"

#include "core/modCommonFunctions.h"
#include "properties/RWPropertyCatalogue.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"

namespace rw {

namespace {
thread_local std::shared_ptr<RWRuntime> threadRuntime;
constexpr const char* kComponentName = "VKB ReportWritingLib";
}  // namespace

std::shared_ptr<RWRuntime> RWRuntime::Current() {
    if (!threadRuntime) {
        threadRuntime = std::make_shared<RWRuntime>();
        threadRuntime->StartUp();
    }
    return threadRuntime;
}

RWRuntime* RWRuntime::Peek() { return threadRuntime.get(); }

RWRuntime& RWRuntime::Here() {
    if (!threadRuntime) Current();
    return *threadRuntime;
}

void RWRuntime::ResetForThread() { threadRuntime.reset(); }

std::shared_ptr<IMessageService>& RWRuntime::MessageService() {
    if (!messageService_) {
        messageService_ = CreateComponent<IMessageService>(clsid::MessageService);
    }
    return messageService_;
}

std::shared_ptr<IErrorHandler>& RWRuntime::ErrorHandler() {
    if (!errorHandler_) errorHandler_ = CreateComponent<IErrorHandler>(clsid::ErrorHandler);
    return errorHandler_;
}

RWPropertyCatalogue& RWRuntime::PropertyCatalogue() {
    if (!propertyCatalogue_) propertyCatalogue_ = std::make_shared<RWPropertyCatalogue>();
    return *propertyCatalogue_;
}

std::shared_ptr<IHostApplication>& RWRuntime::HostApplication() {
    if (!hostApplication_) {
        hostApplication_ = CreateComponent<IHostApplication>(clsid::HostApplication);
    }
    return hostApplication_;
}

std::shared_ptr<INameValueListFactory>& RWRuntime::ListFactory() {
    if (!listFactory_) {
        listFactory_ = CreateComponent<INameValueListFactory>(clsid::NameValueListFactory);
    }
    return listFactory_;
}

// Start-up has no outcome of its own: whatever fails leaves the library without a trace, and
// errors are still reported.
void RWRuntime::StartUp() {
    ErrorInfoPtr errorInfo;
    try {
        const std::string initText = MessageService()->GetInitText(0);
        InitLoggingAndMessaging(*this, kComponentName, initText, errorInfo);
    } catch (...) {
        // No message service, or one that fails: nothing more can be set up, and start-up has
        // no other outcome.
    }
}

// Asked before every trace line, so it stays one virtual call: IsEnabled only answers (ILogger.h).
bool RWRuntime::Tracing() const { return logger_ && logger_->IsEnabled(loglevel::Trace); }

}  // namespace rw
