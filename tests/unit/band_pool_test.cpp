/*
 * Checks that the band pool, and the renders built on it, pass a band's exception back to the
 * caller. The run throws only after every thread has left its band, and it stops handing out bands
 * once one fails. Afterwards the pool and the picture work whole on the next run. FailingPool's
 * failing flag turns failures on and off around each render.
 */
#include "failingpool.h"
#include "pattern.h"
#include "patternexamples.h"
#include "picture.h"

#include <QImage>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

using namespace ondula::render;

namespace {

TEST(BandPool, AFailureOnEveryThreadIsThrownOnceAllHaveLetGo)
{
    BandPool pool;
    std::atomic<int> inside = 0;
    std::atomic<int> ran = 0;
    std::mutex mutex;
    std::set<std::thread::id> failed;
    // Each thread fails on its first band only, because the set's insert reports true once per
    // thread id. With four threads, up to four bands throw while the rest finish normally.
    const auto job = [&](int) {
        ++inside;
        ++ran;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        bool fail = false;
        {
            const std::lock_guard lock(mutex);
            fail = failed.insert(std::this_thread::get_id()).second;
        }
        --inside;
        if (fail)
            throw std::runtime_error("band failed");
    };
    EXPECT_THROW(pool.run(64, 4, job), std::runtime_error);
    EXPECT_EQ(inside, 0) << "a thread still held the run";
    EXPECT_LT(ran, 64) << "bands went on after the failure";
    // Waiting 20 ms afterwards catches a worker still picking up bands after run has returned.
    const int after = ran;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ran, after) << "a band ran after the run returned";

    // The pool goes on: the next run does every job.
    std::atomic<int> done = 0;
    pool.run(64, 4, [&](int) { ++done; });
    EXPECT_EQ(done, 64);
}

TEST(BandPool, AFailingBandReachesTheRendersCaller)
{
    FailingPool pool;
    const PatternSettings s = startSettings();
    QImage image(640, 600, QImage::Format_ARGB32_Premultiplied);
    const auto compose = [&](Canvas& canvas) { composePattern(canvas, s); };
    // Both values of figureStrokerOnly are tried, so each path of renderPicture must let the
    // failure through and then draw pixel (294, 300) blue on the clean run that follows.
    for (const bool general : {false, true}) {
        pool.failing = true;
        EXPECT_THROW(renderPicture(image, pool, compose, {.threads = 4, .figureStrokerOnly = general}),
                     std::runtime_error);
        pool.failing = false;
        renderPicture(image, pool, compose, {.threads = 4, .figureStrokerOnly = general});
        EXPECT_EQ(image.pixel(294, 300), kBlue); // drawn whole the next time
    }
    // Tracing the fringes fails alike, and the picture with them, and no
    // band waits for them for ever.
    PatternSettings withFringes = s;
    withFringes.fringeLine = 1;
    pool.failing = true;
    EXPECT_THROW(drawPattern(pool, withFringes, image, {.threads = 4}), std::runtime_error);
    pool.failing = false;
    drawPattern(pool, withFringes, image, {.threads = 4});
    EXPECT_EQ(image.pixel(294, 300), kBlue);
}

} // namespace
