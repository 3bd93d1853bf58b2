// SPDX-License-Identifier: GPL-3.0-or-later
#include "processes/named_event.h"

#include <QUuid>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

class NamedEventTest : public ::testing::Test {
  protected:
    // A name of our own, so that tests running at the same time never meet.
    const QString name =
        QStringLiteral("KobaruTestEvent-") + QUuid::createUuid().toString(QUuid::Id128);
};

TEST_F(NamedEventTest, SetByAnotherHandleReleasesTheWaiterOnce) {
    NamedEvent waiter;
    ASSERT_TRUE(waiter.create(name));
    EXPECT_FALSE(waiter.wait(0)) << "created not set";

    NamedEvent setter;
    ASSERT_TRUE(setter.open(name));
    ASSERT_TRUE(setter.set());
    ASSERT_TRUE(setter.set()) << "setting twice keeps it set once";
    EXPECT_TRUE(waiter.wait(30000));
    EXPECT_FALSE(waiter.wait(10)) << "automatic reset";
}

TEST_F(NamedEventTest, CreatingAnEventAnotherHolderHasOpensThatEvent) {
    NamedEvent first;
    ASSERT_TRUE(first.create(name));
    NamedEvent second;
    ASSERT_TRUE(second.create(name)) << "a second uninstaller waits on the same event";
    ASSERT_TRUE(second.set());
    EXPECT_TRUE(first.wait(0));
    ASSERT_TRUE(first.set());
    EXPECT_TRUE(second.wait(0));
}

// Whether a semaphore of the event's name exists in the system.
bool semaphoreExists(const QString& name) {
    sem_t* semaphore = ::sem_open(NamedEvent::systemName(name).constData(), 0);
    if (semaphore == SEM_FAILED) {
        return false;
    }
    ::sem_close(semaphore);
    return true;
}

// Whether the object that counts the event's holders exists.
bool holdersExist(const QString& name) {
    const int fd = ::shm_open(NamedEvent::holdersName(name).constData(), O_RDONLY, 0);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

TEST_F(NamedEventTest, TheLastHolderRemovesTheEvent) {
    NamedEvent setter;
    EXPECT_FALSE(setter.open(name));
    EXPECT_FALSE(setter.set());
    {
        NamedEvent creator;
        ASSERT_TRUE(creator.create(name));
        EXPECT_TRUE(setter.open(name));
        creator.close();
        ASSERT_TRUE(setter.set()) << "the event lives while a holder has it";
    }
    setter.close();
    NamedEvent later;
    EXPECT_FALSE(later.open(name));
    EXPECT_FALSE(semaphoreExists(name));
    EXPECT_FALSE(holdersExist(name));
}

// A run that ends without closing the event (it crashed) leaves its
// semaphore, set, behind: it is neither opened nor used by the next run.
TEST_F(NamedEventTest, AnEventLeftByAnEndedRunIsDiscarded) {
    const auto crashWithEventSet = [this] {
        const pid_t child = ::fork();
        if (child == 0) {
            NamedEvent event;
            ::_exit(event.create(name) && event.set() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    ASSERT_TRUE(crashWithEventSet());
    ASSERT_TRUE(semaphoreExists(name));
    NamedEvent setter;
    EXPECT_FALSE(setter.open(name)) << "no process holds it";
    EXPECT_FALSE(semaphoreExists(name));

    ASSERT_TRUE(crashWithEventSet());
    NamedEvent fresh;
    ASSERT_TRUE(fresh.create(name));
    EXPECT_FALSE(fresh.wait(0)) << "the old signal does not release a new waiter";
    fresh.close();
    EXPECT_FALSE(semaphoreExists(name));
    EXPECT_FALSE(holdersExist(name));
}

TEST(NamedEventName, CarriesTheUserAndNoFurtherDelimiter) {
    EXPECT_EQ(NamedEvent::systemName(QStringLiteral("Quillbay/Sync")),
              "/Quillbay_Sync." + QByteArray::number(::geteuid()));
}

}  // namespace
}  // namespace platform
