#pragma once

#include <vector>

namespace rw {

class CRWDocument;
class CRWLayout;
class IRWObject;

// What the host's calls under way on a document work on (docs/document-manipulator.md). Each call
// notes its ground for as long as it runs: the layout it works in, a model object of the document
// (the layout that holds it), or the whole document. A call made inside another (an observer's,
// the error reporter's) may not pull an outer call's ground from under it: removing a layout, or a
// strip, a level, a panel or a field of one, is refused while an outer call works in that layout
// or on the whole document; removing what lies outside every layout (a dataset, the document's
// page sections) is refused while any outer call runs. The refusal is error 10 (ReentryRefused),
// which changes nothing and reaches the host's code as the member it called tells its failures
// (docs/host-faces.md, "One door"). The end of the document, asked for meanwhile, comes when the
// last call returns. A call notes its ground once, after it passed the door (RWDoor).
class RWCallGrounds {
public:
    // One call's ground: a layout, an object (its layout, found only when a removal asks), or,
    // both null, the whole document.
    struct Ground {
        const CRWLayout* layout = nullptr;
        IRWObject* object = nullptr;
    };

    // Notes a call's ground on the document for the scope; nothing without a document. The
    // object or layout named must outlive the scope (the call holds it).
    class Held {
    public:
        Held(CRWDocument* document, Ground ground);
        ~Held();
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;

    private:
        CRWDocument* document_ = nullptr;
        RWCallGrounds* grounds_ = nullptr;
    };

    // Raises 10, saying what was `asked` ("Removing the layout"), when a call other than the
    // innermost works on `layout` (null: what lies outside every layout, so any other call).
    void RefuseRemoval(CRWDocument& document, const CRWLayout* layout, const char* asked) const;
    // The same for the removal of `object` (a strip, a level, a panel, a field) or of what it
    // holds, by the layout that holds it.
    void RefuseRemovalOf(CRWDocument& document, IRWObject& object, const char* asked) const;
    // Whether a call other than the innermost runs.
    bool Nested() const { return grounds_.size() > 1; }
    // Whether any call runs.
    bool Running() const { return !grounds_.empty(); }
    // The end of the document asked for (a handler's Terminate): while a call runs it is put off
    // until the last one returns, and true is answered; false when none runs.
    bool EndWhenDone();

private:
    // The layout that holds `object`; null outside every layout, or once it left the registry.
    static const CRWLayout* LayoutOf(CRWDocument& document, IRWObject& object);
    // Whether `ground` covers what `layout` holds (null: outside every layout).
    static bool Covers(CRWDocument& document, const Ground& ground, const CRWLayout* layout);

    std::vector<Ground> grounds_;
    bool endWhenDone_ = false;
};

}  // namespace rw
