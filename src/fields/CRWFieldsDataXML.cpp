// The record table's half that writes and reads a field's "eF" element and carries its threshold
// sets through the definition's pool.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "core/modRWCalls.h"
#include "core/modRWErrorTrap.h"
#include "fields/CRWFieldsData.h"
#include "fields/FieldXMLAttributes.h"
#include "fields/IRWField.h"
#include "fields/IRWFieldContainer.h"
#include "fields/IRWFields.h"
#include "fields/RWFieldKindTable.h"
#include "fields/gridgraph/CRWReferences.h"
#include "fields/gridgraph/CRWSDP.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/Variant.h"
#include "reportwriting/server/IAttributeForms.h"
#include "reportwriting/server/IDocumentDefinition.h"
#include "reportwriting/server/IServerSession.h"
#include "reportwriting/server/IThresholds.h"
#include "reportwriting/server/ServerConstants.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWFieldsData";
constexpr int32_t kDuplicate = 2;
constexpr int32_t kPaste = 3;
constexpr int32_t kContentTree = 1;
constexpr int32_t kSelectorTarget = 135;
constexpr int32_t kDataSourceObject = 3;

// A callee failed and filled the error information itself: the member ends with status 3 and
// reports nothing more.
struct CalleeFailed {};

void Check(RWStatus status) {
    if (status == RWStatus::Failed) throw CalleeFailed{};
}

// Runs a member's work inside its trap: a run-time error is reported, a callee's failure is not.
template <class Body>
RWStatus Guarded(const char* procedure, ErrorInfoPtr& errorInfo, Body&& body) {
    return Trapped(kClass, procedure, errorInfo, [&] {
        try {
            body();
            return RWStatus::Done;
        } catch (const CalleeFailed&) {
            return RWStatus::Failed;
        }
    });
}

// The appends of one writer, each ending the writer when it fails.
class Out {
public:
    Out(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo) : buffer_(buffer), errorInfo_(errorInfo) {}

    void Text(std::string_view text) { Checked([&](RWStatus& s) { buffer_.Append(text, errorInfo_, s); }); }
    void Attribute(std::string_view name, std::string_view text) {
        Checked([&](RWStatus& s) { buffer_.AppendAttribute(name, text, errorInfo_, s); });
    }
    void Attribute(std::string_view name, int32_t number) {
        Checked([&](RWStatus& s) { buffer_.AppendAttribute(name, number, errorInfo_, s); });
    }
    void Attribute(std::string_view name, double number) {
        Checked([&](RWStatus& s) { buffer_.AppendAttribute(name, number, errorInfo_, s); });
    }
    void Attribute(std::string_view name, bool flag) {
        Attribute(name, flag ? std::string_view("True") : std::string_view("False"));
    }
    void Escaped(std::string_view name, std::string_view text) {
        Checked([&](RWStatus& s) { buffer_.AppendEscapedAttribute(name, text, errorInfo_, s); });
    }
    CRWStringConcatenator& Buffer() { return buffer_; }

private:
    template <class Append>
    void Checked(Append&& append) {
        RWStatus status = RWStatus::Failed;
        append(status);
        Check(status);
    }

    CRWStringConcatenator& buffer_;
    ErrorInfoPtr& errorInfo_;
};

// One attribute of a record member, left out at its default unless it is always written.
struct WriteMember {
    const FieldXMLAttribute& attribute;
    Out& out;

    void operator()(std::monostate) const {}
    void operator()(int32_t FieldRecord::*member, const FieldRecord& row) const {
        const int32_t value = row.*member;
        if (attribute.encoding == FieldXMLEncoding::NumberText) return out.Escaped(attribute.name, std::to_string(value));
        if (attribute.always || value != static_cast<int32_t>(attribute.number)) out.Attribute(attribute.name, value);
    }
    void operator()(bool FieldRecord::*member, const FieldRecord& row) const {
        const bool value = row.*member;
        if (attribute.always || value != (attribute.number != 0)) out.Attribute(attribute.name, value);
    }
    void operator()(double FieldRecord::*member, const FieldRecord& row) const {
        const double value = row.*member;
        if (attribute.always || value != attribute.number) out.Attribute(attribute.name, value);
    }
    void operator()(std::string FieldRecord::*member, const FieldRecord& row) const { Text(row.*member); }
    void Text(const std::string& value) const {
        if (!attribute.always && value == attribute.text) return;
        if (attribute.encoding == FieldXMLEncoding::Escaped) return out.Escaped(attribute.name, value);
        out.Attribute(attribute.name, std::string_view(value));
    }
};

void WriteAttribute(const FieldXMLAttribute& attribute, const FieldRecord& row, Out& out) {
    const WriteMember write{attribute, out};
    std::visit([&](auto member) {
        if constexpr (std::is_same_v<decltype(member), std::monostate>) {
            write(member);
        } else {
            write(member, row);
        }
    }, attribute.member);
}


