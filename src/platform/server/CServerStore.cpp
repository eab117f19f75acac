#include "platform/server/CServerStore.h"

#include "platform/server/CTemplate.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <unordered_map>

#include <pugixml.hpp>

#include "core/FlatKeyIndex.h"
#include "platform/server/CAttribute.h"
#include "platform/server/CDerivedMetric.h"
#include "platform/server/CDocumentDefinition.h"
#include "platform/server/CFilterExpression.h"
#include "platform/server/CObjectSource.h"
#include "platform/server/CProjectServices.h"
#include "platform/server/CReport.h"
#include "platform/server/CServer.h"
#include "platform/server/CServerStoreCheck.h"
#include "platform/server/CStoreXMLComparer.h"
#include "platform/server/CStoreXMLWriter.h"
#include "platform/server/StoreFile.h"
#include "platform/server/StoreValue.h"
#include "platform/server/ServerCommon.h"

namespace rw::server {

namespace {

constexpr const char* kRoot = "server";
constexpr std::size_t kFirstReserve = 64 * 1024;

// "<name>Type": the attribute beside a value or a reference that tells its type, made without
// allocating (the writers' names are short literals).
class TypeName {
public:
    explicit TypeName(std::string_view name) : length_(std::min(name.size(), sizeof text_ - 5)) {
        std::copy_n(name.data(), length_, text_);
        std::copy_n("Type", 5, text_ + length_);
    }
    operator std::string_view() const { return {text_, length_ + 4}; }
    const char* CStr() const { return text_; }

private:
    char text_[32];
    std::size_t length_;
};

// Values are written as a type name and a text (none for Null); Empty is not written at all.
template <class Output>
void WriteValue(Output& xml, std::string_view prefix, const Variant& value) {
    if (value.IsEmpty()) return;
    const StoreValue::Type* type = StoreValue::Of(value);
    if (!type) Fail(failures::InvalidArgument, "A value of this type cannot be stored: " + std::string(prefix));
    xml.Attribute(TypeName(prefix), type->name);
    if (!value.IsNull()) xml.Value(prefix, value);
}

// A value of `node`: its text in the attribute `value`, named `name`, and the name of its type
// in `<name>Type` (either null when the element has none; texts as the parser holds them).
// Refused, naming the element and the text, is whatever the writer never writes, which a save
// could not give back: an unknown type, a text without a type, a type without a text (Null's
// aside), a text for Null, a text that is not how the writer writes a value of its type. The
// type's name is compared in place: a group may hold values by the hundred thousand.
Variant ReadValue(pugi::xml_node node, std::string_view name, pugi::xml_attribute value, const char* type) {
    if (!type) {
        if (value) {
            StoreValue::Refuse(node, "holds " + StoreValue::Given(value) + " without a " + TypeName(name).CStr() +
                                         " to say its type");
        }
        return Variant();
    }
    const StoreValue::Type* entry = StoreValue::Named(type);
    if (!entry) StoreValue::Refuse(node, "has a value of the unknown type '" + std::string(type) + "'");
    if (entry->type == VariantType::Null) {
        if (value) StoreValue::Refuse(node, "holds " + StoreValue::Given(value) + " of type NULL, which has no text");
        return Variant::Null();
    }
    if (!value) {
        StoreValue::Refuse(node, "has a " + std::string(TypeName(name)) + " of " + std::string(entry->name) + " but no " +
                              std::string(name));
    }
    Variant read;
    if (!StoreValue::Read(entry->type, value.value(), read)) {
        StoreValue::Refuse(node, "holds " + StoreValue::Given(value) + " of type " + std::string(entry->name) +
                              ", which is not how the server writes one: " + StoreValue::Form(entry->type));
    }
    return read;
}

// What a <p> element says, read in one pass; a large file holds formats by the hundred thousand,
// each with a few values. The first of an attribute given twice is taken, as a lookup by name
// takes it; the file is refused for the second once it is held against what a save would write.
struct PropertyAttributes {
    pugi::xml_attribute name, number, value, byDefault, valueTypeAttribute, defaultTypeAttribute;
    const char* valueType = nullptr;  // null when there is none
    const char* defaultType = nullptr;

    static PropertyAttributes Of(pugi::xml_node p) {
        PropertyAttributes read;
        const auto first = [](pugi::xml_attribute& into, pugi::xml_attribute attribute) {
            if (!into) into = attribute;
        };
        for (auto attribute = p.first_attribute(); attribute; attribute = attribute.next_attribute()) {
            const char* name = attribute.name();
            if (CServerStoreCheck::NameIs(name, "name")) first(read.name, attribute);
            else if (CServerStoreCheck::NameIs(name, "number")) first(read.number, attribute);
            else if (CServerStoreCheck::NameIs(name, "value")) first(read.value, attribute);
            else if (CServerStoreCheck::NameIs(name, "valueType")) first(read.valueTypeAttribute, attribute);
            else if (CServerStoreCheck::NameIs(name, "default")) first(read.byDefault, attribute);
            else if (CServerStoreCheck::NameIs(name, "defaultType")) first(read.defaultTypeAttribute, attribute);
        }
        if (read.valueTypeAttribute) read.valueType = read.valueTypeAttribute.value();
        if (read.defaultTypeAttribute) read.defaultType = read.defaultTypeAttribute.value();
        return read;
    }
};

// The same for the attribute `name` and its type's attribute, looked up by name.
Variant ReadValue(pugi::xml_node node, const char* name) {
    const auto type = node.attribute(TypeName(name).CStr());
    return ReadValue(node, name, node.attribute(name), type ? type.value() : nullptr);
}

template <class Output>
void WriteText(Output& xml, std::string_view name, std::string_view text) {
    if (!text.empty()) xml.Attribute(name, text);
}

template <class Output>
void WriteNumber(Output& xml, std::string_view name, int64_t number) {
    if (number != 0) xml.Attribute(name, number);
}

// Writes a server into `Output`: a CStoreXMLWriter for a save, a CStoreXMLComparer to hold what a
// save would give back against the file a load has just read.
template <class Output>
class Writer {
public:
    // `leftOut`: roots of trees a file left out, which its load planted (a comparison passes
    // over them; a save writes them).
    explicit Writer(Output& xml, const std::vector<const CDefinitionNode*>* leftOut = nullptr) : xml_(xml), leftOut_(leftOut) {}

