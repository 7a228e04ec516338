#include "engine/net/net_service.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/net/local_service.h"
#include "engine/net/web_request.h"

namespace yw::net {
namespace {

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

void configure(Transfer& t) {
  CURL* e = t.easy;
  curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
  // A web server must never be able to point us at local files.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, t.options.maxRedirects > 0 ? 1L : 0L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, long(std::max(0, t.options.maxRedirects)));
  const long timeoutMs = long(std::max(0.001, t.options.timeoutSeconds) * 1000.0);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // signals and threads do not mix
  curl_easy_setopt(e, CURLOPT_USERAGENT, "yardworks");
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &appendBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
}

WebResult resultOf(Transfer& t, CURLcode code) {
  WebResult r;
  r.error = classify(code);
  if (r.error != NetError::None) {
    r.errorText = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
    return r;
  }
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  r.status = status;
  r.body = std::move(t.body);
  return r;
}

}  // namespace

struct NetService::Worker {
  std::mutex mutex;
  std::vector<std::unique_ptr<Transfer>> inbox;  // guarded by mutex
  std::vector<Finished> outbox;                  // guarded by mutex
  std::atomic<bool> hasFinished{false};
  std::atomic<bool> stop{false};

  CURLM* multi = nullptr;
  std::thread thread;
  std::vector<std::unique_ptr<Transfer>> active;  // worker thread only while it runs
  std::vector<Finished> delivering;              // main thread only

  void run() {
    std::vector<std::unique_ptr<Transfer>> incoming;
    while (!stop.load(std::memory_order_acquire)) {
      {
        std::lock_guard lock(mutex);
        incoming.swap(inbox);
      }
      for (auto& t : incoming) {
        t->easy = curl_easy_init();
        configure(*t);
        curl_multi_add_handle(multi, t->easy);
        active.push_back(std::move(t));
      }
      incoming.clear();

      int running = 0;
      curl_multi_perform(multi, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        const CURLcode code = msg->data.result;  // msg dies with the handle's removal
        auto it = std::find_if(active.begin(), active.end(), [easy](auto& t) { return t->easy == easy; });
        if (it == active.end()) continue;
        Finished f{std::move((*it)->request), resultOf(**it, code)};
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        active.erase(it);
        std::lock_guard lock(mutex);
        outbox.push_back(std::move(f));
        hasFinished.store(true, std::memory_order_release);
      }
      curl_multi_poll(multi, nullptr, 0, 500, nullptr);
    }
  }
};

NetService::NetService() : worker_(std::make_unique<Worker>()) {
  static std::once_flag curlInit;
  std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  worker_->multi = curl_multi_init();
}

NetService::~NetService() {
  Worker& w = *worker_;
  if (w.thread.joinable()) {
    w.stop.store(true, std::memory_order_release);
    curl_multi_wakeup(w.multi);
    w.thread.join();
  }
  // The worker is gone: what it left behind is ours now.
  for (auto& t : w.active) {
    curl_multi_remove_handle(w.multi, t->easy);
    curl_easy_cleanup(t->easy);
    t->easy = nullptr;
  }
  curl_multi_cleanup(w.multi);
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
  auto t = std::make_unique<Transfer>();
  t->url = request->url();
  t->options = request->options();
  t->request = std::move(request);
  Worker& w = *worker_;
  {
    std::lock_guard lock(w.mutex);
    w.inbox.push_back(std::move(t));
  }
  ++pending_;
  if (!w.thread.joinable()) w.thread = std::thread([&w] { w.run(); });
  curl_multi_wakeup(w.multi);
}

void NetService::submitLocal(std::shared_ptr<WebRequest> request) {
  // Refusals come back on the next frame, as a refused connection would.
  double wait = 0;
  const LocalService::Target target = LocalService::parse(request->url());
  if (platform::internetReachability() != Reachability::NotReachable &&
      LocalService::latency(target.name, wait))
    wait = std::min(wait, std::max(0.001, request->options().timeoutSeconds));
  local_.push_back({std::move(request), Engine::current().unscaledTime() + wait});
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
