#pragma once

#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace test {

// An HTTP server on 127.0.0.1 at a free port, on its own thread, for as long as this lives.
class LoopbackServer {
  public:
    LoopbackServer() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("no free loopback port");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // cpp-httplib 0.11 has no wait-until-ready; poll, bounded.
        for (int i = 0; i < 500 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~LoopbackServer() {
        server_.stop();
        thread_.join();
    }
    httplib::Server& server() { return server_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// A port that takes connections into its backlog and never answers: the kernel completes the
// handshake, nobody ever reads or writes.
class SilentPort {
  public:
    SilentPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(fd_, 8) != 0)
            throw std::runtime_error("can't open a silent loopback port");
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~SilentPort() { ::close(fd_); }
    int fd() const { return fd_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    int fd_ = -1;
    int port_ = 0;
};

// A server on the loopback that answers every connection slowly: `burst` at once, then `trickle`
// one byte per `interval`, again and again when `endless` (a header that never ends).
class TricklingServer {
  public:
    TricklingServer(std::string burst, std::string trickle, std::chrono::milliseconds interval, bool endless)
        : burst_(std::move(burst)), trickle_(std::move(trickle)), interval_(interval), endless_(endless) {
        thread_ = std::thread([this] { Serve(); });
    }
    ~TricklingServer() {
        stop_ = true;
        thread_.join();
    }
    std::string Url(const std::string& path) const { return port_.Url(path); }

  private:
    void Serve() {
        while (!stop_) {
            pollfd listening{port_.fd(), POLLIN, 0};
            if (::poll(&listening, 1, 20) <= 0) continue;
            const int client = ::accept(port_.fd(), nullptr, nullptr);
            if (client < 0) continue;
            Answer(client);
            ::close(client);
        }
    }
    void Answer(int client) {
        char request[4096];
        ::recv(client, request, sizeof request, MSG_DONTWAIT);
        if (!Send(client, burst_)) return;
        do {
            for (char c : trickle_) {
                if (!Pause() || !Send(client, std::string(1, c))) return;
            }
        } while (endless_);
    }
    bool Send(int client, const std::string& bytes) {
        return bytes.empty() || ::send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL) > 0;
    }
    // Sleeps one interval in short steps so the server stops at once when it is told to.
    bool Pause() {
        const auto until = std::chrono::steady_clock::now() + interval_;
        while (!stop_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return !stop_;
    }

    SilentPort port_;
    std::string burst_, trickle_;
    std::chrono::milliseconds interval_;
    bool endless_;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

// A loopback address where nothing listens: a port that was free a moment ago.
inline std::string ClosedPortUrl(const std::string& path) {
    int port = 0;
    {
        SilentPort taken;
        const std::string url = taken.Url("");
        port = std::stoi(url.substr(url.rfind(':') + 1));
    }
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

}  // namespace test