    void Server(const CServer& server) {
        xml_.Open(kRoot);
        xml_.Counter("lastObject", server.LastObjectNumber());
        xml_.Open("project");
        for (const auto& [number, set] : server.Project()->Sets()) {
            // Reading a project set makes it; one that holds nothing of its own says nothing, so a
            // document that only read the project's defaults leaves the server's text unchanged.
            if (!set->KeepsAnything() && !server.Project()->Stored(number)) continue;
            xml_.Open("set");
            xml_.Attribute("number", number);
            Properties(*set);
            xml_.Close();
        }
        xml_.Close();
        for (const auto& object : server.Objects()->Objects()) Object(*object);
        xml_.Close();
    }

private:
    void Object(const CServerObject& object) {
        xml_.Open("object");
        xml_.Attribute("id", object.StoredID());
        xml_.Attribute("type", object.StoredType());
        WriteText(xml_, "name", object.StoredName());
        WriteNumber(xml_, "subtype", object.StoredSubtype());
        WriteNumber(xml_, "flags", object.StoredFlags());
        WriteNumber(xml_, "extendedFlags", object.StoredExtendedFlags());
        // A report opens as a grid unless it says otherwise.
        if (auto report = dynamic_cast<const CReport*>(&object); report && report->StoredViewMode() != 1) {
            xml_.Attribute("viewMode", report->StoredViewMode());
        }
        Sets(object.ExistingSets());
        if (auto attribute = dynamic_cast<const CAttribute*>(&object)) {
            Forms(*attribute->OwnForms(), "forms");
            Forms(*attribute->OwnXDAForms(), "outsideForms");
        }
        if (auto report = dynamic_cast<const CReport*>(&object)) WorkingSet(*report);
        if (auto definition = dynamic_cast<const CDocumentDefinition*>(&object)) Definition(*definition);
        if (auto templateObject = dynamic_cast<const CTemplate*>(&object)) Template(*templateObject);
        if (auto metric = dynamic_cast<const CDerivedMetric*>(&object)) {
            xml_.Open("derived");
            WriteText(xml_, "formula", metric->Formula());
            if (metric->Summary()) xml_.Attribute("summary", "True");
            xml_.Close();
        }
        xml_.Close();
    }

    void Template(const CTemplate& templateObject) {
        const auto& state = templateObject.State();
        xml_.Open("template");
        xml_.Attribute("origin", state.origin);
        xml_.Attribute("displayMode", state.displayMode);
        WriteNumber(xml_, "populateMode", state.populateMode);
        Ref("dataSource", state.dataSource);
        ViewFilter(state.viewFilter);
        for (const auto& metric : state.metrics) {
            xml_.Open("metric");
            Ref("ref", metric.object);
            WriteText(xml_, "name", metric.name);
            xml_.Close();
        }
        for (const auto& unit : state.units) {
            xml_.Open("templateUnit");
            Ref("ref", unit);
            xml_.Close();
        }
        xml_.Close();
    }

    // A filter of this server is embedded in its template: its expression is written with it.
    void ViewFilter(const std::shared_ptr<IServerObject>& filter) {
        const auto own = std::dynamic_pointer_cast<CFilterExpression>(filter);
        if (!own) return Ref("viewFilter", filter);
        xml_.Open("viewFilter");
        xml_.Attribute("id", own->StoredID());
        WriteText(xml_, "text", own->Tree().Text());
        xml_.Close();
    }

    void Sets(const CPropertySets* sets) {
        if (!sets) return;
        for (const auto& set : sets->Sets()) {
            // A set the server defines comes back by itself; only what differs is kept.
            if (set->Schema() && !set->KeepsAnything()) continue;
            xml_.Open("set");
            WriteText(xml_, "name", set->NameView());
            WriteText(xml_, "id", set->Id());
            Properties(*set);
            xml_.Close();
        }
    }

    void Properties(const CPropertySet& set) {
        set.ForEachKept([&](int32_t position, const Variant& stored) {
            xml_.Open("p");
            WriteText(xml_, "name", set.NameAt(position));
            WriteNumber(xml_, "number", set.NumberAt(position));
            WriteValue(xml_, "value", stored);
            if (!set.StandardAt(position)) WriteValue(xml_, "default", set.DefaultAt(position));
            xml_.Close();
        });
    }

    // A format inside the element just opened, which is closed with it.
    void Format(const CFormatObject& format) {
        xml_.Attribute("id", format.StoredID());
        Sets(format.ExistingSets());
        xml_.Close();
    }

    void Ref(std::string_view name, const std::shared_ptr<IServerObject>& object) {
        if (!object) return;
        auto own = std::dynamic_pointer_cast<CServerObject>(object);
        xml_.Attribute(name, object->ID());
        xml_.Attribute(TypeName(name), own ? own->StoredType() : object->Type());
    }

    void Form(const CAttributeForm& form) {
        xml_.Open("form");
        Ref("ref", form.FormObject());
        if (form.BaseFormNumber()) xml_.Attribute("base", *form.BaseFormNumber());
        for (const auto& part : form.Parts()) Form(*part);
        xml_.Close();
    }

    void Forms(const CElementSource& forms, const char* name) {
        if (forms.Forms().empty()) return;
        xml_.Open(name);
        for (const auto& form : forms.Forms()) Form(*form);
        xml_.Close();
    }

