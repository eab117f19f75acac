#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/RWDialogs.h"
#include "dialogs/forms/frmRWDetailProps.h"
#include "dialogs/forms/frmRWGroupProps.h"
#include "dialogs/forms/frmRWHTMLEditor.h"
#include "hyperlinks/frmRWHyperlinkEditor.h"
#include "dialogs/forms/frmRWPickDataset.h"
#include "dialogs/forms/frmRWTemplateFilter.h"

namespace rw::test {

// Dialogs that answer as scripted and remember how they were asked.
class ScriptedDialogs : public IRWDialogs {
public:
    struct Asked {
        std::string dialog;
        // the tab mask, the properties mode, the parent page-by style, or the detail flags
        // shown (1 horizontal, 2 repeat header); 0 otherwise
        int32_t number;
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

    // Shows the flags it was given and, when it answers Done, hands back `detailChoice`'s.
    class DetailProps : public frmRWDetailProps {
    public:
        explicit DetailProps(ScriptedDialogs& owner) : owner_(owner) {}
        void LoadForm(bool& horizontal, bool& repeat, ErrorInfoPtr&, RWStatus& status) override {
            owner_.asked.push_back({"detail properties", (horizontal ? 1 : 0) + (repeat ? 2 : 0), {}});
            status = owner_.answer;
            if (status != RWStatus::Done) return;
            horizontal = owner_.detailChoice.first;
            repeat = owner_.detailChoice.second;
        }

    private:
        ScriptedDialogs& owner_;
    };

    // Remembers what it was shown; when it answers Done, `editGroup` changes the choices.
    class GroupProps : public frmRWGroupProps {
    public:
        explicit GroupProps(ScriptedDialogs& owner) : owner_(owner) {}
        void SetCaption(const std::string& caption) override { owner_.windowCaption = caption; }
        void LoadForm(const std::string& levelCaption, RWGroupChoices& choices, int32_t parentPageByStyle,
                      ErrorInfoPtr&, RWStatus& status) override {
            owner_.asked.push_back({"group properties", parentPageByStyle, levelCaption});
            owner_.groupShown = choices;
            status = owner_.answer;
            if (status == RWStatus::Done && owner_.editGroup) owner_.editGroup(choices);
        }

    private:
        ScriptedDialogs& owner_;
    };

    // Remembers the record it was given; when it answers Done, hands back `hyperlinkChoice`.
    class HyperlinkEditor : public frmRWHyperlinkEditor {
    public:
        explicit HyperlinkEditor(ScriptedDialogs& owner) : owner_(owner) {}
        void LoadForm(CRWDocument&, RWHyperlinkProperties& properties, ErrorInfoPtr&, RWStatus& status) override {
            owner_.asked.push_back({"hyperlink editor", 0, properties.Hyperlink});
            owner_.hyperlinkShown = properties;
            // The editor may scribble on its record whatever the user ends up choosing.
            properties = owner_.hyperlinkChoice;
            status = owner_.answer;
        }

    private:
        ScriptedDialogs& owner_;
    };

    std::shared_ptr<frmRWDetailProps> NewDetailProps() override { return std::make_shared<DetailProps>(*this); }
    std::shared_ptr<frmRWGroupProps> NewGroupProps() override { return std::make_shared<GroupProps>(*this); }
    std::shared_ptr<frmRWHyperlinkEditor> NewHyperlinkEditor() override {
        return std::make_shared<HyperlinkEditor>(*this);
    }
    // Remembers the text it was shown; when it answers Done, hands back `htmlChoice`.
    class HTMLEditor : public frmRWHTMLEditor {
    public:
        explicit HTMLEditor(ScriptedDialogs& owner) : owner_(owner) {}
        void LoadForm(std::string& text, ErrorInfoPtr&, RWStatus& status) override {
            owner_.asked.push_back({"HTML editor", 0, text});
            status = owner_.answer;
            if (status == RWStatus::Done) text = owner_.htmlChoice;
        }

    private:
        ScriptedDialogs& owner_;
    };
    std::shared_ptr<frmRWHTMLEditor> NewHTMLEditor() override { return std::make_shared<HTMLEditor>(*this); }
    std::shared_ptr<frmRWPickDataset> NewPickDataset() override { return std::make_shared<PickDataset>(*this); }
    std::shared_ptr<frmRWTemplateFilter> NewTemplateFilter() override {
        return std::make_shared<TemplateFilter>(*this);
    }
    RWStatus ShowCondFormattingDialog(CRWDocument&, ErrorInfoPtr&) override {
        asked.push_back({"conditional formatting", 0, {}});
        return answer;
    }

    RWStatus answer = RWStatus::Done;
    std::shared_ptr<IServerObject> picked;
    bool takeFormatting = false;
    std::vector<Asked> asked;
    std::pair<bool, bool> detailChoice;  // render children horizontally, repeat detail header
    std::function<void(RWGroupChoices&)> editGroup;
    RWGroupChoices groupShown;
    std::string windowCaption;
    std::string htmlChoice;
    RWHyperlinkProperties hyperlinkChoice;
    RWHyperlinkProperties hyperlinkShown;
};

}  // namespace rw::test
