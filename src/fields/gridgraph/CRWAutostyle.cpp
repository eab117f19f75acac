/*
 * Gives a target layout the look of a style definition by loading the style into a temporary
 * document and copying formats from its first layout. ApplyAutostyle is the entry: it sets the
 * members the other methods read, then handles the core sections, the group levels and the
 * document properties in that order. Each section pairs its subsections with the style's, and each
 * subsection takes its fill first and its fields after, type by type. A field type takes its
 * format from a key field in the style subsection, or from the style's defaults when there is
 * none. The first failure stops the work, while changed_ remembers that the target may already
 * have been touched.
 */
#include "fields/gridgraph/CRWAutostyle.h"

#include "core/RWExactCast.h"
#include "fields/panels/CRWFieldSelector.h"
#include <string>
#include <utility>
#include <vector>

#include "core/CRWDocument.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/RWRuntime.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "fields/CRWFieldsIterator.h"
#include "fields/IRWField.h"
#include "fields/panels/CRWFieldSelector.h"
#include "formatting/CRWDocumentProperties.h"
#include "reportwriting/server/IFieldDefinitions.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroups.h"
#include "layout/CRWGroupsIterator.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutSections.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "reportwriting/server/IAutostyle.h"
#include "reportwriting/server/IDefinitionNode.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/UndoGroup.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWAutostyle";
constexpr int32_t kCaption = 990;
constexpr int32_t kDefinitionTree = 1;
constexpr int32_t kFormatMode = 2;  // the fill of a subsection; formatting without position or size
constexpr int32_t kGridGraph = 1;

// The field types styled, in the order each subsection handles them, and the kind of the style's
// default format each takes when the style offers no key field.
struct StyledType {
    int32_t fieldType;
    // Handed to DefaultFormat of the style definition. These numbers are not field types: text is
    // field type 9 but takes format kind 2.
    int32_t defaultFormatKind;
};
constexpr StyledType kStyledTypes[] = {
    {1, 4},   // grid/graph
    {3, 3},   // image
    {4, 5},   // line
    {6, 10},  // panel stack
    {7, 11},  // selector
    {8, 6},   // shape
    {9, 2},   // text
};
// A format kind in the same numbering as defaultFormatKind, used for the subsection itself and not
// for a field, hence not in the table above.
constexpr int32_t kSubsectionFillKind = 7;

// Whether the field is kept as a field node of its subsection's field group.
bool IsPlainFieldNode(IRWField& field) {
    // KeyFormat picks its lookup by this answer. Of the types in kStyledTypes, image, line, shape
    // and text come out as true; a new type with a node of its own must be added to the false
    // cases.
    switch (field.FieldType()) {
        case RWFieldType::GridGraph:
        case RWFieldType::PanelStack:
        case RWFieldType::Selector: return false;
        default: return true;
    }
}

int32_t DefaultFormatKindOf(int32_t fieldType) {
    for (const auto& row : kStyledTypes)
        if (row.fieldType == fieldType) return row.defaultFormatKind;
    // No format kind for this type, for example panel (5); FormatFieldsFromDefaults then passes on
    // a null format without asking the definition.
    return 0;
}

// The ten document properties a style gives, in the order they are set.
using LongGetter = int32_t (CRWDocumentProperties::*)();
using LongSetter = void (CRWDocumentProperties::*)(int32_t);
// Pairs a getter with its setter so that ProcessDocument can copy every row in one loop. Only
// int32_t properties fit here; the default grid style is an object and is copied separately.
struct StyledProperty {
    LongGetter get;
    LongSetter set;
};
constexpr StyledProperty kStyledProperties[] = {
    {&CRWDocumentProperties::BackColor, &CRWDocumentProperties::SetBackColor},
    {&CRWDocumentProperties::BorderBottomColor, &CRWDocumentProperties::SetBorderBottomColor},
    {&CRWDocumentProperties::BorderTopColor, &CRWDocumentProperties::SetBorderTopColor},
    {&CRWDocumentProperties::BorderLeftColor, &CRWDocumentProperties::SetBorderLeftColor},
    {&CRWDocumentProperties::BorderRightColor, &CRWDocumentProperties::SetBorderRightColor},
    {&CRWDocumentProperties::BorderBottomStyle, &CRWDocumentProperties::SetBorderBottomStyle},
    {&CRWDocumentProperties::BorderTopStyle, &CRWDocumentProperties::SetBorderTopStyle},
    {&CRWDocumentProperties::BorderLeftStyle, &CRWDocumentProperties::SetBorderLeftStyle},
    {&CRWDocumentProperties::BorderRightStyle, &CRWDocumentProperties::SetBorderRightStyle},
};