    void WorkingSet(const CReport& report) {
        for (const auto& attributeId : report.WorkingSetAttributes()) {
            xml_.Open("workingSet");
            xml_.Attribute("attribute", attributeId);
            for (const auto& form : report.FindWorkingSetForms(attributeId)->Forms()) {
                xml_.Open("form");
                Ref("ref", form->FormObject());
                xml_.Close();
            }
            xml_.Close();
        }
        for (std::size_t position = 0; position < report.WorkingSetObjects().size(); ++position) {
            xml_.Open("workingSetObject");
            Ref("ref", report.WorkingSetObjects()[position]);
            WriteText(xml_, "alias", report.AliasAt(position));
            xml_.Close();
        }
    }

    void Definition(const CDocumentDefinition& definition) {
        xml_.Open("definition");
        xml_.Counter("lastKey", definition.LastKeyNumber());
        if (definition.ThresholdsHidden()) xml_.Attribute("thresholdsHidden", "True");
        const auto& datasets = *definition.OwnDatasets();
        if (datasets.Count() > 0) {
            xml_.Open("datasets");
            WriteNumber(xml_, "default", datasets.DefaultPosition());
            for (const auto& entry : datasets.Entries()) {
                xml_.Open("dataset");
                Ref("ref", entry->Report());
                for (const auto& metric : entry->Metrics()) {
                    xml_.Open("metric");
                    Ref("ref", metric);
                    xml_.Close();
                }
                xml_.Close();
            }
            xml_.Close();
        }
        for (const auto& [kind, format] : definition.DefaultFormats()) {
            xml_.Open("defaultFormat");
            xml_.Attribute("kind", kind);
            Format(*format);
        }
        for (int32_t tree = kTreeContent; tree <= kTreePageFooter; ++tree) {
            const CDefinitionNode* root = definition.Root(tree).get();
            if (leftOut_ && std::find(leftOut_->begin(), leftOut_->end(), root) != leftOut_->end()) continue;
            xml_.Open("tree");
            xml_.Attribute("type", tree);
            Node(*definition.Root(tree));
            xml_.Close();
        }
        xml_.Close();
    }

    void Node(const CDefinitionNode& node) {
        xml_.Open("node");
        xml_.Attribute("key", node.OwnKey());
        xml_.Attribute("type", node.NodeType());
        WriteNumber(xml_, "subtype", node.Subtype());
        WriteText(xml_, "name", node.Name());
        WriteNumber(xml_, "pageByStyle", node.PageByStyle());
        WriteText(xml_, "currentElement", node.CurrentElement());
        WriteText(xml_, "currentNode", node.CurrentNodeKey());
        if (node.Content()) {
            auto content = std::dynamic_pointer_cast<IServerObject>(node.Content());
            if (!content) Fail(failures::InvalidArgument, "The content of node " + node.NodeKey() + " cannot be stored");
            Ref("content", content);
        }
        for (const auto& [index, format] : node.Formats()) {
            xml_.Open("format");
            xml_.Attribute("index", index);
            Format(*format);
        }
        if (const auto& units = node.ExistingUnits(); units && units->Count() > 0) {
            xml_.Open("units");
            for (const auto& unit : units->Units()) {
                xml_.Open("unit");
                Ref("ref", unit->Object());
                xml_.Attribute("unitType", unit->GroupByUnitType());
                xml_.Close();
            }
            xml_.Close();
        }
        if (const auto& sorts = node.ExistingSorts(); sorts && sorts->Count() > 0) {
            xml_.Open("sorts");
            for (const auto& entry : sorts->Entries()) SortEntry(*entry);
            xml_.Close();
        }
        if (const auto& fields = node.ExistingFields(); fields && fields->Count() > 0) {
            xml_.Open("fields");
            Fields(fields->Fields().Items());
            xml_.Close();
        }
        if (const auto& controls = node.ExistingControls(); controls && controls->Size() > 0) {
            xml_.Open("controls");
            for (const auto& control : controls->Items().Items()) Control(*control);
            xml_.Close();
        }
        for (const auto& child : node.Children().Items()) Node(*child);
        xml_.Close();
    }

    void Control(const CControl& control) {
        xml_.Open("control");
        xml_.Attribute("key", control.key);
        xml_.Attribute("kind", control.kind);
        xml_.Attribute("index", control.index);
        Ref("target", control.target);
        WriteValue(xml_, "value", control.value);
        WriteText(xml_, "name", control.name);
        if (control.showAll) xml_.Attribute("showAll", "True");
        if (control.elementMode != 2) xml_.Attribute("elementMode", control.elementMode);
        for (const auto& node : control.targetKeys) {
            xml_.Open("targetNode");
            xml_.Attribute("node", node);
            xml_.Close();
        }
        if (control.format) {
            xml_.Open("format");
            Format(*control.format);
        }
        xml_.Close();
    }

    void SortEntry(const CSortEntry& entry) {
        xml_.Open("entry");
        xml_.Attribute("sortType", entry.SortType());
        xml_.Attribute("ascending", entry.Direction() ? "True" : "False");
        WriteNumber(xml_, "criterion", entry.CriterionNumber());
        xml_.Attribute("parentPosition", entry.ParentPosition());
        Ref("attribute", entry.Attribute());
        Ref("metric", entry.Metric());
        Ref("consolidation", entry.Consolidation());
        Ref("customGroup", entry.CustomGroup());
        if (entry.Form()) Ref("form", entry.Form()->Object());
        xml_.Close();
    }

