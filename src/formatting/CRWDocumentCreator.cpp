/*
 * Builds an empty report definition on the server and, separately, writes a fixed table of default
 * formatting into a definition. The methods do their work inside RunTraced, which receives the
 * caller's error info and status. CreateEmptyDocument lays out page header, content tree and page
 * footer in that order, sending the content sections through CreateLeafNode and the page sections
 * straight to AddSubsection. PopulateDefaults is independent of it: it walks the table and passes
 * each entry to WriteDefault. The table is the one thing kept between calls, and it does not
 * change once built.
 */
#include "formatting/CRWDocumentCreator.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/RWRuntime.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "properties/modRWPropSets.h"
#include "reportwriting/IMessageService.h"
#include "reportwriting/server/IDocumentDefinition.h"
#include "reportwriting/server/IServerSession.h"
#include "reportwriting/server/ServerConstants.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWDocumentCreator";
constexpr int32_t kNewDefinitionMode = 3;

// How a default value goes into its property.
enum class Write {
    Value,     // the value as it stands
    Reset,     // the property back to its own default
    Checked,   // the value, or a reset when it equals the default
};

// The two names are views and own no text, so whatever they refer to must outlive the table. The
// string literals used below do.
struct DefaultValue {
    std::string_view set;
    std::string_view property;
    Variant value;
    Write how = Write::Value;
    int32_t textId = 0;  // not 0: the value is the message text of that resource
};

// `kind` selects the default format object in PopulateDefaults, and the values are then written in
// vector order.
struct DefaultFormat {
    int32_t kind;
    std::vector<DefaultValue> values;
};

