#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dialogs/RWDialogs.h"
#include "dialogs/frmRWPickDataset.h"
#include "dialogs/frmRWTemplateFilter.h"

namespace rw::test {

// Dialogs that answer as scripted and remember how they were asked.
class ScriptedDialogs : public IRWDialogs {
public:
    struct Asked {
        std::string dialog;
        int32_t number;  // the tab mask or the properties mode; 0 otherwise
        std::string caption;
    };

    class PickDataset : public frmRWPickDataset {
    public:
        explicit PickDataset(ScriptedDialogs& owner) : owner_(owner) {}
        void LoadForm(CRWDocument&, std::shared_ptr<IServerObject>& picked, bool& takeFormatting,
                      ErrorInfoPtr&, RWStatus& status) override {
            owner_.asked.push_back({"pick dataset", 0, {}});
            picked = owner_.picked;
            takeFormatting = owner_.takeFormatting;
            status = owner_.answer;
        }

    private:
        ScriptedDialogs& owner_;
    };

    class TemplateFilter : public frmRWTemplateFilter {
    public:
        explicit TemplateFilter(ScriptedDialogs& owner) : owner_(owner) {}
        void LoadForm(CRWDocument&, bool flag, ErrorInfoPtr&, RWStatus& status) override {
            owner_.asked.push_back({"view filter", flag ? 1 : 0, {}});
            status = owner_.answer;
        }

    private:
        ScriptedDialogs& owner_;
    };

    std::shared_ptr<frmRWPickDataset> NewPickDataset() override { return std::make_shared<PickDataset>(*this); }
    std::shared_ptr<frmRWTemplateFilter> NewTemplateFilter() override {
        return std::make_shared<TemplateFilter>(*this);
    }
    RWStatus ShowFormattingDialog(CRWDocument&, int32_t tabMask, const std::string& caption,
                                  ErrorInfoPtr&) override {
        asked.push_back({"formatting", tabMask, caption});
        return answer;
    }
    RWStatus ShowPropertiesDialog(CRWDocument&, const std::string& caption, RWPropertiesDialogMode mode,
                                  ErrorInfoPtr&) override {
        asked.push_back({"properties", static_cast<int32_t>(mode), caption});
        return answer;
    }
    RWStatus ShowCondFormattingDialog(CRWDocument&, ErrorInfoPtr&) override {
        asked.push_back({"conditional formatting", 0, {}});
        return answer;
    }

    RWStatus answer = RWStatus::Done;
    std::shared_ptr<IServerObject> picked;
    bool takeFormatting = false;
    std::vector<Asked> asked;
};

}  // namespace rw::test
