#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace ondula::render {

// A few worker threads kept by their owner (the window, a command's run),
// so that splitting one frame's rows over the cores costs no thread
// start-up per frame. Jobs are numbered; which thread takes which number is
// left to chance, so a job must depend on its number only. They are begun
// in the order of their numbers: a job may wait for one numbered before it.
class BandPool {
public:
    BandPool() = default;
    // Stops and joins the workers; no run may be going on.
    virtual ~BandPool();

    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    // Calls job(0) .. job(jobs - 1), spread over `threads` threads (the
    // calling one included; 0 means one per core), and returns when all are
    // done. Calls from several threads take turns. When a job throws, no
    // further jobs start, and once every thread has let go of the run the
    // first exception thrown is rethrown here; so is a failure to start a
    // worker, before any job runs.
    virtual void run(int jobs, int threads, const std::function<void(int)>& job);

private:
    void grow(int workers);
    void work();
    void takeJobs(const std::function<void(int)>& job);

    std::mutex runMutex_; // one run at a time
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<std::thread> workers_;
    const std::function<void(int)>* job_ = nullptr;
    int jobs_ = 0;
    int nextJob_ = 0;
    int helpersWanted_ = 0; // workers still to join the current run
    int busy_ = 0;          // workers inside the current run
    unsigned generation_ = 0;
    bool stopping_ = false;
    std::exception_ptr failure_; // the current run's first
};

} // namespace ondula::render