// The attributes an "eR" must carry; a missing one is bad input.
std::string RequiredAttribute(const XMLDOMElement& element, const char* name) {
    auto text = element.GetAttribute(name);
    if (!text) throw RWError(errors::InvalidProcedureCall, std::string("A reference without ") + name);
    return std::move(*text);
}

std::shared_ptr<IThresholdSetList> PoolOf(CRWDocument& document) {
    const auto definition = RWRequire(document.VKBDocumentDefinition(), "document definition");
    const auto owner = QueryInterface<IThresholdSetOwner>(definition->GetTree(kContentTree));
    return RWRequire(RWRequire(owner, "threshold pool")->ThresholdSets(), "threshold pool");
}

bool IsWholeNumber(const std::string& text, int32_t& number) {
    return TrapSilently(false, [&] {
        const Variant value(text);
        value.ToDouble();  // numeric at all
        number = value.ToLong();
        return true;
    });
}

}  // namespace

std::shared_ptr<IThresholdSetList> CRWFieldsData::ThresholdsXML(int32_t index) const {
    return QueryInterface<IThresholdSetList>(Row(index).ThresholdsXML);
}

// ---- Writing ----

void CRWFieldsData::SaveToXML(int32_t index, CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo,
                              RWStatus& status) {
    status = Guarded("SaveToXML", errorInfo, [&] { WriteField(index, buffer, errorInfo); });
}

void CRWFieldsData::WriteField(int32_t index, CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo) {
    CRWStorage& storage = *RWRequire(Document().Storage(), "registry");
    const FieldRecord& row = std::as_const(*this).Row(index);
    const std::string id = row.ID;
    Out out(buffer, errorInfo);
    out.Text("<eF");
    out.Attribute("aID", std::string_view(id));
    out.Attribute("aIx", storage.GetIndex(id));
    out.Attribute("aF", row.FieldType);
    out.Attribute("aPID", std::string_view(storage.GetParentID(containerID_)));
    out.Text("><eC");
    for (const auto& attribute : FieldXMLCommonAttributes()) WriteAttribute(attribute, row, out);
    out.Text("/>");
    WriteStyle(index, buffer, errorInfo);

    const auto type = static_cast<RWFieldType>(row.FieldType);
    if (const auto writer = FieldKindEntry(type).writeXML; writer && IsLastingFieldKind(type)) {
        RWStatus written = RWStatus::Failed;
        writer(*RWRequire(storage.GetObject(id), "field object"), buffer, errorInfo, written);
        Check(written);
    }
    if (type == RWFieldType::GridGraph || type == RWFieldType::PanelStack) {
        const auto references = std::dynamic_pointer_cast<CRWReferences>(Document().References());
        out.Text(RWRequire(references, "reference registry")->SaveToXML(id));
    }
    RWStatus thresholds = RWStatus::Failed;
    SerializeThresholds(index, buffer, errorInfo, thresholds);
    Check(thresholds);
    out.Text("</eF>");
}

void CRWFieldsData::WriteStyle(int32_t index, CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo) {
    Out out(buffer, errorInfo);
    out.Text("<eS");
    const FieldRecord& row = std::as_const(*this).Row(index);
    const int32_t type = row.FieldType;
    const std::vector<char>* applying = FieldXMLStyleAttributesApplying(type);
    const auto attributes = FieldXMLStyleAttributes();
    for (std::size_t at = 0; at < attributes.size(); ++at) {
        const FieldXMLAttribute& attribute = attributes[at];
        if (applying ? !(*applying)[at] : !FieldXMLAttributeApplies(attribute, type)) continue;
        switch (attribute.encoding) {
            case FieldXMLEncoding::DataSourceID:
                if (const auto source = QueryInterface<IServerObject>(row.DataSource)) {
                    out.Attribute(attribute.name, std::string_view(source->ID()));
                }
                break;
            case FieldXMLEncoding::TemplateID: {
                // A grid/graph whose template cannot be found still copies; the ID is only a hint
                // for the server.
                const auto chosen = Template(index);
                out.Attribute(attribute.name, std::string_view(chosen ? chosen->ID() : std::string()));
                break;
            }
            case FieldXMLEncoding::ProviderIDs:
                WriteMember{attribute, out}.Text(SecondaryDataProviders(index));
                break;
            default:
                WriteAttribute(attribute, row, out);
        }
    }
    out.Text("/>");
}

