/*
 * Turns handled errors into stored records, log lines and error information, shows messages, and
 * answers lookups for help files and system folders. The lists of errors, shown texts and
 * registered forms grow independently, and each drops its oldest half on reaching the shared cap,
 * before the new entry goes in. The two lookups that can fail report it through their status and
 * error arguments.
 */
#include "platform/messaging/CErrorHandler.h"

#include <string>

#include "reportwriting/server/ISearch.h"

#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/IMessageBox.h"

namespace rw {

void CErrorHandler::HandleError(RWError& error, const std::string& productCaption,
                                const std::string& componentCaption, const std::string& className,
                                const std::string& procedureName, int32_t,
                                std::shared_ptr<ILogger>& logger, ErrorInfoPtr& errorInfo) {
    // At 10000 entries the oldest 5000 go in one erase, so the cost of shifting the rest falls on
    // one call in 5000 instead of every call. References and indexes into Records() do not survive
    // it.
    if (records_.size() >= kMaxRecords) {  // a long-lived host keeps only the recent errors
        records_.erase(records_.begin(), records_.begin() + kMaxRecords / 2);
    }
    records_.push_back(
        {error.Number(), error.Description(), className, procedureName, logger != nullptr});
    if (logger) {
        // The order here fixes the placeholders below, from the product caption as %1 to the
        // description as %6, so the list and the format string must change together.
        std::vector<Variant> inserts{productCaption, componentCaption, className, procedureName,
                                     error.Number(), error.Description()};
        logger->Log(loglevel::Error, "[%1][%2][%3][%4] Error %5: %6", inserts);
    }
    // An error that names no source is put down to the component that handed it over.
    const std::string source = error.Source().empty() ? componentCaption : error.Source();
    errorInfo = std::make_shared<ErrorInfo>(error.Number(), error.Description(), source,
                                            error.HelpContext(), error.HelpFile());
}

ErrorInfoPtr CErrorHandler::DisplayError(const ErrorInfoPtr& error, int32_t style, const std::string& text,
                                         const std::string& title) {
    std::string shown = text;
    // The caller's text wins; the error's own description is used only when that text is empty,
    // and with neither an empty message is shown.
    if (shown.empty() && error) shown = error->Description();
    if (displayed_.size() >= kMaxRecords) displayed_.erase(displayed_.begin(), displayed_.begin() + kMaxRecords / 2);
    // Recorded before the box is created, so a text stays listed even when showing it fails.
    displayed_.push_back(shown);
    try {
        CreateComponent<IMessageBox>(clsid::MessageBox)->Show(shown, style, title);
    } catch (const RWError& failure) {
        // The caller then gets the failure of the message box instead of the error it passed in.
        return ErrorInfo::From(failure);
    }
    return error;
}

void CErrorHandler::GetHelpFile(int32_t helpFileId, std::string& helpFile, std::shared_ptr<ICallContext>& callContext,
                                RWStatus& status) {
    if (helpFileId == kLibraryHelpFileId) {
        helpFile = kLibraryHelpFile;
        status = RWStatus::Done;
        return;
    }
    // On this path helpFile keeps whatever the caller had in it.
    status = RWStatus::Failed;
    callContext = std::make_shared<ErrorInfo>(errors::InvalidProcedureCall,
                                              "No help file is known by the id " + std::to_string(helpFileId),
                                              "CErrorHandler");
}

void CErrorHandler::RegisterDialog(const UnknownPtr& form, bool flag) {
    if (registered_.size() >= kMaxRecords) registered_.erase(registered_.begin(), registered_.begin() + kMaxRecords / 2);
    registered_.push_back({form, flag});
}

UnknownPtr CErrorHandler::BrowsingContext(const UnknownPtr& session, int32_t) { return session; }

void CErrorHandler::GetSystemFolder(const UnknownPtr& session, int32_t folderId, std::shared_ptr<IFolder>& folder,
                                    ErrorInfoPtr& errorInfo, const UnknownPtr&, RWStatus& status) {
    const auto folders = QueryInterface<ISystemFolders>(session);
    // A session without ISystemFolders and a folder it does not find end alike, with a null folder
    // and Failed.
    folder = folders ? folders->SystemFolder(folderId) : nullptr;
    status = folder ? RWStatus::Done : RWStatus::Failed;
    if (!folder)
        errorInfo = std::make_shared<ErrorInfo>(errors::ObjectRequired,
                                                "The server has no system folder " + std::to_string(folderId),
                                                "CErrorHandler");
}

}  // namespace rw
