/*
 * Runs web requests to completion by stepping engine frames, against a loopback HTTP server,
 * temporary files and an in-process local service. Most tests share a fixture that owns the
 * engine: a request is started, frames run until it reports done, and only then is its result
 * read. Transport failures show up as a NetError, while HTTP statuses such as 404 or 500 leave the
 * error at None. The shutdown tests do without the fixture because they decide themselves when an
 * engine exists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/net/local_service.h"
#include "engine/net/net_service.h"
#include "engine/net/web_request.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "tests/engine/net/frames_until.h"
#include "tests/engine/net/loopback_http_server.h"
#include "tests/temp_dir.h"

using namespace yw;
using net::NetError;
using net::WebRequest;
using test::LoopbackHttpServer;
using test::TempDir;

namespace {

struct WebRequestTest : ::testing::Test {
  Engine engine;

  // Steps the fixture's engine until the request is done, since results are delivered by frames.
  // Giving up is a non-fatal failure, so the caller may still get back an unfinished request.
  std::shared_ptr<WebRequest> fetch(const std::string& url, net::RequestOptions options = {}) {
    auto r = WebRequest::get(url, options);
    EXPECT_TRUE(test::framesUntil(engine, [&] { return r->isDone(); })) << url;
    return r;
  }
};

LoopbackHttpServer::Reply routes(const std::string& path) {
  if (path == "/ok") return {200, "hello", {}, 0};
  if (path == "/empty") return {204, "", {}, 0};
  if (path == "/missing") return {404, "no such page", {}, 0};
  if (path == "/broken") return {500, "", {}, 0};
  if (path == "/moved") return {301, "", {{"Location", "/ok"}}, 0};
  // Redirects to itself, so following it uses up whatever redirect limit is set.
  if (path == "/loop") return {302, "", {{"Location", "/loop"}}, 0};
  // The tests using this route expect its answer not to have arrived yet: after a 0.2 s timeout,
  // or when the engine goes away after one frame.
  if (path == "/slow") return {200, "late", {}, 3000};
  return {404, "", {}, 0};
}

}  // namespace

TEST_F(WebRequestTest, HttpStatusesAndBodiesComeBackAsSent) {
  LoopbackHttpServer server(routes);
  struct Case {
    const char* path;
    long status;
    const char* body;
    bool httpError;
  };
  const Case cases[] = {
      {"/ok", 200, "hello", false},
      {"/empty", 204, "", false},
      {"/missing", 404, "no such page", true},
      {"/broken", 500, "", true},
      // Not followed by default: the caller sees the redirect itself.
      {"/moved", 301, "", false},
  };
  for (const Case& c : cases) {
    auto r = fetch(server.url(c.path));
    SCOPED_TRACE(c.path);
    // A 404 or 500 is still a completed exchange, so the error stays None and only httpError()
    // tells it apart from success.
    EXPECT_EQ(r->result().error, NetError::None) << r->result().errorText;
    EXPECT_EQ(r->result().status, c.status);
    EXPECT_EQ(r->result().body, c.body);
    EXPECT_EQ(r->result().httpError(), c.httpError);
  }
}

TEST_F(WebRequestTest, RedirectsAreFollowedOnlyWhenAskedAndBounded) {
  LoopbackHttpServer server(routes);
  // This takes a single hop, well inside the limit of 3, so the final status and body must be
  // those of /ok.
  auto followed = fetch(server.url("/moved"), {.timeoutSeconds = 5, .maxRedirects = 3});
  EXPECT_EQ(followed->result().status, 200);
  EXPECT_EQ(followed->result().body, "hello");

  auto looping = fetch(server.url("/loop"), {.timeoutSeconds = 5, .maxRedirects = 3});
  EXPECT_EQ(looping->result().error, NetError::TooManyRedirects);
}

TEST_F(WebRequestTest, AServerCannotRedirectToALocalFile) {
  TempDir dir;
  const std::string secret = dir.write("secret.txt", "local secret");
  const std::string target = net::fileUrl(secret);
  // The target is a file that really exists, so the request cannot fail merely because there is
  // nothing to read.
  LoopbackHttpServer server([target](const std::string&) {
    return LoopbackHttpServer::Reply{302, "", {{"Location", target}}, 0};
  });
  // Redirects are allowed here, so the failure has to come from where the redirect points and not
  // from a limit of zero.
  auto r = fetch(server.url("/"), {.timeoutSeconds = 5, .maxRedirects = 5});
  EXPECT_TRUE(r->result().networkError());
  // Checked apart from the error, because a failed request could still carry the file's text in
  // its body.
  EXPECT_EQ(r->result().body.find("local secret"), std::string::npos);
}

TEST_F(WebRequestTest, NetworkFailuresAreErrorsNotStatuses) {
  LoopbackHttpServer server(routes);
  struct Case {
    std::string url;
    double timeout;
    NetError error;
  };
  const Case cases[] = {
      {"http://127.0.0.1:" + std::to_string(test::closedLoopbackPort()) + "/", 5, NetError::CannotConnect},
      {server.url("/slow"), 0.2, NetError::Timeout},
      {"ftp://127.0.0.1/file", 5, NetError::BadUrl},
      {"gopher://127.0.0.1/", 5, NetError::BadUrl},
      {"", 5, NetError::BadUrl},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto r = fetch(c.url, {.timeoutSeconds = c.timeout, .maxRedirects = 0});
    EXPECT_EQ(r->result().error, c.error) << r->result().errorText;
    EXPECT_FALSE(r->result().errorText.empty());
    // Status 0 means no HTTP answer was obtained, even for /slow, where a server did accept the
    // request.
    EXPECT_EQ(r->result().status, 0);
    EXPECT_FALSE(r->result().succeeded());
  }
}

// Files are answered at the next frame, whatever the machine's load, so a
// headless run sees its pictures in the same frame every time.
TEST_F(WebRequestTest, FileUrlsAreAnsweredAtTheNextFrame) {
  TempDir dir;
  // The space and the # must be escaped in the URL: a bare # would start a fragment and cut the
  // path short.
  const std::string path = dir.write("splash picture #1.txt", "pixels");
  struct Case {
    std::string url;
    NetError error;
    std::string body;
  };
  const Case cases[] = {
      {net::fileUrl(path), NetError::None, "pixels"},
      {"file://localhost" + net::fileUrl(path).substr(7), NetError::None, "pixels"},
      {net::fileUrl((dir.path / "absent.png").string()), NetError::Transfer, ""},
      {net::fileUrl(dir.path.string()), NetError::Transfer, ""},
      {"file://elsewhere/etc/hostname", NetError::BadUrl, ""},
      {"file:///broken%2", NetError::BadUrl, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto r = WebRequest::get(c.url);
    // Even a malformed URL is not reported from inside get(); its error waits for the frame like
    // any other answer.
    EXPECT_FALSE(r->isDone());
    engine.frame(1.0f / 60);
    ASSERT_TRUE(r->isDone());
    EXPECT_EQ(r->result().error, c.error) << r->result().errorText;
    EXPECT_EQ(r->result().body, c.body);
    EXPECT_EQ(r->result().errorText.empty(), c.error == NetError::None);
  }
}

TEST_F(WebRequestTest, ResultsAndCallbacksArriveOnlyAtAFrameStartOnTheMainThread) {
  LoopbackHttpServer server(routes);
  auto r = WebRequest::get(server.url("/ok"));
  // A default id stands for no thread, so it still comparing equal later shows that the callback
  // has not run.
  std::thread::id calledOn;
  std::string seenBody;
  r->then([&](const WebRequest& done) {
    calledOn = std::this_thread::get_id();
    seenBody = done.result().body;
  });
  // The transfer finishes on the worker meanwhile, but nothing changes between frames.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (server.requestsServed() == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The server's count says nothing about the client having read the reply, so this leaves the
  // worker time to finish.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(r->isDone());
  EXPECT_EQ(calledOn, std::thread::id());
  engine.frame(1.0f / 60);
  EXPECT_TRUE(r->isDone());
  EXPECT_EQ(r->result().body, "hello");
  EXPECT_EQ(calledOn, std::this_thread::get_id());
  EXPECT_EQ(seenBody, "hello");
}

TEST_F(WebRequestTest, ARoutineAwaitsTheResultAndSeveralRunAtOnce) {
  LoopbackHttpServer server(routes);
  struct Fetcher : Component {
    std::vector<long> statuses;
    // The URL is taken by value so that the coroutine keeps its own copy; the caller's temporary
    // string is gone once the routine suspends.
    Routine Fetch(std::string url) {
      auto r = WebRequest::get(url);
      co_await r->done();
      statuses.push_back(r->result().status);
    }
  };
  auto* f = GameObject::create("fetcher")->addComponent<Fetcher>();
  const std::string paths[] = {"/ok", "/empty", "/missing", "/ok"};
  for (auto& p : paths) f->startRoutine(f->Fetch(server.url(p)));
  EXPECT_TRUE(test::framesUntil(engine, [&] { return f->statuses.size() == 4; }));
  // The four transfers may finish in any order, so the statuses are sorted before comparing.
  std::sort(f->statuses.begin(), f->statuses.end());
  EXPECT_EQ(f->statuses, (std::vector<long>{200, 200, 204, 404}));
  EXPECT_EQ(net::NetService::of(engine).pending(), 0);
}

TEST(WebRequestShutdown, AnEngineShuttingDownAbortsTransfersInFlight) {
  LoopbackHttpServer server(routes);
  // Declared outside the engine's scope so that the result can be read after the engine is
  // destroyed.
  std::shared_ptr<WebRequest> r;
  const auto start = std::chrono::steady_clock::now();
  {
    Engine engine;
    r = WebRequest::get(server.url("/slow"), {.timeoutSeconds = 10, .maxRedirects = 0});
    r->then([](const WebRequest&) { ADD_FAILURE() << "callback ran during shutdown"; });
    engine.frame(1.0f / 60);
  }
  // Destroying the engine must not wait for the transfer; 2 s is far below the request's own 10 s
  // timeout.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  ASSERT_TRUE(r->isDone());
  // The request still ends as done with Aborted, although its callback is not called.
  EXPECT_EQ(r->result().error, NetError::Aborted);
}

TEST(WebRequestShutdown, WithoutAnEngineARequestFailsAtOnceWithALogLine) {
  LogCapture logs;
  auto r = WebRequest::get("http://127.0.0.1:9/");
  ASSERT_TRUE(r->isDone());
  EXPECT_EQ(r->result().error, NetError::Aborted);
  EXPECT_TRUE(logs.contains("web request to http://127.0.0.1:9/ not sent: no engine is running"));
}

// Local services answer on the engine's unscaled clock, not the wall's: the
// frame a request completes in follows from the frame deltas alone, time scale
// or not, and anything that stops a real server answering stops them too.
TEST_F(WebRequestTest, LocalServicesAnswerAfterTheirLatencyOnTheUnscaledClock) {
  std::vector<std::string> paths;
  // The handler writes to a local vector by reference, so the service has to be removed before
  // this test returns.
  net::LocalService::add("backend", 0.11, [&](const std::string& path) {
    paths.push_back(path);
    return path == "/ping" ? net::LocalReply{200, "pong"} : net::LocalReply{404, ""};
  });
  struct Case {
    const char* url;
    float dt, timeScale;
    bool offline;
    double timeout;
    int frames;  // the frame (1-based) whose start delivers the answer
    NetError error;
    long status;
  };
  // The answer comes in the first frame whose summed deltas reach the latency of 0.11 s. At 1/60
  // s, six frames give 0.100 and seven give 0.117, hence 7; at 1/30 s, three give 0.100 and four
  // give 0.133, hence 4. The 0.06 s timeout passes in frame 4, at 0.067. An unknown service or no
  // network fails in frame 1.
  const Case cases[] = {
      {"local://backend/ping", 1.0f / 60, 1, false, 10, 7, NetError::None, 200},
      {"local://backend/ping", 1.0f / 30, 1, false, 10, 4, NetError::None, 200},
      {"local://backend/ping", 1.0f / 60, 0, false, 10, 7, NetError::None, 200},  // paused: still answers
      {"local://backend/other", 1.0f / 60, 1, false, 10, 7, NetError::None, 404},
      {"local://nobody/ping", 1.0f / 60, 1, false, 10, 1, NetError::CannotConnect, 0},
      {"local://backend/ping", 1.0f / 60, 1, true, 10, 1, NetError::CannotConnect, 0},
      {"local://backend/ping", 1.0f / 60, 1, false, 0.06, 4, NetError::Timeout, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.url << " dt " << c.dt << " scale " << c.timeScale << " offline "
                                    << c.offline << " timeout " << c.timeout);
    platform::overrideReachability(c.offline, Reachability::NotReachable);
    engine.setTimeScale(c.timeScale);
    auto r = WebRequest::get(c.url, {.timeoutSeconds = c.timeout});
    int frames = 0;
    // The cap ends the loop if a request never completes; the frame count then fails to match.
    while (!r->isDone() && frames < 100) {
      engine.frame(c.dt);
      ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(r->result().error, c.error);
    EXPECT_EQ(r->result().status, c.status);
    if (c.status == 200) {
      EXPECT_EQ(r->result().body, "pong");
    }
    EXPECT_EQ(net::NetService::of(engine).pending(), 0);
  }
  // Reachability and the service are set through free functions, not the fixture, so they are put
  // back by hand to keep later tests unaffected.
  platform::overrideReachability(false);
  engine.setTimeScale(1);
  net::LocalService::remove("backend");
  // Seven requests leave four entries: the unknown service, the offline case and the timed-out one
  // never reach the handler. The timeout case shows that the handler is not called when the
  // request is made.
  EXPECT_EQ(paths, (std::vector<std::string>{"/ping", "/ping", "/ping", "/other"}));
}
