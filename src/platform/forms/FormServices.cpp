/*
 * Keeps one presenter and one measurer per thread, each in a thread-local slot that the scoped
 * installers swap and the two accessors read. An empty slot is filled with the default on first
 * use, and that object then stays there for later calls.
 */
#include "platform/forms/FormServices.h"

#include "platform/forms/CFixedTextMeasurer.h"
#include "platform/forms/CHeadlessFormPresenter.h"

namespace rw {

template <>
std::shared_ptr<IFormPresenter>& ScopedFormService<IFormPresenter>::Slot() {
    thread_local std::shared_ptr<IFormPresenter> presenter;
    return presenter;
}

template <>
std::shared_ptr<ITextMeasurer>& ScopedFormService<ITextMeasurer>::Slot() {
    thread_local std::shared_ptr<ITextMeasurer> measurer;
    return measurer;
}

// The reference does not keep the presenter alive; the slot does.
IFormPresenter& FormPresenter() {
    auto& presenter = ScopedFormPresenter::Slot();
    if (!presenter) presenter = std::make_shared<CHeadlessFormPresenter>();
    return *presenter;
}

ITextMeasurer& TextMeasurer() {
    auto& measurer = ScopedTextMeasurer::Slot();
    if (!measurer) measurer = std::make_shared<CFixedTextMeasurer>();
    return *measurer;
}

}  // namespace rw
