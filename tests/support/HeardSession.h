/*
 * Puts a session in front of another one so that a test can follow the manipulators made through
 * it. A request for the manipulator factory gets this session's own factory, while other service
 * kinds, the object source and the report definition service come from the wrapped session. One
 * record of calls is shared by the factory and each manipulator it makes, so a test that keeps the
 * pointer sees them all in one place.
 */
#pragma once

#include <memory>
#include <utility>

#include "platform/server/CDocumentInstance.h"
#include "platform/server/ServerCommon.h"
#include "reportwriting/server/IDocumentManipulator.h"
#include "reportwriting/server/IServerSession.h"

namespace rw::test {

// A session on the in-memory server whose manipulators are `Manipulator`s (a server manipulator
// that hears or refuses calls), each made with the shared `Calls` record.
template <class Manipulator, class Calls>
class HeardSessionOf : public IServerSession {
public:
    class Factory : public IManipulatorFactory {
    public:
        explicit Factory(std::shared_ptr<Calls> calls) : calls_(std::move(calls)) {}
        std::shared_ptr<IDocumentManipulator4> CreateManipulator(const std::shared_ptr<IManipulableInstance>& instance,
                                                                 int32_t, const std::shared_ptr<IFolder>&) override {
            // Refusal is optional: a record type without CreationRefused still compiles, since the
            // check is then left out of the template.
            if constexpr (requires { calls_->CreationRefused(); }) {
                if (calls_->CreationRefused()) server::Fail(server::failures::InvalidArgument, "refused on purpose");
            }
            // The manipulator is built on the definition that the instance itself owns, so the
            // instance must be a server::CDocumentInstance.
            auto own = server::OwnObject<server::CDocumentInstance>(instance, "document instance");
            return std::make_shared<Manipulator>(own->OwnDefinition(), calls_);
        }

    private:
        std::shared_ptr<Calls> calls_;
    };

    HeardSessionOf(std::shared_ptr<IServerSession> inner, std::shared_ptr<Calls> calls)
        : inner_(std::move(inner)), factory_(std::make_shared<Factory>(std::move(calls))) {}
    UnknownPtr GetService(int32_t kind) override {
        // The same factory object is handed out each time, so manipulators from separate requests
        // write to one record.
        return kind == server::kManipulatorFactory ? factory_ : inner_->GetService(kind);
    }
    std::shared_ptr<IObjectSource> ObjectSource() override { return inner_->ObjectSource(); }
    std::shared_ptr<IReportDefinition> ReportDefinitionService() override { return inner_->ReportDefinitionService(); }

private:
    std::shared_ptr<IServerSession> inner_;
    UnknownPtr factory_;
};

}  // namespace rw::test
