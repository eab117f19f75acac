#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "editing/modRWExecuteCommand.h"
#include "platform/host/CHostServices.h"
#include "platform/host/CNameValueList.h"
#include "platform/host/CNameValueListFactory.h"
#include "platform/host/CObserverRegistry.h"
#include "platform/host/CUndoManager.h"
#include "properties/RWPropertyID.h"
#include "properties/modRWProperties.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/ZEPRWFactory.h"
#include "support/ReportingRuntime.h"
#include "tracking/CRWCommand.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/RWCommandRecords.h"
#include "tracking/RWPropertyChange.h"

// Scripted host services, lists and undo replay around a real document, for the tests of change
// tracking.
namespace rw::test {

// A parameter list that also remembers the order of its names.
class OrderedList : public CNameValueList {
public:
    void Add(const std::string& name, const Variant& value) override {
        names.push_back(name);
        CNameValueList::Add(name, value);
    }
    std::vector<std::string> names;
};

// Counts what it is asked for, hands out ordered lists and fails when told to.
class CountingListFactory : public CNameValueListFactory {
public:
    std::shared_ptr<INameValueList> NewList() override {
        ++asked;
        if (fails) throw RWError(1004, "no lists today");
        return std::make_shared<OrderedList>();
    }
    std::shared_ptr<IPropertyIdList> NewPropertyIdList(int32_t options) override {
        ++asked;
        return CNameValueListFactory::NewPropertyIdList(options);
    }
    std::shared_ptr<IIdList> NewIdList(int32_t options) override {
        ++asked;
        return CNameValueListFactory::NewIdList(options);
    }
    int asked = 0;
    bool fails = false;
};

class ScriptedUndoManager : public CUndoManager {
public:
    void Push(const std::shared_ptr<IZEPUndoCommand>& command) override {
        pushed.push_back(std::dynamic_pointer_cast<CRWCommand>(command));
        CUndoManager::Push(command);
    }
    void Undo(int32_t count) override {
        if (raises) throw RWError(1002, "the undo manager broke");
        CUndoManager::Undo(count);
    }
    void Redo(int32_t count) override {
        if (raises) throw RWError(1002, "the undo manager broke");
        CUndoManager::Redo(count);
    }
    void StartRecording(int32_t& group, const std::string& caption) override {
        captions.push_back(caption);
        ++openGroups;
        CUndoManager::StartRecording(group, caption);
    }
    void StopRecording(int32_t group, const std::string& text) override {
        CUndoManager::StopRecording(group, text);
        --openGroups;
    }
    std::vector<std::shared_ptr<CRWCommand>> pushed;  // every command ever pushed, in order
    std::vector<std::string> captions;                // of every group opened, in order
    int openGroups = 0;
    bool raises = false;
};

class ScriptedObserverRegistry : public CObserverRegistry {
public:
    void Lock(int32_t& cookie) override {
        if (lockRaises) throw RWError(1003, "the registry cannot lock");
        CObserverRegistry::Lock(cookie);
    }
    bool lockRaises = false;
};

// Hands every document the test's undo manager and observer registry.
class ScriptedHostServices : public CHostServices {
public:
    std::shared_ptr<IUndoManager> UndoManager() override { return manager; }
    std::shared_ptr<IObserverRegistry> NewObserverRegistry() override { return registry; }
    std::shared_ptr<IObjectList> NewObjectList() override {
        ++objectListsMade;
        return CHostServices::NewObjectList();
    }
    std::shared_ptr<ScriptedUndoManager> manager = std::make_shared<ScriptedUndoManager>();
    std::shared_ptr<ScriptedObserverRegistry> registry =
        std::make_shared<ScriptedObserverRegistry>();
    int objectListsMade = 0;
};

class ScriptedHost : public IHostApplication {
public:
    explicit ScriptedHost(std::shared_ptr<ScriptedHostServices> services)
        : services_(std::move(services)) {}
    std::shared_ptr<IHostServices> Services() override { return services_; }

private:
    std::shared_ptr<ScriptedHostServices> services_;
};

// What the host's observers heard, in order.
class EventRecorder : public IObserver {
public:
    struct Heard {
        int32_t id;
        std::shared_ptr<INameValueList> params;
    };
    void Notify(const std::shared_ptr<IZEPObservable>&,
                const std::shared_ptr<IEvent>& event) override {
        heard.push_back({event->EventId(), event->Params()});
        if (onNotify) onNotify();
    }
    std::vector<Heard> heard;
    std::function<void()> onNotify;
};

// The names of an event's parameters in order; empty for a null list.
inline std::vector<std::string> NamesOf(const std::shared_ptr<INameValueList>& params) {
    if (!params) return {};
    return std::dynamic_pointer_cast<OrderedList>(params)->names;
}

// A model object with one property, set through the library's tracked setter.
class TestBox {
public:
    static constexpr int32_t kWidth = static_cast<int32_t>(RWPropertyID::Width);

