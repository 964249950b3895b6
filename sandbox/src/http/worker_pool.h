#pragma once
// The server's task queue. httplib gives each connection one task for its whole life
// (every keep-alive request on it), so a fixed pool is emptied by a handful of idle or
// slow connections and every new client then waits behind them. This pool starts another
// worker whenever a connection arrives and none is idle, up to a ceiling; only past the
// ceiling do connections queue.
#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkerPool final : public httplib::TaskQueue {
 public:
  // Starts `initial` workers at once and grows to at most `maximum`.
  WorkerPool(std::size_t initial, std::size_t maximum);
  ~WorkerPool() override;

  void enqueue(std::function<void()> task) override;
  // Finishes the queued tasks, then joins every worker.
  void shutdown() override;

  std::size_t workerCount();

 private:
  void startWorker();  // called with m_mutex held
  void work();

  std::size_t m_maximum;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<std::function<void()>> m_tasks;
  std::vector<std::thread> m_workers;
  std::size_t m_idle = 0;
  bool m_stopping = false;
};
