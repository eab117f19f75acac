#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/RWModelFace.h"
#include "reportwriting/IZEPRWFields.h"

namespace rw {

class CRWFields;

// A field collection as the host sees it: each member goes to the collection's own and raises
// its failure as a ComError; a new field comes back as its kind's face.
class CRWFieldsFace : public IZEPRWFields, public RWModelFace<CRWFields> {
public:
    using RWModelFace::RWModelFace;

    std::shared_ptr<IZEPRWField> Add(int32_t fieldType, double left, double top, double width,
                                     double height) override;
    std::shared_ptr<IZEPRWFieldGridGraph> AddGridGraphFromDataset(const std::shared_ptr<IZEPRWDataset>& dataset,
                                                                  bool copyTemplate, double left, double top,
                                                                  double width, double height) override;
    std::shared_ptr<IZEPRWFieldGridGraph> AddGridGraphFromUnits(const std::shared_ptr<IZEPRWDataset>& dataset,
                                                                const std::shared_ptr<IServerObjectList>& templateUnits,
                                                                double left, double top, double width,
                                                                double height) override;
    std::shared_ptr<IZEPRWFieldGridGraph> AddGridGraphLinked(const std::shared_ptr<IZEPRWDataset>& dataset, double left,
                                                             double top, double width, double height) override;
    std::shared_ptr<IZEPRWFieldHTML> AddHTML(double left, double top, double width, double height) override;
    std::shared_ptr<IZEPRWFieldImage> AddImage(const std::string& source, double left, double top, double width,
                                               double height) override;
    std::shared_ptr<IZEPRWFieldLine> AddLine(double left, double top, int32_t orientation, double length) override;
    std::shared_ptr<IZEPRWFieldPanel> AddPanel(double left, double top, double width, double height) override;
    std::shared_ptr<IZEPRWFieldPanelStack> AddPanelStack(double left, double top, double width,
                                                         double height) override;
    std::shared_ptr<IZEPRWFieldSelector> AddSelector(double left, double top, double width, double height) override;
    std::shared_ptr<IZEPRWFieldSelector> AddSelector2(double left, double top, double width, double height,
                                                      int32_t style, int32_t flashStyle, int32_t orientation) override;
    std::shared_ptr<IZEPRWFieldShape> AddShape(double left, double top, double width, double height) override;
    std::shared_ptr<IZEPRWFieldShape> AddShape2(double left, double top, double width, double height,
                                                bool roundedCorners) override;
    std::shared_ptr<IZEPRWFieldText> AddText(const std::string& text, double left, double top, double width,
                                             double height) override;
    std::shared_ptr<IZEPRWFieldText> AddText2(const std::string& text, int32_t horizontalAlignment, double left,
                                              double top, double width, double height) override;
    int32_t Count() override;
    bool Exists(const std::string& key) override;
    std::shared_ptr<IZEPIterator> GetIterator(int32_t direction) override;
    std::shared_ptr<IZEPRWField> Item(const std::string& key) override;
    void Remove(const std::string& key) override;

private:
    // The face of the field at `row`; raises when it has none.
    static std::shared_ptr<IZEPRWField> FaceOf(CRWFields& fields, int32_t row);
    // The row of the field `key` of the collection; raises 5 for a key that is no field of it.
    static int32_t RowOf(CRWFields& fields, const std::string& key);
    // Runs an adding member `adding(fields, row, errorInfo)` and answers the new field's face as
    // `Face`.
    template <class Face, class Adding>
    std::shared_ptr<Face> Added(Adding&& adding);
};

}  // namespace rw
