#include "FieldsDefinition.h"

#include <string>

#include "DocumentPaths.h"
#include "platform/server/CFieldNode.h"
#include "properties/modRWPropSets.h"
#include "reportwriting/server/ServerConstants.h"

namespace rw::bench {

namespace {

constexpr int64_t kPositionsApart = 1000;
constexpr int32_t kLeft = 2;   // of the position set
constexpr int32_t kWidth = 1;  // of the size set

}  // namespace

FieldsDefinition::FieldsDefinition(int64_t count, int64_t perStrip, bool saved) {
    // The detail strip's builder stands at its strip; more strips go beside it in its section.
    server::CNodeBuilder section(banded_.definition, banded_.detail.Node()->OwnParent(), builder_.Server()->Formats());
    server::CNodeBuilder strip = banded_.detail;
    for (int64_t n = 0; n < count; ++n) {
        if (n > 0 && n % perStrip == 0) strip = section.Subsection();
        const std::string name = std::string("Text").append(std::to_string(n + 1));
        auto field = strip.Field(server::kControlText, name, name);
        auto format = strip.Format(*field);
        server::SetNumberedProperty(*format, propset::PositionId, kLeft,
                                    Variant(0.001 * static_cast<double>(n % kPositionsApart)));
        server::SetNumberedProperty(*format, propset::SizeId, kWidth, Variant(1.0));
    }
    if (saved) Loaded()->Save(Variant());
}

std::shared_ptr<IZEPRWDocument> FieldsDefinition::Loaded() { return LoadedDocument(session_, banded_.definition); }

}  // namespace rw::bench
