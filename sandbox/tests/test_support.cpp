/*
 * Runs a real service for each test and talks to it over HTTP. SetUp() creates a temporary
 * database, starts the service on its own thread and borrows a database connection for the test;
 * TearDown() undoes this in an order that matters. Requests go through call(), and the login,
 * registration and table helpers are built on it. Failures are recorded as test failures, not
 * thrown, so a helper may still return an empty token or a response with status 0.
 */
#include "test_support.h"

#include <atomic>

// Header names match regardless of case. An absent header and an empty one both give an empty
// string.
std::string Response::header(const std::string& name) const {
  auto it = headers.find(name);
  return it == headers.end() ? std::string() : it->second;
}

void ServiceTest::SetUp() {
  // The process id separates test programs running at the same time, and the counter separates
  // tests within one process.
  static std::atomic<int> counter{0};
  dir = std::filesystem::temp_directory_path() /
        ("zentia-sandbox-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  ServiceSetup setup;
  setup.dbPath = (dir / "sandbox.db").string();
  setup.config.passwordCost = PasswordCost::Minimal;
  setup.demo = SeedOptions{kDemoEmail, kDemoPassword, 40, PasswordCost::Minimal};
  // Runs after the defaults are filled in, so a test's override wins, and before the service reads
  // the setup.
  configure(setup);
  service = std::make_unique<Service>(setup, clock);
  // Port 0 lets the system choose a free one. Binding before the thread starts means the port is
  // known by the time a test makes a call.
  port = service->bind("127.0.0.1", 0);
  m_thread = std::thread([this] { service->run(); });
  m_lease.emplace(service->db().lease());
}

void ServiceTest::TearDown() {
  // The lease goes back first because it belongs to the service's pool. The service is then
  // stopped so that run() can return, joined, and destroyed before its files are deleted. The
  // checks matter because TearDown() also runs when SetUp() failed halfway.
  m_lease.reset();
  if (service) service->stop();
  if (m_thread.joinable()) m_thread.join();
  service.reset();
  std::filesystem::remove_all(dir);
}

Response ServiceTest::call(const std::string& method, const std::string& path, const std::string& body,
                           const std::string& token, const httplib::Headers& extra) {
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(5);
  client.set_read_timeout(10);
  httplib::Headers headers = extra;
  if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
  // Adds the API base to ordinary paths: "/auth/me" becomes "/api/organizer/v1/auth/me". Paths
  // that already start with "/api/", or don't start with a slash, are sent unchanged.
  std::string full = path.rfind("/api/", 0) == 0 || path[0] != '/' ? path : "/api/organizer/v1" + path;
  const char* type = "application/json";
  httplib::Result res(nullptr, httplib::Error::Unknown);
  if (method == "GET")
    res = client.Get(full, headers);
  else if (method == "POST")
    res = client.Post(full, headers, body, type);
  else if (method == "PUT")
    res = client.Put(full, headers, body, type);
  else if (method == "PATCH")
    res = client.Patch(full, headers, body, type);
  else if (method == "DELETE")
    res = client.Delete(full, headers, body, type);
  else if (method == "OPTIONS")
    res = client.Options(full, headers);
  else
    ADD_FAILURE() << "unsupported method " << method;
  Response out;
  if (!res) {
    ADD_FAILURE() << method << " " << full << " got no answer: " << httplib::to_string(res.error());
    return out;
  }
  out.status = res->status;
  out.raw = res->body;
  out.headers = res->headers;
  // The last argument turns exceptions off. Text that isn't JSON, including an empty body, comes
  // back as discarded and is turned into null.
  out.body = json::parse(res->body, nullptr, false);
  if (out.body.is_discarded()) out.body = nullptr;
  return out;
}

Response ServiceTest::callJson(const std::string& method, const std::string& path, const json& body,
                               const std::string& token) {
  return call(method, path, body.dump(), token);
}

std::string ServiceTest::login(const std::string& email, const std::string& password) {
  auto r = callJson("POST", "/auth/login", json{{"email", email}, {"password", password}});
  EXPECT_EQ(r.status, 200) << r.raw;
  return r.status == 200 ? r.body["data"]["access_token"].get<std::string>() : std::string();
}

std::string ServiceTest::demoToken() {
  // One login serves the whole test. The token isn't renewed, so a test that moves the clock past
  // its lifetime must log in itself.
  if (m_demoToken.empty()) m_demoToken = login(kDemoEmail, kDemoPassword);
  return m_demoToken;
}

std::string ServiceTest::registerAccount(const std::string& name, const std::string& email,
                                         const std::string& password) {
  auto r = callJson("POST", "/auth/register", json{{"name", name}, {"email", email}, {"password", password}});
  EXPECT_EQ(r.status, 200) << r.raw;
  return r.status == 200 ? r.body["data"]["access_token"].get<std::string>() : std::string();
}

// A wrong status or value is recorded and the run goes on, but an ASSERT leaves this function and
// skips the remaining cases. A null expected value means the pointer only has to exist.
void ServiceTest::runCases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = call(c.method, c.path, c.body, c.withToken ? demoToken() : "");
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.raw;
    if (c.pointer.empty()) continue;
    ASSERT_FALSE(r.body.is_null()) << c.name << ": body is not JSON: " << r.raw;
    json::json_pointer ptr(c.pointer);
    ASSERT_TRUE(r.body.contains(ptr)) << c.name << ": no " << c.pointer << " in " << r.raw;
    if (!c.value.is_null()) EXPECT_EQ(r.body[ptr], c.value) << c.name;
  }
}
