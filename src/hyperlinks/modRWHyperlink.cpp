#include "hyperlinks/modRWHyperlink.h"

#include <string_view>
#include <utility>

#include "core/CRWDocument.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "dialogs/RWDialogs.h"
#include "hyperlinks/frmRWHyperlinkEditor.h"
#include "editing/CRWLayoutSelection.h"
#include "fields/simple/CRWFieldImage.h"
#include "fields/simple/CRWFieldText.h"
#include "hyperlinks/RWHyperlinkProperties.h"
#include "hyperlinks/RWPromptAnswersMode.h"
#include "layout/CRWLayout.h"
#include "platform/host/CRegistryReader.h"
#include "properties/CRWPropValues.h"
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

// The field's hyperlink values, in the order they are compared after the editor.
struct EditedValue {
    int32_t propertyId;
    Variant (*value)(const RWHyperlinkProperties& record);
};

template <auto Member>
Variant ValueOf(const RWHyperlinkProperties& record) {
    return Variant(record.*Member);
}

constexpr EditedValue kEditedValues[] = {
    {64, ValueOf<&RWHyperlinkProperties::Hyperlink>},
    {65, ValueOf<&RWHyperlinkProperties::Hyperlinks>},
    {68, ValueOf<&RWHyperlinkProperties::IsHyperlink>},
    {95, ValueOf<&RWHyperlinkProperties::OpenInNewWindow>},
    {146, ValueOf<&RWHyperlinkProperties::Text>},
};

constexpr const char* kModifyHyperlinkCaption = "Modify hyperlink";

template <class Kind>
RWHyperlinkProperties LinkValues(Kind& field, std::string text) {
    return {field.Hyperlink(), field.Hyperlinks(), field.IsHyperlink(), field.OpenInNewWindow(), std::move(text)};
}

// An image field has no text; a field of any other kind gives the empty record.
RWHyperlinkProperties FieldValues(const std::shared_ptr<IRWField>& field) {
    if (const auto image = RWCastToFieldImage(field)) return LinkValues(*image, {});
    if (const auto text = RWCastToFieldText(field)) return LinkValues(*text, text->Text());
    return {};
}

// The values that differ, each with its new value, in a list made at the first difference; null
// when nothing differs. Failed when a value cannot be added.
RWStatus ListChanges(const RWHyperlinkProperties& before, const RWHyperlinkProperties& after,
                     std::shared_ptr<CRWPropValues>& changes, ErrorInfoPtr& errorInfo) {
    for (const EditedValue& row : kEditedValues) {
        Variant value = row.value(after);
        if (value == row.value(before)) continue;
        if (!changes) changes = std::make_shared<CRWPropValues>();
        RWStatus status = RWStatus::Failed;
        changes->Add(row.propertyId, value, errorInfo, status);
        if (status != RWStatus::Done) return status;
    }
    return RWStatus::Done;
}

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
    return Trapped(kModule, "ShowHyperlinkEditor", errorInfo, [&] {
        const auto selection = RWRequire(layout.Selection(), "selection");
        const RWHyperlinkProperties before = FieldValues(RWRequire(selection->SelectedField(), "selected field"));
        RWHyperlinkProperties after = before;
        RWStatus status = RWStatus::Failed;
        {
            // The form goes with this scope on every path, a failed one included.
            const auto editor = RWRequire(RWDialogs().NewHyperlinkEditor(), "hyperlink editor");
            editor->LoadForm(document, after, errorInfo, status);
        }
        if (status == RWStatus::NotApplicable || status == RWStatus::Failed) return status;
        std::shared_ptr<CRWPropValues> changes;
        if (ListChanges(before, after, changes, errorInfo) != RWStatus::Done) return RWStatus::Failed;
        if (!changes) return RWStatus::NotApplicable;
        selection->ChangeProperties(changes, kModifyHyperlinkCaption, errorInfo, status);
        return status == RWStatus::Failed ? RWStatus::Failed : RWStatus::Done;
    });
}

}  // namespace rw
