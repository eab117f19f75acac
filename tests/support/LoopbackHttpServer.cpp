/*
 * Serves canned HTTP answers on the loopback interface. The constructor binds the listener and
 * starts a thread that accepts connections; each connection gets its own thread, which reads one
 * request, looks its path up in the route map and sends the answer. The stop flag is the shared
 * signal: waits check it between short polls, so the destructor can end the threads before it
 * closes the listener. The route map is not changed after construction, so the threads read it
 * without a lock.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/time.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace rw::test {

namespace {

// Bounds how long a wait goes on after a stop is requested: one poll, about 20 ms.
constexpr int kSliceMs = 20;
constexpr size_t kEndlessCap = size_t{512} << 20;

// Waits for `events` on `socket` in short slices until they come, the server stops or
// `timeoutMs` passes.
bool WaitFor(int socket, short events, int timeoutMs, const std::atomic<bool>& stop) {
    // Time is counted in whole slices, so 2000 ms is 100 polls. A hang-up also makes poll return a
    // positive count; the caller's recv then reports the end.
    for (int waited = 0; waited < timeoutMs && !stop.load(); waited += kSliceMs) {
        pollfd entry{socket, events, 0};
        if (::poll(&entry, 1, kSliceMs) > 0) return true;
    }
    return false;
}

bool SendAll(int socket, const char* data, size_t length) {
    while (length > 0) {
        // send may take only part of the data, so the loop moves on by what was taken.
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would
        // kill the test process.
        const ssize_t sent = ::send(socket, data, length, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        data += sent;
        length -= static_cast<size_t>(sent);
    }
    return true;
}

std::string StatusLine(int status) {
    return "HTTP/1.1 " + std::to_string(status) + (status < 300 ? " OK" : status < 400 ? " Found" : " Not Found") +
           "\r\nConnection: close\r\n";
}

}  // namespace

LoopbackHttpServer::Route LoopbackHttpServer::Reply(int status, std::vector<uint8_t> body, std::string headers) {
    return Route{Route::Kind::Reply, status, std::move(headers), std::move(body)};
}

LoopbackHttpServer::Route LoopbackHttpServer::Redirect(const std::string& location) {
    // The line needs its own "\r\n" because Answer appends route headers as they are.
    return Reply(302, {}, "Location: " + location + "\r\n");
}

LoopbackHttpServer::Route LoopbackHttpServer::Endless() { return Route{Route::Kind::Endless, 200, {}, {}}; }

LoopbackHttpServer::Route LoopbackHttpServer::Stall() { return Route{Route::Kind::Stall, 200, {}, {}}; }

LoopbackHttpServer::LoopbackHttpServer(std::map<std::string, Route> routes, int maxRequests, int lifetimeMs)
    : routes_(std::move(routes)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname then reads back for Url.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // The destructor does not run when a constructor throws, so the socket is closed here.
        if (listener_ >= 0) ::close(listener_);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this, maxRequests, lifetimeMs] { Serve(maxRequests, lifetimeMs); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stop_ = true;
    // Joining first keeps the listener open while Serve may still poll it. Serve joins the
    // answering threads in turn, so none outlives the routes.
    thread_.join();
    ::close(listener_);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackHttpServer::Serve(int maxRequests, int lifetimeMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(lifetimeMs);
    while (!Stopping() && requests_ < maxRequests && std::chrono::steady_clock::now() < end) {
        // Waits a single slice, so the stop flag, request count and deadline are checked again
        // about every 20 ms.
        if (!WaitFor(listener_, POLLIN, kSliceMs, stop_)) continue;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        // Counted on accept, before anything is read, so a connection that sends no request counts
        // too.
        ++requests_;
        // A client that stops reading must not hold the server.
        const timeval sendLimit{2, 0};
        ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
        // Each request on a thread of its own, so a stalled one holds up no other.
        answering_.emplace_back([this, connection] {
            Answer(connection);
            ::close(connection);
        });
    }
    for (auto& thread : answering_) thread.join();
}

void LoopbackHttpServer::Answer(int connection) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        if (!WaitFor(connection, POLLIN, 2000, stop_)) return;
        const ssize_t count = ::recv(connection, buffer, sizeof buffer, 0);
        if (count <= 0) return;
        request.append(buffer, static_cast<size_t>(count));
    }
    // For "GET /a HTTP/1.1" the first space is at 3, so `start` is 4, the next space is at 6 and
    // the path is "/a". A query string stays part of the key.
    const size_t start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);
    const auto found = routes_.find(path);
    const Route route = found != routes_.end() ? found->second : Reply(404, {});
    if (route.kind == Route::Kind::Stall) {
        // Never answers: waits until the client gives up and closes.
        while (WaitFor(connection, POLLIN, 60000, stop_) && ::recv(connection, buffer, sizeof buffer, 0) > 0) {
        }
        return;
    }
    std::string head = StatusLine(route.status) + route.headers;
    // An endless answer declares no length, so the client reads until the connection closes.
    if (route.kind == Route::Kind::Reply) head += "Content-Length: " + std::to_string(route.body.size()) + "\r\n";
    head += "\r\n";
    if (!SendAll(connection, head.data(), head.size())) return;
    if (route.kind == Route::Kind::Reply) {
        SendAll(connection, reinterpret_cast<const char*>(route.body.data()), route.body.size());
        return;
    }
    const std::string chunk(64 * 1024, 'x');
    // Sends at most 8192 chunks of 64 KiB, 512 MiB in all, unless the client goes away or the
    // server stops first.
    for (size_t sent = 0; sent < kEndlessCap && !Stopping(); sent += chunk.size()) {
        if (!SendAll(connection, chunk.data(), chunk.size())) return;
    }
}

}  // namespace rw::test
