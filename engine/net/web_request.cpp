/*
 * Creates web requests, passes them to NetService and stores the result that comes back. Once get
 * has submitted a request, complete records its outcome and fires the callback; done and then are
 * two ways to wait for that moment. fileUrl stands apart, turning a path into a URL that get
 * accepts.
 */
#include "engine/net/web_request.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/net/net_service.h"

namespace yw::net {

const char* toString(NetError e) {
  switch (e) {
    case NetError::None: return "none";
    case NetError::BadUrl: return "bad URL";
    case NetError::CannotConnect: return "cannot connect";
    case NetError::Timeout: return "timeout";
    case NetError::TooManyRedirects: return "too many redirects";
    case NetError::Transfer: return "transfer failed";
    case NetError::Aborted: return "aborted";
  }
  return "?";
}

std::shared_ptr<WebRequest> WebRequest::get(std::string url, RequestOptions options) {
  auto request = std::make_shared<WebRequest>(std::move(url), options);
  if (!Engine::exists()) {
    log::error("web request to " + request->url() + " not sent: no engine is running");
    WebResult r;
    r.error = NetError::Aborted;
    r.errorText = "no engine";
    request->complete(std::move(r));
    return request;
  }
  NetService::of(Engine::current()).submit(request);
  return request;
}

detail::WaitAwaiter WebRequest::done() {
  return until([self = shared_from_this()] { return self->isDone(); });
}

void WebRequest::then(std::function<void(const WebRequest&)> fn) {
  if (done_) {
    if (fn) fn(*this);
    return;
  }
  then_ = std::move(fn);
}

void WebRequest::complete(WebResult result, bool runCallback) {
  result_ = std::move(result);
  done_ = true;
  // Moved out before the call, so the captures are released when this returns; a then made inside
  // the callback finds done_ set and runs at once.
  auto fn = std::move(then_);
  then_ = nullptr;
  if (fn && runCallback) fn(*this);
}

std::string fileUrl(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  const std::string absolute = std::filesystem::absolute(path).string();
  std::string url = "file://";
  // Unsigned, so bytes from 128 up stay positive and c >> 4 is a valid index into hex: a space
  // (0x20) becomes %20, 0xE9 becomes %E9.
  for (unsigned char c : absolute) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      url += char(c);
    } else {
      url += '%';
      url += hex[c >> 4];
      url += hex[c & 15];
    }
  }
  return url;
}

}  // namespace yw::net
