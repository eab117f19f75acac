#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace rw::test {

// A tiny HTTP server on 127.0.0.1 (ephemeral port) for download tests. It answers each request,
// on a thread of its own, by the route of its path, serves at most `maxRequests` requests and at most
// `lifetimeMs`, and stops and joins its thread when it goes out of scope.
class LoopbackHttpServer {
public:
    struct Route {
        enum class Kind { Reply, Endless, Stall };
        Kind kind = Kind::Reply;
        int status = 200;
        std::string headers;  // extra header lines, each ending "\r\n"
        std::vector<uint8_t> body;
    };

    static Route Reply(int status, std::vector<uint8_t> body, std::string headers = {});
    static Route Redirect(const std::string& location);
    static Route Endless();
    static Route Stall();

    explicit LoopbackHttpServer(std::map<std::string, Route> routes, int maxRequests = 16,
                                int lifetimeMs = 20000);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(const std::string& path) const;
    int Requests() const { return requests_.load(); }

private:
    void Serve(int maxRequests, int lifetimeMs);
    void Answer(int connection);
    bool Stopping() const { return stop_.load(); }

    std::map<std::string, Route> routes_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
    std::vector<std::thread> answering_;  // used by the serving thread only
};

}  // namespace rw::test
