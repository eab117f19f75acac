#pragma once

#include <memory>
#include <utility>

#include "platform/forms/IFormPresenter.h"
#include "reportwriting/ITextMeasurer.h"

namespace rw {

// The presenter of this thread: the one installed, else a headless one that closes every form
// through its title bar.
IFormPresenter& FormPresenter();
// The text measurer of this thread: the one installed, else one of a fixed width per character.
ITextMeasurer& TextMeasurer();

// Installs a service of the forms for this thread for the lifetime of the scope and puts the
// previous one back after it. Null installs the default.
template <class T>
class ScopedFormService {
public:
    explicit ScopedFormService(std::shared_ptr<T> service) : previous_(std::exchange(Slot(), std::move(service))) {}
    ~ScopedFormService() { Slot() = std::move(previous_); }
    ScopedFormService(const ScopedFormService&) = delete;
    ScopedFormService& operator=(const ScopedFormService&) = delete;

    static std::shared_ptr<T>& Slot();

private:
    std::shared_ptr<T> previous_;
};

template <>
std::shared_ptr<IFormPresenter>& ScopedFormService<IFormPresenter>::Slot();
template <>
std::shared_ptr<ITextMeasurer>& ScopedFormService<ITextMeasurer>::Slot();

using ScopedFormPresenter = ScopedFormService<IFormPresenter>;
using ScopedTextMeasurer = ScopedFormService<ITextMeasurer>;

}  // namespace rw
