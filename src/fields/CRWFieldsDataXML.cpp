// The record table's half that writes and reads a field's "eF" element and carries its threshold
// sets through the definition's pool.

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWExactCast.h"
#include "core/modRWCalls.h"
#include "core/modRWErrorTrap.h"
#include "fields/CRWFieldsData.h"
#include "fields/FieldXMLAttributes.h"
#include "fields/FieldXMLReading.h"
#include "fields/FieldXMLWriter.h"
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

// A text attribute, left out at its default unless it is always written.
void WriteText(const FieldXMLStep& step, const std::string& value, FieldXMLWriter& out) {
    if (!step.always && value == step.text) return;
    if (step.encoding == FieldXMLEncoding::Escaped) return out.EscapedAttribute(step.name, value);
    out.Attribute(step.name, std::string_view(value));
}

// One attribute of a record member, left out at its default unless it is always written. Inlined
// into the walks over the steps: most steps write nothing, and a call each cost as much as the
// step.
[[gnu::always_inline]] inline void WriteStep(const FieldXMLStep& step, const FieldRecord& row, FieldXMLWriter& out) {
    switch (step.encoding) {
        case FieldXMLEncoding::Integer: {
            const int32_t value = row.*step.member.integer;
            if (step.always || value != step.integer) out.Attribute(step.name, value);
            return;
        }
        case FieldXMLEncoding::NumberText:
            // Offered as text, so never equal to its default; its digits need no escaping.
            return out.Attribute(step.name, row.*step.member.integer);
        case FieldXMLEncoding::Boolean: {
            const bool value = row.*step.member.flag;
            if (step.always || value != (step.integer != 0))
                out.Attribute(step.name, value ? std::string_view("True") : std::string_view("False"));
            return;
        }
        case FieldXMLEncoding::Double: {
            const double value = row.*step.member.number;
            if (step.always || value != step.number) Check(out.Attribute(step.name, value));
            return;
        }
        case FieldXMLEncoding::Escaped:
        case FieldXMLEncoding::Stored:
            return WriteText(step, row.*step.member.text, out);
        default:
            return;
    }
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

// What the fields of one walk share, found once, by the first field that needs it and inside
// that field's trap, so a failure is reported where it was when each field asked for itself.
struct CRWFieldsData::XMLWalk {
    XMLWalk(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, const CRWFieldsData* table = nullptr)
        : buffer(buffer), out(buffer, errorInfo), table(table) {}

    // The key of the collection's parent, which every "eF" names.
    const std::string& ParentID(CRWStorage& storage, const std::string& containerID) {
        if (!parentKnown) {
            parentID = storage.GetParentID(containerID);
            parentKnown = true;
        }
        return parentID;
    }

    CRWStringConcatenator& buffer;
    FieldXMLWriter out;
    const CRWFieldsData* table;  // the table whose fields it writes; null: the one that made it
    std::string parentID;
    bool parentKnown = false;
    // The fields of the container's field group on the server, once a field found them (a lookup
    // that fails is made again by the next field, as each field made it).
    std::shared_ptr<IFieldNodeList> serverFields;
    // The server's sets of the collection's fields from `answeredFrom` on (its position counted
    // from 0), asked a batch at a time once the list is known: lookups side by side wait for their
    // cache misses together, where one lookup between two fields' writing waited in full. The
    // answers make nothing and report nothing, so asking them early changes nothing.
    std::vector<std::shared_ptr<IThresholdSetList>> answers;
    std::size_t answeredFrom = 0;
    std::size_t position = 0;

    // The rows of a collection's `keys`, in order; -1 for a key without one.
    static std::vector<int32_t> RowsOf(const CRWFieldsData& data, std::span<const std::string_view> keys);

    // Moves to the field at `at` among the collection's `rows`, asking the server for the next
    // batch when the list is known and the answers run out.
    void MoveTo(const CRWFieldsData& data, std::span<const int32_t> rows, std::size_t at) {
        position = at;
        if (!serverFields || at < answeredFrom + answers.size()) return;
        constexpr std::size_t kBatch = 32;
        answeredFrom = at;
        answers.assign(std::min(kBatch, rows.size() - at), nullptr);
        for (std::size_t next = 0; next < answers.size(); ++next) {
            if (rows[at + next] < 0) continue;
            const std::string& key = data.Record(rows[at + next]).COMKey;
            if (!key.empty()) answers[next] = serverFields->ThresholdSetsOf(key);
        }
    }
};

// Every key's row (-1 for none) before any field is written. Fields mostly stand in the order
// their rows were taken, so the row after the last one found is tried first: a row whose ID is the key is the key's one row (a key is given the
// row it has, and IDs are read-only), and that row is read next anyway, where the hashed lookup
// reads an index slot and a kept key.
std::vector<int32_t> CRWFieldsData::XMLWalk::RowsOf(const CRWFieldsData& data, std::span<const std::string_view> keys) {
    if (data.terminated_) throw RWError::MissingObject("key index of the field records");
    std::vector<int32_t> rows(keys.size(), -1);
    int32_t guess = 0;
    for (std::size_t at = 0; at < keys.size(); ++at) {
        if (guess < data.recordCount_ && guess < data.capacity_ && data.Row(guess).ID == keys[at]) {
            rows[at] = guess;
        } else if (const int32_t* known = data.FindKey(keys[at])) {
            rows[at] = *known;
        }
        guess = rows[at] + 1;
    }
    return rows;
}

void CRWFieldsData::SaveToXML(int32_t index, CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo,
                              RWStatus& status) {
    XMLWalk walk(buffer, errorInfo);
    SaveInWalk(index, walk, errorInfo, status);
}

std::shared_ptr<CRWFieldsData::XMLWalk> CRWFieldsData::NewXMLWalk(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo) {
    return std::make_shared<XMLWalk>(buffer, errorInfo, this);
}

void CRWFieldsData::SaveInWalk(int32_t index, XMLWalk& walk, ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = Guarded("SaveToXML", errorInfo, [&] {
        if (walk.table && walk.table != this) throw RWError(errors::InvalidProcedureCall, "A walk of another table's fields");
        CRWStorage& storage = *RWRequire(Document().Storage(), "registry");
        WriteFieldHandingOver(index, storage.GetIndex(Row(index).ID), storage, walk, errorInfo);
    });
}

void CRWFieldsData::WriteFieldHandingOver(int32_t index, int32_t position, CRWStorage& storage, XMLWalk& walk,
                                          ErrorInfoPtr& errorInfo) {
    try {
        WriteField(index, position, storage, walk, errorInfo);
    } catch (...) {
        // What was written before the failure reaches the builder, as when each piece went alone.
        walk.out.Flush();
        throw;
    }
}

void CRWFieldsData::WriteField(int32_t index, int32_t position, CRWStorage& storage, XMLWalk& walk,
                               ErrorInfoPtr& errorInfo) {
    const FieldRecord& row = std::as_const(*this).Row(index);
    FieldXMLWriter& out = walk.out;
    out.Text("<eF");
    out.Attribute("aID", std::string_view(row.ID));
    out.Attribute("aIx", position);
    out.Attribute("aF", row.FieldType);
    out.Attribute("aPID", std::string_view(walk.ParentID(storage, containerID_)));
    out.Text("><eC");
    for (const FieldXMLStep& step : FieldXMLCommonSteps()) WriteStep(step, row, out);
    out.Text("/>");
    WriteStyle(index, out);

    const auto type = static_cast<RWFieldType>(row.FieldType);
    if (const auto writer = FieldKindEntry(type).writeXML; writer && IsLastingFieldKind(type)) {
        const auto object = RWRequire(storage.GetObject(Row(index).ID), "field object");
        Check(out.Flush());
        RWStatus written = RWStatus::Failed;
        writer(*object, walk.buffer, errorInfo, written);
        Check(written);
    }
    if (type == RWFieldType::GridGraph || type == RWFieldType::PanelStack) {
        const auto references = std::dynamic_pointer_cast<CRWReferences>(Document().References());
        out.Text(RWRequire(references, "reference registry")->SaveToXML(Row(index).ID));
    }
    RWStatus thresholds = RWStatus::Failed;
    SerializeThresholds(index, walk, errorInfo, thresholds);
    Check(thresholds);
    out.Text("</eF>");
    Check(out.Flush());
}

void CRWFieldsData::WriteStyle(int32_t index, FieldXMLWriter& out) {
    out.Text("<eS");
    const FieldRecord& row = std::as_const(*this).Row(index);
    const int32_t type = row.FieldType;
    std::vector<FieldXMLStep> asked;
    const std::vector<FieldXMLStep>* steps = FieldXMLStyleStepsKept(type);
    if (!steps) steps = &(asked = FieldXMLStyleStepsFor(type));
    for (const FieldXMLStep& step : *steps) {
        switch (step.encoding) {
            case FieldXMLEncoding::DataSourceID:
                if (const auto source = QueryInterfaceByClass<IServerObject>(row.DataSource)) {
                    out.Attribute(step.name, std::string_view(source->ID()));
                }
                break;
            case FieldXMLEncoding::TemplateID: {
                // A grid/graph whose template cannot be found still copies; the ID is only a hint
                // for the server.
                const auto chosen = Template(index);
                out.Attribute(step.name, std::string_view(chosen ? chosen->ID() : std::string()));
                break;
            }
            case FieldXMLEncoding::ProviderIDs:
                WriteText(step, SecondaryDataProviders(index), out);
                break;
            default:
                WriteStep(step, row, out);
        }
    }
    out.Text("/>");
}

void CRWFieldsData::SerializeThresholds(int32_t index, CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo,
                                        RWStatus& status) {
    XMLWalk walk(buffer, errorInfo);
    SerializeThresholds(index, walk, errorInfo, status);
    if (walk.out.Flush() == RWStatus::Failed) status = RWStatus::Failed;
}

void CRWFieldsData::SerializeThresholds(int32_t index, XMLWalk& walk, ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = Guarded("SerializeThresholds", errorInfo, [&] {
        auto list = ThresholdsXML(index);
        // A field without a server key has no node and so no sets on the server.
        if ((!list || list->Count() == 0) && !Row(index).COMKey.empty()) {
            list = TrapSilently(std::shared_ptr<IThresholdSetList>(), [&] { return ServerThresholds(index, walk); });
        }
        if (!list || list->Count() == 0) return;
        const auto pool = PoolOf(Document());
        FieldXMLWriter& out = walk.out;
        out.Text("<eTs>");
        for (int32_t position = 1; position <= list->Count(); ++position) {
            const auto copy = RWRequire(pool->Add(0), "threshold set");
            copy->CopyFrom(list->Item(position));
            out.Text("<eT");
            out.Attribute("aIx", copy->Index());
            out.Text("/>");
        }
        out.Text("</eTs>");
    });
}

// ---- Reading ----

void CRWFieldsData::LoadFromXML(int32_t mode, int32_t index, const XMLDOMElement& element, int32_t what,
                                int32_t except, ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = Guarded("LoadFromXML", errorInfo, [&] {
        ReadFieldXMLAttributes(element, what, except, Row(index), [&](std::string_view id) { ReadDataSource(index, id); });
        ReadElementChildren(mode, index, element, what, except, errorInfo);
    });
}

void CRWFieldsData::LoadFromReading(int32_t mode, int32_t index, const FieldXMLReading& reading, int32_t what,
                                    int32_t except, ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = Guarded("LoadFromXML", errorInfo, [&] {
        reading.ApplyTo(what, except, Row(index), [&](std::string_view id) { ReadDataSource(index, id); });
        ReadElementChildren(mode, index, reading.Element(), what, except, errorInfo);
    });
}

void CRWFieldsData::ReadDataSource(int32_t index, std::string_view id) {
    const auto session = RWRequire(Document().VKBSession(), "session");
    SetDataSource(index, RWRequire(session->ObjectSource(), "object source")
                             ->FindObject(std::string(id), kDataSourceObject, 0, nullptr, 0, 0));
}

void CRWFieldsData::ReadElementChildren(int32_t mode, int32_t index, const XMLDOMElement& element, int32_t what,
                                        int32_t except, ErrorInfoPtr& errorInfo) {
    ReadKindChildren(mode, index, element, what, except, errorInfo);
    RWStatus thresholds = RWStatus::Failed;
    DeSerializeThresholds(index, element, errorInfo, thresholds);
    Check(thresholds);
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

std::shared_ptr<IThresholdSetList> CRWFieldsData::ServerThresholds(int32_t index, XMLWalk& walk) {
    if (!walk.serverFields) walk.serverFields = ServerFieldNodes(index);
    if (!walk.serverFields) return nullptr;
    if (walk.position - walk.answeredFrom < walk.answers.size()) return walk.answers[walk.position - walk.answeredFrom];
    // Most fields have no sets: the list answers that by the key as it stands, making no list.
    return walk.serverFields->ThresholdSetsOf(Row(index).COMKey);
}


std::shared_ptr<IThresholdSetList> CRWFieldsData::ServerThresholds(int32_t index) {
    const auto fields = ServerFieldNodes(index);
    if (!fields) return std::shared_ptr<IThresholdSetList>();
    const auto field = QueryInterfaceByClass<IThresholdSetOwner>(fields->Item(Variant(Row(index).COMKey)));
    return RWRequire(field, "field node")->ThresholdSets();
}

std::shared_ptr<IFieldNodeList> CRWFieldsData::ServerFieldNodes(int32_t index) {
    const auto container = RWRequire(Document().Storage(), "registry")->GetFieldContainer(Row(index).ID);
    std::shared_ptr<IDefinitionNode> group;
    ErrorInfoPtr ignored;
    if (RWRequire(container, "field container")->GetVKBFieldGroupNode(false, group, ignored) == RWStatus::Failed ||
        !group) {
        return nullptr;
    }
    return RWRequire(RWRequire(QueryInterfaceByClass<IThresholdsOwner>(group), "field group")->FieldNodes(), "field list");
}

int32_t CRWFieldsData::LiveFieldType(const std::string& id) const {
    return TrapSilently(int32_t{0}, [&] {
        const auto fields = QueryInterface<IRWFields>(RWRequire(Document().Storage(), "registry")->GetParent(id));
        const auto data = fields ? fields->Data() : nullptr;
        const int32_t row = data ? data->LiveRow(id) : -1;
        return row >= 0 ? data->Row(row).FieldType : 0;
    });
}

RWStatus CRWFieldsData::SaveLiveFieldsToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo) {
    std::vector<std::string_view> keys;
    RWRequire(Document().Storage(), "registry")->GetChildKeys(containerID_, keys);
    return SaveLiveFieldsToXML(buffer, keys, errorInfo);
}

RWStatus CRWFieldsData::SaveLiveFieldsToXML(CRWStringConcatenator& buffer, std::span<const std::string_view> keys,
                                            ErrorInfoPtr& errorInfo) {
    auto& storage = *RWRequire(Document().Storage(), "registry");
    // The keys are views of the registry's own and the rows were found once, so no field's writer
    // may change the registry: one that did, or only tried to (the count grows with every change
    // asked for, even one that fails), ends the walk after its field, as a field gone from the
    // registry fails a walk (ObjectRequired), instead of the walk reading what it let go.
    const uint64_t changes = storage.Changes();
    const std::vector<int32_t> rows = XMLWalk::RowsOf(*this, keys);
    XMLWalk walk(buffer, errorInfo);
    // The walk goes through the children in order, so each field's position is the count so far.
    for (std::size_t at = 0; at < keys.size(); ++at) {
        int32_t index = rows[at];
        // A key without a row fails as GetIndex fails for it, reported by GetIndex.
        if (index < 0 &&
            RWCallFailed(errorInfo, *this, &CRWFieldsData::GetIndex, std::string(keys[at]), index)) {
            return RWStatus::Failed;
        }
        walk.MoveTo(*this, rows, at);
        const auto position = static_cast<int32_t>(at + 1);
        const RWStatus written = Guarded("SaveToXML", errorInfo, [&] {
            WriteFieldHandingOver(index, position, storage, walk, errorInfo);
            if (storage.Changes() != changes) throw RWError::MissingObject("fields as the walk found them");
        });
        if (written == RWStatus::Failed) return RWStatus::Failed;
    }
    return RWStatus::Done;
}

}  // namespace rw
