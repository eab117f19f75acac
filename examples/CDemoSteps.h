#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rwdemo {

// What a step needs and cannot have: a part the server it works on lacks, a file it cannot write.
// The step says so, in place of its verdict's reason, and fails.
class DemoShortfall : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `part` itself when there is one: a step goes on only with what it needs; else "the document
// has no `what`" is its failure.
template <class Part>
Part Need(Part part, const std::string& what) {
    if (!part) throw DemoShortfall("the document has no " + what);
    return part;
}

// One step of the demo: its headline, whether it works on the server read from the store file
// (rather than on one it builds itself), and what it does; true when it did what it shows.
struct DemoStep {
    std::string name;
    bool onStore = false;
    std::function<bool()> run;
};

// Runs the demo's steps one after the other, whatever the one before answered. Each step gets a
// numbered headline and a verdict of its own ("passed" or "FAILED"); an error a step lets out, a
// shortfall among them, is printed as its failure and the next step runs.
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
