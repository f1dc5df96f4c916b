#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

// A plugin's own callback thread, as the scriptable stand-ins deliver on it: work posted runs
// there one item at a time in posting order, what it throws is swallowed (as a phone's plugin
// does), Flush waits for what was posted, and Stop ends the thread, either after the work
// still queued (Drain) or dropping it (Discard). Work posted once stopping has begun is dropped.
class CallbackThread {
public:
    enum class OnStop { Drain, Discard };

    explicit CallbackThread(OnStop _OnStop) : m_onStop(_OnStop), m_worker([this] { Loop(); }) {}
    ~CallbackThread() { Stop(); }
    CallbackThread(const CallbackThread&) = delete;
    CallbackThread& operator=(const CallbackThread&) = delete;

    void Post(std::function<void()> _Work) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping) return;
            m_queue.push_back(std::move(_Work));
            ++m_inFlight;
        }
        m_cv.notify_all();
    }

    // Waits until every posted item has run (or the thread has ended).
    void Flush() {
        std::unique_lock lock(m_mutex);
        m_cv.wait(lock, [this] { return m_inFlight == 0 || m_ended; });
    }

    void Stop() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
            if (m_onStop == OnStop::Discard) {
                m_inFlight -= m_queue.size();
                m_queue.clear();
            }
        }
        m_cv.notify_all();
        if (m_worker.joinable() && m_worker.get_id() != std::this_thread::get_id()) m_worker.join();
    }

private:
    void Loop() {
        for (;;) {
            std::function<void()> work;
            {
                std::unique_lock lock(m_mutex);
                m_cv.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
                if (m_queue.empty()) break;
                work = std::move(m_queue.front());
                m_queue.pop_front();
            }
            try {
                work();
            } catch (...) {
            }
            {
                std::lock_guard lock(m_mutex);
                --m_inFlight;
            }
            m_cv.notify_all();
        }
        {
            std::lock_guard lock(m_mutex);
            m_ended = true;
        }
        m_cv.notify_all();
    }

    const OnStop m_onStop;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::function<void()>> m_queue;
    size_t m_inFlight = 0;
    bool m_stopping = false;
    bool m_ended = false;
    std::thread m_worker;  // last: it starts once everything above is set
};

}  // namespace platform
