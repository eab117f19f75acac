#pragma once

#include <vector>

#include "reportwriting/IHelpViewer.h"

namespace rw {

// Headless help: records each request and answers that it was shown.
class CHelpViewer : public IHelpViewer {
public:
    struct Request {
        int64_t windowHandle;
        std::string helpFile;
        int32_t command;
        int32_t topic;
    };

    bool ShowHelp(int64_t windowHandle, const std::string& helpFile, int32_t command,
                  int32_t topic) override;

    const std::vector<Request>& Requests() const { return requests_; }

private:
    std::vector<Request> requests_;
};

}  // namespace rw
