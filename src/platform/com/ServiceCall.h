#pragma once

#include <string>
#include <utility>

#include "reportwriting/RWError.h"

namespace rw {

// The services the library calls inside a call of the host's without asking the user, each as a
// refusal names it.
namespace service {
inline constexpr char Clipboard[] = "the clipboard";
inline constexpr char MousePointer[] = "the mouse pointer";
inline constexpr char Logger[] = "the logger";
inline constexpr char PictureFetcher[] = "the picture fetcher";
inline constexpr char TextMeasurer[] = "the text measurer";
inline constexpr char IdGenerator[] = "the id generator";
inline constexpr char Preferences[] = "the preferences reader";
inline constexpr char HelpViewer[] = "the help viewer";
inline constexpr char MeasurementSetting[] = "the measurement setting";
}  // namespace service

// A call of the library's into one of those services: the clipboard, the mouse pointer, the
// logger, the picture fetcher, the text measurer, the id generator, the preferences. It comes at a
// point where what the library's call is working on is half done (a layout being cut, a batch
// being sent, a trace line between two of its changes), so while it runs on a thread nothing the
// library hands out takes a call from that thread: every member of every object is refused at the
// one door (RWDoor) with error 10, naming the service, and changes nothing. Scopes nest: the
// innermost service is the one named, and the outer one is named again once it ends.
class ServiceCall {
public:
    // `service` is one of `service`'s names, kept as given.
    explicit ServiceCall(const char* service) noexcept;
    ~ServiceCall();
    ServiceCall(const ServiceCall&) = delete;
    ServiceCall& operator=(const ServiceCall&) = delete;

    // The service running on this thread, the innermost; null when none.
    static const char* Running() noexcept;
    // Whether `service` is the one running: its own call is under way on this thread.
    static bool Inside(const char* service) noexcept { return Running() == service; }
    // Raises error 10 (ReentryRefused) while a service runs on this thread: a call of the
    // document's asked for from inside it. The door's first check (RWDoor::Pass).
    static void RefuseCallInside();

    // Runs `call` as a call of the service named.
    template <class Call>
    static auto Run(const char* service, Call&& call) {
        const ServiceCall running(service);
        return call();
    }

private:
    const char* outer_;
};

// The library asking the user inside a call of the host's: a message box, an error shown, a
// dialog, a form run modally. The host's own events run there, so the host may call the document
// from inside: such a call is a step of the call that asked, held as a handler's is
// (docs/document-manipulator.md), and what it changes is an edit of its own, logged where the call
// stands in the undo history (inside the undo group the call has open, else a step of its own) and
// never taken back with the edit that asked; it cannot remove what the call works on
// (RWCallGrounds).
class AskingTheUser {
public:
    AskingTheUser() noexcept;
    ~AskingTheUser();
    AskingTheUser(const AskingTheUser&) = delete;
    AskingTheUser& operator=(const AskingTheUser&) = delete;

    // Whether the library is asking the user on this thread now.
    static bool Now() noexcept;

    // Runs `call` as a question to the user.
    template <class Call>
    static auto Run(Call&& call) {
        const AskingTheUser asking;
        return call();
    }

private:
    bool outer_;
};

// A call of the host's that the document cannot take now, made from inside another: refused with
// error 10. The host's code that asked has it raised or answered, or, where the member it called
// tells its failures only to the error reporter, reported there once (ReportCurrentErrorOfHostMember):
// a refusal met while the reporter hears of another is not reported again, so a reporter that
// answers one with another call cannot go on without end.
class ReentryRefused : public RWError {
public:
    explicit ReentryRefused(std::string description)
        : RWError(errors::TemporarilyLocked, std::move(description)) {}
};

// For its length neither a service runs nor the user is asked on this thread: the library's own
// code called back from inside (a form's handler of a click its presenter raises), or a handler of
// the host's that the library calls (an observer, the error reporter), whose calls are steps of
// the call it hears of as handlers' are, wherever the library calls it.
class NoServiceRunning {
public:
    NoServiceRunning() noexcept;
    ~NoServiceRunning();
    NoServiceRunning(const NoServiceRunning&) = delete;
    NoServiceRunning& operator=(const NoServiceRunning&) = delete;

private:
    const char* running_;
    bool asking_;
};

}  // namespace rw
