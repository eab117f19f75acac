#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/IFormPresenter.h"

namespace rw {

class CControl;

// Plays the user from a script: the steps run in order, each on the form that waits when its
// turn comes, and a form shown from inside a step takes the next steps. Waiting advances the
// presenter's clock and ticks the due timers of the form on the way, in the order they fall due.
// A form gets the focus on its first control of the tab order that can take it.
//
// A step that fails (a control that is not there, hidden or disabled, an action the control
// refuses) fails the script: the failure is kept, the remaining steps are dropped and the form is
// closed through its title bar. So is a form that still waits when the script has ended; the
// report says so.
class CScriptedFormPresenter : public IFormPresenter {
public:
    // A control by name, and index for an element of a control array.
    struct Target {
        Target(const char* name, int16_t index = -1) : name(name), index(index) {}
        Target(std::string name, int16_t index = -1) : name(std::move(name)), index(index) {}
        std::string name;
        int16_t index;
    };

    CScriptedFormPresenter& Click(Target control);
    CScriptedFormPresenter& Type(Target textBox, std::string text);
    CScriptedFormPresenter& Check(Target checkBox, int16_t value = 1);
    // An entry of a drop-down list (from 0) or an item of a list view (from 1).
    CScriptedFormPresenter& Choose(Target list, int32_t position);
    CScriptedFormPresenter& EndLabelEdit(Target listView, std::string text);
    CScriptedFormPresenter& Focus(Target control);
    CScriptedFormPresenter& FocusForm();
    CScriptedFormPresenter& Key(int16_t keyCode, int16_t shift = 0);
    // The title bar's close button.
    CScriptedFormPresenter& Close();
    CScriptedFormPresenter& Resize(float width, float height);
    CScriptedFormPresenter& Wait(int64_t milliseconds);
    // Lets `look` see the waiting form, for a test to check it midway or a host to print it.
    CScriptedFormPresenter& Inspect(std::function<void(CForm&)> look);

    void RunModal(CForm& form) override;
    int64_t Now() const override { return now_; }

    // The names of the forms shown, in order.
    const std::vector<std::string>& Shown() const { return shown_; }
    // A line per failed step and per form the end of the script closed.
    const std::vector<std::string>& Report() const { return report_; }
    const std::vector<std::string>& Failures() const { return failures_; }
    // Whether every step was taken.
    bool Finished() const { return next_ == steps_.size(); }

private:
    struct Step {
        std::string what;
        std::function<void(CForm&)> act;
    };
    CScriptedFormPresenter& Add(std::string what, std::function<void(CForm&)> act);
    static std::string Describe(const Target& target);
    static CControl& Find(CForm& form, const Target& target);
    void Elapse(CForm& form, int64_t milliseconds);
    void Fail(CForm& form, const Step& step, const std::string& why);

    std::vector<Step> steps_;
    size_t next_ = 0;
    int64_t now_ = 0;
    std::vector<std::string> shown_;
    std::vector<std::string> report_;
    std::vector<std::string> failures_;
};

}  // namespace rw
