#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tracking/CRWCommand.h"
#include "tracking/RWEditSteps.h"

// Where what a host's handler logged inside a call goes once the call's records are kept: into the
// step of the edit it heard of, the edit's steps otherwise as they were held.
namespace rw {
namespace {

using Held = CRWUndoStack::Held;

// A hold written as text: a record is its name, upper case logged by the edit, lower case by a
// handler of it, a digit before it the edit's serial (1 when none); a step is its caption and its
// records in brackets. "a1B Paste[C c]" holds a handler's record, then the edit's B, then a step.
// The steps the hold makes, as the same text: a record alone, or a step.
struct Written {
    Held held;
    std::vector<std::string> names;
};

Written Hold(const std::string& text) {
    Written written;
    std::istringstream tokens(text);
    for (std::string token; tokens >> token;) {
        if (const std::size_t open = token.find('['); open != std::string::npos) {
            written.held.steps.push_back({written.held.records.size(), 0, token.substr(0, open)});
            token.erase(0, open + 1);
        }
        const bool closes = !token.empty() && token.back() == ']';
        if (closes) token.pop_back();
        const uint64_t edit = token.size() > 1 ? static_cast<uint64_t>(token[0] - '0') : 1;
        const char name = token.back();
        auto command = std::make_shared<CRWCommand>();
        command->SetOrigin({edit, name >= 'a' && name <= 'z'});
        written.held.records.push_back(command);
        written.names.emplace_back(1, name);
        if (closes) written.held.steps.back().end = written.held.records.size();
    }
    return written;
}

std::string Steps(const Written& before, const Held& after) {
    const auto name = [&](const std::shared_ptr<CRWCommand>& record) {
        for (std::size_t each = 0; each < before.held.records.size(); ++each)
            if (before.held.records[each] == record) return before.names[each];
        return std::string("?");
    };
    std::string text;
    std::size_t at = 0;
    const auto loose = [&](std::size_t end) {
        for (; at < end; ++at) text += (text.empty() ? "" : " ") + name(after.records[at]);
    };
    for (const Held::Step& step : after.steps) {
        loose(step.first);
        text += (text.empty() ? "" : " ") + step.caption + "[";
        for (; at < step.end; ++at) text += (at == step.first ? "" : " ") + name(after.records[at]);
        text += "]";
    }
    loose(after.records.size());
    return text;
}

TEST(EditSteps, AHandlersRecordsJoinTheStepOfTheEditTheyHeardOf) {
    struct Case {
        const char* hold;
        const char* steps;
    };
    const Case cases[] = {
        // An edit of one record that announces before it logs, and one that logs first.
        {"a B", "[a B]"},
        {"B a", "[B a]"},
        // The handler joins the edit's next step; the edit's own steps stay as many.
        {"B a C", "B [a C]"},
        {"Paste[B c] Grow[D]", "Paste[B c] Grow[D]"},
        {"a Delete[B C]", "Delete[a B C]"},
        {"Paste[B] Grow[C] d", "Paste[B] Grow[C d]"},
        // An edit of the host's own made inside the call stays a step of its own, its handler's
        // records with it.
        {"2E a Delete[B]", "E Delete[a B]"},
        {"2E 2f B", "[E f] B"},
        // A handler of an edit that logged nothing of its own: as held.
        {"a b", "a b"},
        {"B C", "B C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hold);
        const Written written = Hold(c.hold);
        EXPECT_EQ(Steps(written, RWEditSteps(written.held)), c.steps);
    }
}

TEST(EditSteps, AHoldWithAGroupOpenOrOneOfTheHostsClosedIsAnsweredAsItIs) {
    for (const bool open : {true, false}) {
        Written written = Hold("a B");
        if (open) {
            written.held.steps.push_back({2, 0, "Open"});
            written.held.depth = 1;
        } else {
            written.held.closes.push_back({1, 3, ""});
        }
        EXPECT_EQ(RWEditSteps(written.held).records, written.held.records);
        EXPECT_EQ(RWEditSteps(written.held).steps.size(), written.held.steps.size());
    }
}

}  // namespace
}  // namespace rw