    // A large text is mostly one list of fields. Its room is taken once, from the first field's
    // length: grown by doubling, a text of megabytes was copied out of the caches again and again
    // into memory never touched before. A first field longer than the store's usual fields (a
    // large value) says nothing of the others; the text then grows as it must.
    void Fields(const std::vector<std::shared_ptr<CFieldNode>>& fields) {
        constexpr std::size_t kLongestLikeField = 1024;
        const std::size_t before = xml_.Size();
        Field(*fields.front());
        if (const std::size_t first = xml_.Size() - before; first <= kLongestLikeField) {
            xml_.ExpectMore(fields.size() - 1, first);
        }
        for (std::size_t i = 1; i < fields.size(); ++i) Field(*fields[i]);
    }

public:
    // One field, also on its own: a load holds each against the file as soon as it has read it.
    void Field(const CFieldNode& field) {
        if (!xml_.OpenUncompared("field", &field)) return;
        xml_.Attribute("key", field.OwnKey());
        xml_.Attribute("controlType", field.ControlType());
        WriteText(xml_, "name", field.OwnName());
        WriteValue(xml_, "value", field.Value());
        if (field.OwnFormat()) {
            xml_.Open("format");
            Format(*field.OwnFormat());
        }
        xml_.Close();
    }

private:
    Output& xml_;
    const std::vector<const CDefinitionNode*>* leftOut_;
};

// A counter the file says it reached: 0 when absent; fails with InvalidArgument for anything but
// the writer's decimal number, and for the counter's end, from which no counter could go on (the
// server never issues it).
uint64_t ReadCounter(pugi::xml_node element, const char* name) {
    const auto attribute = element.attribute(name);
    const uint64_t number = StoreValue::Attribute<uint64_t>(element, attribute);
    if (number > kLastIssuedNumber) {
        StoreValue::Refuse(element, "holds " + StoreValue::Given(attribute) + ", which is no counter the server can go on from");
    }
    return number;
}

[[noreturn]] void RefuseRepeatedChild(pugi::xml_node element, const char* name) {
    StoreValue::Refuse(element, "holds <" + std::string(name) + "> twice: the server writes it once");
}

// The child of `element` named `name`, which the writer writes at most once there (null when there
// is none). Fails with InvalidArgument, naming both, for a second one: the reader takes the first,
// and the next save would drop the second. Only the siblings after the child are looked at again,
// which for a field's format are none.
inline pugi::xml_node OnlyChild(pugi::xml_node element, const char* name) {
    const auto child = element.child(name);
    if (child && child.next_sibling(name)) RefuseRepeatedChild(element, name);
    return child;
}

int32_t Int(pugi::xml_node element, const char* name, int32_t absent = 0) {
    return StoreValue::Attribute<int32_t>(element, name, absent);
}

bool Bool(pugi::xml_node element, const char* name) { return StoreValue::Attribute<bool>(element, name); }

// Fails for `element`, whose key another node, field or control of the definition holds: names
// both, the one found first in the file as the holder.
[[noreturn]] void RefuseRepeatedKey(pugi::xml_node element, std::string_view key) {
    const auto definition = [&] {
        auto at = element;
        while (at && !CServerStoreCheck::NameIs(at.name(), "definition")) at = at.parent();
        return at;
    }();
    const auto holder = definition.find_node([&](pugi::xml_node node) {
        return node != element && node.type() == pugi::node_element && node.attribute("key").value() == key;
    });
    const std::string what = "The key '" + std::string(key) + "' of a <" + element.name() + "> element is repeated";
    if (!holder) StoreValue::RefuseFile(what);
    StoreValue::RefuseFile(what + ": " + StoreValue::Describe(holder) + " and " + StoreValue::Describe(element) +
                           " hold it, and a key is the server's for one node, field or control of a definition");
}

class Reader {
public:
    // `comparer` holds each field against the file as soon as it is read (CompareNow).
    Reader(std::shared_ptr<CServer> server, CStoreXMLComparer& comparer) : server_(std::move(server)), comparer_(comparer) {}

    // The element read last, which a failure of the server's own objects names.
    pugi::xml_node At() const { return at_; }

    // The roots of trees the file left out, which the load planted.
    const std::vector<const CDefinitionNode*>& LeftOut() const { return leftOut_; }

    void Server(pugi::xml_node root) {
        at_ = root;
        // Nothing is built from a file that could not be saved back or would never be freed.
        // A field is made as the check meets it, while its texts are in the caches; the made
        // fields are let go unseen if the check fails.
        const uint64_t highest = CServerStoreCheck::Check(root, [&](const CServerStoreCheck::FieldAttributes& field) {
            // The key's number read from the parser's text: the copy just written into the node
            // would be read back before its stores have settled.
            const std::string_view key = field.key;
            checkedFields_.push_back({field.element, field.parent, MadeField(field, key), CServerStoreCheck::CounterValue(key),
                                      field.hasChildren});
        });
        // Objects refer to each other in any order: make them all first, then fill them in.
        for (auto element : root.children("object")) Identity(element);
        for (auto set : OnlyChild(root, "project").children("set")) {
            at_ = set;
            const int32_t number = Int(set, "number");
            server_->Project()->KeepStored(number);
            Properties(*server_->Project()->Set(number), set);
        }
        for (auto element : root.children("object")) Contents(element);
        for (auto element : root.children("object")) Links(element);
        // New ids go on past every id the file holds, whatever it says it issued.
        server_->SetLastObjectNumber(std::max(ReadCounter(root, "lastObject"), highest));
    }

private:
    void Identity(pugi::xml_node element) {
        at_ = element;
        const std::string id = element.attribute("id").as_string();
        // A derived metric comes back as one, so that its dataset can hold it again.
        const auto derived = OnlyChild(element, "derived");
        const int32_t type = Int(element, "type");
        // A definition's trees all come from the file, or are planted once its keys are known.
        auto object = derived ? std::make_shared<CDerivedMetric>(server_, id, derived.attribute("formula").as_string(),
                                                                 Bool(derived, "summary"))
                      : type == kTypeDocument ? std::make_shared<CDocumentDefinition>(server_, id)
                                              : server_->MakeObject(type, id);
        object->SetName(element.attribute("name").as_string());
        object->SetSubtype(Int(element, "subtype"));
        object->SetFlags(Int(element, "flags"));
        object->SetExtendedFlags(Int(element, "extendedFlags"));
        server_->Objects()->Add(object);
    }

