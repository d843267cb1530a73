// The on-line guide-star query: the request it sends and the reply it
// reads, served by a small HTTP server inside the test.
#include "catalog/guide_star_query.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <numbers>
#include <string>
#include <thread>

namespace vantor::catalog {
namespace {

// Radians in one degree and in one hour of right ascension.
constexpr double kDegree = std::numbers::pi / 180;
constexpr double kHour = std::numbers::pi / 12;

// Right ascension is written as hh:mm:ss.s and declination as a signed dd:mm:ss. r2 grows with the
// radius (1 degree gives 40), and the upper magnitude 15.5 is written as 15.
TEST(GuideStarRequestTest, FormatsTheFieldAsTheServiceWantsIt) {
    const double ra = (5 + 35 / 60.0 + 17.3 / 3600) * kHour;      // 05:35:17.3
    const double dec = -(5 + 23 / 60.0 + 28.0 / 3600) * kDegree;  // -05:23:28
    EXPECT_EQ(GuideStarRequestPath(ra, dec, 1 * kDegree, 15.5),
              "/cgi-bin/gsc22query.exe?ra=05:35:17.3&dec=-05:23:28&r1=0&r2=40&m1=0.0&m2=15"
              "&n=5000&submit2=Submit+Request");
}

// Rounding is done once on the whole value, so 59.97 s carries into minutes and hours and wraps to
// 00:00:00.0 instead of showing 60.0. At -0.5 degrees the degree part is zero, so the sign must
// come from the value itself. The radius of 0.25 degrees gives r2 = 10.
TEST(GuideStarRequestTest, RoundsOnceAndKeepsTheSignOfSmallSouthernDeclinations) {
    // 23:59:59.97 rounds to the next day's 00:00:00.0; -0 degrees 30' keeps its sign.
    const double ra = (23 + 59 / 60.0 + 59.97 / 3600) * kHour;
    const auto path = GuideStarRequestPath(ra, -0.5 * kDegree, 0.25 * kDegree, 12);
    EXPECT_NE(path.find("ra=00:00:00.0&dec=-00:30:00&"), std::string::npos) << path;
    EXPECT_NE(path.find("&r2=10&"), std::string::npos) << path;
    // Here 59.6 seconds round to whole seconds and carry up, so the output is 11:00:00.
    const auto north =
        GuideStarRequestPath(0, (10 + 59 / 60.0 + 59.6 / 3600) * kDegree, kDegree, 12);
    EXPECT_NE(path.find("&m2=12&"), std::string::npos) << path;
    EXPECT_NE(north.find("dec=11:00:00&"), std::string::npos) << north;
}

// Columns as the service documents them; magnitudes missing as -999.
constexpr std::string_view kReply =
    "hstID\tra\tdec\traEpsilon\tdecEpsilon\tepoch\trapm\tdecpm\trapmErr\tdecpmErr\tFmag\tFmagErr"
    "\tJmag\tJmagErr\tVmag\tVmagErr\tNmag\tNmagErr\ta\te\tpa\tclass\tstatus\n"
    "-----\t---\t---\n"
    "S2AB000001\t83.8221\t-5.3911\t0.1\t0.1\t1990.0\t0\t0\t0\t0\t12.10\t0.2\t12.5\t0.2\t11.80\t0.2"
    "\t11.4\t0.2\t1\t1\t0\t0\t0\n"
    "S2AB000002\t83.8000\t-5.4000\t0.1\t0.1\t1990.0\t0\t0\t0\t0\t13.34\t0.2\t14.0\t0.2\t-999\t0"
    "\t13.0\t0.2\t1\t1\t0\t0\t0\n"
    "S2AB000003\t83.7000\t-5.3000\t0.1\t0.1\t1990.0\t0\t0\t0\t0\t12.0\t0.2\t12.5\t0.2\t11.82\t0.2"
    "\t11.4\t0.2\t1\t1\t0\t0\t0\n"
    "a damaged line\twith\ttext\n"
    "S2AB000004\t400.0\t-5.3\t0.1\t0.1\t1990.0\t0\t0\t0\t0\t12.0\t0.2\t12\t0.2\t12\t0.2\t12\t0.2\n"
    "[EOD]\n"
    "S2AB000005\t80.0\t-5.0\t0.1\t0.1\t1990.0\t0\t0\t0\t0\t9.0\t0.2\t9\t0.2\t9\t0.2\t9\t0.2\n";

// Lines after [EOD] are ignored, so the magnitude-9 object is absent. The damaged line and the
// line with right ascension 400 are not kept. Magnitudes are tenths rounded from V: 11.80 and
// 11.82 both give 118, and ties go to the smaller right ascension. The star with V -999 falls back
// to F, so 13.34 gives 133.
TEST(GuideStarReplyTest, ReadsObjectsUpToTheEndMarkerSortedByMagnitude) {
    const auto stars = ParseGuideStarReply(kReply);
    ASSERT_EQ(stars.size(), 3u);
    // 11.80 and 11.82 both round to 118: the smaller right ascension first.
    EXPECT_EQ(stars[0].mag10, 118);
    EXPECT_NEAR(stars[0].rightAscension, 83.7 * kDegree, 1e-6);
    EXPECT_EQ(stars[1].mag10, 118);
    EXPECT_NEAR(stars[1].rightAscension, 83.8221 * kDegree, 1e-6);
    EXPECT_NEAR(stars[1].declination, -5.3911 * kDegree, 1e-6);
    // No V magnitude: the photographic F one.
    EXPECT_EQ(stars[2].mag10, 133);
}

// Without the header, the column positions listed in the documentation are used. An empty reply or
// an HTML page gives no stars.
TEST(GuideStarReplyTest, WithoutAHeaderTheDocumentedColumnsServe) {
    const auto stars = ParseGuideStarReply(kReply.substr(kReply.find("S2AB000001")));
    ASSERT_EQ(stars.size(), 3u);
    EXPECT_EQ(stars[2].mag10, 133);
    EXPECT_TRUE(ParseGuideStarReply("").empty());
    EXPECT_TRUE(ParseGuideStarReply("<html>Service unavailable</html>\n").empty());
}

// Answers one HTTP request with a fixed status and body and remembers the
// request line.
class OneShotServer {
  public:
    // Binding loopback port 0 lets the system choose a free port, which getsockname then reads
    // back. If setup fails, the failure is recorded, no thread starts, and the port stays 0.
    OneShotServer(int status, std::string body) {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(socket_, 1) != 0 ||
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ADD_FAILURE() << "cannot open a local server socket";
            return;
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this, status, body = std::move(body)] { Serve(status, body); });
    }
    // Shutdown comes before the join so that a thread still blocked in accept is released when no
    // client ever connected. The "gone" server below relies on this.
    ~OneShotServer() {
        ::shutdown(socket_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        ::close(socket_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    const std::string& RequestLine() const { return requestLine_; }

  private:
    // The server reads until the blank line ending the headers, or until the peer stops sending,
    // and keeps only the request line. MSG_NOSIGNAL stops a client that has already gone from
    // raising SIGPIPE in the test process.
    void Serve(int status, const std::string& body) {
        const int connection = ::accept(socket_, nullptr, nullptr);
        if (connection < 0) return;
        std::string request;
        char chunk[1024];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(connection, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            request.append(chunk, static_cast<size_t>(n));
        }
        requestLine_ = request.substr(0, request.find("\r\n"));
        const std::string response =
            "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Error") +
            "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\nConnection: close\r\n\r\n" + body;
        ::send(connection, response.data(), response.size(), MSG_NOSIGNAL);
        ::close(connection);
    }
    int socket_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::string requestLine_;
};

// The base URL ends in "/" and the path starts with one, yet the request line must show a single
// slash.
TEST(GuideStarQueryTest, AsksTheServiceAndReadsItsReply) {
    OneShotServer server(200, std::string(kReply));
    const double ra = (5 + 35 / 60.0 + 17.3 / 3600) * kHour;
    const double dec = -(5 + 23 / 60.0 + 28.0 / 3600) * kDegree;
    const auto result = QueryGuideStars(server.Url() + "/", ra, dec, 1 * kDegree, 15, 10);
    ASSERT_TRUE(result.stars) << result.error;
    EXPECT_EQ(result.stars->size(), 3u);
    EXPECT_EQ(server.RequestLine(),
              "GET " + GuideStarRequestPath(ra, dec, kDegree, 15) + " HTTP/1.1");
}

// An HTTP 500 reply yields no stars and a non-empty reason.
TEST(GuideStarQueryTest, AFailedRequestGivesNoStarsAndSaysWhy) {
    {
        OneShotServer server(500, "internal error");
        const auto result = QueryGuideStars(server.Url(), 1.0, 0.5, kDegree, 15, 10);
        EXPECT_FALSE(result.stars);
        EXPECT_FALSE(result.error.empty());
    }
    // Nobody listens on the port of a server that has gone.
    std::string url;
    {
        // Leaving this scope closes the listening socket, so later connections to its port are
        // refused.
        OneShotServer gone(200, "");
        url = gone.Url();
    }
    const auto result = QueryGuideStars(url, 1.0, 0.5, kDegree, 15, 5);
    EXPECT_FALSE(result.stars);
    EXPECT_FALSE(result.error.empty());
}

}  // namespace
}  // namespace vantor::catalog