// A member of the class with error information and status, traced under its name.
template <class Body>
RWStatus Traced(const char* procedure, ErrorInfoPtr& errorInfo, Body&& body) {
    // Starts as Failed, so the caller sees success only when it has been written here explicitly.
    RWStatus status = RWStatus::Failed;
    RunTraced(kClass, procedure, errorInfo, status, std::forward<Body>(body));
    return status;
}

// Ends the style document on every way out of an application.
struct StyleDocumentEnd {
    // A reference, because the guard is set up before the style document exists: the destructor
    // must see the document assigned in the meantime, not the pointer as it was at the start.
    std::shared_ptr<CRWDocument>& document;
    ~StyleDocumentEnd() {
        if (document) document->Terminate();
    }
};

// The section's subsections in order.
std::vector<std::shared_ptr<CRWSubsection>> SubsectionsOf(CRWSection& section) {
    // Taken as a vector so that callers can pick a partner by index and start over from the first
    // one; the list itself counts from 1, the vector from 0.
    std::vector<std::shared_ptr<CRWSubsection>> subsections;
    const auto list = RWRequire(section.Subsections(), "subsections");
    for (int32_t position = 1; position <= list->Count(); ++position)
        subsections.push_back(RWRequire(list->ItemByIndex(position), "subsection"));
    return subsections;
}

// The layout's group levels in pre-order, outermost first.
std::vector<std::shared_ptr<CRWGroup>> LevelsOf(CRWLayout& layout) {
    // Stays empty for a layout without groups. ProcessGroups relies on that to choose the defaults
    // for a style without levels.
    std::vector<std::shared_ptr<CRWGroup>> levels;
    const auto groups = layout.Groups();
    if (!groups || groups->Count() == 0) return levels;
    std::shared_ptr<CRWGroupsIterator> iterator;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    groups->GetIterator(iterator, errorInfo, status);
    if (status == RWStatus::Failed) RWRaiseError(errorInfo);
    while (iterator->MoveNext()) levels.push_back(RWRequire(QueryInterface<CRWGroup>(iterator->Current()), "group level"));
    return levels;
}

// Calls `visit` with each field the subsection holds itself, back to front; stops when it answers
// false.
template <class Visit>
void ForEachOwnField(CRWSubsection& subsection, Visit&& visit) {
    std::shared_ptr<CRWFieldsIterator> iterator;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    RWRequire(subsection.Fields(), "fields")->GetIterator(0, iterator, errorInfo, status);
    if (status == RWStatus::Failed) RWRaiseError(errorInfo);
    while (iterator->MoveNext()) {
        const auto field = RWRequire(QueryInterfaceByClass<IRWField>(iterator->Current()), "field");
        // The pointer to the field lives for this step only, so a visitor that needs the field
        // after the walk must keep its ID, as FindKeyField and FormatFieldsOfType do.
        if (!visit(*field)) return;
    }
}

}  // namespace