    void Contents(pugi::xml_node element) {
        at_ = element;
        auto object = server_->Objects()->Find(element.attribute("id").as_string());
        Sets(*object, element);
        if (auto attribute = std::dynamic_pointer_cast<CAttribute>(object)) {
            Forms(*attribute->OwnForms(), OnlyChild(element, "forms"));
            Forms(*attribute->OwnXDAForms(), OnlyChild(element, "outsideForms"));
        }
    }

    void Links(pugi::xml_node element) {
        at_ = element;
        auto object = server_->Objects()->Find(element.attribute("id").as_string());
        if (auto report = std::dynamic_pointer_cast<CReport>(object)) {
            WorkingSet(*report, element);
            if (auto view = element.attribute("viewMode")) report->SetViewMode(StoreValue::Attribute<int32_t>(element, view));
        }
        if (auto definition = std::dynamic_pointer_cast<CDocumentDefinition>(object)) {
            Definition(*definition, OnlyChild(element, "definition"));
        }
        if (auto templateObject = std::dynamic_pointer_cast<CTemplate>(object)) {
            Template(*templateObject, OnlyChild(element, "template"));
        }
    }

    void Template(CTemplate& templateObject, pugi::xml_node element) {
        if (!element) return;
        at_ = element;
        TemplateState state;
        state.origin = Int(element, "origin");
        state.displayMode = Int(element, "displayMode");
        state.populateMode = Int(element, "populateMode");
        state.dataSource = Ref(element, "dataSource");
        const auto filter = OnlyChild(element, "viewFilter");
        state.viewFilter = filter ? ViewFilter(filter) : Ref(element, "viewFilter");
        for (auto metric : element.children("metric")) {
            state.metrics.push_back({Ref(metric, "ref"), metric.attribute("name").as_string()});
        }
        for (auto unit : element.children("templateUnit")) state.units.push_back(Ref(unit, "ref"));
        templateObject.SetState(std::move(state));
    }

    // A malformed expression is refused as the file's fault.
    std::shared_ptr<CFilterExpression> ViewFilter(pugi::xml_node element) {
        at_ = element;
        auto filter = std::make_shared<CFilterExpression>(server_, element.attribute("id").as_string());
        filter->Expression()->SetText(element.attribute("text").as_string());
        return filter;
    }

    // The object's sets are made only when the file gives it one: most formats have none.
    void Sets(CServerObject& object, pugi::xml_node parent) {
        std::size_t count = 0;
        for ([[maybe_unused]] auto element : parent.children("set")) ++count;
        if (count == 0) return;
        CPropertySets& sets = *object.Sets();
        sets.Reserve(sets.Sets().size() + count);
        for (auto element : parent.children("set")) {
            at_ = element;
            // Views of the parser's texts: a set's id is too long to be kept in a string's own room.
            const std::string_view id = element.attribute("id").as_string();
            const std::string_view name = element.attribute("name").as_string();
            auto set = !id.empty() ? sets.WithId(id) : sets.Named(name);
            if (!set) {
                set = std::make_shared<CPropertySet>(std::string(name), std::string());
                sets.Adopt(set);
            }
            Properties(*set, element);
        }
    }

    void Properties(CPropertySet& set, pugi::xml_node element) {
        for (auto p : element.children("p")) {
            at_ = p;
            const PropertyAttributes read = PropertyAttributes::Of(p);
            const std::string_view name = read.name.as_string();
            const int32_t number = StoreValue::Attribute<int32_t>(p, read.number);
            int32_t position = number != 0 ? set.PositionOfNumber(number) : set.PositionOf(name);
            if (position < 0) position = set.Append(std::string(name), number, Variant());
            set.SetStoredAt(position, ReadValue(p, "value", read.value, read.valueType));
            // A default is written only where it is not the schema's.
            if (Variant given = ReadValue(p, "default", read.byDefault, read.defaultType); !given.IsEmpty()) {
                set.SetDefaultAt(position, std::move(given));
            }
        }
    }

    std::shared_ptr<CFormatObject> Format(pugi::xml_node element) {
        const char* id = element.attribute("id").as_string();
        auto& format = *formats_.Insert(id, nullptr).first;
        if (!format) {
            format = std::make_shared<CFormatObject>(server_, id);
            Sets(*format, element);
        }
        return format;
    }

    // The object an element refers to; a placeholder that answers as deleted when the server no
    // longer has it.
    // A reference whose declared type is not the type of the object it names is refused: the
    // save writes the object's own type, so such a file could not be saved back as it was read.
    std::shared_ptr<CServerObject> Ref(pugi::xml_node element, const std::string& name) {
        const std::string id = element.attribute(name.c_str()).as_string();
        if (id.empty()) return nullptr;
        const auto declared = element.attribute(TypeName(name).CStr());
        const int32_t declaredType = StoreValue::Attribute<int32_t>(element, declared);
        if (auto object = server_->Objects()->Find(id)) {
            if (declared && declaredType != object->StoredType()) {
                StoreValue::RefuseAt(element, "refers to <object id=\"" + id + "\"> as of type " + declared.as_string() +
                                                  ", but it is of type " + std::to_string(object->StoredType()));
            }
            return object;
        }
        auto& placeholder = missing_[id];
        if (!placeholder) {
            placeholder = server_->MakeObject(declaredType, id);
            placeholder->MarkDeleted();
        }
        return placeholder;
    }

