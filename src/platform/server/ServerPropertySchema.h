#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "reportwriting/Variant.h"

// The property sets the server defines: which sets an object of each kind has by name, how their
// properties are named and numbered, and their default values. A set with both a name and an id
// is one set reached both ways: "FormattingFont" property "Bold" is number 2 of the font set id.
namespace rw::server {

// Kinds of objects that carry sets by name.
enum SchemaHolder : int32_t {
    kHoldsNone = 0,
    kHeldByFormat = 1,      // format objects (type 23)
    kHeldByDefinition = 2,  // document definitions
    kHeldByTemplate = 4,    // grid/graph templates
    kHeldByProject = 8,     // the project, by set number
    kHeldByAnyKind = kHeldByFormat | kHeldByDefinition | kHeldByTemplate | kHeldByProject,
};

struct SchemaDefault {
    VariantType type;
    double number;
    std::string_view text;

    Variant Value() const;
};

struct SchemaProperty {
    int32_t number;  // 0: reached by name only
    std::string_view name;
    SchemaDefault defaultValue;
};

struct SchemaSet {
    std::string_view name;  // empty: reached by id only
    std::string_view id;    // empty: reached by name only
    int32_t holders;
    int32_t projectNumber;  // the number of a project set, else 0
    std::span<const SchemaProperty> properties;
};

// The holder kind of an object type.
int32_t HolderOfType(int32_t objectType);

// The set of that name (case-insensitive) held by objects of the kind; null when there is none.
const SchemaSet* FindSchemaSetByName(std::string_view name, int32_t holder);
// The set of that id (case-insensitive); null when there is none.
const SchemaSet* FindSchemaSetById(std::string_view id);
// The place of the property of that number in a set of the table; -1 when it names none.
int32_t SchemaPositionOfNumber(const SchemaSet& set, int32_t number);
// The project set of that number; null when there is none.
const SchemaSet* FindProjectSchemaSet(int32_t number);

}  // namespace rw::server
