// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/stop_flag.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace kobaru {

// The memory the conversions in flight have claimed. Each large conversion
// reserves what it will hold before it starts, so that two large pictures
// converted at once do not both count on the same free memory: a conversion
// whose memory is held by others waits until they are done, and fails only
// when it would not fit even alone.
class MemoryReservations {
  public:
    // `available` tells the memory the system has (platform's by default).
    explicit MemoryReservations(std::function<std::uint64_t()> available);

    // The one every conversion of the process shares.
    static MemoryReservations& shared();

    class Reservation {
      public:
        Reservation() = default;
        Reservation(Reservation&& other) noexcept;
        Reservation& operator=(Reservation&& other) noexcept;
        ~Reservation() { release(); }
        void release();

      private:
        friend class MemoryReservations;
        Reservation(MemoryReservations* owner, std::uint64_t bytes) : owner_(owner), bytes_(bytes) {}
        MemoryReservations* owner_ = nullptr;
        std::uint64_t bytes_ = 0;
    };

    // Claims `bytes` (nothing below 64 MB), waiting while other reservations hold the memory they
    // would need. Throws ConversionError("メモリが足りません") when `bytes`
    // exceed what the system has with no other reservation held, and
    // ConversionStopped when `stop` is requested while waiting.
    Reservation reserve(std::uint64_t bytes, const StopFlag* stop);

  private:
    void release(std::uint64_t bytes);

    std::function<std::uint64_t()> available_;
    std::mutex mutex_;
    std::condition_variable released_;
    std::uint64_t reserved_ = 0;
    int holders_ = 0;
    // What the system had when the first of the reservations held was made:
    // the others' memory is counted against it, not against what remains
    // after they allocated it.
    std::uint64_t baseline_ = 0;
};

}  // namespace kobaru
