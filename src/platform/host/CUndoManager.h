#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "reportwriting/IUndoManager.h"

namespace rw {

// The default undo history: a stack of steps to undo and one to redo, each step a list of
// commands in the order they were pushed.
class CUndoManager : public IUndoManager {
public:
    void Clear() override;
    std::shared_ptr<IZEPIterator> GetUndoIterator() override;
    std::shared_ptr<IZEPIterator> GetRedoIterator() override;
    void Push(const std::shared_ptr<IZEPUndoCommand>& command) override;
    void Undo(int32_t count) override;
    void Redo(int32_t count) override;
    void ClearRedo() override { redo_.clear(); }
    int32_t UndoCount() override { return static_cast<int32_t>(undo_.size()); }
    int32_t RedoCount() override { return static_cast<int32_t>(redo_.size()); }
    void StartRecording(int32_t& group, const std::string& caption) override;
    void StopRecording(int32_t group, const std::string& text) override;

    class Step;

private:
    using Steps = std::vector<std::shared_ptr<Step>>;
    enum class Direction { Back, Forward };

    void Commit(std::shared_ptr<Step> step);
    void Replay(Steps& from, Steps& to, int32_t count, Direction direction);
    static std::shared_ptr<IZEPIterator> Walk(const Steps& steps);

    Steps undo_;
    Steps redo_;
    std::vector<int32_t> openGroups_;  // outermost first
    std::shared_ptr<Step> recording_;  // what the outermost open group has collected
    int32_t lastGroup_ = 0;
    uint64_t clears_ = 0;  // tells a replay that the history it came from is gone
};

}  // namespace rw
