// A small HTTP/1.1 server on the loopback interface for tests of downloads:
// each request is answered by a handler, which can also misbehave the way
// real servers do (an error status, an HTML page, a length it does not keep,
// a connection dropped half-way). Tests never leave the machine.
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace vantor::test {

class LocalHttpServer {
  public:
    struct Response {
        int status = 200;
        std::string body;                           // sent unless `file` is given
        std::optional<std::filesystem::path> file;  // streamed from the disk
        std::string contentType = "application/octet-stream";
        // Content-Length as announced; the real length when empty.
        std::optional<std::size_t> announcedLength;
        // The connection is closed after this many bytes of the body.
        std::optional<std::size_t> dropAfter;
    };
    using Handler = std::function<Response(const std::string& path)>;

    explicit LocalHttpServer(Handler handler);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // "http://127.0.0.1:<port>" + path.
    std::string Url(std::string_view path) const;
    int Requests() const { return requests_; }

  private:
    void Serve();
    void Answer(int connection);

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

}  // namespace vantor::test
