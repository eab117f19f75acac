/*
 * Holds the constant table of the library's dialog forms and looks a row up by exact,
 * case-sensitive name, so that a form's constructor can pass its traits to the common frame.
 */
#include "dialogs/forms/RWLibraryFormTraits.h"

#include <string>

#include "reportwriting/RWError.h"

namespace rw {

namespace {

// A button count of 12 means cmdAction indexes 0 to 11, of which 3 to 11 are that form's own
// commands.
constexpr RWLibraryFormTraits kLibraryForms[] = {
    // name                  topic buttons escape preview unloads registers tabstop
    {"frmRWGroupProps",        124,  3,     true,  true,   false,  false,    true},
    {"frmRWTemplateFilter",     29,  3,     false, true,   true,   true,     false},
    {"frmRWDetailProps",       124,  3,     true,  false,  true,   true,     true},
    {"frmRWHTMLEditor",          0,  3,     true,  false,  false,  true,     true},
    {"frmRWPickDataset",      1049,  3,     true,  false,  false,  true,     true},
    {"frmRWHyperlinkEditor",     0, 12,     true,  true,   false,  true,     true},
};

}  // namespace

// The reference points into the constant table, so it stays valid for the whole run.
const RWLibraryFormTraits& RWLibraryFormTraitsOf(std::string_view formName) {
    for (const auto& row : kLibraryForms)
        if (formName == row.name) return row;
    throw RWError(errors::SubscriptOutOfRange, "The library has no form " + std::string(formName));
}

}  // namespace rw
