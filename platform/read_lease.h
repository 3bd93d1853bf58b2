// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

// A read lease on a file open for reading: while it is held, no other
// process can open the file for writing (its open waits until the lease is
// let go, which the destructor does). The lease can only be taken while no
// process has the file open for writing, which is how a half-written file is
// recognised.
//
// When another process asks to write, the kernel tells the holder with a
// signal; by default that is SIGIO, whose default action ends the process.
// The lease is therefore set to announce itself with SIGURG, which a process
// ignores unless it asks for it (nothing in these programs does), so a
// writer arriving at the wrong moment can never end the program.
class ReadLease {
  public:
    enum class State {
        Held,
        Refused,      // another process has the file open for writing
        Unavailable,  // not on this file or file system (not our file, say)
    };

    explicit ReadLease(int fd);
    ~ReadLease();
    ReadLease(const ReadLease&) = delete;
    ReadLease& operator=(const ReadLease&) = delete;

    State state() const { return state_; }

    // Whether another process has asked to open the file for writing since
    // the lease was taken (it waits for the lease to go).
    bool breaking() const;

  private:
    int fd_;
    State state_;
};

}  // namespace platform
