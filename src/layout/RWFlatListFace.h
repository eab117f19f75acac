#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "core/RWHostIterator.h"
#include "core/RWModelFace.h"

namespace rw {

// The host face of a layout's flat list (`Interface`): the count, an iterator handing out the
// entries' faces, and the face of an entry by ID (null for an ID not listed). A failure reaches
// the host as a ComError.
template <class List, class Interface, class ItemInterface, class Iterator>
class RWFlatListFace : public Interface, public RWModelFace<List> {
public:
    RWFlatListFace(std::weak_ptr<CRWDocument> document, std::weak_ptr<List> list)
        : RWModelFace<List>(std::move(document), std::move(list)) {}

    int32_t Count() override {
        return this->Call([](List& list) { return list.Count(); });
    }
    std::shared_ptr<IZEPIterator> GetIterator() override {
        return this->Call([](List& list) -> std::shared_ptr<IZEPIterator> {
            std::shared_ptr<Iterator> entries;
            HostCall([&](auto& errorInfo, auto& status) { list.GetIterator(entries, errorInfo, status); });
            return RWHostWalk(entries);
        });
    }
    std::shared_ptr<ItemInterface> Item(const std::string& id) override {
        return this->Call([&](List& list) -> std::shared_ptr<ItemInterface> {
            const auto entry = list.ItemByID(id);
            return entry ? entry->Face() : nullptr;
        });
    }
};

}  // namespace rw
