/*
 * Stores user actions as named closures and plays them back against modal forms. RunModal takes
 * one step at a time while its form waits; a step may itself show a form, so RunModal can nest,
 * and the inner call draws on the same counter, clock and report. Only a wait moves the clock,
 * ticking the form's timers on the way. An RWError or standard exception thrown by a step goes to
 * Fail, which turns it into a report line.
 */
#include "platform/forms/CScriptedFormPresenter.h"

#include <exception>
#include <limits>

#include "platform/forms/CForm.h"
#include "platform/forms/CFormUser.h"
#include "platform/forms/CTimer.h"
#include "reportwriting/RWError.h"

namespace rw {

std::string CScriptedFormPresenter::Describe(const Target& target) {
    return target.index < 0 ? target.name : target.name + "(" + std::to_string(target.index) + ")";
}

CControl& CScriptedFormPresenter::Find(CForm& form, const Target& target) {
    return form.Control(target.name, target.index);
}

CScriptedFormPresenter& CScriptedFormPresenter::Add(std::string what, std::function<void(CForm&)> act) {
    steps_.push_back({std::move(what), std::move(act)});
    return *this;
}

CScriptedFormPresenter& CScriptedFormPresenter::Click(Target control) {
    // The control is looked up when the step runs, so a script can be written before its form
    // exists.
    return Add("click " + Describe(control), [control](CForm& form) { CFormUser(form).Click(Find(form, control)); });
}

CScriptedFormPresenter& CScriptedFormPresenter::Type(Target textBox, std::string text) {
    return Add("type into " + Describe(textBox),
               [textBox, text](CForm& form) { CFormUser(form).Type(Find(form, textBox), text); });
}

CScriptedFormPresenter& CScriptedFormPresenter::Check(Target checkBox, int16_t value) {
    return Add("set " + Describe(checkBox) + " to " + std::to_string(value),
               [checkBox, value](CForm& form) { CFormUser(form).Check(Find(form, checkBox), value); });
}

CScriptedFormPresenter& CScriptedFormPresenter::Choose(Target list, int32_t position) {
    return Add("choose " + std::to_string(position) + " in " + Describe(list),
               [list, position](CForm& form) { CFormUser(form).Choose(Find(form, list), position); });
}

CScriptedFormPresenter& CScriptedFormPresenter::EndLabelEdit(Target listView, std::string text) {
    return Add("end the editing in " + Describe(listView),
               [listView, text](CForm& form) { CFormUser(form).EndLabelEdit(Find(form, listView), text); });
}

CScriptedFormPresenter& CScriptedFormPresenter::Focus(Target control) {
    return Add("focus " + Describe(control), [control](CForm& form) { CFormUser(form).Focus(Find(form, control)); });
}

CScriptedFormPresenter& CScriptedFormPresenter::FocusForm() {
    return Add("focus the form", [](CForm& form) { CFormUser(form).FocusForm(); });
}

CScriptedFormPresenter& CScriptedFormPresenter::Key(int16_t keyCode, int16_t shift) {
    return Add("press key " + std::to_string(keyCode) + " with shift " + std::to_string(shift),
               [keyCode, shift](CForm& form) { CFormUser(form).Key(keyCode, shift); });
}

CScriptedFormPresenter& CScriptedFormPresenter::Close() {
    return Add("close through the title bar", [](CForm& form) { CFormUser(form).Close(); });
}

CScriptedFormPresenter& CScriptedFormPresenter::Resize(float width, float height) {
    return Add("resize", [width, height](CForm& form) { CFormUser(form).Resize(width, height); });
}

CScriptedFormPresenter& CScriptedFormPresenter::Wait(int64_t milliseconds) {
    // The step holds this presenter's address, because Elapse moves its clock; the presenter must
    // stay in place once a wait is recorded.
    return Add("wait " + std::to_string(milliseconds) + " ms",
               [this, milliseconds](CForm& form) { Elapse(form, milliseconds); });
}

CScriptedFormPresenter& CScriptedFormPresenter::Inspect(std::function<void(CForm&)> look) {
    return Add("inspect", std::move(look));
}

void CScriptedFormPresenter::Elapse(CForm& form, int64_t milliseconds) {
    const int64_t until = now_ + (milliseconds > 0 ? milliseconds : 0);
    // With one timer of interval 300 armed at 0, waiting 1000 from 0 ticks at 300, 600 and 900 and
    // leaves the clock at 1000. The test is repeated after each tick, so a handler that closes the
    // form ends the ticking.
    while (form.Waiting()) {
        CTimer* due = nullptr;
        int64_t dueAt = until;
        for (const auto& control : form.Controls()) {
            auto* timer = dynamic_cast<CTimer*>(control.get());
            // An idle timer is read as due at the latest time and passed over: GCC at -Os takes
            // the payload of an empty optional compared here for unset (a false warning).
            constexpr int64_t kNever = std::numeric_limits<int64_t>::max();
            const int64_t next = timer ? timer->NextDue().value_or(kNever) : kNever;
            // The first candidate may fall due exactly at the end of the wait; later ones must be
            // strictly earlier, so of two timers due together the one that comes first in Controls
            // ticks first.
            if (next != kNever && next <= dueAt && (!due || next < dueAt)) {
                due = timer;
                dueAt = next;
            }
        }
        if (!due) break;
        // Moved before the tick, so a handler that asks for Now() gets the due time and not the
        // start of the wait.
        now_ = dueAt;
        due->Tick(now_);
    }
    now_ = until;
}

void CScriptedFormPresenter::Fail(CForm& form, const Step& step, const std::string& why) {
    const std::string line = "step " + std::to_string(next_) + " (" + step.what + ") failed on " + form.Name() + ": " + why;
    failures_.push_back(line);
    report_.push_back(line);
    // Outer RunModal calls share next_, so forms still waiting behind this one run out of steps as
    // well and are closed in turn.
    next_ = steps_.size();
    CFormUser(form).Close();
}

void CScriptedFormPresenter::RunModal(CForm& form) {
    shown_.push_back(form.Name());
    if (!form.ActiveControl()) {
        if (auto* first = form.FirstFocusable()) first->SetFocus();
    }
    while (form.Waiting()) {
        if (next_ >= steps_.size()) {
            report_.push_back("the script ended while " + form.Name() + " waited: closed through its title bar");
            CFormUser(form).Close();
            // Returns after a single close without asking again whether the form waits, so a form
            // that stays open cannot keep the loop turning.
            return;
        }
        // Copied and counted before it runs: a form shown by the step takes the following steps
        // from the same counter, and the copy stays valid should the step add more to steps_.
        const Step step = steps_[next_++];
        try {
            step.act(form);
        } catch (const RWError& error) {
            Fail(form, step, "error " + std::to_string(error.Number()) + ": " + error.Description());
        } catch (const std::exception& error) {
            Fail(form, step, error.what());
        }
    }
}

}  // namespace rw
