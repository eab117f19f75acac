#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/IUnknown.h"

namespace rw {

class RWError;

// Error information as the error reporter hands it back.
class IErrorInfo : public virtual IUnknown {
public:
    virtual int32_t Number() const = 0;
    virtual std::string Description() const = 0;
    virtual std::string Source() const = 0;
    virtual int32_t HelpContext() const = 0;
    virtual std::string HelpFile() const = 0;
};

// The same object, passed to services that take a call context.
class ICallContext : public virtual IUnknown {
public:
    virtual std::shared_ptr<IErrorInfo> AsErrorInfo() = 0;
};

using ErrorInfoPtr = std::shared_ptr<IErrorInfo>;

// The default error-information object: a snapshot of one error, answering both interfaces.
class ErrorInfo : public IErrorInfo,
                  public ICallContext,
                  public std::enable_shared_from_this<ErrorInfo> {
public:
    ErrorInfo(int32_t number, std::string description, std::string source,
              int32_t helpContext = 0, std::string helpFile = {});
    static std::shared_ptr<ErrorInfo> From(const RWError& error);

    int32_t Number() const override { return number_; }
    std::string Description() const override { return description_; }
    std::string Source() const override { return source_; }
    int32_t HelpContext() const override { return helpContext_; }
    std::string HelpFile() const override { return helpFile_; }
    std::shared_ptr<IErrorInfo> AsErrorInfo() override { return shared_from_this(); }

private:
    int32_t number_;
    std::string description_;
    std::string source_;
    int32_t helpContext_;
    std::string helpFile_;
};

}  // namespace rw