void CRWFieldsData::SerializeThresholds(int32_t index, CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo,
                                        RWStatus& status) {
    status = Guarded("SerializeThresholds", errorInfo, [&] {
        auto list = ThresholdsXML(index);
        // A field without a server key has no node and so no sets on the server.
        if ((!list || list->Count() == 0) && !Row(index).COMKey.empty()) {
            list = TrapSilently(std::shared_ptr<IThresholdSetList>(), [&] { return ServerThresholds(index); });
        }
        if (!list || list->Count() == 0) return;
        const auto pool = PoolOf(Document());
        Out out(buffer, errorInfo);
        out.Text("<eTs>");
        for (int32_t position = 1; position <= list->Count(); ++position) {
            const auto copy = RWRequire(pool->Add(0), "threshold set");
            copy->CopyFrom(list->Item(position));
            out.Text("<eT aIx=\"" + std::to_string(copy->Index()) + "\"/>");
        }
        out.Text("</eTs>");
    });
}

// ---- Reading ----

void CRWFieldsData::LoadFromXML(int32_t mode, int32_t index, const XMLDOMElement& element, int32_t what,
                                int32_t except, ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = Guarded("LoadFromXML", errorInfo, [&] {
        ReadFieldXMLAttributes(element, what, except, Row(index), [&](std::string_view id) {
            const auto session = RWRequire(Document().VKBSession(), "session");
            SetDataSource(index, RWRequire(session->ObjectSource(), "object source")
                                     ->FindObject(std::string(id), kDataSourceObject, 0, nullptr, 0, 0));
        });
        ReadKindChildren(mode, index, element, what, except, errorInfo);
        RWStatus thresholds = RWStatus::Failed;
        DeSerializeThresholds(index, element, errorInfo, thresholds);
        Check(thresholds);
    });
}

void CRWFieldsData::ReadKindChildren(int32_t mode, int32_t index, const XMLDOMElement& element, int32_t what,
                                     int32_t except, ErrorInfoPtr& errorInfo) {
    const auto type = static_cast<RWFieldType>(Row(index).FieldType);
    if (type == RWFieldType::GridGraph) ReadProviders(index, element, errorInfo);
    if (const auto reader = FieldKindEntry(type).readXML; reader && IsLastingFieldKind(type)) {
        const auto object = RWRequire(RWRequire(Document().Storage(), "registry")->GetObject(Row(index).ID),
                                      "field object");
        // A duplicated stack's panels are pasted copies of their own: they take new IDs and names.
        const int32_t kindMode = type == RWFieldType::PanelStack && mode == kDuplicate ? kPaste : mode;
        RWStatus read = RWStatus::Failed;
        reader(*object, kindMode, element, what, except, errorInfo, read);
        Check(read);
    }
    if (type == RWFieldType::GridGraph || type == RWFieldType::PanelStack) {
        ReadSelectorTargets(index, element, errorInfo);
    }
}

// The providers the field served before it was removed or copied come back at their places.
// Only a live grid/graph of this document can be a provider's user; any other source is passed
// over.
void CRWFieldsData::ReadProviders(int32_t index, const XMLDOMElement& element, ErrorInfoPtr& errorInfo) {
    const XMLDOMElement references = element.FirstElementByTagName("eRs");
    if (references.IsNull()) return;
    const auto registry = std::dynamic_pointer_cast<CRWReferences>(Document().References());
    // Every place is read before any provider goes back, so a bad one leaves the registry as it was.
    std::vector<std::pair<std::string, int32_t>> providers;
    for (const auto& reference : references.GetElementsByTagName("eR")) {
        if (Variant(RequiredAttribute(reference, "aRefProp")).ToLong() != CRWSDP::kProperty) continue;
        const std::string source = RequiredAttribute(reference, "aRefSrc");
        const int32_t position = Variant(RequiredAttribute(reference, "aRefIndex")).ToLong();
        if (position < 1) throw RWError(errors::InvalidProcedureCall, "A provider's place must be 1 or more");
        if (LiveFieldType(source) != static_cast<int32_t>(RWFieldType::GridGraph)) continue;
        providers.emplace_back(source, position);
    }
    for (const auto& [source, position] : providers) {
        auto provider = std::make_shared<CRWSDP>();
        RWStatus made = RWStatus::Failed;
        provider->Construct2(source, Row(index).ID, errorInfo, made);
        Check(made);
        RWRequire(registry, "reference registry")->Insert(provider, position);
    }
}

