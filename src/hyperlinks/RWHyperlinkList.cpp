#include "hyperlinks/RWHyperlinkList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/CRWDocument.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWXMLWriter.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWUserMessages.h"
#include "hyperlinks/modRWHyperlink.h"
#include "platform/com/modTextRules.h"
#include "platform/xml/XMLDOMDocument.h"
#include "reportwriting/RWError.h"
#include "reportwriting/Variant.h"

namespace rw {

namespace {

constexpr const char* kModule = "RWHyperlinkList";
constexpr std::string_view kHyperlink = "Hyperlink";
constexpr std::string_view kAttribute = "Attribute";
constexpr std::string_view kGUID = "GUID";
constexpr int32_t kNewLinkName = 1161;
constexpr std::string_view kEmptyAddress = "http://";
constexpr int32_t kInitialCapacity = 1000;

// ---- The attributes of a "Hyperlink" element ----

template <bool CRWHyperlink::*Field>
void ReadBoolean(CRWHyperlink& link, std::string_view text) {
    link.*Field = Variant(text).ToBool();
}
template <int32_t CRWHyperlink::*Field>
void ReadNumber(CRWHyperlink& link, std::string_view text) {
    link.*Field = Variant(text).ToLong();
}
// A text that is not a number leaves the field as it was; a number out of range still fails.
template <int32_t CRWHyperlink::*Field>
void ReadNumberIfNumeric(CRWHyperlink& link, std::string_view text) {
    if (TrimBlanks(text, " \t").empty()) return;
    double number = 0.0;
    try {
        number = ParseNumber(text);
    } catch (const RWError&) {
        return;
    }
    link.*Field = Variant(number).ToLong();
}
template <std::string CRWHyperlink::*Field>
void ReadText(CRWHyperlink& link, std::string_view text) {
    link.*Field = text;
}

template <bool CRWHyperlink::*Field>
void WriteBoolean(RWXMLWriter& xml, std::string_view name, const CRWHyperlink& link) {
    xml.Attribute(name, link.*Field ? "True" : "False");
}
template <int32_t CRWHyperlink::*Field>
void WriteNumber(RWXMLWriter& xml, std::string_view name, const CRWHyperlink& link) {
    xml.Attribute(name, link.*Field);
}
template <std::string CRWHyperlink::*Field>
void WriteText(RWXMLWriter& xml, std::string_view name, const CRWHyperlink& link) {
    xml.EscapedAttribute(name, link.*Field);
}

// One attribute of a "Hyperlink" element, in the order written: how it reads (`absent` when the
// element lacks it) and how it is written.
struct LinkAttribute {
    std::string_view name;
    std::string_view absent;
    void (*read)(CRWHyperlink& link, std::string_view text);
    void (*write)(RWXMLWriter& xml, std::string_view name, const CRWHyperlink& link);
};

constexpr LinkAttribute kLinkAttributes[] = {
    {"IsDefault", "False", ReadBoolean<&CRWHyperlink::IsDefault>, WriteBoolean<&CRWHyperlink::IsDefault>},
    {"DisplayText", "", ReadText<&CRWHyperlink::DisplayText>, WriteText<&CRWHyperlink::DisplayText>},
    {"HyperlinkType", "0", ReadNumber<&CRWHyperlink::HyperlinkType>, WriteNumber<&CRWHyperlink::HyperlinkType>},
    {"URL", "", ReadText<&CRWHyperlink::URL>, WriteText<&CRWHyperlink::URL>},
    {"TargetGUID", "", ReadText<&CRWHyperlink::TargetGUID>, WriteText<&CRWHyperlink::TargetGUID>},
    {"TargetType", "", ReadNumberIfNumeric<&CRWHyperlink::TargetType>, WriteNumber<&CRWHyperlink::TargetType>},
    {"PromptAnswers", "0", ReadNumberIfNumeric<&CRWHyperlink::PromptAnswers>,
     WriteNumber<&CRWHyperlink::PromptAnswers>},
    {"OpenInNewWindow", "False", ReadBoolean<&CRWHyperlink::OpenInNewWindow>,
     WriteBoolean<&CRWHyperlink::OpenInNewWindow>},
};
constexpr std::size_t kLinkAttributeCount = std::size(kLinkAttributes);
static_assert(kLinkAttributeCount <= 32, "the attributes seen are kept as bits");

// Reads one attribute into `link`; a value it cannot take fails with the attribute named.
void ReadAttribute(const LinkAttribute& row, CRWHyperlink& link, std::string_view text) {
    try {
        row.read(link, text);
    } catch (const RWError& error) {
        throw RWError(error.Number(), "The hyperlink attribute " + std::string(row.name) + " cannot hold \"" +
                                          std::string(text) + "\": " + error.Description());
    }
}

std::shared_ptr<CRWHyperlink> ReadLink(const XMLDOMElement& element) {
    auto link = std::make_shared<CRWHyperlink>();
    uint32_t seen = 0;
    element.ForEachAttribute([&](std::string_view name, std::string_view value) {
        for (std::size_t row = 0; row < kLinkAttributeCount; ++row) {
            if (kLinkAttributes[row].name != name) continue;
            ReadAttribute(kLinkAttributes[row], *link, value);
            seen |= 1u << row;
            return;
        }
    });
    for (std::size_t row = 0; row < kLinkAttributeCount; ++row) {
        if (!(seen & (1u << row))) ReadAttribute(kLinkAttributes[row], *link, kLinkAttributes[row].absent);
    }
    return link;
}

void AddAttributeGUID(CRWHyperlink& link, const std::string& guid) {
    try {
        link.Attributes.Add(Variant(guid), guid);
    } catch (const RWError& error) {
        if (error.Number() != errors::DuplicateKey) throw;
        throw RWError(errors::DuplicateKey, "The hyperlink \"" + link.DisplayText + "\" lists the attribute GUID \"" +
                                                guid + "\" twice");
    }
}

// An "Attribute" belongs to every "Hyperlink" around it, so a nest of links that each hold an
// attribute would list quadratically many entries. The links of one text together hold at most one
// entry per this many of its bytes: a list of links side by side never comes near (an "Attribute"
// element takes 12 bytes at least), and reading stays linear in the text.
constexpr std::size_t kBytesPerAttributeEntry = 8;

// Every "Hyperlink" element under `root` (itself included) in document order, with the "Attribute"
// elements at any depth below it, nested links included. One walk without recursion, so that deep
// nesting cannot exhaust the stack; 5 once the entries would pass `entryBudget`.
RWHyperlinkList ReadLinks(const XMLDOMElement& root, std::size_t entryBudget) {
    RWHyperlinkList links;
    struct Open {
        std::size_t depth;
        CRWHyperlink* link;
    };
    std::vector<Open> open;  // the "Hyperlink" elements around the node, innermost last
    std::size_t entries = 0;
    XMLDOMNode node = root;
    std::size_t depth = 0;
    for (;;) {
        if (node.IsElement()) {
            const std::string name = node.NodeName();
            if (name == kHyperlink) {
                links.push_back(ReadLink(node.AsElement()));
                open.push_back({depth, links.back().get()});
            } else if (name == kAttribute && !open.empty()) {
                entries += open.size();
                if (entries > entryBudget) {
                    throw RWError(errors::InvalidProcedureCall,
                                  "The hyperlinks nest too deep: their links would list more than " +
                                      std::to_string(entryBudget) + " attributes");
                }
                const std::string guid = node.AsElement().GetAttribute(kGUID).value_or(std::string());
                for (const Open& around : open) AddAttributeGUID(*around.link, guid);
            }
        }
        if (XMLDOMNode child = node.FirstChild(); !child.IsNull()) {
            node = std::move(child);
            ++depth;
            continue;
        }
        // The node is done: close what it ends and move on to the next node in document order.
        for (;;) {
            while (!open.empty() && open.back().depth >= depth) open.pop_back();
            if (depth == 0) return links;
            if (XMLDOMNode next = node.NextSibling(); !next.IsNull()) {
                node = std::move(next);
                break;
            }
            node = node.ParentNode();
            --depth;
        }
    }
}

// A stored default target link whose address no longer matches the field's was changed outside
// the editor: it opens as the address the field holds.
void Reconcile(CRWDocument& document, CRWHyperlink& link, const std::string& fieldHyperlink) {
    if (!link.IsDefault || link.HyperlinkType != rwHyperlinkTarget) return;
    const auto target = RWFindHyperlinkObject(document, link.TargetGUID, link.TargetType);
    if (!target) return;
    const std::string generated = RWGenerateHyperlink(document, target, link.PromptAnswers, &link.Attributes);
    if (generated.empty() || generated == fieldHyperlink) return;
    link.HyperlinkType = rwHyperlinkURL;
    link.URL = fieldHyperlink;
}

std::shared_ptr<CRWHyperlink> LinkFromSimpleValues(const RWHyperlinkProperties& record) {
    auto link = std::make_shared<CRWHyperlink>();
    link->IsDefault = true;
    link->DisplayText = record.Text.empty() ? RWResourceText(kNewLinkName) : record.Text;
    link->HyperlinkType = rwHyperlinkURL;
    link->URL = record.Hyperlink.empty() ? std::string(kEmptyAddress) : record.Hyperlink;
    link->OpenInNewWindow = record.OpenInNewWindow;
    return link;
}

// ---- Writing ----

// Whether the simple values alone carry the list.
bool IsOnePlainAddress(const RWHyperlinkList& links) {
    if (links.size() != 1) return false;
    const CRWHyperlink& link = *RWRequire(links.front(), "hyperlink");
    return link.HyperlinkType == rwHyperlinkURL && link.TargetGUID.empty() &&
           link.PromptAnswers == rwPromptAnswersNone && link.Attributes.Count() == 0;
}

void WriteLink(RWXMLWriter& xml, const CRWHyperlink& link) {
    xml.Text("<Hyperlink");
    for (const LinkAttribute& row : kLinkAttributes) row.write(xml, row.name, link);
    xml.Text(">");
    if (link.Attributes.Count() > 0) {
        xml.Text("<Attributes>");
        for (int32_t position = 1; position <= link.Attributes.Count(); ++position) {
            xml.Text("<Attribute").EscapedAttribute(kGUID, link.Attributes.Item(Variant(position)).ToString()).Text("/>");
        }
        xml.Text("</Attributes>");
    }
    xml.Text("</Hyperlink>");
}

// The first link marked default, else the last.
const CRWHyperlink& DefaultLink(const RWHyperlinkList& links) {
    if (links.empty()) throw RWError::MissingObject("hyperlink");
    for (const auto& link : links) {
        if (RWRequire(link, "hyperlink")->IsDefault) return *link;
    }
    return *links.back();
}

bool LinksNowhere(const std::string& address) {
    const std::string_view trimmed = TrimBlanks(address);
    return trimmed.empty() || EqualsIgnoringAsciiCase(trimmed, kEmptyAddress);
}

}  // namespace

RWStatus ReadHyperlinkList(CRWDocument& document, const RWHyperlinkProperties& record, RWHyperlinkList& links,
                           bool& renameRequested, ErrorInfoPtr& errorInfo) {
    return Trapped(kModule, "ReadHyperlinkList", errorInfo, [&] {
        RWHyperlinkList read;
        if (record.Hyperlinks.empty()) {
            read.push_back(LinkFromSimpleValues(record));
        } else if (XMLDOMDocument xml; xml.LoadXML(record.Hyperlinks)) {
            read = ReadLinks(xml.DocumentElement(), record.Hyperlinks.size() / kBytesPerAttributeEntry);
            for (const auto& link : read) Reconcile(document, *link, record.Hyperlink);
        }
        links = std::move(read);
        renameRequested = record.Hyperlinks.empty() && record.Text.empty();
        return RWStatus::Done;
    });
}

RWStatus WriteHyperlinkList(const RWHyperlinkList& links, std::shared_ptr<CRWStringConcatenator>& buffer,
                            ErrorInfoPtr& errorInfo) {
    buffer.reset();
    return Trapped(kModule, "WriteHyperlinkList", errorInfo, [&] {
        if (IsOnePlainAddress(links)) return RWStatus::Done;
        auto written = std::make_shared<CRWStringConcatenator>();
        RWStatus status = RWStatus::Failed;
        written->Initialize(kInitialCapacity, errorInfo, status);
        if (status != RWStatus::Done) return status;
        RWXMLWriter xml(*written, errorInfo);
        xml.Text("<Hyperlinks>");
        for (const auto& link : links) WriteLink(xml, *RWRequire(link, "hyperlink"));
        xml.Text("</Hyperlinks>");
        if (xml.Status() == RWStatus::Done) buffer = std::move(written);
        return xml.Status();
    });
}

RWStatus ApplyHyperlinkList(CRWDocument& document, const RWHyperlinkList& links,
                            std::shared_ptr<CRWStringConcatenator>& buffer, RWHyperlinkProperties& record,
                            ErrorInfoPtr& errorInfo) {
    return Trapped(kModule, "ApplyHyperlinkList", errorInfo, [&] {
        const CRWHyperlink& link = DefaultLink(links);
        RWHyperlinkProperties applied{record.Hyperlink, {}, record.IsHyperlink, record.OpenInNewWindow, {}};
        if (link.HyperlinkType == rwHyperlinkURL) {
            applied.IsHyperlink = !LinksNowhere(link.URL);
            applied.Hyperlink = applied.IsHyperlink ? link.URL : std::string();
        } else if (link.HyperlinkType == rwHyperlinkTarget) {
            applied.IsHyperlink = true;
            if (const auto target = RWFindHyperlinkObject(document, link.TargetGUID, link.TargetType)) {
                std::string generated = RWGenerateHyperlink(document, target, link.PromptAnswers, &link.Attributes);
                if (!generated.empty()) applied.Hyperlink = std::move(generated);
            }
        }
        applied.OpenInNewWindow = link.OpenInNewWindow;
        applied.Text = link.DisplayText;
        applied.Hyperlinks = buffer ? buffer->TakeString() : std::string();
        record = std::move(applied);
        return RWStatus::Done;
    });
}

}  // namespace rw
