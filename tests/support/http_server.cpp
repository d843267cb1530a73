/*
 * Binds a loopback TCP listener to a port the kernel picks, and a background thread serves one
 * connection at a time. It reads each request up to the blank line, passes the path to the handler
 * and writes the response with Connection: close. The destructor sets stopping_, which ends both
 * the accept loop and file streaming, and joins the thread before closing the listener.
 */
#include "support/http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace vantor::test {
namespace {

bool SendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // MSG_NOSIGNAL turns a client that hung up early into an error return instead of a SIGPIPE
        // to the test process.
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

// Status codes not listed get the generic reason "Status".
const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

}  // namespace

LocalHttpServer::LocalHttpServer(Handler handler) : handler_(std::move(handler)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) throw std::runtime_error("socket failed");
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose; getsockname then reads back the port it picked.
    address.sin_port = 0;  // any free port
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0) {
        ::close(listener_);
        throw std::runtime_error("cannot listen on the loopback interface");
    }
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // The thread starts last, once listener_ and port_ are set.
    thread_ = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    // Serve rechecks the flag at least every 50 ms, so join returns promptly; the listener closes
    // only after that, since the thread polls it.
    stopping_ = true;
    thread_.join();
    ::close(listener_);
}

std::string LocalHttpServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void LocalHttpServer::Serve() {
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        // The timeout keeps the loop returning to the stopping_ check.
        if (::poll(&p, 1, 50) <= 0) continue;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        Answer(connection);
        ::close(connection);
    }
}

void LocalHttpServer::Answer(int connection) {
    std::string request;
    char chunk[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd p{connection, POLLIN, 0};
        // Five seconds of silence abandon the connection uncounted; any request body is never
        // read.
        if (::poll(&p, 1, 5000) <= 0) return;
        const ssize_t got = ::recv(connection, chunk, sizeof chunk, 0);
        if (got <= 0) return;
        request.append(chunk, static_cast<std::size_t>(got));
    }
    ++requests_;
    // For "GET /a.bin HTTP/1.1", the path is the text between the first two spaces: "/a.bin".
    const std::size_t first = request.find(' ');
    const std::size_t second = request.find(' ', first + 1);
    const std::string path = request.substr(first + 1, second - first - 1);
    const Response r = handler_(path);

    std::size_t length = r.body.size();
    std::ifstream file;
    if (r.file) {
        file.open(*r.file, std::ios::binary);
        length = std::filesystem::file_size(*r.file);
    }
    // The announced length may differ from what is sent, which imitates servers that misreport it.
    const std::size_t announced = r.announcedLength.value_or(length);
    char head[512];
    std::snprintf(head, sizeof head,
                  "HTTP/1.1 %d %s\r\nContent-Type: %s\r\nContent-Length: %zu\r\n"
                  "Connection: close\r\n\r\n",
                  r.status, Reason(r.status), r.contentType.c_str(), announced);
    if (!SendAll(connection, head, std::char_traits<char>::length(head))) return;
    // For a length of 1000 and dropAfter of 300, only 300 body bytes go out before Serve closes
    // the connection.
    std::size_t budget = std::min(length, r.dropAfter.value_or(length));
    if (!r.file) {
        SendAll(connection, r.body.data(), budget);
        return;
    }
    std::vector<char> buffer(1 << 20);
    // Checking stopping_ here keeps a large file from holding up the destructor.
    while (budget > 0 && !stopping_) {
        file.read(buffer.data(), static_cast<std::streamsize>(std::min(buffer.size(), budget)));
        const auto got = static_cast<std::size_t>(file.gcount());
        if (got == 0 || !SendAll(connection, buffer.data(), got)) return;
        budget -= got;
    }
}

}  // namespace vantor::test