RWStatus CRWAutostyle::ApplyAutostyle(CRWDocument& targetDocument, CRWLayout& targetLayout,
                                      const std::shared_ptr<IDocumentDefinition>& style, ErrorInfoPtr& errorInfo) {
    return Traced("ApplyAutostyle", errorInfo, [&] {
        // Declared first so that every return and throw below ends the style document, including
        // the early returns for a failed construction or load.
        StyleDocumentEnd end{styleDocument_};
        targetDocument_ = &targetDocument;
        targetLayout_ = &targetLayout;
        styleDefinition_ = style;
        const auto definition = QueryInterface<IDocumentDefinition2>(RWRequire(style, "style definition"));
        if (!definition) throw RWError(errors::TypeMismatch, "The style is no document definition");
        auto made = CRWDocument::Create();
        RWStatus step = RWStatus::Failed;
        made->Construct(nullptr, errorInfo, step);
        // Assigned before the status is checked, so the guard also ends a document whose
        // construction reported failure.
        styleDocument_ = made;
        if (step == RWStatus::Failed) return RWStatus::Failed;
        // Up to the end of the load nothing in the target has been changed, so these failures
        // return without opening an undo group or notifying the observers.
        styleDocument_->Load(targetDocument.VKBSession(), definition, false, errorInfo, step);
        if (step == RWStatus::Failed) return RWStatus::Failed;
        // Only the first layout of the style is read; further layouts in it have no effect.
        styleLayout_ = RWRequire(RWRequire(styleDocument_->Layouts(), "style layouts")->ItemByIndex(1), "style layout");
        RWStatus applied = RWStatus::Done;
        {
            // Puts all changes of one application under a single caption on the undo stack. The
            // block around it ends the group before the observers are notified.
            UndoGroup group(targetDocument.UndoStack(), RWRuntime::Current()->MessageService()->GetString(kCaption));
            const auto sections = RWRequire(styleLayout_->Sections(), "style sections");
            for (int32_t position = 1; applied == RWStatus::Done && position <= sections->Count(); ++position) {
                const auto section = RWRequire(sections->ItemByIndex(position), "style section");
                const auto type = section->SectionType();
                // Group bands can occur once per level, so matching them by section type would
                // always find the first one. ProcessGroups pairs them level by level instead.
                if (type == RWSectionType::GroupFooter || type == RWSectionType::GroupHeader) continue;
                applied = ProcessCoreSection(*section, errorInfo);
            }
            if (applied == RWStatus::Done) applied = ProcessGroups(errorInfo);
            if (applied == RWStatus::Done) applied = ProcessDocument(errorInfo);
        }
        // Whatever was changed marks the document dirty, also when a later step failed.
        if (changed_) {
            // After a failed step the notification reports into this spare object, so that
            // errorInfo still describes the step that failed first.
            ErrorInfoPtr notified;
            targetDocument.Observers()->OnModifySections(applied == RWStatus::Done ? errorInfo : notified, step);
            // A failed notification turns a successful application into a failed one, but a
            // successful notification does not hide an earlier failure.
            if (applied == RWStatus::Done) applied = step;
        }
        return applied;
    });
}

RWStatus CRWAutostyle::ProcessCoreSection(CRWSection& styleSection, ErrorInfoPtr& errorInfo) {
    return Traced("ProcessCoreSection", errorInfo, [&] {
        const auto type = styleSection.SectionType();
        const auto sections = RWRequire(targetLayout_->Sections(), "sections");
        for (int32_t position = 1; position <= sections->Count(); ++position) {
            const auto section = RWRequire(sections->ItemByIndex(position), "section");
            // The first target section of the same type is the partner and the search ends there.
            // When the target has none, the style section is passed over and the answer is still
            // Done.
            if (section->SectionType() == type) return ProcessSection(styleSection, *section, errorInfo);
        }
        return RWStatus::Done;
    });
}

RWStatus CRWAutostyle::ProcessGroups(ErrorInfoPtr& errorInfo) {
    return Traced("ProcessGroups", errorInfo, [&] {
        // Both lists are in pre-order, so levels are paired by their place in that order and not
        // by name or grouping.
        const auto partners = LevelsOf(*styleLayout_);
        const auto levels = LevelsOf(*targetLayout_);
        std::size_t counter = 0;
        for (const auto& level : levels) {
            const auto header = RWRequire(level->GroupHeader(), "group header");
            const auto footer = RWRequire(level->GroupFooter(), "group footer");
            // With no style level to copy from, both bands of every target level are formatted
            // from the style's defaults, fields included.
            if (partners.empty()) {
                for (const auto& band : {header, footer})
                    for (const auto& subsection : SubsectionsOf(*band))
                        if (FormatSubsectionFromDefaults(*subsection, errorInfo) == RWStatus::Failed)
                            return RWStatus::Failed;
                continue;
            }
            // Starts over when the target has more levels than the style: with 2 style levels, 5
            // target levels take partners 1, 2, 1, 2, 1. The counter runs from 1, hence the index
            // counter - 1.
            if (++counter > partners.size()) counter = 1;
            const auto& partner = partners[counter - 1];
            // The footer is tried only after the header succeeded, and both take the same style
            // level, so the two bands of a level match.
            if (ProcessSection(*RWRequire(partner->GroupHeader(), "style group header"), *header, errorInfo) ==
                    RWStatus::Failed ||
                ProcessSection(*RWRequire(partner->GroupFooter(), "style group footer"), *footer, errorInfo) ==
                    RWStatus::Failed)
                return RWStatus::Failed;
        }
        return RWStatus::Done;
    });
}

