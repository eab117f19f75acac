#include "fields/CRWFieldsFace.h"

#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "data/CRWDatasetFace.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "fields/simple/CRWFieldKind.h"
#include "reportwriting/IZEPRWField.h"
#include "reportwriting/IZEPRWFieldGridGraph.h"
#include "reportwriting/IZEPRWFieldHTML.h"
#include "reportwriting/IZEPRWFieldImage.h"
#include "reportwriting/IZEPRWFieldLine.h"
#include "reportwriting/IZEPRWFieldPanel.h"
#include "reportwriting/IZEPRWFieldPanelStack.h"
#include "reportwriting/IZEPRWFieldSelector.h"
#include "reportwriting/IZEPRWFieldShape.h"
#include "reportwriting/IZEPRWFieldText.h"

namespace rw {

std::shared_ptr<IZEPRWField> CRWFieldsFace::FaceOf(int32_t row) {
    const auto field = std::dynamic_pointer_cast<CRWFieldKind>(fields_->ItemByIndex(row));
    if (!field) throw RWError(errors::InvalidProcedureCall, "The new field has no host face yet");
    return field->Face();
}

template <class Face, class Adding>
std::shared_ptr<Face> CRWFieldsFace::Added(Adding&& adding) {
    return HostPlain([&] {
        ErrorInfoPtr errorInfo;
        int32_t row = -1;
        if (adding(row, errorInfo) == RWStatus::Failed) RWRaiseError(errorInfo);
        return RWRequire(QueryInterface<Face>(FaceOf(row)), "field face");
    });
}

std::shared_ptr<IZEPRWField> CRWFieldsFace::Add(int32_t fieldType, double left, double top, double width,
                                                double height) {
    switch (static_cast<RWFieldType>(fieldType)) {
        case RWFieldType::GridGraph:
            return Added<IZEPRWFieldGridGraph>([&](int32_t& row, ErrorInfoPtr& errorInfo) {
                       return fields_->AddGridGraph(left, top, width, height, row, errorInfo);
                   })->FieldInfo();
        case RWFieldType::HTML:
            return AddHTML(left, top, width, height)->FieldInfo();
        case RWFieldType::Image:
            return AddImage(std::string(), left, top, width, height)->FieldInfo();
        case RWFieldType::Line:
            return width > height ? AddLine(left, top, 0, width)->FieldInfo() : AddLine(left, top, 1, height)->FieldInfo();
        case RWFieldType::Panel:
            return AddPanel(left, top, width, height)->FieldInfo();
        case RWFieldType::PanelStack:
            return AddPanelStack(left, top, width, height)->FieldInfo();
        case RWFieldType::Selector:
            return AddSelector(left, top, width, height)->FieldInfo();
        case RWFieldType::Shape:
            return AddShape(left, top, width, height)->FieldInfo();
        case RWFieldType::Text:
            return AddText(std::string(), left, top, width, height)->FieldInfo();
        default:
            return HostPlain([&]() -> std::shared_ptr<IZEPRWField> {
                throw RWError(errors::InvalidProcedureCall, "Fields of type " + std::to_string(fieldType) +
                                                                " cannot be added here");
            });
    }
}

namespace {
// The dataset behind a host's dataset face; null for none or a foreign object, which the adders
// refuse.
std::shared_ptr<CRWDataset> DatasetOf(const std::shared_ptr<IZEPRWDataset>& dataset) {
    const auto face = std::dynamic_pointer_cast<CRWDatasetFace>(dataset);
    return face ? face->Dataset() : nullptr;
}
}  // namespace

std::shared_ptr<IZEPRWFieldGridGraph> CRWFieldsFace::AddGridGraphFromDataset(const std::shared_ptr<IZEPRWDataset>& dataset,
                                                                             bool copyTemplate, double left, double top,
                                                                             double width, double height) {
    return Added<IZEPRWFieldGridGraph>([&](int32_t& row, ErrorInfoPtr& errorInfo) {
        return fields_->AddGridGraphFromDataset(DatasetOf(dataset), copyTemplate, left, top, width, height, row,
                                                errorInfo);
    });
}

std::shared_ptr<IZEPRWFieldGridGraph> CRWFieldsFace::AddGridGraphFromUnits(
    const std::shared_ptr<IZEPRWDataset>& dataset, const std::shared_ptr<IServerObjectList>& templateUnits, double left,
    double top, double width, double height) {
    return Added<IZEPRWFieldGridGraph>([&](int32_t& row, ErrorInfoPtr& errorInfo) {
        return fields_->AddGridGraphFromUnits(DatasetOf(dataset), templateUnits, left, top, width, height, row,
                                              errorInfo);
    });
}

std::shared_ptr<IZEPRWFieldGridGraph> CRWFieldsFace::AddGridGraphLinked(const std::shared_ptr<IZEPRWDataset>& dataset,
                                                                        double left, double top, double width,
                                                                        double height) {
    return Added<IZEPRWFieldGridGraph>([&](int32_t& row, ErrorInfoPtr& errorInfo) {
        return fields_->AddGridGraphLinked(DatasetOf(dataset), left, top, width, height, row, errorInfo);
    });
}

std::shared_ptr<IZEPRWFieldHTML> CRWFieldsFace::AddHTML(double left, double top, double width, double height) {
    return Added<IZEPRWFieldHTML>([&](int32_t& row, ErrorInfoPtr& errorInfo) {
        return fields_->AddHTML(left, top, width, height, row, errorInfo);
    });
}

std::shared_ptr<IZEPRWFieldImage> CRWFieldsFace::AddImage(const std::string& source, double left, double top,
                                                          double width, double height) {
    return Added<IZEPRWFieldImage>([&](int32_t& row, ErrorInfoPtr& errorInfo) {
        return fields_->AddImage(source, left, top, width, height, row, errorInfo);
    });
}

std::shared_ptr<IZEPRWFieldLine> CRWFieldsFace::AddLine(double left, double top, int32_t orientation, double length) {
    return Added<IZEPRWFieldLine>([&](int32_t& row, ErrorInfoPtr& errorInfo) {
        return fields_->AddLine(left, top, orientation, length, row, errorInfo);
    });
}

std::shared_ptr<IZEPRWFieldPanel> CRWFieldsFace::AddPanel(double left, double top, double width, double height) {
    return Added<IZEPRWFieldPanel>([&](int32_t& row, ErrorInfoPtr& errorInfo) {
        return fields_->AddPanel(left, top, width, height, row, errorInfo);
    });
}

std::shared_ptr<IZEPRWFieldPanelStack> CRWFieldsFace::AddPanelStack(double left, double top, double width,
                                                                    double height) {
    return Added<IZEPRWFieldPanelStack>([&](int32_t& row, ErrorInfoPtr& errorInfo) {
        return fields_->AddPanelStack(left, top, width, height, row, errorInfo);
    });
}

std::shared_ptr<IZEPRWFieldSelector> CRWFieldsFace::AddSelector(double left, double top, double width,
                                                                double height) {
    return AddSelector2(left, top, width, height, 0, 0, 0);
}

std::shared_ptr<IZEPRWFieldSelector> CRWFieldsFace::AddSelector2(double left, double top, double width, double height,
                                                                 int32_t style, int32_t flashStyle,
                                                                 int32_t orientation) {
    return Added<IZEPRWFieldSelector>([&](int32_t& row, ErrorInfoPtr& errorInfo) {
        return fields_->AddSelector(left, top, width, height, style, flashStyle, orientation, row, errorInfo);
    });
}

std::shared_ptr<IZEPRWFieldShape> CRWFieldsFace::AddShape(double left, double top, double width, double height) {
    return AddShape2(left, top, width, height, false);
}

std::shared_ptr<IZEPRWFieldShape> CRWFieldsFace::AddShape2(double left, double top, double width, double height,
                                                           bool roundedCorners) {
    return Added<IZEPRWFieldShape>([&](int32_t& row, ErrorInfoPtr& errorInfo) {
        return fields_->AddShape(left, top, width, height, roundedCorners, row, errorInfo);
    });
}

std::shared_ptr<IZEPRWFieldText> CRWFieldsFace::AddText(const std::string& text, double left, double top,
                                                        double width, double height) {
    return Added<IZEPRWFieldText>([&](int32_t& row, ErrorInfoPtr& errorInfo) {
        return fields_->AddText(text, left, top, width, height, row, errorInfo);
    });
}

std::shared_ptr<IZEPRWFieldText> CRWFieldsFace::AddText2(const std::string& text, int32_t horizontalAlignment,
                                                         double left, double top, double width, double height) {
    return Added<IZEPRWFieldText>([&](int32_t& row, ErrorInfoPtr& errorInfo) {
        return fields_->AddText2(text, horizontalAlignment, left, top, width, height, row, errorInfo);
    });
}

int32_t CRWFieldsFace::Count() {
    return HostPlain([&] { return fields_->Count(); });
}

bool CRWFieldsFace::Exists(const std::string& key) {
    return HostPlain([&] { return fields_->Exists(key); });
}

std::shared_ptr<IZEPIterator> CRWFieldsFace::GetIterator(int32_t direction) {
    return HostPlain([&]() -> std::shared_ptr<IZEPIterator> {
        std::shared_ptr<CRWFieldsIterator> iterator;
        HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) {
            fields_->GetIterator(direction, iterator, errorInfo, status);
        });
        return iterator;
    });
}

std::shared_ptr<IZEPRWField> CRWFieldsFace::Item(const std::string& key) {
    return HostPlain([&] {
        if (!fields_->Exists(key)) throw RWError(errors::InvalidProcedureCall, "No field " + key + " here");
        int32_t row = -1;
        HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) {
            RWRequire(fields_->Data(), "field records")->GetIndex(key, row, errorInfo, status);
        });
        return FaceOf(row);
    });
}

void CRWFieldsFace::Remove(const std::string& key) {
    HostPlain([&] {
        if (!fields_->Exists(key)) throw RWError(errors::InvalidProcedureCall, "No field " + key + " here");
        int32_t row = -1;
        HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) {
            RWRequire(fields_->Data(), "field records")->GetIndex(key, row, errorInfo, status);
        });
        ErrorInfoPtr errorInfo;
        if (fields_->Remove(row, true, errorInfo) == RWStatus::Failed) RWRaiseError(errorInfo);
    });
}

}  // namespace rw
