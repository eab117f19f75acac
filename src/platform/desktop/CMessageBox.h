#pragma once

#include <functional>
#include <string>

#include "reportwriting/IMessageBox.h"

namespace rw {

// A message box answered by a presenter: a function that plays the user. With no presenter it
// answers as a cautious headless user: No to a Yes/No question, Cancel where there is one, else OK.
class CMessageBox : public IMessageBox {
public:
    using Presenter = std::function<int32_t(const std::string& text, int32_t style, const std::string& title)>;

    explicit CMessageBox(Presenter presenter = nullptr) : presenter_(std::move(presenter)) {}

    int32_t Show(const std::string& text, int32_t style, const std::string& title) override;

    // The answer of the headless default for a style.
    static int32_t CautiousAnswer(int32_t style);

private:
    Presenter presenter_;
};

}  // namespace rw