    // The same for a reference the library cannot do without.
    std::shared_ptr<CServerObject> RequiredRef(pugi::xml_node element, const std::string& name) {
        auto object = Ref(element, name);
        if (!object) {
            StoreValue::RefuseFile("A <" + std::string(element.name()) + "> element refers to no object (" + name + " is missing)");
        }
        return object;
    }

    std::shared_ptr<CAttributeForm> Form(pugi::xml_node element) {
        std::vector<std::shared_ptr<CAttributeForm>> parts;
        for (auto part : element.children("form")) parts.push_back(Form(part));
        std::optional<int32_t> base;
        if (auto number = element.attribute("base")) base = StoreValue::Attribute<int32_t>(element, number);
        return std::make_shared<CAttributeForm>(RequiredRef(element, "ref"), base, std::move(parts));
    }

    void Forms(CElementSource& forms, pugi::xml_node list) {
        for (auto element : list.children("form")) {
            auto form = Form(element);
            at_ = element;
            forms.Add(std::move(form));
        }
    }

    void WorkingSet(CReport& report, pugi::xml_node parent) {
        for (auto element : parent.children("workingSet")) {
            at_ = element;
            const std::string attributeId = element.attribute("attribute").as_string();
            auto forms = report.WorkingSetForms(attributeId);
            for (auto form : element.children("form")) {
                at_ = form;
                if (auto listed = ListedForm(attributeId, form.attribute("ref").as_string())) forms->Add(listed);
            }
        }
        for (auto element : parent.children("workingSetObject")) {
            at_ = element;
            report.AddWorkingSetObject(RequiredRef(element, "ref"), element.attribute("alias").as_string());
        }
    }

    // A form listed by an attribute of the server; null when there is none.
    std::shared_ptr<CAttributeForm> ListedForm(const std::string& attributeId, const std::string& formId) const {
        auto attribute = std::dynamic_pointer_cast<CAttribute>(server_->Objects()->Find(attributeId));
        if (!attribute) return nullptr;
        if (auto form = attribute->OwnForms()->Find(formId)) return form;
        return attribute->OwnXDAForms()->Find(formId);
    }

    void Definition(CDocumentDefinition& definition, pugi::xml_node element) {
        highestKey_ = 0;
        auto datasets = OnlyChild(element, "datasets");
        for (auto entry : datasets.children("dataset")) {
            at_ = entry;
            definition.OwnDatasets()->Add(RequiredRef(entry, "ref"), false);
            auto& metrics = definition.OwnDatasets()->Entries().back()->Metrics();
            for (auto metric : entry.children("metric")) {
                if (auto own = std::dynamic_pointer_cast<CDerivedMetric>(Ref(metric, "ref"))) metrics.push_back(own);
            }
        }
        DefaultDataset(*definition.OwnDatasets(), datasets);
        for (auto format : element.children("defaultFormat")) {
            at_ = format;
            definition.SetDefaultFormat(Int(format, "kind"), Format(format));
        }
        std::array<std::shared_ptr<CDefinitionNode>, kTreePageFooter> roots;
        for (auto tree : element.children("tree")) {
            at_ = tree;
            const int32_t type = Int(tree, "type");
            const std::string which = "The <tree> element of type " + std::to_string(type);
            if (type < kTreeContent || type > kTreePageFooter) StoreValue::RefuseFile(which + " names no tree");
            auto& root = roots[size_t(type - 1)];
            if (root) StoreValue::RefuseFile(which + " is repeated");
            const auto top = tree.child("node");
            if (!top || top.next_sibling("node")) {
                StoreValue::RefuseFile(which + " does not hold exactly one <node>");
            }
            root = Node(definition, top);
        }
        at_ = element;
        // Keys go on past every key the file holds, whatever it says it issued.
        definition.SetLastKeyNumber(std::max(ReadCounter(element, "lastKey"), highestKey_));
        for (int32_t tree = kTreeContent; tree <= kTreePageFooter; ++tree) {
            auto& root = roots[size_t(tree - 1)];
            // Every key of the trees read was claimed on the way.
            if (root) {
                definition.SetClaimedRoot(tree, std::move(root));
            } else {
                definition.PlantRoot(tree);
                leftOut_.push_back(definition.Root(tree).get());
            }
        }
        definition.SetThresholdsHidden(Bool(element, "thresholdsHidden"));
    }

    // The default dataset by its position among the <dataset> elements just read; none for 0.
    static void DefaultDataset(CDatasetCollection& datasets, pugi::xml_node element) {
        const auto given = element.attribute("default");
        const int32_t position = StoreValue::Attribute<int32_t>(element, given);
        const int32_t count = datasets.Count();
        if (position < 0 || position > count) {
            StoreValue::Refuse(element, "holds " + StoreValue::Given(given) + ", which names no dataset: " +
                                            (count == 0 ? std::string("it holds none, and the server then writes no default")
                                                        : "the server writes a position from 1 to " +
                                                              std::to_string(count) + ", the number of its <dataset> elements"));
        }
        datasets.SetDefaultPosition(position);
    }

    // Keys are unique within a definition, nodes, fields and controls alike.
    void ClaimKey(CDocumentDefinition& definition, pugi::xml_node element) {
        ClaimKey(definition, element, element.attribute("key").as_string());
    }

    void ClaimKey(CDocumentDefinition& definition, pugi::xml_node element, std::string_view key) {
        ClaimKey(definition, element, key, CServerStoreCheck::CounterValue(key));
    }

    // The same for a key whose counter number was read before (`CServerStoreCheck::CounterValue`).
    void ClaimKey(CDocumentDefinition& definition, pugi::xml_node element, std::string_view key, uint64_t counter) {
        if (key.empty()) StoreValue::RefuseFile("A <" + std::string(element.name()) + "> element has no key");
        try {
            definition.ClaimKey(key);
        } catch (const RWError&) {
            RefuseRepeatedKey(element, key);
        }
        highestKey_ = std::max(highestKey_, CServerStoreCheck::CounterGoesOn(counter, key, element));
    }

