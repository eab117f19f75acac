#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace rwdemo {

// One step of the demo: its headline, whether it works on the server read from the store file
// (rather than on one it builds itself), and what it does; true when it did what it shows.
struct DemoStep {
    std::string name;
    bool onStore = false;
    std::function<bool()> run;
};

// Runs the demo's steps one after the other, whatever the one before answered. Each step gets a
// numbered headline and a verdict of its own ("passed" or "FAILED"); an error a step lets out is
// printed as its failure and the next step runs.
class CDemoSteps {
public:
    // `storeAdvice`, when not empty, is printed under every failed step that works on the stored
    // server: what to do when the file an earlier run wrote lacks what the step needs.
    CDemoSteps(std::size_t count, std::string storeAdvice);

    // Runs the step under its headline; true when it answered true and raised nothing.
    bool Run(const DemoStep& step);

    // Prints the one summary line: how many steps ran and which failed (number and name).
    void Summarise() const;

    bool AllPassed() const { return failed_.empty(); }

private:
    std::size_t count_;
    std::string storeAdvice_;
    std::size_t ran_ = 0;
    std::vector<std::string> failed_;  // "N (name)"
};

}  // namespace rwdemo
