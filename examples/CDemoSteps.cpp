/*
 * Prints the demo's running report and keeps the tally behind it. Run numbers a step, calls it,
 * turns an exception into printed text and records a failure. Summarise reads the same counter and
 * failure list, so it belongs after the last Run.
 */
#include "CDemoSteps.h"

#include <cstdio>
#include <exception>
#include <utility>

#include "platform/messaging/ErrorNumberText.h"
#include "reportwriting/RWError.h"

namespace rwdemo {

namespace {

// What a step that raised prints in place of its verdict's reason.
void ShowError(const std::exception& error) {
    if (dynamic_cast<const DemoShortfall*>(&error)) {
        std::printf("  %s\n", error.what());
    } else if (const auto* raised = dynamic_cast<const rw::RWError*>(&error)) {
        std::printf("  error %s: %s\n", rw::ErrorNumberText(raised->Number()).c_str(), raised->Description().c_str());
    } else {
        // Takes whatever std::exception is left, so the two specific types have to be tested
        // before it.
        std::printf("  failure: %s\n", error.what());
    }
}

}  // namespace

CDemoSteps::CDemoSteps(std::size_t count, std::string storeAdvice)
    : count_(count), storeAdvice_(std::move(storeAdvice)) {}

bool CDemoSteps::Run(const DemoStep& step) {
    const std::size_t number = ++ran_;
    std::printf("[%zu/%zu] %s\n", number, count_, step.name.c_str());
    // Stays false when the step throws, so an exception and a false answer share the failure path
    // below.
    bool passed = false;
    try {
        passed = step.run();
    } catch (const std::exception& error) {
        ShowError(error);
    }
    std::printf("  %s\n", passed ? "passed" : "FAILED");
    if (passed) return true;
    if (step.onStore && !storeAdvice_.empty()) std::printf("  %s\n", storeAdvice_.c_str());
    failed_.push_back(std::to_string(number) + " (" + step.name + ")");
    return false;
}

void CDemoSteps::Summarise() const {
    const char* steps = ran_ == 1 ? "step" : "steps";
    if (failed_.empty()) {
        std::printf("%zu %s ran: all passed\n", ran_, steps);
        return;
    }
    std::string failed;
    for (const auto& step : failed_) failed += (failed.empty() ? "" : ", ") + step;
    // With five steps run and the second and fourth failed, this gives "5 steps ran: 3 passed, 2
    // failed: 2 (name), 4 (name)".
    std::printf("%zu %s ran: %zu passed, %zu failed: %s\n", ran_, steps, ran_ - failed_.size(), failed_.size(),
                failed.c_str());
}

}  // namespace rwdemo
