#pragma once

#include <memory>
#include <vector>

#include "hyperlinks/CRWHyperlink.h"
#include "hyperlinks/RWHyperlinkProperties.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

// The list of hyperlinks of one field and its Hyperlinks XML: read from the field's five values,
// written back as XML, and applied to those values. The hyperlink editor loads its list, saves it
// and fills the field's record through these three; each answers its status (1 done, 3 failed
// with `errorInfo`, reported) and never raises.

namespace rw {

class CRWDocument;
class CRWStringConcatenator;

// The links of a field in their order. The editor's list items share them.
using RWHyperlinkList = std::vector<std::shared_ptr<CRWHyperlink>>;

// The record's links. With a Hyperlinks text: every "Hyperlink" element at any depth, in document
// order, each "Attribute" GUID at any depth below it (below a nested "Hyperlink" too, which lists
// it as well) added to its Attributes; a text that is not well-formed XML, a document type among
// it, gives no links and still Done. A default target link whose freshly generated address differs from the record's
// Hyperlink is read as an address link holding that Hyperlink. Without a Hyperlinks text: one
// default address link from the simple values (the text, or resource 1161; the address, or
// "http://"), and `renameRequested` is true when the record has no text, so that the editor opens
// with the name in edit. Values are taken as the parser gives them.
// Failed, with `links` and `renameRequested` untouched, when "IsDefault" or "OpenInNewWindow" is
// not a Boolean, "HyperlinkType" not a number (the error names the attribute and the value), a
// link lists one GUID twice (457), or nested links would together list more attributes than one
// per 8 bytes of the text (5).
RWStatus ReadHyperlinkList(CRWDocument& document, const RWHyperlinkProperties& record, RWHyperlinkList& links,
                           bool& renameRequested, ErrorInfoPtr& errorInfo);

// The Hyperlinks XML of `links` in a new buffer made with room for 1000 bytes; `buffer` is left null
// when the list is one plain address link (no target, prompt answers or attributes), which the
// simple values carry alone. Failed, with `buffer` null, for a null link (91) or a failed append.
RWStatus WriteHyperlinkList(const RWHyperlinkList& links, std::shared_ptr<CRWStringConcatenator>& buffer,
                            ErrorInfoPtr& errorInfo);

// Gives `record` the default link's values (the first link marked default, else the last) and the
// buffer's XML, which is moved out of it (none, or an empty text, clears Hyperlinks). An address
// link of "http://" in any case, or of blanks, links nowhere. A target link found on the server
// takes a freshly generated address; one not found, or whose address cannot be generated, keeps
// the record's Hyperlink. A link of another type keeps IsHyperlink and Hyperlink.
// Failed, with `record` and `buffer` untouched, for an empty list or a null link (91).
RWStatus ApplyHyperlinkList(CRWDocument& document, const RWHyperlinkList& links,
                            std::shared_ptr<CRWStringConcatenator>& buffer, RWHyperlinkProperties& record,
                            ErrorInfoPtr& errorInfo);

}  // namespace rw
