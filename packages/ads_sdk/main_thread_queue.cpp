/*
 * Hands callables over to the thread that drains them: post appends under a lock, and drain swaps
 * the whole batch out first, so the lock is not held while the actions run. The pump drives the
 * local ad network before it drains, so anything the network posts before returning runs in the
 * same frame.
 */
#include "packages/ads_sdk/main_thread_queue.h"

#include <mutex>
#include <vector>

#include "engine/scene/engine.h"
#include "packages/ads_sdk/local_ad_network.h"

namespace yw::ads {
namespace {

struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> actions;
  std::vector<std::function<void()>> running;  // reused between drains
};

Queue& queue() {
  static Queue q;
  return q;
}

}  // namespace

void MainThreadQueue::post(std::function<void()> action) {
  Queue& q = queue();
  std::lock_guard lock(q.mutex);
  q.actions.push_back(std::move(action));
}

int MainThreadQueue::drain() {
  Queue& q = queue();
  {
    std::lock_guard lock(q.mutex);
    if (q.actions.empty()) return 0;
    // The swap leaves actions with the cleared vector of the previous drain, capacity included;
    // actions posted from here on collect there.
    q.running.swap(q.actions);
  }
  const int n = int(q.running.size());
  for (auto& a : q.running) a();
  q.running.clear();
  return n;
}

std::size_t MainThreadQueue::pending() {
  Queue& q = queue();
  std::lock_guard lock(q.mutex);
  return q.actions.size();
}

void MainThreadQueue::clear() {
  Queue& q = queue();
  std::lock_guard lock(q.mutex);
  q.actions.clear();
}

void MainThreadPump::preUpdate() {
  if (LocalAdNetwork* net = LocalAdNetwork::installedOrNull()) {
    if (net->config().deliverEachFrame)
      net->pump();
    else if (Engine::exists())
      net->advanceClock(Engine::current().unscaledTime());
  }
  MainThreadQueue::drain();
}

}  // namespace yw::ads