    // The check bounded how deep elements nest (CServerStoreCheck::kMaxDepth).
    std::shared_ptr<CDefinitionNode> Node(CDocumentDefinition& definition, pugi::xml_node element) {
        at_ = element;
        ClaimKey(definition, element);
        auto node = definition.NewNode(Int(element, "type"), Int(element, "subtype"), element.attribute("key").as_string());
        node->SetName(element.attribute("name").as_string());
        node->SetPageByStyle(Int(element, "pageByStyle"));
        node->SetCurrentElement(element.attribute("currentElement").as_string());
        node->SetCurrentNodeKey(element.attribute("currentNode").as_string());
        for (auto control : OnlyChild(element, "controls").children("control")) {
            at_ = control;
            ClaimKey(definition, control);
            auto made = Control(control);
            // A node of a type that holds no controls refuses it: the node is at fault.
            at_ = element;
            node->Controls()->Insert(node->Controls()->Size(), std::move(made));
        }
        node->SetContent(Ref(element, "content"));
        if (const auto held = std::dynamic_pointer_cast<CTemplate>(node->Content()); held && node->NodeType() == kNodeTemplate)
            held->SetHeldByNode(true);
        for (auto format : element.children("format")) {
            at_ = format;
            node->SetOwnFormat(Int(format, "index"), Format(format));
        }
        for (auto unit : OnlyChild(element, "units").children("unit")) {
            // The unit that groups by the metrics stands for no object.
            at_ = unit;
            const int32_t unitType = Int(unit, "unitType");
            auto object = unitType == 2 ? Ref(unit, "ref") : RequiredRef(unit, "ref");
            at_ = element;
            node->UnitList()->Add(std::move(object), unitType);
        }
        for (auto entry : OnlyChild(element, "sorts").children("entry")) {
            at_ = element;
            auto& sorts = *node->SortList();
            at_ = entry;
            SortEntry(sorts, entry);
        }
        if (const auto list = OnlyChild(element, "fields"); list.child("field")) {
            at_ = element;
            auto& fields = *node->FieldList();
            at_ = list;
            Fields(definition, fields, list);
        }
        for (auto child : element.children("node")) {
            auto made = Node(definition, child);
            at_ = child;
            node->InsertChild(node->Children().Size(), std::move(made));
        }
        return node;
    }

    void SortEntry(CSortList& list, pugi::xml_node element) {
        auto entry = list.Append(Int(element, "sortType"));
        entry->SetDirection(Bool(element, "ascending"));
        entry->SetCriterionNumber(Int(element, "criterion"));
        entry->SetParentPosition(Int(element, "parentPosition"));
        entry->SetAttribute(Ref(element, "attribute"));
        entry->SetMetric(Ref(element, "metric"));
        entry->SetConsolidation(Ref(element, "consolidation"));
        entry->SetCustomGroup(Ref(element, "customGroup"));
        if (entry->Attribute()) {
            entry->SetForm(ListedForm(entry->Attribute()->ID(), element.attribute("form").as_string()));
        }
    }

    std::shared_ptr<CControl> Control(pugi::xml_node element) {
        auto control = std::make_shared<CControl>();
        control->key = element.attribute("key").as_string();
        control->kind = Int(element, "kind");
        control->index = Int(element, "index");
        control->target = Ref(element, "target");
        control->value = ReadValue(element, "value");
        control->name = element.attribute("name").as_string();
        control->showAll = Bool(element, "showAll");
        control->elementMode = Int(element, "elementMode", 2);
        for (auto target : element.children("targetNode")) control->targetKeys.push_back(target.attribute("node").as_string());
        if (auto format = OnlyChild(element, "format")) control->format = Format(format);
        return control;
    }

    // The fields of a list in document order. The check met them one after another, so in any file
    // the store wrote they are the next it met, up to the first whose parent is not this list; a
    // field met out of that order (a hand-made file) is read again, so the model and the errors
    // are those of a reading of each field in turn.
    void Fields(CDocumentDefinition& definition, CFieldNodeList& fields, pugi::xml_node list) {
        std::size_t end = nextChecked_;
        while (end < checkedFields_.size() && checkedFields_[end].parent == list) ++end;
        // Room for them all at once: a group may hold fields by the hundred thousand.
        fields.Reserve(end - nextChecked_);
        definition.ReserveKeys(end - nextChecked_);
        pugi::xml_node last;
        for (; nextChecked_ < end; ++nextChecked_) {
            auto& checked = checkedFields_[nextChecked_];
            last = checked.element;
            if (!checked.made) {
                ListedField(definition, fields, CServerStoreCheck::ReadField(checked.element));
                continue;
            }
            ClaimKey(definition, checked.element, checked.made->OwnKey(), checked.keyCounter);
            if (checked.hasChildren) ReadFormat(*checked.made, checked.element);
            CompareNow(*checked.made, checked.element);
            fields.AppendNew(std::move(checked.made));
        }
        for (auto field = last ? last.next_sibling("field") : list.child("field"); field; field = field.next_sibling("field")) {
            ListedField(definition, fields, CServerStoreCheck::ReadField(field));
        }
    }

    void ListedField(CDocumentDefinition& definition, CFieldNodeList& fields,
                     const CServerStoreCheck::FieldAttributes& attributes) {
        const std::string_view key = attributes.key;
        ClaimKey(definition, attributes.element, key);
        auto field = std::make_shared<CFieldNode>(key, attributes.controlType, attributes.name,
                                                  ReadValue(attributes.element, "value", attributes.value, attributes.valueType));
        if (attributes.hasChildren) ReadFormat(*field, attributes.element);
        CompareNow(*field, attributes.element);
        fields.AppendNew(std::move(field));
    }

