#include "engine/net/net_service.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/core/shared_library.h"
#include "engine/net/local_service.h"
#include "engine/net/web_request.h"

namespace yw::net {
namespace {

// The curl functions we call, looked up once when the first request is made.
#define YW_CURL_FUNCTIONS(X)                                                                       \
  X(global_init) X(easy_init) X(easy_cleanup) X(easy_setopt) X(easy_getinfo) X(easy_strerror)     \
  X(multi_init) X(multi_cleanup) X(multi_add_handle) X(multi_remove_handle) X(multi_perform)       \
  X(multi_info_read) X(multi_poll) X(multi_wakeup)

struct Curl {
#define YW_CURL_POINTER(name) decltype(&::curl_##name) name = nullptr;
  YW_CURL_FUNCTIONS(YW_CURL_POINTER)
#undef YW_CURL_POINTER
  std::string error;  // why web requests are unavailable; empty when curl is loaded
  bool available() const { return error.empty(); }
};

const Curl& curl() {
  static const Curl api = [] {
    static SharedLibrary library("libcurl.so.4");
    Curl c;
    bool ok = library.load();
#define YW_CURL_BIND(name) ok = ok && library.bind(c.name, "curl_" #name);
    YW_CURL_FUNCTIONS(YW_CURL_BIND)
#undef YW_CURL_BIND
    if (!ok)
      c.error = "web requests unavailable: " + library.error();
    else if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
      c.error = "web requests unavailable: curl did not initialise";
    if (!c.error.empty()) log::error(c.error);
    return c;
  }();
  return api;
}

// One transfer, owned by the worker from submission to completion. The request
// pointer only rides along: the worker never reads or writes the request.
struct Transfer {
  std::shared_ptr<WebRequest> request;
  std::string url;
  RequestOptions options;
  std::string body;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  CURL* easy = nullptr;
};

struct Finished {
  std::shared_ptr<WebRequest> request;
  WebResult result;
};

size_t appendBody(char* data, size_t size, size_t count, void* user) {
  static_cast<Transfer*>(user)->body.append(data, size * count);
  return size * count;
}

NetError classify(CURLcode code) {
  switch (code) {
    case CURLE_OK: return NetError::None;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return NetError::BadUrl;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT: return NetError::CannotConnect;
    case CURLE_OPERATION_TIMEDOUT: return NetError::Timeout;
    case CURLE_TOO_MANY_REDIRECTS: return NetError::TooManyRedirects;
    default: return NetError::Transfer;
  }
}

// False when curl cannot limit the schemes (a libcurl older than 7.85 was
// found at run time): such a transfer is not made.
bool configure(Transfer& t) {
  const Curl& c = curl();
  CURL* e = t.easy;
  c.easy_setopt(e, CURLOPT_URL, t.url.c_str());
  // A web server must never be able to point us at local files.
  const bool limited = c.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file") == CURLE_OK &&
                       c.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
  c.easy_setopt(e, CURLOPT_FOLLOWLOCATION, t.options.maxRedirects > 0 ? 1L : 0L);
  c.easy_setopt(e, CURLOPT_MAXREDIRS, long(std::max(0, t.options.maxRedirects)));
  const long timeoutMs = long(std::max(0.001, t.options.timeoutSeconds) * 1000.0);
  c.easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
  c.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  c.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // signals and threads do not mix
  c.easy_setopt(e, CURLOPT_USERAGENT, "yardworks");
  c.easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
  c.easy_setopt(e, CURLOPT_WRITEFUNCTION, &appendBody);
  c.easy_setopt(e, CURLOPT_WRITEDATA, &t);
  c.easy_setopt(e, CURLOPT_PRIVATE, &t);
  return limited;
}

WebResult resultOf(Transfer& t, CURLcode code) {
  WebResult r;
  r.error = classify(code);
  if (r.error != NetError::None) {
    r.errorText = t.errorBuffer[0] ? t.errorBuffer : curl().easy_strerror(code);
    return r;
  }
  long status = 0;
  curl().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  r.status = status;
  r.body = std::move(t.body);
  return r;
}

}  // namespace

struct NetService::Worker {
  std::mutex mutex;
  std::vector<std::unique_ptr<Transfer>> inbox;  // guarded by mutex
  std::vector<Finished> outbox;                  // guarded by mutex
  std::string unavailable;                       // guarded by mutex: why no transfer can be made
  std::atomic<bool> hasFinished{false};
  std::atomic<bool> stop{false};