RWStatus CRWAutostyle::ProcessSection(CRWSection& styleSection, CRWSection& targetSection, ErrorInfoPtr& errorInfo) {
    return Traced("ProcessSection", errorInfo, [&] {
        const auto styles = SubsectionsOf(styleSection);
        // A style section without subsections has nothing to give: the target stays as it is.
        if (styles.empty()) return RWStatus::Done;
        std::size_t counter = 0;
        for (const auto& target : SubsectionsOf(targetSection)) {
            // Repeats the style's subsections as often as needed: 3 of them serve 4 target
            // subsections as 1, 2, 3, 1. When the target has fewer, the surplus style subsections
            // are not used.
            if (++counter > styles.size()) counter = 1;
            if (ProcessSubsection(*styles[counter - 1], *target, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        }
        return RWStatus::Done;
    });
}

RWStatus CRWAutostyle::ProcessSubsection(CRWSubsection& styleSubsection, CRWSubsection& targetSubsection,
                                         ErrorInfoPtr& errorInfo) {
    return Traced("ProcessSubsection", errorInfo, [&] {
        // The fill comes first; if it fails, the fields of this subsection are left as they are.
        if (ProcessSubsectionProperties(styleSubsection, targetSubsection, errorInfo) == RWStatus::Failed)
            return RWStatus::Failed;
        return ProcessFields(styleSubsection, targetSubsection, errorInfo);
    });
}

RWStatus CRWAutostyle::ProcessSubsectionProperties(CRWSubsection& styleSubsection, CRWSubsection& targetSubsection,
                                                   ErrorInfoPtr& errorInfo) {
    return Traced("ProcessSubsectionProperties", errorInfo, [&] {
        std::shared_ptr<IDefinitionNode> node;
        // The format is read from the style's definition tree, found by the subsection's key
        // there. A failed search returns before changed_ is set, since the target has not been
        // touched yet.
        if (RWFindVKBNode(*styleDocument_, kDefinitionTree, styleSubsection.COMKey(), node, errorInfo) ==
            RWStatus::Failed)
            return RWStatus::Failed;
        const auto format = RWRequire(node, "style subsection node")->Format();
        // Set before the load and not after it, so that a load that fails part way still leads to
        // the observers' notification.
        changed_ = true;
        RWStatus loaded = RWStatus::Failed;
        targetSubsection.LoadFromFormat(format, kFormatMode, errorInfo, loaded);
        return loaded;
    });
}

RWStatus CRWAutostyle::ProcessDocument(ErrorInfoPtr& errorInfo) {
    return Traced("ProcessDocument", errorInfo, [&] {
        auto& source = *RWRequire(styleDocument_->Properties(), "style document properties");
        auto& target = *RWRequire(targetDocument_->Properties(), "document properties");
        changed_ = true;
        // Calls each getter on the style's properties and the matching setter on the target's, in
        // table order.
        for (const auto& property : kStyledProperties) (target.*property.set)((source.*property.get)());
        target.SetDefaultGridStyle(source.DefaultGridStyle());
        return RWStatus::Done;
    });
}

RWStatus CRWAutostyle::ProcessFields(CRWSubsection& styleSubsection, CRWSubsection& targetSubsection,
                                     ErrorInfoPtr& errorInfo) {
    return Traced("ProcessFields", errorInfo, [&] {
        for (const auto& row : kStyledTypes)
            if (ProcessFieldType(styleSubsection, targetSubsection, row.fieldType, errorInfo) == RWStatus::Failed)
                return RWStatus::Failed;
        return RWStatus::Done;
    });
}

RWStatus CRWAutostyle::ProcessFieldType(CRWSubsection& styleSubsection, CRWSubsection& targetSubsection,
                                        int32_t fieldType, ErrorInfoPtr& errorInfo) {
    return Traced("ProcessFieldType", errorInfo, [&] {
        // A type the target lacks ends here, which spares the search for a key field and the
        // reading of its format.
        if (!DoesSubsectionContainField(targetSubsection, fieldType)) return RWStatus::Done;
        const auto key = FindKeyField(styleSubsection, fieldType);
        // The target has fields of this type but the style subsection offers no example of them,
        // so the style's default format stands in.
        if (!key) return FormatFieldsFromDefaults(targetSubsection, fieldType, errorInfo);
        return FormatFieldsFromKeyField(targetSubsection, *key, errorInfo);
    });
}

bool CRWAutostyle::DoesSubsectionContainField(CRWSubsection& subsection, int32_t fieldType) {
    return ReportAndSwallow(kClass, "DoesSubsectionContainField", false, [&] {
        bool found = false;
        ForEachOwnField(subsection, [&](IRWField& field) {
            found = static_cast<int32_t>(field.FieldType()) == fieldType;
            // Answering false ends the walk at the first match. This is needed for the result as
            // well as for speed, since a later field of another type would set found back to
            // false.
            return !found;
        });
        return found;
    });
}

// Picks the one field whose look stands for its type: the leftmost, among equals the topmost, then
// the one with the highest z-order. Of fields at left 10, top 50 and left 10, top 20, the second
// wins. On a complete tie the field visited first is kept.
std::shared_ptr<IRWField> CRWAutostyle::FindKeyField(CRWSubsection& subsection, int32_t fieldType) {
    return TracedReportAndSwallow(kClass, "FindKeyField", std::shared_ptr<IRWField>(), [&] {
        std::string id;
        double left = 0;
        double top = 0;
        int32_t zOrder = 0;
        ForEachOwnField(subsection, [&](IRWField& field) {
            if (static_cast<int32_t>(field.FieldType()) != fieldType) return true;
            const double fieldLeft = field.Left();
            const double fieldTop = field.Top();
            const int32_t fieldZOrder = field.ZOrder();
            // An empty ID means that nothing has been chosen yet, so the zeros that left, top and
            // zOrder start with are never compared with a real field.
            const bool better = id.empty() || fieldLeft < left ||
                                (fieldLeft == left && (fieldTop < top || (fieldTop == top && fieldZOrder > zOrder)));
            if (better) {
                id = field.ID();
                left = fieldLeft;
                top = fieldTop;
                zOrder = fieldZOrder;
            }
            return true;
        });
        return id.empty() ? nullptr : RWRequire(subsection.Fields(), "fields")->ItemByID(id);
    });
}

// The style is only read: the field group is looked up only for a key that is a field node of
// it, since asking a strip without one for its key would add one to the style's definition.
std::shared_ptr<IFormatObject> CRWAutostyle::KeyFormat(IRWField& keyField) {
    ErrorInfoPtr errorInfo;
    // A selector's key names its control, whose format is its own.
    if (auto* selector = dynamic_cast<CRWFieldSelector*>(&keyField)) {
        // Selectors must be dealt with before the test below: IsPlainFieldNode is false for them
        // too and would send them to the search for a node of their own.
        const auto control = RWRequire(selector->GetControlDefinition(), "key selector's control");
        return RWRequire(control->FormatByIndex(1), "key selector's format");
    }
    // Grid/graphs and panel stacks are nodes of their own, not field nodes of the group.
    if (!IsPlainFieldNode(keyField)) {
        // This method returns a format and no status, so a failed search is raised; the trace
        // around FormatFieldsFromKeyField, its caller, receives it.
        std::shared_ptr<IDefinitionNode> own;
        if (RWFindVKBNode(*styleDocument_, kDefinitionTree, keyField.COMKey(), own, errorInfo) == RWStatus::Failed)
            RWRaiseError(errorInfo);
        return RWRequire(own, "key field's node")->Format();
    }
    const auto home = RWRequire(keyField.Subsection(), "key field's subsection");
    std::shared_ptr<IDefinitionNode> group;
    // Plain fields take two steps: first the field group's node by the subsection's group key,
    // then the field's own node inside that group by the field's key.
    if (RWFindVKBNode(*styleDocument_, kDefinitionTree, home->COMFieldGroupKey(), group, errorInfo) ==
        RWStatus::Failed)
        RWRaiseError(errorInfo);
    const auto fields = RWRequire(QueryInterface<IThresholdsOwner>(RWRequire(group, "style field group")),
                                  "style field group")->FieldNodes();
    const auto node = RWRequire(fields, "style field nodes")->Item(Variant(keyField.COMKey()));
    return RWRequire(QueryInterface<IFormatOwnerNode>(node), "key field's node")->Format();
}

RWStatus CRWAutostyle::FormatFieldsFromKeyField(CRWSubsection& targetSubsection, IRWField& keyField,
                                                ErrorInfoPtr& errorInfo) {
    return Traced("FormatFieldsFromKeyField", errorInfo, [&] {
        const auto format = KeyFormat(keyField);
        // FindKeyField matched on the type, so the key's own type is also the type of the target
        // fields to format.
        const int32_t keyType = static_cast<int32_t>(keyField.FieldType());
        std::shared_ptr<IServerObject> gridStyle;
        if (keyType == kGridGraph) {
            // These are the records of the style's subsection, not the target's; the index found
            // below is valid in this table only.
            const auto keyData = RWRequire(RWRequire(keyField.Subsection(), "key field's subsection")->Fields(),
                                           "key field's fields")->Data();
            int32_t keyIndex = -1;
            RWStatus found = RWStatus::Failed;
            RWRequire(keyData, "key field's records")->GetIndex(keyField.ID(), keyIndex, errorInfo, found);
            if (found == RWStatus::Failed) return RWStatus::Failed;
            // The autostyle chosen for the key grid itself goes first; without one, the default
            // grid style of the style document is used.
            gridStyle = keyData->SelectedAutostyleID(keyIndex);
            if (!gridStyle) gridStyle = RWRequire(styleDocument_->Properties(), "style properties")->DefaultGridStyle();
        }
        return FormatFieldsOfType(targetSubsection, keyType, format, gridStyle, errorInfo);
    });
}

RWStatus CRWAutostyle::FormatSubsectionFromDefaults(CRWSubsection& subsection, ErrorInfoPtr& errorInfo) {
    return Trapped(kClass, "FormatSubsectionFromDefaults", errorInfo, [&] {
        if (FormatSubsectionPropertiesFromDefaults(subsection, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        // Types are not checked for presence here: for a type the subsection lacks,
        // FormatFieldsOfType collects no IDs and changes nothing.
        for (const auto& row : kStyledTypes)
            if (FormatFieldsFromDefaults(subsection, row.fieldType, errorInfo) == RWStatus::Failed)
                return RWStatus::Failed;
        return RWStatus::Done;
    });
}

RWStatus CRWAutostyle::FormatSubsectionPropertiesFromDefaults(CRWSubsection& subsection, ErrorInfoPtr& errorInfo) {
    return Trapped(kClass, "FormatSubsectionPropertiesFromDefaults", errorInfo, [&] {
        // Default formats come from the style definition itself, whereas key formats are looked up
        // in the document loaded from it.
        const auto format = styleDefinition_->DefaultFormat(kSubsectionFillKind);
        changed_ = true;
        RWStatus loaded = RWStatus::Failed;
        subsection.LoadFromFormat(format, kFormatMode, errorInfo, loaded);
        return loaded;
    });
}

RWStatus CRWAutostyle::FormatFieldsFromDefaults(CRWSubsection& subsection, int32_t fieldType, ErrorInfoPtr& errorInfo) {
    return Trapped(kClass, "FormatFieldsFromDefaults", errorInfo, [&] {
        const int32_t kind = DefaultFormatKindOf(fieldType);
        const auto format = kind == 0 ? nullptr : styleDefinition_->DefaultFormat(kind);
        // There is no key grid to ask on this path, so the style document's default is the only
        // source of a grid style; other types pass null.
        const auto gridStyle = fieldType == kGridGraph
                                   ? RWRequire(styleDocument_->Properties(), "style properties")->DefaultGridStyle()
                                   : nullptr;
        return FormatFieldsOfType(subsection, fieldType, format, gridStyle, errorInfo);
    });
}

RWStatus CRWAutostyle::FormatFieldsOfType(CRWSubsection& subsection, int32_t fieldType,
                                          const std::shared_ptr<IFormatObject>& format,
                                          const std::shared_ptr<IServerObject>& gridStyle, ErrorInfoPtr& errorInfo) {
    // This method sets no trap of its own: what RWRequire raises here passes to the FormatFields
    // method that called it, which has one.
    const auto data = RWRequire(RWRequire(subsection.Fields(), "fields")->Data(), "field records");
    // The IDs are gathered in full before any field is formatted, so the walk is over by the time
    // records start to change.
    std::vector<std::string> ids;
    ForEachOwnField(subsection, [&](IRWField& field) {
        if (static_cast<int32_t>(field.FieldType()) == fieldType) ids.push_back(field.ID());
        return true;
    });
    for (const auto& id : ids) {
        int32_t index = -1;
        RWStatus step = RWStatus::Failed;
        // The row is looked up again for each ID right before its use, so no index is carried over
        // from one formatted field to the next.
        data->GetIndex(id, index, errorInfo, step);
        if (step == RWStatus::Failed) return RWStatus::Failed;
        changed_ = true;
        data->LoadFromFormat(index, format, kFormatMode, errorInfo, step);
        if (step == RWStatus::Failed) return RWStatus::Failed;
        // Grids get their autostyle as a second step, after the general format has been loaded
        // into the same row. Without a grid style the loaded format is all they receive.
        if (fieldType == kGridGraph && gridStyle)
            RWRequire(QueryInterface<IAutostyle>(gridStyle), "grid autostyle")->ApplyToTemplate(data->Template(index));
    }
    return RWStatus::Done;
}

}  // namespace rw