    // A field of a large file is held against its element while both are in the caches.
    void CompareNow(const CFieldNode& field, pugi::xml_node element) {
        comparer_.CompareNow(element, &field, [&] { Writer<CStoreXMLComparer>(comparer_).Field(field); });
    }

    // A field as the check met it; null for one whose value the store refuses (ReadValue), which
    // is read again in turn and fails there.
    static std::shared_ptr<CFieldNode> MadeField(const CServerStoreCheck::FieldAttributes& attributes, std::string_view key) {
        if (!attributes.valueType) {
            if (attributes.value) return nullptr;
            return std::make_shared<CFieldNode>(key, attributes.controlType, attributes.name, Variant());
        }
        const StoreValue::Type* type = StoreValue::Named(attributes.valueType);
        // Every type but Null has a text, and Null has none.
        if (!type || bool(attributes.value) == (type->type == VariantType::Null)) return nullptr;
        // Most values of a large file are texts: made in the node straight from the parser's text.
        if (type->type == VariantType::String) {
            return std::make_shared<CFieldNode>(key, attributes.controlType, attributes.name,
                                                std::string_view(attributes.valueText));
        }
        if (type->type == VariantType::Null) {
            return std::make_shared<CFieldNode>(key, attributes.controlType, attributes.name, Variant::Null());
        }
        Variant value;
        if (!StoreValue::Read(type->type, attributes.valueText, value)) return nullptr;
        return std::make_shared<CFieldNode>(key, attributes.controlType, attributes.name, std::move(value));
    }

    void ReadFormat(CFieldNode& field, pugi::xml_node element) {
        if (auto format = OnlyChild(element, "format")) field.SetOwnFormat(Format(format));
    }

    // A <field> element as the check met it.
    struct CheckedField {
        pugi::xml_node element;
        pugi::xml_node parent;
        std::shared_ptr<CFieldNode> made;
        uint64_t keyCounter;  // of the made field's key
        bool hasChildren;
    };

    std::shared_ptr<CServer> server_;
    CStoreXMLComparer& comparer_;
    pugi::xml_node at_;
    std::vector<const CDefinitionNode*> leftOut_;
    std::vector<CheckedField> checkedFields_;
    std::size_t nextChecked_ = 0;
    // By the parser's text of the id, which outlives the reader: no key is copied.
    FlatKeyIndex<std::shared_ptr<CFormatObject>, false> formats_;
    std::unordered_map<std::string, std::shared_ptr<CServerObject>> missing_;
    // The highest counter number among the keys of the definition being read.
    uint64_t highestKey_ = 0;
};

}  // namespace

std::string CServerStore::SaveToText(const CServer& server) {
    // Enough for a server without a large group; a list of fields takes room for itself.
    CStoreXMLWriter xml(kFirstReserve);
    Writer<CStoreXMLWriter>(xml).Server(server);
    return xml.Take();
}

std::shared_ptr<CServer> CServerStore::LoadFromText(const std::string& text) {
    pugi::xml_document document;
    return Build(document, document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8));
}

void CServerStore::Save(const CServer& server, const std::string& path) { WriteStoreFile(path, SaveToText(server)); }

std::shared_ptr<CServer> CServerStore::Load(const std::string& path) {
    std::string text = ReadStoreFile(path);
    // A file that holds nothing is one whose writing failed: a damaged server file.
    const bool blank = text.find_first_not_of(" \t\r\n") == std::string::npos;
    // The parser works on the file's own bytes; the text stays alive until the server is built.
    pugi::xml_document document;
    try {
        return Build(document,
                     document.load_buffer_inplace(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8));
    } catch (const RWError& error) {
        // Build refuses only with InvalidArgument; the file, not the caller, is at fault. A server
        // file (what parsed before a fault is kept, so a cut-off one still has its root) is said to
        // be damaged, any other to be no server file. Deleting is never advised: the library cannot
        // know whose file it is, and one named by mistake may be worth keeping.
        const bool serverFile = blank || document.child(kRoot);
        Fail(error.Number(), error.Description() + "; " + path +
                                 (serverFile ? " is damaged: name another file" : " is no server file: name another file"));
    }
}

std::shared_ptr<CServer> CServerStore::Build(const pugi::xml_document& document, const pugi::xml_parse_result& parsed) {
    if (!parsed) {
        StoreValue::RefuseFile(std::string("The file is no well-formed XML: ") + parsed.description() + " at offset " +
                               std::to_string(parsed.offset));
    }
    const auto root = document.child(kRoot);
    if (!root) StoreValue::RefuseFile("Not a server file: no <server> element");
    // The parser takes any number of top elements; the reader would read the first alone.
    if (root.next_sibling(kRoot)) StoreValue::RefuseFile("The file holds <server> twice: the server writes it once");
    auto server = CServer::Create();
    CStoreXMLComparer comparer(document);
    Reader reader(server, comparer);
    try {
        reader.Server(root);
    } catch (const StoreValue::Refusal&) {
        throw;
    } catch (const RWError& error) {
        // What the server's own objects refuse (a field on a node that holds none, a form listed
        // twice, …) is a fault of the file all the same, at the element read then.
        std::string why = error.Description();
        if (!why.empty()) why[0] = char(std::tolower(static_cast<unsigned char>(why[0])));
        StoreValue::RefuseAt(reader.At(), "is refused: " + why);
    }
    // The file opens only if a save would give back all it holds (CStoreXMLComparer); the fields
    // were held against it as they were read.
    Writer<CStoreXMLComparer>(comparer, &reader.LeftOut()).Server(*server);
    comparer.Finish();
    return server;
}

}  // namespace rw::server
