#pragma once

#include <vector>

#include "reportwriting/IErrorHandler.h"

namespace rw {

// Records every error it receives, writes it to the logger it is handed (when there is one) and
// returns its error information. It shows errors through the message box component and records
// what it showed; its browsing context is the session it is handed.
class CErrorHandler : public IErrorHandler {
public:
    struct Record {
        int32_t number;
        std::string description;
        std::string className;
        std::string procedureName;
        bool hadLogger;
    };

    void HandleError(RWError& error, const std::string& productCaption,
                     const std::string& componentCaption, const std::string& className,
                     const std::string& procedureName, int32_t line,
                     std::shared_ptr<ILogger>& logger, ErrorInfoPtr& errorInfo) override;

    ErrorInfoPtr DisplayError(const ErrorInfoPtr& error, int32_t style, const std::string& text,
                              const std::string& title) override;
    UnknownPtr BrowsingContext(const UnknownPtr& session, int32_t code) override;
    // Asks the session for its system folder (ISystemFolders).
    void GetSystemFolder(const UnknownPtr& session, int32_t folderId, std::shared_ptr<IFolder>& folder,
                         ErrorInfoPtr& errorInfo, const UnknownPtr& browser, RWStatus& status) override;

    // Knows one help file, the library's (id 24); any other id answers 3.
    void GetHelpFile(int32_t helpFileId, std::string& helpFile, std::shared_ptr<ICallContext>& callContext,
                     RWStatus& status) override;
    // Keeps the form (without holding it) and the flag.
    void RegisterDialog(const UnknownPtr& form, bool flag) override;

    struct Registration {
        std::weak_ptr<IUnknown> form;
        bool flag;
    };
    const std::vector<Registration>& Registered() const { return registered_; }
    static constexpr int32_t kLibraryHelpFileId = 24;
    static constexpr const char* kLibraryHelpFile = "ReportWriting.hlp";

    const std::vector<Record>& Records() const { return records_; }
    // The texts shown by DisplayError, in order.
    const std::vector<std::string>& Displayed() const { return displayed_; }

private:
    static constexpr size_t kMaxRecords = 10000;
    std::vector<Record> records_;
    std::vector<std::string> displayed_;
    std::vector<Registration> registered_;
};

}  // namespace rw
