#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace rw::test {

// Sets an environment setting for the lifetime of the scope and puts the earlier value back.
class ScopedSetting {
public:
    ScopedSetting(const char* name, const std::string& value) : name_(name) {
        if (const char* earlier = std::getenv(name)) earlier_ = earlier;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedSetting() {
        if (earlier_) {
            setenv(name_, earlier_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedSetting(const ScopedSetting&) = delete;
    ScopedSetting& operator=(const ScopedSetting&) = delete;

private:
    const char* name_;
    std::optional<std::string> earlier_;
};

}  // namespace rw::test
