/*
 * Makes objects for a server that the factory holds only weakly. NewObject picks the class by type
 * number, and the new metric, filter or format gets a fresh ID from the server. CreateUnit instead
 * wraps an object the server already holds, and CloneFormat fills a format from NewFormat with
 * another one's values.
 */
#include "platform/server/CFormatFactory.h"

#include "platform/server/CDerivedMetric.h"
#include "platform/server/CFilterExpression.h"
#include "platform/server/CFormatObject.h"
#include "platform/server/CObjectSource.h"
#include "platform/server/CServer.h"
#include "platform/server/CTemplate.h"
#include "platform/server/CTemplateUnit.h"
#include "platform/server/ServerCommon.h"

namespace rw::server {

CFormatFactory::CFormatFactory(std::weak_ptr<CServer> server) : server_(std::move(server)) {}

std::shared_ptr<IServerObject> CFormatFactory::NewObject(int32_t type, const UnknownPtr&) {
    // A metric made here is a derived metric to be: in no dataset and no repository yet.
    if (type == kTypeMetric) return std::make_shared<CDerivedMetric>(server_, Server()->NewObjectID(), "", false);
    if (type == kTypeFilter) return std::make_shared<CFilterExpression>(server_, Server()->NewObjectID());
    // Metrics and filters have returned by now, so any type left other than a format is refused.
    if (type != kTypeFormat) {
        Fail(failures::InvalidArgument, "The format factory makes no objects of type " +
                                            std::to_string(type));
    }
    return NewFormat();
}

std::shared_ptr<ITemplateUnit> CFormatFactory::CreateUnit(const Variant& objectId) {
    const std::string id = objectId.ToString();
    auto object = Server()->Objects()->Find(id);
    // Checked before the unit is made, so that no unit wraps a null object.
    if (!object) Fail(failures::ObjectNotFound, "No object " + id + " on the server");
    return std::make_shared<CTemplateUnit>(object);
}

std::shared_ptr<CFormatObject> CFormatFactory::NewFormat() {
    return std::make_shared<CFormatObject>(server_, Server()->NewObjectID());
}

std::shared_ptr<CFormatObject> CFormatFactory::CloneFormat(const std::shared_ptr<CFormatObject>& format) {
    if (!format) return nullptr;
    auto copy = NewFormat();
    // A source without property sets gives null here, and the copy then stays as NewFormat made
    // it.
    if (const CPropertySets* sets = format->ExistingSets()) copy->Sets()->CopyFrom(*sets);
    return copy;
}

std::shared_ptr<CServer> CFormatFactory::Server() const {
    // The locked pointer keeps the server alive for as long as the caller holds it, which for a
    // chained call is the whole expression.
    auto server = server_.lock();
    if (!server) Fail(failures::ObjectNotFound, "The server is gone");
    return server;
}

}  // namespace rw::server
