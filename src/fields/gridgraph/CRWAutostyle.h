#pragma once

#include <cstdint>
#include <memory>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/server/IDocumentDefinition.h"

namespace rw {

class CRWDocument;
class CRWLayout;
class CRWSection;
class CRWSubsection;
class IRWField;
class IFormatObject;

// Applies a style document (a document definition on the server) to a layout of a document: the
// fill of every subsection, the formatting of each styled field kind from one key field of the
// style (or the style's default formats), the grid/graphs' autostyles and ten document
// properties. One application per object.
class CRWAutostyle {
public:
    // Styles `targetLayout` of `targetDocument` with `style`. Only the document properties are
    // recorded, in one undo group; one OnModifySections follows any application that changed
    // something, also one that then failed. A style that is no document definition or does not
    // load: status 3 with `errorInfo`, the target untouched. The style document is terminated on
    // every path.
    RWStatus ApplyAutostyle(CRWDocument& targetDocument, CRWLayout& targetLayout,
                            const std::shared_ptr<IDocumentDefinition>& style, ErrorInfoPtr& errorInfo);

private:
    RWStatus ProcessCoreSection(CRWSection& styleSection, ErrorInfoPtr& errorInfo);
    RWStatus ProcessGroups(ErrorInfoPtr& errorInfo);
    RWStatus ProcessSection(CRWSection& styleSection, CRWSection& targetSection, ErrorInfoPtr& errorInfo);
    RWStatus ProcessSubsection(CRWSubsection& styleSubsection, CRWSubsection& targetSubsection,
                               ErrorInfoPtr& errorInfo);
    RWStatus ProcessSubsectionProperties(CRWSubsection& styleSubsection, CRWSubsection& targetSubsection,
                                         ErrorInfoPtr& errorInfo);
    RWStatus ProcessDocument(ErrorInfoPtr& errorInfo);
    RWStatus ProcessFields(CRWSubsection& styleSubsection, CRWSubsection& targetSubsection, ErrorInfoPtr& errorInfo);
    RWStatus ProcessFieldType(CRWSubsection& styleSubsection, CRWSubsection& targetSubsection, int32_t fieldType,
                              ErrorInfoPtr& errorInfo);
    // False on a failure, which is reported.
    bool DoesSubsectionContainField(CRWSubsection& subsection, int32_t fieldType);
    // The field of the type nearest the top left (ties: the one in front); null when none or on a
    // failure, which is reported.
    std::shared_ptr<IRWField> FindKeyField(CRWSubsection& subsection, int32_t fieldType);
    RWStatus FormatFieldsFromKeyField(CRWSubsection& targetSubsection, IRWField& keyField, ErrorInfoPtr& errorInfo);
    RWStatus FormatSubsectionFromDefaults(CRWSubsection& subsection, ErrorInfoPtr& errorInfo);
    RWStatus FormatSubsectionPropertiesFromDefaults(CRWSubsection& subsection, ErrorInfoPtr& errorInfo);
    RWStatus FormatFieldsFromDefaults(CRWSubsection& subsection, int32_t fieldType, ErrorInfoPtr& errorInfo);

    // Loads `format` in mode 2 into every field of the type that `subsection` holds itself, then
    // gives each grid/graph's template `gridStyle` when there is one.
    RWStatus FormatFieldsOfType(CRWSubsection& subsection, int32_t fieldType,
                                const std::shared_ptr<IFormatObject>& format,
                                const std::shared_ptr<IServerObject>& gridStyle, ErrorInfoPtr& errorInfo);
    // The key field's format in the style definition; raises when it cannot be found.
    std::shared_ptr<IFormatObject> KeyFormat(IRWField& keyField);

    CRWDocument* targetDocument_ = nullptr;
    CRWLayout* targetLayout_ = nullptr;
    std::shared_ptr<CRWDocument> styleDocument_;
    std::shared_ptr<CRWLayout> styleLayout_;
    std::shared_ptr<IDocumentDefinition> styleDefinition_;
    bool changed_ = false;  // something of the target was changed
};

}  // namespace rw
