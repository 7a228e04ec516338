#pragma once
// Web requests: asynchronous GET for http(s) and file URLs.
//
//   auto req = net::WebRequest::get(url);
//   co_await req->done();                 // inside a routine
//   if (req->result().succeeded()) use(req->result().body);
//
// Transfers run on the net subsystem's worker thread. Results are handed over
// on the main thread at the start of a frame (subsystem beginFrame), so
// isDone() and result() only change between frames and never race with game
// code. Only http, https and file URLs are fetched, and local:// ones are
// answered in-process (local_service.h); redirects are not followed unless
// asked for, and never lead to a file URL. Nothing goes through a shell.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/routine.h"

namespace yw::net {

enum class NetError {
  None,
  BadUrl,            // malformed, or a scheme other than http, https, file
  CannotConnect,     // name not resolved, connection refused
  Timeout,
  TooManyRedirects,
  Transfer,          // anything else curl reports (unreadable file, reset connection, ...)
  Aborted,           // the engine shut down before the transfer finished
};

const char* toString(NetError e);

struct WebResult {
  NetError error = NetError::None;
  std::string errorText;  // why, when error != None
  long status = 0;        // HTTP status; 0 for file URLs and network errors
  std::string body;

  bool networkError() const { return error != NetError::None; }
  bool httpError() const { return error == NetError::None && status >= 400; }
  bool succeeded() const { return !networkError() && !httpError(); }
};

struct RequestOptions {
  double timeoutSeconds = 10;  // whole transfer, connect included
  // 0: a redirect comes back as its 3xx status. Followed redirects stay on http(s).
  int maxRedirects = 0;
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
 public:
  // Starts the transfer at once; it completes on a later frame of the current
  // engine. Without an engine the request is done at once with Aborted.
  static std::shared_ptr<WebRequest> get(std::string url, RequestOptions options = {});

  const std::string& url() const { return url_; }
  bool isDone() const { return done_; }
  // Valid once isDone().
  const WebResult& result() const { return result_; }
  // Awaitable in a routine; keeps the request alive while waiting.
  detail::WaitAwaiter done();
  // Runs `fn` on the main thread when the result is delivered (at once when
  // already done). One callback per request; a later call replaces it. The
  // callback must not outlive what it captures: capture weak handles.
  void then(std::function<void(const WebRequest&)> fn);

  // Main thread only: the net subsystem delivers here. At shutdown it completes
  // without the callback, since what the callback reaches may be half gone.
  void complete(WebResult result, bool runCallback = true);

  WebRequest(std::string url, RequestOptions options) : url_(std::move(url)), options_(options) {}
  const RequestOptions& options() const { return options_; }

 private:
  std::string url_;
  RequestOptions options_;
  bool done_ = false;
  WebResult result_;
  std::function<void(const WebRequest&)> then_;
};

// file:// URL of a local path, percent-encoding what a URL cannot carry.
std::string fileUrl(const std::string& path);

}  // namespace yw::net
