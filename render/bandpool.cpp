#include "bandpool.h"

#include <algorithm>

#ifdef __linux__
#include <sched.h>
#endif

namespace ondula::render {

namespace {

// The processors this process may run on: a process pinned to two of
// eight (taskset, a container's limit) gains nothing from eight threads,
// which would only take turns on the two.
int usableProcessors()
{
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
#endif
    return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

} // namespace

BandPool::~BandPool()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_)
        t.join();
}

void BandPool::grow(int workers)
{
    while (static_cast<int>(workers_.size()) < workers)
        workers_.emplace_back([this] { work(); });
}

void BandPool::run(int jobs, int threads, const std::function<void(int)>& job)
{
    if (jobs <= 0)
        return;
    if (threads <= 0)
        threads = usableProcessors();
    const int helpers = std::min(threads, jobs) - 1;

    const std::lock_guard runLock(runMutex_);
    {
        const std::lock_guard lock(mutex_);
        grow(helpers); // throws before any worker sees the run
        job_ = &job;
        jobs_ = jobs;
        nextJob_ = 0;
        helpersWanted_ = helpers;
        failure_ = nullptr;
        ++generation_;
    }
    if (helpers > 0)
        wake_.notify_all();
    takeJobs(job);

    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return helpersWanted_ == 0 && busy_ == 0; });
    job_ = nullptr;
    if (failure_)
        std::rethrow_exception(std::exchange(failure_, nullptr));
}

void BandPool::takeJobs(const std::function<void(int)>& job)
{
    for (;;) {
        int n = 0;
        {
            const std::lock_guard lock(mutex_);
            if (nextJob_ >= jobs_)
                return;
            n = nextJob_++;
        }
        try {
            job(n);
        } catch (...) {
            const std::lock_guard lock(mutex_);
            if (!failure_)
                failure_ = std::current_exception();
            nextJob_ = jobs_; // the picture is lost: start no more of it
        }
    }
}

void BandPool::work()
{
    unsigned seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || (generation_ != seen && helpersWanted_ > 0); });
        if (stopping_)
            return;
        seen = generation_;
        --helpersWanted_;
        ++busy_;
        const std::function<void(int)>& job = *job_;
        lock.unlock();
        takeJobs(job);
        lock.lock();
        --busy_;
        if (busy_ == 0 && helpersWanted_ == 0)
            done_.notify_all();
    }
}

} // namespace ondula::render
