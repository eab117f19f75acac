#include "core/modRWCommon.h"

#include "reportwriting/RWError.h"

namespace rw {

void RWRaiseError(const ErrorInfoPtr& errorInfo) {
    if (!errorInfo) throw ComError(errors::ObjectRequired, "The failure left no error information");
    throw ComError(errorInfo->Number(), errorInfo->Description(), errorInfo->Source(),
                   errorInfo->HelpFile(), errorInfo->HelpContext());
}

}  // namespace rw

// ---------------------------------------------------------------------------------------------
// Server object and node lookups
// ---------------------------------------------------------------------------------------------

#include <array>

#include "core/TraceScope.h"
#include "core/modRWErrorTrap.h"
#include "reportwriting/server/ServerConstants.h"

namespace rw {

namespace {

constexpr const char* kCommon = "modRWCommon";
constexpr int32_t kNotSupported = 438;
constexpr int32_t kMetricsUnitType = 2;
constexpr std::array<int32_t, 3> kTreesInOrder = {server::kTreeContent, server::kTreePageHeader,
                                                  server::kTreePageFooter};

enum class NodeLookup { Found, Missing, Failed };

// One FindNode call, telling the server's "not found" apart from every other failure.
NodeLookup FindNodeIn(const IRWServerDocument& document, int32_t tree, const std::string& key,
                      std::shared_ptr<IDefinitionNode>& node) {
    try {
        node = RWRequire(document.VKBDocumentDefinition(), "document definition")->FindNode(tree, key);
        return NodeLookup::Found;
    } catch (const RWError& error) {
        return error.Number() == errors::ElementNotFound ? NodeLookup::Missing : NodeLookup::Failed;
    } catch (...) {
        return NodeLookup::Failed;
    }
}

// The face a late-bound member of `object` would have been called on; 438 when it has none.
template <class Face>
std::shared_ptr<Face> LateBound(const UnknownPtr& object, const char* member) {
    auto face = QueryInterface<Face>(RWRequire(object, member));
    if (!face) throw RWError(kNotSupported, std::string("Object doesn't support this property or method: ") + member);
    return face;
}

std::shared_ptr<IFormatObject> NewNodeFormat(const IRWServerDocument& document) {
    auto source = LateBound<IDefinitionSource>(document.VKBDocumentDefinition(), "document definition");
    auto object = RWRequire(source->ServerObject(), "definition object")
                      ->FormatFactory()
                      ->NewObject(server::kTypeFormat, nullptr);
    return LateBound<IFormatObject>(object, "format object");
}

// Adds the forms of `candidates` that the working set uses or that are ID forms.
void AddUsedForms(const IElementSource& candidates, const std::shared_ptr<IElementSource>& used,
                  RWFormCollection& forms) {
    for (int32_t position = 1; position <= candidates.Count(); ++position) {
        auto form = candidates.Item(Variant(position));
        if (IsFormInCollection(used, form) || IsFormID(form)) {
            forms.Add(form, RWRequire(RWRequire(form, "form")->Object(), "form object")->ID());
        }
    }
}

bool GroupByUnitsMatch(int32_t kind, const std::shared_ptr<IServerObject>& object,
                       const IGroupByUnitList& units) {
    if (kind == 1 && object) {
        return units.Count() >= 1 && RWRequire(units.Item(1)->Object(), "unit object")->ID() == object->ID();
    }
    if (kind == 1) return units.Count() == 0;
    if (kind == 2) return units.Count() >= 1 && units.Item(1)->GroupByUnitType() == kMetricsUnitType;
    return false;
}

}  // namespace

RWStatus RWFindVKBNode(const IRWServerDocument& document, int32_t treeType,
                       const std::string& nodeKey, std::shared_ptr<IDefinitionNode>& node,
                       ErrorInfoPtr&) {
    TraceScope trace(kCommon, "RWFindVKBNode");
    node = nullptr;
    NodeLookup lookup = FindNodeIn(document, treeType, nodeKey, node);
    for (const int32_t tree : kTreesInOrder) {
        if (lookup != NodeLookup::Missing) break;
        if (tree != treeType) lookup = FindNodeIn(document, tree, nodeKey, node);
    }
    if (lookup == NodeLookup::Failed) {
        node = nullptr;
        return RWStatus::Failed;
    }
    return RWStatus::Done;
}

RWStatus RWGetCOMTreeTypeFromNodeKey(const IRWServerDocument& document, const std::string& nodeKey,
                                     int32_t& treeType, ErrorInfoPtr&) {
    TraceScope trace(kCommon, "RWGetCOMTreeTypeFromNodeKey");
    std::shared_ptr<IDefinitionNode> node;
    for (const int32_t tree : kTreesInOrder) {
        switch (FindNodeIn(document, tree, nodeKey, node)) {
            case NodeLookup::Found: treeType = tree; return RWStatus::Done;
            case NodeLookup::Failed: return RWStatus::Failed;
            case NodeLookup::Missing: break;
        }
    }
    return RWStatus::Done;
}

std::shared_ptr<IFormatObject> RWGetNodeFormat(const IRWServerDocument& document,
                                               const std::shared_ptr<IDefinitionTreeNode>& node) {
    RWRequire(node, "definition node");
    if (!node->Format()) node->SetFormat(NewNodeFormat(document));
    return node->Format();
}

std::shared_ptr<IFormatObject> RWGetNodeFormatByIndex(const IRWServerDocument& document,
                                                      const std::shared_ptr<IControlContainerNode>& node,
                                                      int32_t index) {
    RWRequire(node, "control container node");
    if (!node->FormatByIndex(index)) node->SetFormatByIndex(index, NewNodeFormat(document));
    return node->FormatByIndex(index);
}

RWStatus RWFindVKBObjectInSource(const std::shared_ptr<IObjectSource>& source,
                                 const std::string& objectID, int32_t objectType,
                                 std::shared_ptr<IServerObject>& object, ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(kCommon, "RWFindVKBObjectInSource", errorInfo, status, [&] {
        object = RWRequire(source, "object source")->FindObject(objectID, objectType, 0, nullptr, 0, 0);
        return RWStatus::Done;
    });
    return status;
}

RWStatus RWGetObjectFromTemplateUnit(const std::shared_ptr<ITemplateUnitEntry>& unit,
                                     std::shared_ptr<IServerObject>& object, ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(kCommon, "RWGetObjectFromTemplateUnit", errorInfo, status, [&] {
        RWRequire(unit, "template unit");
        switch (unit->UnitType()) {
            case 1:
                if (auto attribute = LateBound<ITemplateAttributeUnit>(unit->Details(), "Attribute")->Attribute()) {
                    object = attribute->Info();
                }
                break;
            case 2:
                object = RWRequire(LateBound<ITemplateDimensionUnit>(unit->Details(), "Dimension")->Dimension(),
                                   "dimension")->Info();
                break;
            case 4:
                if (auto group = LateBound<ITemplateCustomGroupUnit>(unit->Details(), "CustomGroup")->CustomGroup()) {
                    object = group->Info();
                }
                break;
            case 5:
                if (auto consolidation =
                        LateBound<ITemplateConsolidationUnit>(unit->Details(), "Consolidation")->Consolidation()) {
                    object = consolidation->Info();
                }
                break;
            default: break;
        }
        return RWStatus::Done;
    });
    return status;
}

bool RWGetAttributeForms(const IRWServerDocument& document,
                         const std::shared_ptr<IServerObject>& dataSource,
                         const std::shared_ptr<IAttribute>& attribute, RWFormCollection& forms,
                         ErrorInfoPtr& errorInfo) {
    return ReportAndSwallow(kCommon, "RWGetAttributeForms", false, [&] {
        auto reports = RWRequire(RWRequire(document.VKBSession(), "session")->ReportDefinitionService(),
                                 "report definition service");
        auto report = RWRequire(reports->NewInstance(dataSource, nullptr, 0, nullptr), "report instance");
        return RWGetReportObjectForms(report->Workingset(), attribute, forms, errorInfo) != RWStatus::Failed;
    });
}

RWStatus RWGetReportObjectForms(const std::shared_ptr<IAttributeForms>& workingSetForms,
                                const std::shared_ptr<IAttribute>& attribute,
                                RWFormCollection& forms, ErrorInfoPtr& errorInfo) {
    forms = RWFormCollection();
    RWStatus status = RWStatus::Failed;
    RunTraced(kCommon, "RWGetReportObjectForms", errorInfo, status, [&] {
        auto used = RWRequire(workingSetForms, "working set")->FormsOf(RWRequire(attribute, "attribute"));
        AddUsedForms(*RWRequire(attribute->Forms(), "forms"), used, forms);
        AddUsedForms(*RWRequire(attribute->XDAForms(), "outside forms"), used, forms);
        return RWStatus::Done;
    });
    return status;
}

bool IsFormID(const std::shared_ptr<ISortCriterion>& form) {
    TraceScope trace(kCommon, "IsFormID");
    return ReportAndSwallow(kCommon, "IsFormID", false, [&] {
        if (auto base = RWRequire(form, "form")->BaseForm()) return base->Number() == 0;
        bool result = false;
        int32_t next = 0;
        for (const auto& part : form->SubForms()) {
            auto base = RWRequire(part, "sub-form")->BaseForm();
            if (!base) continue;
            result = base->Number() == next;
            if (!result) break;
            ++next;
        }
        return result;
    });
}

bool IsFormInCollection(const std::shared_ptr<IElementSource>& forms,
                        const std::shared_ptr<ISortCriterion>& form) {
    return TrapSilently(false, [&] {
        RWRequire(forms, "forms")->Item(Variant(RWRequire(RWRequire(form, "form")->Object(), "form object")->ID()));
        return true;
    });
}

bool RWDoesControlGroupByNodeExist(const IRWServerDocument& document,
                                   const std::string& controlNodeKey, int32_t kind,
                                   const std::shared_ptr<IServerObject>& object,
                                   std::shared_ptr<IControlContainerNode>& node) {
    return ReportAndSwallow(kCommon, "RWDoesControlGroupByNodeExist", false, [&] {
        std::shared_ptr<IDefinitionNode> control;
        ErrorInfoPtr ignored;
        RWFindVKBNode(document, server::kTreeContent, controlNodeKey, control, ignored);
        for (auto ancestor = RWRequire(control, "control node")->Parent(); ancestor; ancestor = ancestor->Parent()) {
            if (ancestor->NodeType() != server::kNodeSection) return false;
            auto section = LateBound<ISectionNodeList>(ancestor, "SectionType");
            if (section->SectionType() != server::kSectionControlGroupBy) return false;
            if (GroupByUnitsMatch(kind, object, *RWRequire(section->Units(), "units"))) {
                node = LateBound<IControlContainerNode>(ancestor, "FormatByIndex");
                return true;
            }
        }
        return false;
    });
}

bool RWIsObjectValid(const std::shared_ptr<IServerObject>& object) {
    return TrapSilently(false, [&] {
        RWRequire(object, "server object")->Name();
        return true;
    });
}

}  // namespace rw
