// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run/memory_reservations.h"
#include "core/base/conversion_error.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace kobaru {
namespace {

constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

// Two pictures of 2.7 GB with 4 GB free: the second waits for the first
// instead of both counting on the same memory; one that could never fit
// fails at once.
TEST(MemoryReservationsTest, AConversionWaitsForMemoryOthersHoldAndFailsOnlyWhenItCouldNeverFit) {
    std::atomic<std::uint64_t> free = 4 * kGiB;
    MemoryReservations reservations([&] { return free.load(); });
    const std::uint64_t large = 27 * kGiB / 10;

    MemoryReservations::Reservation first = reservations.reserve(large, nullptr);
    free = free - large;  // the first one allocates what it claimed
    std::atomic<bool> secondHasIt = false;
    std::thread second([&] {
        const MemoryReservations::Reservation held = reservations.reserve(large, nullptr);
        secondHasIt = true;
    });
    // Small claims never wait.
    EXPECT_NO_THROW(reservations.reserve(1u << 20, nullptr));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(secondHasIt);
    free = free + large;
    first.release();
    second.join();
    EXPECT_TRUE(secondHasIt);

    try {
        reservations.reserve(5 * kGiB, nullptr);
        ADD_FAILURE() << "a claim larger than the memory was granted";
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.failure(), Failure(FailureKind::OutOfMemory));
    }
}

TEST(MemoryReservationsTest, AStopRequestEndsTheWait) {
    MemoryReservations reservations([] { return 4 * kGiB; });
    const MemoryReservations::Reservation held = reservations.reserve(3 * kGiB, nullptr);
    StopFlag stop;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stop.request();
    });
    EXPECT_THROW(reservations.reserve(3 * kGiB, &stop), ConversionStopped);
    stopper.join();
}

}  // namespace
}  // namespace kobaru