    TestBox(CRWDocument& document, std::string id) : document_(document), id_(std::move(id)) {}
    const std::string& ID() const { return id_; }
    int32_t Width() const { return width_; }
    bool SetWidth(int32_t value) {
        return SetTrackedProperty(document_, RWPropertyOwner::Field, id_, kWidth, width_, value);
    }

private:
    CRWDocument& document_;
    std::string id_;
    int32_t width_ = 10;
};

// Stands in for the editing commands' replay: sets the width of the test's boxes from field
// property records, notes every command it is handed, and fails when told to.
class UndoReplayDouble : public IRWUndoReplay {
public:
    RWStatus ExecuteUndoCommand(CRWDocument&, CRWCommand& command, Variant&,
                                ErrorInfoPtr& errorInfo) override {
        replayed.push_back(command.CommandType());
        if (fails) {
            errorInfo = std::make_shared<ErrorInfo>(1005, "replay failed", "test");
            return RWStatus::Failed;
        }
        auto& params = *command.Params();
        const auto box = boxes.find(params.Item(kParamFieldId).ToString());
        if (command.CommandType() == static_cast<int32_t>(RWCommandType::FieldProperty) &&
            box != boxes.end()) {
            box->second->SetWidth(params.Item(kParamNewValue).ToLong());
        }
        return RWStatus::Done;
    }
    std::map<std::string, TestBox*> boxes;
    std::vector<int32_t> replayed;
    bool fails = false;
};

// A constructed document on scripted host services, with a recorder registered on its hub.
class TrackedDocument : public ReportingRuntime {
protected:
    TrackedDocument() {
        modRWProperties::Initialize();
        Observers().Register(recorder, 1);
    }

    CRWDocumentObservers& Observers() { return *document->Observers(); }
    CRWUndoStack& UndoLog() { return *document->UndoStack(); }
    const std::vector<EventRecorder::Heard>& Heard() const { return recorder->heard; }
    // The command pushed most recently; null when none was.
    std::shared_ptr<CRWCommand> LastLogged() const {
        const auto& pushed = services->manager->pushed;
        return pushed.empty() ? nullptr : pushed.back();
    }

    std::shared_ptr<ScriptedHostServices> services = std::make_shared<ScriptedHostServices>();
    std::shared_ptr<CountingListFactory> lists = std::make_shared<CountingListFactory>();
    ScopedComponent hostComponent{clsid::HostApplication,
                                  [this] { return std::make_shared<ScriptedHost>(services); }};
    ScopedComponent listComponent{clsid::NameValueListFactory, [this] { return lists; }};
    std::shared_ptr<UndoReplayDouble> replay = std::make_shared<UndoReplayDouble>();
    ScopedUndoReplay replayScope{replay};
    std::shared_ptr<IZEPRWDocument> face = ZEPRWFactory::Create()->NewZEPRWDocument();
    std::shared_ptr<CRWDocument> document =
        std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();
    std::shared_ptr<EventRecorder> recorder = std::make_shared<EventRecorder>();
};

}  // namespace rw::test