// The default formatting of new definitions, by default object in the order written.
const std::vector<DefaultFormat>& DefaultFormats() {
    const Variant white(int32_t{16777215});  // 0xFFFFFF
    const Variant solid(int32_t{1});
    const Variant zero(int32_t{0});
    // Gives a fresh vector at each call, so several formats can splice in the same four border
    // rows.
    const auto noBorders = [&] {
        return std::vector<DefaultValue>{{"FormattingBorder", "BottomStyle", zero},
                                         {"FormattingBorder", "TopStyle", zero},
                                         {"FormattingBorder", "LeftStyle", zero},
                                         {"FormattingBorder", "RightStyle", zero}};
    };
    // A braced list of rows cannot take in the vector from noBorders, so the parts are appended
    // one after another. Kind 4, for example, joins 3 fill rows, 4 border rows and 3 size rows
    // into 10, in that order.
    const auto join = [](std::initializer_list<std::vector<DefaultValue>> parts) {
        std::vector<DefaultValue> all;
        for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    // Built at the first call and shared from then on. The font rows hold only the resource ids
    // 2427 and 2428, so their text is not frozen here but fetched each time a definition is
    // populated.
    static const std::vector<DefaultFormat> formats = {
        {4, join({{{"FormattingPatterns", "FillColor", white},
                   {"FormattingPatterns", "FillStyle", solid},
                   {"FormattingPatterns", "GradientColor", white}},
                  noBorders(),
                  {{"FormattingSize", "Height", Variant(0.5)},
                   {"FormattingSize", "HeightMode", Variant(int32_t{2})},
                   {"FormattingSize", "WidthMode", Variant(int32_t{2})}}})},
        {3, join({{{"FormattingPatterns", "FillColor", white}, {"FormattingPatterns", "FillStyle", solid}},
                  noBorders(),
                  {{"FormattingSize", "Height", Variant(0.5)},
                   {"FormattingSize", "HeightMode", zero},
                   {"FormattingSize", "Width", Variant(0.5)},
                   {"FormattingSize", "WidthMode", zero}}})},
        {5,
         {{"FormattingPatterns", "FillColor", white},
          {"FormattingSize", "Width", Variant(1.0)},
          {"FormattingSize", "WidthMode", zero},
          {"FormattingSize", "Height", Variant(0.0)},
          {"FormattingSize", "LineOrientation", zero}}},
        {6,
         {{"FormattingPatterns", "FillColor", white},
          {"FormattingPatterns", "FillStyle", solid},
          {"FormattingSize", "Height", Variant(0.5)},
          {"FormattingSize", "WidthMode", zero},
          {"FormattingSize", "HeightMode", zero}}},
        {2, join({{{"FormattingAppearance", "HideDuplicates", Variant(false)},
                   {"FormattingPatterns", "FillColor", white},
                   {"FormattingPatterns", "FillStyle", solid}},
                  noBorders(),
                  {{"FormattingAlignment", "Horizontal", zero},
                   {"FormattingAlignment", "TextWrap", Variant(true)},
                   {"FormattingFont", "Name", Variant(), Write::Value, 2427},
                   {"FormattingFont", "Size", Variant(), Write::Value, 2428},
                   {"FormattingNumber", "Category", Variant(), Write::Reset},
                   {"FormattingSize", "Height", Variant(0.2)},
                   {"FormattingSize", "WidthMode", zero},
                   {"FormattingSize", "HeightMode", Variant(int32_t{2})}}})},
        {7,
         {{"FormattingPatterns", "FillStyle", solid},
          {"FormattingSize", "CanShrink", Variant(false), Write::Checked},
          {"FormattingSection", "HideIfEmpty", Variant(true), Write::Checked}}},
    };
    return formats;
}

// Each link of the chain is required separately, so a missing object, collection or set raises
// under its own name instead of being dereferenced.
std::shared_ptr<IPropertySet> SetOf(const std::shared_ptr<IServerObject>& object, std::string_view name) {
    return RWRequire(RWRequire(RWRequire(object, "format object")->PropertySets(), "property sets")->Item(name),
                     "property set");
}

// Writes one default; a value that cannot be written raises.
void WriteDefault(const std::shared_ptr<IServerObject>& format, const DefaultValue& entry) {
    const auto set = SetOf(format, entry.set);
    // A text id other than 0 wins over `value`, which is why the font rows can leave theirs empty.
    // With id 0 the message service is not asked for anything.
    const Variant value =
        entry.textId ? Variant(RWRuntime::Current()->MessageService()->GetString(entry.textId)) : entry.value;
    switch (entry.how) {
        case Write::Value:
            RWRequire(set->Item(entry.property), "property")->SetValue(value);
            return;
        // The entry's value plays no part here, so a Reset row may carry an empty one.
        case Write::Reset:
            RWRequire(set->Item(entry.property), "property")->SetUseDefault(true);
            return;
        case Write::Checked:
            // This helper answers with a flag where the other two cases raise. Turning false into
            // an exception makes a failed write stop PopulateDefaults in the same way.
            if (!RWSaveVKBPropertyValue(set, entry.property, value)) {
                throw RWError(errors::InvalidProcedureCall, "The default " + std::string(entry.set) + "." +
                                                                std::string(entry.property) + " was not written");
            }
            return;
    }
}

// A subsection as the last child of `parent`, with "Expanded" set to the flag.
void AddSubsection(const std::shared_ptr<IDocumentDefinition2>& definition,
                   const std::shared_ptr<IDefinitionNode>& parent, bool expanded) {
    // The parent is asked for its node list interface because that is what AddSectionNode takes as
    // the place to add to.
    const auto subsection = RWRequire(definition->AddSectionNode(QueryInterface<ISectionNodeList>(parent),
                                                                 server::kSectionSubsection),
                                      "subsection node");
    // "Expanded" belongs to the node's format, not to the node, so the format is fetched after the
    // node exists.
    const auto format = QueryInterface<IServerObject>(RWGetNodeFormat(definition, subsection));
    RWRequire(SetOf(format, "FormattingSection")->Item("Expanded"), "property")->SetValue(Variant(expanded));
}

}  // namespace

// There is nothing to prepare; the call only reports Done.
void CRWDocumentCreator::Initialize(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Initialize", errorInfo, status, [] { return RWStatus::Done; });
}

