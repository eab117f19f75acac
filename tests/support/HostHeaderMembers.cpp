/*
 * Reads C++ headers as plain text and lists the virtual members of their IZEP classes, without a
 * real parser. Each header is stripped of comments and continued lines, then the function-like
 * macros of all headers are gathered, and only then are the class bodies expanded and searched.
 * That order matters: a class may use a macro from another header, and macro gathering works line
 * by line, so it needs continued lines already joined. Unreadable files, unbalanced brackets and
 * runaway macro nesting end in an exception instead of a shorter list.
 */
#include "support/HostHeaderMembers.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace rw::test {

namespace {

// A function-like macro: its parameters and its body.
struct Macro {
    // Trimmed names, in the order in which a call's arguments are matched to them.
    std::vector<std::string> parameters;
    std::string body;
};
using Macros = std::map<std::string, Macro>;

// Throws when the file cannot be opened, so that a missing header is not taken for one without
// members.
std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The cast is needed because isalnum is undefined for negative values, which a plain char can hold
// for non-ASCII text.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The text without comments, each continued line joined to the next.
std::string Plain(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "//") == 0) {
            while (i < text.size() && text[i] != '\n') ++i;
            // The loop above stopped on the newline, which the for step will skip, so it is put
            // back here; otherwise the next line would be joined to this one.
            out += '\n';
        } else if (text.compare(i, 2, "/*") == 0) {
            i = text.find("*/", i + 2);
            if (i == std::string::npos) break;
            ++i;
        } else if (text.compare(i, 2, "\\\n") == 0) {
            // The space keeps the words on both sides apart, and the macro becomes one line for
            // CollectMacros.
            out += ' ';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The position of the bracket that closes the one at `open`.
std::size_t Closing(const std::string& text, std::size_t open, char opening, char closing) {
    // `open` must be the index of an opening bracket, which brings the depth to 1. For "(a(b))"
    // from 0 the depth goes 1, 2, 1, 0 and the answer is 5.
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == opening) ++depth;
        if (text[i] == closing && --depth == 0) return i;
    }
    throw std::runtime_error("unbalanced text");
}

// The arguments between the brackets, split at the top-level commas.
std::vector<std::string> Arguments(const std::string& inside) {
    std::vector<std::string> out;
    std::string current;
    int depth = 0;
    for (const char c : inside) {
        // Angle brackets count as nesting too, so "std::map<int, int>, Name" gives two arguments
        // and not three.
        if (c == '(' || c == '<') ++depth;
        if (c == ')' || c == '>') --depth;
        if (c == ',' && depth == 0) {
            out.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // The last piece has no comma after it. Empty input therefore gives one empty argument, not an
    // empty list.
    out.push_back(current);
    for (auto& argument : out) {
        const auto first = argument.find_first_not_of(" \t\n");
        const auto last = argument.find_last_not_of(" \t\n");
        argument = first == std::string::npos ? std::string() : argument.substr(first, last - first + 1);
    }
    return out;
}

// Adds the function-like macros of one header to the shared table. A name defined again replaces
// the earlier entry.
void CollectMacros(const std::string& text, Macros& macros) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const auto hash = line.find_first_not_of(" \t");
        if (hash == std::string::npos || line.compare(hash, 1, "#") != 0) continue;
        const auto define = line.find("define", hash);
        if (define == std::string::npos) continue;
        std::size_t nameStart = line.find_first_not_of(" \t", define + 6);
        std::size_t nameEnd = nameStart;
        while (nameEnd < line.size() && IsWordChar(line[nameEnd])) ++nameEnd;
        // Only a bracket directly after the name makes a macro function-like; with a space between
        // them the bracket belongs to the body, so such a macro is passed over.
        if (nameEnd >= line.size() || line[nameEnd] != '(') continue;
        const auto close = Closing(line, nameEnd, '(', ')');
        macros[line.substr(nameStart, nameEnd - nameStart)] = {
            Arguments(line.substr(nameEnd + 1, close - nameEnd - 1)), line.substr(close + 1)};
    }
}

// `body` with each whole word `parameter` replaced by `argument`, and its ## pastes made.
std::string Substituted(std::string body, const Macro& macro, const std::vector<std::string>& arguments) {
    std::string out;
    for (std::size_t i = 0; i < body.size();) {
        // Replacement starts only at the beginning of a word, so a parameter Name leaves SetName
        // alone. Inserted arguments are not scanned again, so one that contains another
        // parameter's name stays as written.
        if (IsWordChar(body[i]) && (i == 0 || !IsWordChar(body[i - 1]))) {
            std::size_t end = i;
            while (end < body.size() && IsWordChar(body[end])) ++end;
            const std::string word = body.substr(i, end - i);
            std::string replaced = word;
            for (std::size_t p = 0; p < macro.parameters.size() && p < arguments.size(); ++p) {
                if (macro.parameters[p] == word) replaced = arguments[p];
            }
            out += replaced;
            i = end;
        } else {
            out += body[i++];
        }
    }
    // Pastes are made after replacement, so they join the arguments themselves: "Set ## Name" with
    // Color for Name becomes "Set ## Color" and then "SetColor".
    std::string pasted;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out.compare(i, 2, "##") == 0) {
            while (!pasted.empty() && pasted.back() == ' ') pasted.pop_back();
            // Stops one short of the next non-space character, because the loop's own step moves
            // on to it.
            i = out.find_first_not_of(' ', i + 2) - 1;
        } else {
            pasted += out[i];
        }
    }
    return pasted;
}