// A selector that targeted the field before it was removed or copied targets it again; the
// selector's own undo covers it, so no record is kept.
void CRWFieldsData::ReadSelectorTargets(int32_t index, const XMLDOMElement& element, ErrorInfoPtr& errorInfo) {
    CRWStorage& storage = *RWRequire(Document().Storage(), "registry");
    for (auto child = element.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
        if (!child.IsElement() || child.NodeName() != "eRs") continue;
        for (auto item = child.FirstChild(); !item.IsNull(); item = item.NextSibling()) {
            if (!item.IsElement()) continue;
            const XMLDOMElement reference = item.AsElement();
            if (Variant(RequiredAttribute(reference, "aRefProp")).ToLong() != kSelectorTarget) continue;
            const std::string source = RequiredAttribute(reference, "aRefSrc");
            if (LiveFieldType(source) != static_cast<int32_t>(RWFieldType::Selector)) continue;
            const auto adder = FieldKindEntry(RWFieldType::Selector).addTarget;
            const auto selector = TrapSilently(std::shared_ptr<IRWObject>(), [&] { return storage.GetObject(source); });
            if (!adder || !selector) continue;
            RWStatus added = RWStatus::Failed;
            adder(*selector, Row(index).ID, errorInfo, added);
            Check(added);
        }
    }
}

void CRWFieldsData::DeSerializeThresholds(int32_t index, const XMLDOMElement& element, ErrorInfoPtr& errorInfo,
                                          RWStatus& status) {
    status = Guarded("DeSerializeThresholds", errorInfo, [&] {
        // The field's own "eTs" only: a panel's nested fields carry theirs inside their own "eF".
        XMLDOMElement sets;
        for (auto child = element.FirstChild(); !child.IsNull() && sets.IsNull(); child = child.NextSibling()) {
            if (child.IsElement() && child.NodeName() == "eTs") sets = child.AsElement();
        }
        if (sets.IsNull() || sets.FirstChild().IsNull()) return;
        const auto pool = PoolOf(Document());
        for (auto child = sets.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
            if (!child.IsElement()) continue;
            const XMLDOMElement set = child.AsElement();
            int32_t position = 0;
            if (set.AttributeCount() == 0 || !IsWholeNumber(set.AttributeValue(0), position)) continue;
            if (position < 1 || position > pool->Count()) continue;
            auto list = ThresholdsXML(index);
            if (!list) {
                list = RWRequire(CreateComponent<IThresholdSetList>(clsid::ThresholdSetList), "threshold sets");
                Row(index).ThresholdsXML = list;
            }
            RWRequire(list->Add(0), "threshold set")->CopyFrom(pool->Item(position));
        }
    });
}

// ---- Lookups ----

std::shared_ptr<IThresholdSetList> CRWFieldsData::Thresholds(int32_t index) {
    return ReportAndSwallow(kClass, "Get Thresholds", std::shared_ptr<IThresholdSetList>(),
                            [&] { return ServerThresholds(index); });
}

std::shared_ptr<IThresholdSetList> CRWFieldsData::ServerThresholds(int32_t index) {
    const std::string key = Row(index).COMKey;
    const auto container = RWRequire(Document().Storage(), "registry")->GetFieldContainer(Row(index).ID);
    std::shared_ptr<IDefinitionNode> group;
    ErrorInfoPtr ignored;
    if (RWRequire(container, "field container")->GetVKBFieldGroupNode(false, group, ignored) == RWStatus::Failed ||
        !group) {
        return std::shared_ptr<IThresholdSetList>();
    }
    const auto fields = RWRequire(QueryInterface<IThresholdsOwner>(group), "field group")->FieldNodes();
    const auto field = QueryInterface<IThresholdSetOwner>(RWRequire(fields, "field list")->Item(Variant(key)));
    return RWRequire(field, "field node")->ThresholdSets();
}

int32_t CRWFieldsData::LiveFieldType(const std::string& id) const {
    return TrapSilently(int32_t{0}, [&] {
        const auto fields = QueryInterface<IRWFields>(RWRequire(Document().Storage(), "registry")->GetParent(id));
        const auto data = fields ? fields->Data() : nullptr;
        if (!data || !data->IsLive(id)) return 0;
        const int32_t* row = data->FindKey(id);
        return row ? data->Row(*row).FieldType : 0;
    });
}

RWStatus CRWFieldsData::SaveLiveFieldsToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo) {
    auto& storage = *RWRequire(Document().Storage(), "registry");
    return SaveLiveFieldsToXML(buffer, storage.GetFirstChildID(containerID_), errorInfo);
}

RWStatus CRWFieldsData::SaveLiveFieldsToXML(CRWStringConcatenator& buffer, const std::string& first,
                                            ErrorInfoPtr& errorInfo) {
    auto& storage = *RWRequire(Document().Storage(), "registry");
    for (auto key = first; !key.empty(); key = storage.GetNextSiblingID(key)) {
        int32_t index = -1;
        if (RWCallFailed(errorInfo, *this, &CRWFieldsData::GetIndex, key, index) ||
            RWCallFailed(errorInfo, *this, &CRWFieldsData::SaveToXML, index, buffer))
            return RWStatus::Failed;
    }
    return RWStatus::Done;
}

}  // namespace rw
