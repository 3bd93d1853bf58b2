// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/helper_thread.h"
#include "core/base/core_pool.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kobaru {
namespace {

// What the helper threw reaches the owner, whether it waits for a hand-off
// that never comes or joins; a helper that ended well throws nothing.
TEST(HelperThreadTest, WhatEndedTheHelperReachesTheOwner) {
    struct Case {
        const char* name;
        bool throws;
    };
    for (const Case& c : {Case{"ends well", false}, Case{"throws", true}}) {
        SCOPED_TRACE(c.name);
        HelperThread waited;
        waited.start([&] {
            if (c.throws) {
                throw std::runtime_error("helper failed");
            }
        });
        HelperThread::Lock lock = waited.lock();
        if (c.throws) {
            EXPECT_THROW(waited.awaitFromOwner(lock, [] { return false; }), std::runtime_error);
        } else {
            EXPECT_FALSE(waited.awaitFromOwner(lock, [] { return false; }));
        }
        lock.unlock();
        if (c.throws) {
            EXPECT_THROW(waited.join(), std::runtime_error);
        } else {
            EXPECT_NO_THROW(waited.join());
        }

        HelperThread joined;
        joined.start([&] {
            if (c.throws) {
                throw std::runtime_error("helper failed");
            }
        });
        EXPECT_EQ(joined.joinForFailure() != nullptr, c.throws);
    }
}

// The owner's stop wakes a helper that waits for room, and the owner going
// away stops and joins it.
TEST(HelperThreadTest, AStopWakesTheWaitingHelper) {
    std::optional<bool> woken;
    {
        HelperThread helper;
        helper.start([&] {
            HelperThread::Lock lock = helper.lock();
            woken = helper.awaitOnHelper(lock, [] { return false; });
        });
    }  // the destructor asks it to stop and joins it
    EXPECT_EQ(woken, std::optional<bool>(false));
}

// Values handed over through a ring smaller than their number arrive all,
// in order, each side waiting for the other only for room or a value.
TEST(HelperThreadTest, AHandOffThroughARingKeepsEveryValueInOrder) {
    constexpr int kValues = 1000;
    constexpr int kSlots = 3;
    std::vector<int> ring(kSlots);
    int made = 0;
    int taken = 0;
    HelperThread helper;
    helper.start([&] {
        for (int i = 0; i < kValues; ++i) {
            HelperThread::Lock lock = helper.lock();
            if (!helper.awaitOnHelper(lock, [&] { return made - taken < kSlots; })) {
                return;
            }
            ring[static_cast<std::size_t>(made % kSlots)] = i * 7;
            ++made;
            lock.unlock();
            helper.notify();
        }
    });
    std::vector<int> received;
    for (int i = 0; i < kValues; ++i) {
        HelperThread::Lock lock = helper.lock();
        ASSERT_TRUE(helper.awaitFromOwner(lock, [&] { return made > taken; }));
        received.push_back(ring[static_cast<std::size_t>(taken % kSlots)]);
        ++taken;
        lock.unlock();
        helper.notify();
    }
    helper.join();
    ASSERT_EQ(received.size(), static_cast<std::size_t>(kValues));
    for (int i = 0; i < kValues; ++i) {
        ASSERT_EQ(received[static_cast<std::size_t>(i)], i * 7) << i;
    }
}

// A core claimed for the helper is held while it runs and free once it
// has ended.
TEST(HelperThreadTest, TheHelpersCoreIsFreeOnceItEnds) {
    CorePool cores(1);
    std::optional<CorePool::Claim> claim = cores.spare();
    ASSERT_TRUE(claim.has_value());
    bool go = false;
    HelperThread helper;
    helper.start([&helper, &go, held = std::move(*claim)] {
        HelperThread::Lock lock = helper.lock();
        helper.awaitOnHelper(lock, [&] { return go; });
    });
    claim.reset();
    EXPECT_FALSE(cores.spare().has_value());
    {
        const HelperThread::Lock lock = helper.lock();
        go = true;
    }
    helper.notify();
    helper.join();
    EXPECT_TRUE(cores.spare().has_value());
}

// Pools count apart: a conversion nested in one of another pool counts
// there, while one nested in its own pool's adds nothing.
TEST(CorePoolTest, NestedConversionsCountOncePerPool) {
    CorePool first(2);
    CorePool second(1);
    const CorePool::Claim outer = first.forConversion();
    {
        const CorePool::Claim inner = first.forConversion();
        const std::optional<CorePool::Claim> spare = first.spare();
        EXPECT_TRUE(spare.has_value());  // outer and inner are one core
        EXPECT_FALSE(first.spare().has_value());
    }
    {
        const CorePool::Claim elsewhere = second.forConversion();
        EXPECT_FALSE(second.spare().has_value());
        EXPECT_TRUE(first.spare().has_value());
    }
    EXPECT_TRUE(second.spare().has_value());
}

}  // namespace
}  // namespace kobaru
