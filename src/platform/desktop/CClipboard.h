#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "reportwriting/IClipboard.h"

namespace rw {

// A clipboard kept in a store shared by every instance, the one store of the process by default,
// so what one instance writes the next reads. Each instance is a holder of its own: while one has
// the store open, the others cannot open it (a test holds it open to play another program). All
// calls come on the host's thread.
class CClipboard : public IClipboard {
public:
    struct Store {
        std::unordered_map<std::string, int32_t> formats;  // registered names
        std::map<int32_t, Text> texts;
        const CClipboard* holder = nullptr;
        uint64_t changes = 0;
    };

    explicit CClipboard(std::shared_ptr<Store> store = nullptr);
    ~CClipboard() override;

    int32_t RegisterFormat(const std::string& name) override;
    bool Open() override;
    bool Close() override;
    bool Empty() override;
    bool SetText(int32_t format, Text text) override;
    Text GetText(int32_t format) override;
    uint64_t ChangeCount() const override { return store_->changes; }

private:
    bool Holding() const { return store_->holder == this; }

    std::shared_ptr<Store> store_;
};

}  // namespace rw
