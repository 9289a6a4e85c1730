#pragma once

#include "bandpool.h"

#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

// A pool whose runs, while `failing`, throw from the first band each thread
// takes, as an allocation or a thread start failing there would.
class FailingPool final : public ondula::render::BandPool {
public:
    bool failing = false;

    void run(int jobs, int threads, const std::function<void(int)>& job) override
    {
        if (!failing) {
            ondula::render::BandPool::run(jobs, threads, job);
            return;
        }
        std::mutex mutex;
        std::set<std::thread::id> failed;
        ondula::render::BandPool::run(jobs, threads, [&](int band) {
            {
                const std::lock_guard lock(mutex);
                if (failed.insert(std::this_thread::get_id()).second)
                    throw std::runtime_error("band " + std::to_string(band) + " failed");
            }
            job(band);
        });
    }
};