  // Made by the worker once curl is loaded; null before, and for good when it
  // cannot be. With `stop` sequentially consistent: the destructor stores stop
  // and reads multi, the worker stores multi and reads stop, so one of the two
  // sees the other and the worker is never left waiting.
  std::atomic<CURLM*> multi{nullptr};
  std::thread thread;
  std::vector<std::unique_ptr<Transfer>> active;  // worker thread only while it runs
  std::vector<Finished> delivering;              // main thread only

  void run() {
    // Opening curl takes some milliseconds: the worker does it, not the frame
    // that made the first request.
    CURLM* m = curl().available() ? curl().multi_init() : nullptr;
    if (!m) {
      std::lock_guard lock(mutex);
      unavailable = curl().available() ? "curl did not start a transfer list" : curl().error;
      for (auto& t : inbox) failLocked(std::move(t->request), unavailable);
      inbox.clear();
      return;
    }
    multi.store(m);
    std::vector<std::unique_ptr<Transfer>> incoming;
    while (!stop.load()) {
      {
        std::lock_guard lock(mutex);
        incoming.swap(inbox);
      }
      for (auto& t : incoming) {
        t->easy = curl().easy_init();
        if (!t->easy || !configure(*t)) {
          const char* why = t->easy ? "this libcurl cannot limit the URL schemes (7.85 or later is needed)"
                                    : "curl could not start a transfer";
          if (t->easy) curl().easy_cleanup(t->easy);
          std::lock_guard lock(mutex);
          failLocked(std::move(t->request), why);
          continue;
        }
        curl().multi_add_handle(m, t->easy);
        active.push_back(std::move(t));
      }
      incoming.clear();

      int running = 0;
      curl().multi_perform(m, &running);
      int left = 0;
      while (CURLMsg* msg = curl().multi_info_read(m, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        const CURLcode code = msg->data.result;  // msg dies with the handle's removal
        auto it = std::find_if(active.begin(), active.end(), [easy](auto& t) { return t->easy == easy; });
        if (it == active.end()) continue;
        Finished f{std::move((*it)->request), resultOf(**it, code)};
        curl().multi_remove_handle(m, easy);
        curl().easy_cleanup(easy);
        active.erase(it);
        std::lock_guard lock(mutex);
        outbox.push_back(std::move(f));
        hasFinished.store(true, std::memory_order_release);
      }
      curl().multi_poll(m, nullptr, 0, 500, nullptr);
    }
  }

  // Any thread, mutex held: the request fails on the next beginFrame, like
  // any failed transfer.
  void failLocked(std::shared_ptr<WebRequest> request, const std::string& why) {
    WebResult failed;
    failed.error = NetError::Transfer;
    failed.errorText = why;
    outbox.push_back({std::move(request), std::move(failed)});
    hasFinished.store(true, std::memory_order_release);
  }

  // Main thread. Before the worker has made its transfer list it looks at the
  // inbox (and the stop flag) anyway, so there is no one to wake yet.
  void wake() {
    if (CURLM* m = multi.load()) curl().multi_wakeup(m);
  }
};

NetService::NetService() : worker_(std::make_unique<Worker>()) {}

NetService::~NetService() {
  Worker& w = *worker_;
  if (w.thread.joinable()) {
    w.stop.store(true);
    w.wake();
    w.thread.join();
  }
  // The worker is gone: what it left behind is ours now.
  CURLM* m = w.multi.load();
  for (auto& t : w.active) {
    curl().multi_remove_handle(m, t->easy);
    curl().easy_cleanup(t->easy);
    t->easy = nullptr;
  }
  if (m) curl().multi_cleanup(m);
  for (auto& f : w.outbox) f.request->complete(std::move(f.result), false);
  WebResult aborted;
  aborted.error = NetError::Aborted;
  aborted.errorText = "engine shut down";
  for (auto* list : {&w.active, &w.inbox})
    for (auto& t : *list) t->request->complete(aborted, false);
  for (auto& a : local_) a.request->complete(aborted, false);
}

void NetService::submit(std::shared_ptr<WebRequest> request) {
  if (LocalService::isLocalUrl(request->url())) return submitLocal(std::move(request));
  if (request->url().starts_with("file://")) return submitFile(std::move(request));
  Worker& w = *worker_;
  ++pending_;
  auto t = std::make_unique<Transfer>();
  t->url = request->url();
  t->options = request->options();
  t->request = std::move(request);
  {
    std::lock_guard lock(w.mutex);
    if (!w.unavailable.empty()) {
      w.failLocked(std::move(t->request), w.unavailable);
      return;
    }
    w.inbox.push_back(std::move(t));
  }
  if (!w.thread.joinable()) w.thread = std::thread([&w] { w.run(); });
  w.wake();
}

void NetService::submitLocal(std::shared_ptr<WebRequest> request) {
  // Refusals come back on the next frame, as a refused connection would.
  double wait = 0;
  const LocalService::Target target = LocalService::parse(request->url());
  if (platform::internetReachability() != Reachability::NotReachable &&
      LocalService::latency(target.name, wait))
    wait = std::min(wait, std::max(0.001, request->options().timeoutSeconds));
  local_.push_back({std::move(request), Engine::current().unscaledTime() + wait, std::nullopt});
  ++pending_;
}

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "file:///abs/path" or "file://localhost/abs/path", percent-decoded; empty
// for another host or a broken escape.
std::string filePath(const std::string& url) {
  std::string rest = url.substr(7);
  if (rest.starts_with("localhost/")) rest.erase(0, 9);
  if (!rest.starts_with("/")) return {};
  std::string path;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      path += rest[i];
      continue;
    }
    const int hi = i + 2 < rest.size() ? hexValue(rest[i + 1]) : -1, lo = hi >= 0 ? hexValue(rest[i + 2]) : -1;
    if (lo < 0 || (hi == 0 && lo == 0)) return {};
    path += char(hi * 16 + lo);
    i += 2;
  }
  return path;
}

}  // namespace

