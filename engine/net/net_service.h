#pragma once
// The engine subsystem behind WebRequest: one worker thread drives every
// transfer through curl's multi interface; finished transfers wait in a queue
// until beginFrame hands them to their requests on the main thread. Requests
// for a local service (local_service.h) never reach the worker: they wait on
// the main thread until their latency has passed on the unscaled clock.
// File URLs are read on the main thread and answered at the next frame, so
// a headless run sees them in the same frame every time.
// WebRequest::get adds this subsystem to the engine on first use; its worker
// then loads libcurl, off the main thread. Without curl every request
// completes with Transfer and the reason (logged once).
#include <memory>
#include <optional>
#include <vector>

#include "engine/net/web_request.h"
#include "engine/scene/engine.h"

namespace yw::net {

class WebRequest;

class NetService : public Subsystem {
 public:
  NetService();
  ~NetService() override;  // stops the worker; unfinished requests complete as Aborted

  // Order: deliver before input and everything else in the frame.
  int order() const override { return -100; }
  void beginFrame() override;

  void submit(std::shared_ptr<WebRequest> request);
  // Requests submitted and not yet delivered.
  int pending() const { return pending_; }

  static NetService& of(Engine& engine);

 private:
  struct Worker;
  struct LocalAnswer {
    std::shared_ptr<WebRequest> request;
    double due;  // unscaled engine seconds
    std::optional<WebResult> ready;  // a file's answer, read when it was asked for
  };
  void submitLocal(std::shared_ptr<WebRequest> request);
  void submitFile(std::shared_ptr<WebRequest> request);
  void deliverLocal();

  std::unique_ptr<Worker> worker_;
  std::vector<LocalAnswer> local_;  // in submission order
  int pending_ = 0;
};

}  // namespace yw::net
