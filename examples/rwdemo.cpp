// A small command-line host: drives the library end to end and prints what it did.
#include <cstdio>
#include <exception>

#include "reportwriting/IZEPRWObject.h"
#include "reportwriting/RWError.h"
#include "reportwriting/ZEPRWFactory.h"

int main() {
    try {
        auto factory = std::make_shared<rw::ZEPRWFactory>();
        auto document = factory->NewZEPRWDocument();
        std::printf("made a document through the factory: ID %s\n", document->ID().c_str());
        auto object = rw::QueryInterface<rw::IZEPRWObject>(document);
        std::printf("its object type as the host sees it: %d\n", static_cast<int>(object->Type()));
        auto values = factory->NewZEPRWPropValues();
        std::printf("made a property-value list: %d entries\n", values->Count());
        document->Terminate();
        std::printf("terminated the document\n");
        return 0;
    } catch (const rw::RWError& error) {
        std::fprintf(stderr, "error %d: %s\n", error.Number(), error.Description().c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "failure: %s\n", error.what());
    }
    return 1;
}
