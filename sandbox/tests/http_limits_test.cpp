// The service under load and abuse: chunked bodies, idle and trickling connections,
// range requests, parallel sign-in guesses and writers meeting a locked database.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <map>

#include "test_support.h"

namespace {

// A client socket that writes and reads raw bytes, for requests no HTTP client would send.
class RawConnection {
 public:
  explicit RawConnection(int port) : m_fd(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    m_connected = m_fd >= 0 && ::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~RawConnection() {
    if (m_fd >= 0) ::close(m_fd);
  }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool connected() const { return m_connected; }
  // False once the service has closed or reset the connection.
  bool send(std::string_view bytes) {
    while (!bytes.empty()) {
      auto n = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }
  struct Received {
    std::string bytes;
    bool closed = false;  // the service closed the connection (else the time ran out)
  };
  // Reads until the service closes the connection or `limit` has passed.
  Received receive(std::chrono::milliseconds limit) {
    Received out;
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return out;
      pollfd p{m_fd, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return out;
      char buf[65536];
      auto n = ::recv(m_fd, buf, sizeof buf, 0);
      if (n <= 0) {
        out.closed = true;
        return out;
      }
      out.bytes.append(buf, static_cast<std::size_t>(n));
    }
  }

 private:
  int m_fd;
  bool m_connected = false;
};

// The service with its own connection limits.
class HttpLimitsTest : public ServiceTest {};

// Connection limits short enough that the tests waiting for a drop stay short.
class ShortTimeoutsTest : public ServiceTest {
 protected:
  void configure(ServiceSetup& setup) override {
    setup.config.readTimeoutSeconds = 1;
    setup.config.keepAliveSeconds = 1;
  }
};

constexpr const char* kLoginHead =
    "POST /api/organizer/v1/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";

TEST_F(HttpLimitsTest, ChunkedBodyIsRefusedBeforeAnyOfItIsRead) {
  RawConnection conn(port);
  ASSERT_TRUE(conn.connected());
  ASSERT_TRUE(conn.send(std::string(kLoginHead) + "Transfer-Encoding: chunked\r\n\r\n"));
  // The answer comes without the body: a service that reads chunked bodies would wait here
  // for the first chunk (and then take in as many as the client sends, with no limit).
  auto answer = conn.receive(std::chrono::seconds(3));
  EXPECT_EQ(answer.bytes.substr(0, 12), "HTTP/1.1 413") << answer.bytes;
  EXPECT_NE(answer.bytes.find("\"code\":\"body_too_large\""), std::string::npos) << answer.bytes;
  EXPECT_EQ(call("GET", "/mobile/config").status, 200);
}

TEST_F(HttpLimitsTest, IdleAndTricklingConnectionsDoNotStallOtherClients) {
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 40; ++i) {
    held.push_back(std::make_unique<RawConnection>(port));
    ASSERT_TRUE(held.back()->connected());
    // Half send nothing; half start a request and stop in the middle of its headers.
    if (i % 2) held.back()->send("GET /api/organizer/v1/mobile/config HTTP/1.1\r\nHost: 127.0.0.1\r\n");
  }
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(2);
  // Under the two seconds an idle connection may hold its worker.
  client.set_read_timeout(1, 500'000);
  for (int i = 0; i < 5; ++i) {
    auto r = client.Get("/api/organizer/v1/mobile/config");
    ASSERT_TRUE(r) << "call " << i << ": " << httplib::to_string(r.error());
    EXPECT_EQ(r->status, 200);
  }
}

TEST_F(ShortTimeoutsTest, StalledRequestsAndIdleConnectionsAreDropped) {
  RawConnection idle(port), stalled(port);
  ASSERT_TRUE(idle.connected() && stalled.connected());
  ASSERT_TRUE(stalled.send("GET /api/organizer/v1/mobile/config HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
  // Both limits are one second here; the default stall of a reading worker was 15 s.
  EXPECT_TRUE(idle.receive(std::chrono::seconds(4)).closed);
  EXPECT_TRUE(stalled.receive(std::chrono::seconds(4)).closed);
}

TEST_F(HttpLimitsTest, RangeHeadersAreIgnored) {
  auto whole = call("GET", "/mobile/config");
  ASSERT_EQ(whole.status, 200);
  std::string many = "bytes=0-";
  for (int i = 0; i < 1000; ++i) many += ",0-";
  for (const auto& range : {std::string("bytes=0-3"), many}) {
    SCOPED_TRACE(range.substr(0, 20));
    auto r = call("GET", "/mobile/config", "", "", {{"Range", range}});
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.raw, whole.raw);
  }
}

// Sends the same sign-in on `count` connections at once; answers how often each status
// came. The connections are opened first, so that the requests arrive together.
std::map<int, int> signInAtOnce(int port, const std::string& password, int count) {
  auto body = json{{"email", kDemoEmail}, {"password", password}}.dump();
  auto request = std::string(kLoginHead) + "Connection: close\r\nContent-Length: " + std::to_string(body.size()) +
                 "\r\n\r\n" + body;
  std::vector<std::unique_ptr<RawConnection>> conns;
  for (int i = 0; i < count; ++i) conns.push_back(std::make_unique<RawConnection>(port));
  for (auto& c : conns) EXPECT_TRUE(c->connected() && c->send(request));
  std::map<int, int> statuses;
  for (auto& c : conns) {
    auto answer = c->receive(std::chrono::seconds(20)).bytes;
    ++statuses[answer.rfind("HTTP/1.1 ", 0) == 0 ? std::stoi(answer.substr(9, 3)) : 0];
  }
  return statuses;
}

TEST_F(HttpLimitsTest, ParallelGuessesAreLimitedLikeSequentialOnes) {
  EXPECT_EQ(signInAtOnce(port, "wrong-password", 24), (std::map<int, int>{{401, 5}, {429, 19}}));
  // The right password waits too, from this client.
  EXPECT_EQ(callJson("POST", "/auth/login", json{{"email", kDemoEmail}, {"password", kDemoPassword}}).status, 429);
}

TEST_F(HttpLimitsTest, ParallelRightPasswordsAreAllAccepted) {
  EXPECT_EQ(signInAtOnce(port, kDemoPassword, 16), (std::map<int, int>{{200, 16}}));
}

TEST_F(HttpLimitsTest, OneClientGuessingManyEmailsIsLimited) {
  int refusedAt = 0;
  for (int i = 0; i < 30 && !refusedAt; ++i) {
    auto r = callJson("POST", "/auth/login",
                      json{{"email", "guess" + std::to_string(i) + "@zentia.test"}, {"password", "wrong-password"}});
    if (r.status == 429) refusedAt = i + 1;
  }
  EXPECT_EQ(refusedAt, 21);
}

TEST_F(HttpLimitsTest, WritersWaitForALockedDatabase) {
  auto token = demoToken();
  // Another writer holds the database for a moment, as a long import or a second tool would.
  db().exec("BEGIN IMMEDIATE");
  auto put = std::async(std::launch::async, [&] {
    return call("PUT", "/settings/cabinet-preferences", R"({"timezone":"Europe/Berlin"})", token);
  });
  EXPECT_EQ(put.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout) << "the write did not wait";
  db().exec("COMMIT");
  auto r = put.get();
  EXPECT_EQ(r.status, 200) << r.raw;
}

class BusyDatabaseTest : public ServiceTest {
 protected:
  void configure(ServiceSetup& setup) override { setup.config.dbBusyTimeoutMs = 200; }
};

TEST_F(BusyDatabaseTest, WriterKeptOutPastTheTimeoutIsToldToRetry) {
  auto token = demoToken();
  db().exec("BEGIN IMMEDIATE");
  auto r = call("PUT", "/settings/cabinet-preferences", R"({"timezone":"Europe/Berlin"})", token);
  db().exec("COMMIT");
  EXPECT_EQ(r.status, 503) << r.raw;
  EXPECT_EQ(r.body["code"], "busy");
  EXPECT_EQ(r.header("Retry-After"), "1");
  EXPECT_EQ(call("PUT", "/settings/cabinet-preferences", R"({"timezone":"Europe/Berlin"})", token).status, 200);
}

}  // namespace