// `text` with every call of a function-like macro expanded, as the preprocessor would.
std::string Expanded(const std::string& text, const Macros& macros, int depth = 0) {
    // Unlike the preprocessor, this expansion does not hold back a macro's own name inside its
    // body, so the limit is what stops a macro that calls itself.
    if (depth > 16) throw std::runtime_error("macros nested too deep");
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (!IsWordChar(text[i]) || (i > 0 && IsWordChar(text[i - 1]))) {
            out += text[i++];
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && IsWordChar(text[end])) ++end;
        const std::string word = text.substr(i, end - i);
        std::size_t open = end;
        while (open < text.size() && text[open] == ' ') ++open;
        const auto macro = macros.find(word);
        // A macro name with no bracket after it is ordinary text and is copied unchanged.
        if (macro == macros.end() || open >= text.size() || text[open] != '(') {
            out += word;
            i = end;
            continue;
        }
        const auto close = Closing(text, open, '(', ')');
        // The result is expanded again, which resolves macros called from a macro's body or passed
        // in its arguments.
        out += Expanded(Substituted(macro->second.body, macro->second, Arguments(text.substr(open + 1, close - open - 1))),
                        macros, depth + 1);
        i = close + 1;
    }
    return out;
}

// The class body without its preprocessor lines.
std::string WithoutDirectives(const std::string& body) {
    // Macro definitions inside a class were already gathered by CollectMacros. Left in the body, a
    // "virtual" in one of them would be counted as a member named after a macro parameter.
    std::istringstream lines(body);
    std::string line, out;
    while (std::getline(lines, line)) {
        const auto first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] == '#') continue;
        out += line + '\n';
    }
    return out;
}

void AddMembers(const std::string& interface, const std::string& body, std::set<std::string>& members) {
    // Takes the word before the first bracket after each "virtual" as the member's name: "virtual
    // int32_t Count() = 0;" gives Count. Overloads share one entry, as the set holds names without
    // their parameters.
    for (std::size_t at = body.find("virtual"); at != std::string::npos; at = body.find("virtual", at + 7)) {
        if ((at > 0 && IsWordChar(body[at - 1])) || IsWordChar(body[at + 7])) continue;
        std::size_t open = body.find('(', at);
        std::size_t end = open;
        while (end > at && !IsWordChar(body[end - 1])) --end;
        std::size_t start = end;
        while (start > at && IsWordChar(body[start - 1])) --start;
        members.insert(interface + "::" + body.substr(start, end - start));
    }
}

void AddClasses(const std::string& text, const Macros& macros, std::set<std::string>& members) {
    for (std::size_t at = text.find("class IZEP"); at != std::string::npos; at = text.find("class IZEP", at + 1)) {
        std::size_t nameEnd = at + 6;
        while (nameEnd < text.size() && IsWordChar(text[nameEnd])) ++nameEnd;
        // Whichever comes first decides: a semicolon ends a forward declaration, a brace opens the
        // body. A base list before the brace is skipped, so inherited members are listed only
        // under the interface that declares them.
        const auto brace = text.find_first_of("{;", nameEnd);
        if (brace == std::string::npos || text[brace] == ';') continue;  // a declaration only
        const auto close = Closing(text, brace, '{', '}');
        AddMembers(text.substr(at + 6, nameEnd - at - 6),
                   Expanded(WithoutDirectives(text.substr(brace + 1, close - brace - 1)), macros), members);
    }
}

}  // namespace

// Looks at the directory itself, not at its subdirectories. Macros come from every .h file there,
// classes only from those whose name starts with IZEP.
std::set<std::string> HostHeaderMembers(const std::string& includeDirectory) {
    std::map<std::string, std::string> headers;
    for (const auto& entry : std::filesystem::directory_iterator(includeDirectory)) {
        if (entry.path().extension() == ".h") headers[entry.path().filename().string()] = Plain(Read(entry.path()));
    }
    Macros macros;
    // This must be a pass of its own before the next loop, since a header may use a macro from one
    // that sorts after it.
    for (const auto& [name, text] : headers) CollectMacros(text, macros);
    std::set<std::string> members;
    for (const auto& [name, text] : headers) {
        if (name.rfind("IZEP", 0) == 0) AddClasses(text, macros, members);
    }
    return members;
}

}  // namespace rw::test
