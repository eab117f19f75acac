#include "hyperlinks/modRWHyperlink.h"

#include <string_view>
#include <utility>

#include "core/CRWDocument.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "dialogs/RWDialogs.h"
#include "hyperlinks/RWPromptAnswersMode.h"
#include "platform/host/CRegistryReader.h"
#include "reportwriting/KeyedCollection.h"
#include "reportwriting/server/IServerObject.h"
#include "reportwriting/server/IServerSession.h"

namespace rw {

namespace {

constexpr const char* kModule = "modRWHyperlink";
constexpr int32_t kAttributeType = 12;

// When a key of the generated query is written.
enum class When { Always, MessageID, PromptAnswers, EachAttribute };

// The keys of the generated query, in their order. "%1" in a value stands for the target's name,
// or for the attribute's name in the attribute key.
struct QueryKey {
    std::string_view key;
    std::string_view value;
    When when;
};

constexpr QueryKey kQueryKeys[] = {
    {"server", "{&SERVERNAME}", When::Always},
    {"project", "{&PROJECT}", When::Always},
    {"port", "0", When::Always},
    {"evt", "4001", When::Always},
    {"src", "vexaWeb.4001", When::Always},
    {"reportID", "{&[%1]:GUID}", When::Always},
    {"originMessageID", "{&DOCUMENTMESSAGEID}", When::MessageID},
    {"promptsAnswerXML", "{&PROMPTXML}", When::PromptAnswers},
    {"elementsPromptAnswers", "{&[%1]@GUID};{&[%1]@ElementID}", When::EachAttribute},
};

// The query as it is written: the page address, then "?" before the first key and "&" before
// every other.
class Query {
public:
    explicit Query(std::string page) : text_(std::move(page)) {}

    // Appends the key with `name` put in place of every "%1" of its value, in one pass (a name
    // holding "%1" is not expanded again).
    void Append(const QueryKey& row, std::string_view name) {
        text_ += started_ ? '&' : '?';
        started_ = true;
        text_.append(row.key).append("=");
        std::string_view rest = row.value;
        for (auto at = rest.find("%1"); at != std::string_view::npos; at = rest.find("%1")) {
            text_.append(rest.substr(0, at)).append(name);
            rest.remove_prefix(at + 2);
        }
        text_.append(rest);
    }
    std::string Take() { return std::move(text_); }

private:
    std::string text_;
    bool started_ = false;
};

std::string PageURL() {
    std::string page = CRegistryReader::ReportPageURL();
    return page.empty() ? kDefaultReportPageURL : page;
}

}  // namespace

std::string RWGenerateHyperlink(CRWDocument& document, const std::shared_ptr<IServerObject>& target,
                                int32_t promptAnswers, const KeyedCollection* attributes) {
    return TracedReportAndSwallow(kModule, "RWGenerateHyperlink", std::string(), [&] {
        const std::string targetName = RWRequire(target, "target")->Name();
        Query query(PageURL());
        for (const QueryKey& row : kQueryKeys) {
            switch (row.when) {
                case When::Always: query.Append(row, targetName); break;
                case When::MessageID:
                    if (promptAnswers == rwPromptAnswersMessageID) query.Append(row, targetName);
                    break;
                case When::PromptAnswers:
                    if (promptAnswers == rwPromptAnswersPrompts) query.Append(row, targetName);
                    break;
                case When::EachAttribute:
                    for (int32_t position = 1; attributes && position <= attributes->Count(); ++position) {
                        const std::string guid = attributes->Item(Variant(position)).ToString();
                        if (const auto attribute = RWFindHyperlinkObject(document, guid, kAttributeType)) {
                            query.Append(row, attribute->Name());
                        }
                    }
                    break;
            }
        }
        return query.Take();
    });
}

std::shared_ptr<IServerObject> RWFindHyperlinkObject(CRWDocument& document, const std::string& objectID,
                                                     int32_t objectType) {
    const auto session = document.VKBSession();
    std::shared_ptr<IServerObject> object;
    ErrorInfoPtr dropped;
    if (RWFindVKBObjectInSource(session ? session->ObjectSource() : nullptr, objectID, objectType, object,
                                dropped) != RWStatus::Done) {
        return nullptr;
    }
    return object;
}

RWStatus ShowHyperlinkEditor(CRWDocument& document, CRWLayout& layout, ErrorInfoPtr& errorInfo) {
    return Trapped(kModule, "ShowHyperlinkEditor", errorInfo,
                   [&] { return RWDialogs().ShowHyperlinkEditor(document, layout, errorInfo); });
}

}  // namespace rw
