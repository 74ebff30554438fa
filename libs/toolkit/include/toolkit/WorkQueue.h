#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <utility>

namespace zorvel::toolkit {

// Work handed to worker threads while the caller goes on with its own (decoding the next
// picture, say), with at most inFlight pieces under way: each may hold a lot of memory (a whole
// decoded photo), so adding one more waits for the oldest. Each piece gives named results; as
// every result depends on its own piece alone, the order pieces finish in changes nothing.
template<typename Result> class WorkQueue {
public:
    using Results = QList<std::pair<QString, Result>>;

    explicit WorkQueue(std::size_t inFlight = 2)
        : m_inFlight(inFlight < 1 ? 1 : inFlight) {}
    WorkQueue(const WorkQueue &) = delete;
    WorkQueue &operator=(const WorkQueue &) = delete;
    ~WorkQueue() {
        for (std::future<Results> &pending : m_pending)
            pending.wait();
    }

    void add(std::function<Results()> work) {
        while (m_pending.size() >= m_inFlight)
            collectOldest();
        m_pending.push_back(std::async(std::launch::async, std::move(work)));
    }

    // Waits for everything added and hands the results over.
    QHash<QString, Result> take() {
        while (!m_pending.empty())
            collectOldest();
        return std::exchange(m_done, {});
    }

private:
    void collectOldest() {
        for (auto &[name, result] : m_pending.front().get())
            m_done.insert(name, std::move(result));
        m_pending.pop_front();
    }

    std::size_t m_inFlight;
    std::deque<std::future<Results>> m_pending;
    QHash<QString, Result> m_done;
};

} // namespace zorvel::toolkit