void NetService::submitFile(std::shared_ptr<WebRequest> request) {
  WebResult r;
  const std::string path = filePath(request->url());
  std::error_code ec;
  if (path.empty()) {
    r.error = NetError::BadUrl;
    r.errorText = "not a local file address: " + request->url();
  } else if (std::filesystem::is_directory(path, ec)) {
    r.error = NetError::Transfer;
    r.errorText = "cannot read " + path + ": it is a folder";
  } else if (std::ifstream in{path, std::ios::binary}) {
    r.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
      r.body.clear();
      r.error = NetError::Transfer;
      r.errorText = "cannot read " + path;
    }
  } else {
    r.error = NetError::Transfer;
    r.errorText = "cannot read " + path + ": " + std::strerror(errno);
  }
  local_.push_back({std::move(request), Engine::current().unscaledTime(), std::move(r)});
  ++pending_;
}

void NetService::deliverLocal() {
  const double now = Engine::current().unscaledTime();
  // Answers run game callbacks, which may submit again: take the due ones first.
  std::vector<LocalAnswer> due;
  std::erase_if(local_, [&](LocalAnswer& a) {
    if (a.due > now) return false;
    due.push_back(std::move(a));
    return true;
  });
  for (auto& a : due) {
    if (a.ready) {
      --pending_;
      a.request->complete(std::move(*a.ready));
      continue;
    }
    const LocalService::Target target = LocalService::parse(a.request->url());
    WebResult r;
    double latency = 0;
    if (platform::internetReachability() == Reachability::NotReachable) {
      r.error = NetError::CannotConnect;
      r.errorText = "no internet connection";
    } else if (!LocalService::latency(target.name, latency)) {
      r.error = NetError::CannotConnect;
      r.errorText = "nothing answers at " + a.request->url();
    } else if (latency > a.request->options().timeoutSeconds) {
      r.error = NetError::Timeout;
      r.errorText = "no answer from " + a.request->url() + " in time";
    } else {
      LocalReply reply = LocalService::answer(target);
      r.status = reply.status;
      r.body = std::move(reply.body);
    }
    --pending_;
    a.request->complete(std::move(r));
  }
}

void NetService::beginFrame() {
  if (!local_.empty()) deliverLocal();
  Worker& w = *worker_;
  if (!w.hasFinished.load(std::memory_order_acquire)) return;
  {
    std::lock_guard lock(w.mutex);
    w.delivering.swap(w.outbox);
    w.hasFinished.store(false, std::memory_order_relaxed);
  }
  for (auto& f : w.delivering) {
    --pending_;
    f.request->complete(std::move(f.result));
  }
  w.delivering.clear();
}

NetService& NetService::of(Engine& engine) {
  if (auto* s = engine.subsystem<NetService>()) return *s;
  return *static_cast<NetService*>(engine.addSubsystem(std::make_unique<NetService>()));
}

}  // namespace yw::net
