#pragma once

#include <memory>
#include <string>

#include "core/RWModelFace.h"
#include "reportwriting/IZEPRWFields.h"
#include "reportwriting/IZEPRWPanels.h"

namespace rw {

class CRWPanels;

// A panel list as the host sees it: each member goes to the list's own and raises its failure as
// a ComError; panels come back as their host faces.
class CRWPanelsFace : public IZEPRWPanels, public RWModelFace<CRWPanels> {
public:
    using RWModelFace::RWModelFace;

    int32_t Count() override;
    std::shared_ptr<IZEPRWFieldPanel> Current() override;
    void SetCurrent(const std::shared_ptr<IZEPRWFieldPanel>& panel) override;
    bool Exists(const std::string& id) override;
    std::shared_ptr<IZEPIterator> GetIterator() override;
    std::shared_ptr<IZEPRWFieldPanel> Insert(int32_t position) override;
    std::shared_ptr<IZEPRWFieldPanel> Item(int32_t position) override;
    void Move(int32_t from, int32_t to) override;
    void Remove(int32_t position) override;
    void SelectNext() override;
    void SelectPrevious() override;

private:
    // Runs the list's operation `edit(panels, errorInfo)` and raises its failure.
    template <class Body>
    void Edit(Body&& edit);
};

// A panel list as a host field collection: panels are made through IZEPRWPanels, so the adding
// members add nothing and answer null, Exists answers false, there is no iterator and Remove does
// nothing; Count and Item answer the panels.
class CRWPanelsFieldsFace : public IZEPRWFields, public RWModelFace<CRWPanels> {
public:
    using RWModelFace::RWModelFace;

    std::shared_ptr<IZEPRWField> Add(int32_t, double, double, double, double) override { return nullptr; }
    std::shared_ptr<IZEPRWFieldGridGraph> AddGridGraphFromDataset(const std::shared_ptr<IZEPRWDataset>&, bool, double,
                                                                  double, double, double) override {
        return nullptr;
    }
    std::shared_ptr<IZEPRWFieldGridGraph> AddGridGraphFromUnits(const std::shared_ptr<IZEPRWDataset>&,
                                                                const std::shared_ptr<IServerObjectList>&, double,
                                                                double, double, double) override {
        return nullptr;
    }
    std::shared_ptr<IZEPRWFieldGridGraph> AddGridGraphLinked(const std::shared_ptr<IZEPRWDataset>&, double, double,
                                                             double, double) override {
        return nullptr;
    }
    std::shared_ptr<IZEPRWFieldHTML> AddHTML(double, double, double, double) override { return nullptr; }
    std::shared_ptr<IZEPRWFieldImage> AddImage(const std::string&, double, double, double, double) override {
        return nullptr;
    }
    std::shared_ptr<IZEPRWFieldLine> AddLine(double, double, int32_t, double) override { return nullptr; }
    std::shared_ptr<IZEPRWFieldPanel> AddPanel(double, double, double, double) override { return nullptr; }
    std::shared_ptr<IZEPRWFieldPanelStack> AddPanelStack(double, double, double, double) override { return nullptr; }
    std::shared_ptr<IZEPRWFieldSelector> AddSelector(double, double, double, double) override { return nullptr; }
    std::shared_ptr<IZEPRWFieldSelector> AddSelector2(double, double, double, double, int32_t, int32_t,
                                                      int32_t) override {
        return nullptr;
    }
    std::shared_ptr<IZEPRWFieldShape> AddShape(double, double, double, double) override { return nullptr; }
    std::shared_ptr<IZEPRWFieldShape> AddShape2(double, double, double, double, bool) override { return nullptr; }
    std::shared_ptr<IZEPRWFieldText> AddText(const std::string&, double, double, double, double) override {
        return nullptr;
    }
    std::shared_ptr<IZEPRWFieldText> AddText2(const std::string&, int32_t, double, double, double, double) override {
        return nullptr;
    }
    int32_t Count() override;
    bool Exists(const std::string&) override { return false; }
    std::shared_ptr<IZEPIterator> GetIterator(int32_t) override { return nullptr; }
    // Null for an ID that is no panel of the list.
    std::shared_ptr<IZEPRWField> Item(const std::string& key) override;
    void Remove(const std::string&) override {}
};

}  // namespace rw
