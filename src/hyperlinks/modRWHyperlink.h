#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;
class CRWLayout;
class IServerObject;
class KeyedCollection;

// The default address of the web server's report-execution page, used when no setting names one
// (CRegistryReader::ReportPageURL).
inline constexpr const char* kDefaultReportPageURL = "http://localhost/report/execute";

// The address that runs `target` from a hyperlink: the report-execution page with a query of
// macro tokens that the host resolves ("{&SERVERNAME}", "{&[name]:GUID}", …). `promptAnswers`
// (RWPromptAnswersMode) adds the message-id or prompt-answer key; each attribute GUID of
// `attributes` (may be null) that the document's session finds, in list order, adds its elements
// key; one it does not find is skipped. Names go into the text as they are, neither escaped nor
// encoded. Answers "" after any failure (a target whose name cannot be read, a settings file that
// cannot be read), reported, never a partial address. Traced.
std::string RWGenerateHyperlink(CRWDocument& document, const std::shared_ptr<IServerObject>& target,
                                int32_t promptAnswers, const KeyedCollection* attributes);

// The server object of that ID and type in the object source of the document's session; null when
// the document has no session or the server has no such object (the failure is reported and
// dropped).
std::shared_ptr<IServerObject> RWFindHyperlinkObject(CRWDocument& document, const std::string& objectID,
                                                     int32_t objectType);

// Edits the hyperlinks of the one selected field of `layout` in the hyperlink editor and applies
// the values that changed as one undo step "Modify hyperlink". 1 applied; 2 cancelled or nothing
// changed (no undo step); 3 failed with `errorInfo`: no single field selected (91, no form made),
// no dialogs installed, the editor failed (a stored list it cannot read), or the change failed.
// The field is untouched unless the answer is 1. Never raises.
RWStatus ShowHyperlinkEditor(CRWDocument& document, CRWLayout& layout, ErrorInfoPtr& errorInfo);

}  // namespace rw