void CRWDocumentCreator::CreateEmptyDocument(const std::shared_ptr<IServerSession>& session,
                                             std::shared_ptr<IDocumentDefinition2>& definition,
                                             ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "CreateEmptyDocument", errorInfo, status, [&] {
        if (definition) return RWStatus::Done;
        // Built aside: a definition that failed half-way is never handed back.
        const auto object = RWRequire(RWRequire(session, "server session")->ObjectSource(), "object source")
                                ->NewObject(server::kTypeDocument, 0, nullptr);
        const auto made = QueryInterface<IDocumentDefinition2>(RWRequire(object, "document definition"));
        // The definition is prepared before its first tree is created.
        RWRequire(QueryInterface<IDefinitionSource>(RWRequire(made, "document definition")), "definition source")
            ->Prepare(kNewDefinitionMode);

        // The page header's own root takes the subsection directly, with no leaf section between
        // them. The page footer is built the same way.
        AddSubsection(made, made->CreateTree(server::kTreePageHeader, server::kSectionPageHeader), false);

        const auto root =
            QueryInterface<ISectionNodeList>(made->CreateTree(server::kTreeContent, server::kSectionContainer));
        // The caller's `errorInfo` is passed on, so details of a failed section reach the caller.
        // The status starts as Failed, so a section counts as added only once CreateLeafNode has
        // said so.
        const auto leaf = [&](const std::shared_ptr<ISectionNodeList>& parent, int32_t type, bool expanded) {
            RWStatus leafStatus = RWStatus::Failed;
            CreateLeafNode(made, parent, type, expanded, errorInfo, leafStatus);
            return leafStatus != RWStatus::Failed;
        };
        // Returns Failed rather than raising, because the nested call has already dealt with the
        // error.
        if (!leaf(root, server::kSectionReportHeader, false)) return RWStatus::Failed;
        // The body gets no subsection of its own; it only holds the three detail sections. Should
        // it lack the node list interface, the parent check in CreateLeafNode catches the null.
        const auto body = QueryInterface<ISectionNodeList>(made->AddSectionNode(root, server::kSectionBody));
        // Nodes are appended, so this order is the order in the tree: header, detail, footer.
        for (const int32_t type : {server::kSectionDetailHeader, server::kSectionDetail, server::kSectionDetailFooter}) {
            if (!leaf(body, type, true)) return RWStatus::Failed;
        }
        // Has to follow the body, since it is added as the root's last child.
        if (!leaf(root, server::kSectionReportFooter, false)) return RWStatus::Failed;

        AddSubsection(made, made->CreateTree(server::kTreePageFooter, server::kSectionPageFooter), false);
        // The caller's pointer is set only here, after the last step that can fail.
        definition = made;
        return RWStatus::Done;
    });
}

void CRWDocumentCreator::CreateLeafNode(const std::shared_ptr<IDocumentDefinition2>& definition,
                                        const std::shared_ptr<ISectionNodeList>& parent, int32_t sectionType,
                                        bool expanded, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "CreateLeafNode", errorInfo, status, [&] {
        // Both arguments are checked before the server is asked for a node, so a missing one
        // leaves the definition unchanged.
        const auto section = RWRequire(RWRequire(definition, "document definition")
                                           ->AddSectionNode(RWRequire(parent, "parent node"), sectionType),
                                       "section node");
        AddSubsection(definition, section, expanded);
        return RWStatus::Done;
    });
}

void CRWDocumentCreator::PopulateDefaults(const std::shared_ptr<IDocumentDefinition>& definition,
                                          ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "PopulateDefaults", errorInfo, status, [&] {
        // Checked once before the loop, which calls through the pointer for each kind.
        RWRequire(definition, "document definition");
        for (const auto& entry : DefaultFormats()) {
            // A format that is missing or lacks the interface is caught by SetOf when its first
            // value is written.
            const auto format = QueryInterface<IServerObject>(definition->DefaultFormat(entry.kind));
            // An exception from here leaves both loops. If a value of kind 5 fails, kinds 4 and 3
            // are already complete and kinds 6, 2 and 7 are untouched.
            for (const auto& value : entry.values) WriteDefault(format, value);
        }
        return RWStatus::Done;
    });
}

}  // namespace rw
