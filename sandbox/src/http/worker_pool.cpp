#include "http/worker_pool.h"

#include <algorithm>

WorkerPool::WorkerPool(std::size_t initial, std::size_t maximum) : m_maximum(std::max<std::size_t>(1, maximum)) {
  std::lock_guard lock(m_mutex);
  for (std::size_t i = 0; i < std::min(initial, m_maximum); ++i) startWorker();
}

WorkerPool::~WorkerPool() { shutdown(); }

void WorkerPool::enqueue(std::function<void()> task) {
  std::lock_guard lock(m_mutex);
  m_tasks.push_back(std::move(task));
  // Idle workers already woken by earlier tasks are spoken for; start one for each task
  // that no idle worker will take.
  if (m_tasks.size() > m_idle && m_workers.size() < m_maximum) startWorker();
  m_wake.notify_one();
}

void WorkerPool::shutdown() {
  {
    std::lock_guard lock(m_mutex);
    if (m_stopping && m_workers.empty()) return;
    m_stopping = true;
  }
  m_wake.notify_all();
  // No worker starts once stopping is set, so the list no longer changes.
  for (auto& worker : m_workers)
    if (worker.joinable()) worker.join();
  std::lock_guard lock(m_mutex);
  m_workers.clear();
}

std::size_t WorkerPool::workerCount() {
  std::lock_guard lock(m_mutex);
  return m_workers.size();
}

void WorkerPool::startWorker() {
  if (m_stopping) return;
  m_workers.emplace_back([this] { work(); });
}

void WorkerPool::work() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(m_mutex);
      ++m_idle;
      m_wake.wait(lock, [&] { return m_stopping || !m_tasks.empty(); });
      --m_idle;
      if (m_tasks.empty()) return;  // stopping, and nothing left to finish
      task = std::move(m_tasks.front());
      m_tasks.pop_front();
    }
    task();
  }
}
