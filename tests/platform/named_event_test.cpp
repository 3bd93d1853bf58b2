/*
 * Checks NamedEvent, a signal that handles share by name, by using two handles within one process.
 * One handle creates the event and another opens it by name, or creates it anew, and the tests
 * then look at what a wait on it returns. The fixture gives each test a fresh random name, so no
 * state passes between them.
 */
#include "platform/named_event.h"

#include <QUuid>

#include <gtest/gtest.h>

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
    // Both calls to set came first, so the signal is already there when this wait begins.
    EXPECT_TRUE(waiter.wait(-1));
    EXPECT_FALSE(waiter.wait(10)) << "automatic reset";
}

TEST_F(NamedEventTest, OpeningWithoutCreatorFailsAndCreatorRemovesTheName) {
    NamedEvent setter;
    EXPECT_FALSE(setter.open(name));
    EXPECT_FALSE(setter.set());
    {
        NamedEvent creator;
        ASSERT_TRUE(creator.create(name));
        EXPECT_TRUE(setter.open(name));
        // Closed before the creator leaves scope, so the failing open below finds no handle left.
        setter.close();
    }
    EXPECT_FALSE(setter.open(name));
}

TEST_F(NamedEventTest, CreateDiscardsASignalLeftByAnEarlierRun) {
    NamedEvent stale;
    ASSERT_TRUE(stale.create(name));
    ASSERT_TRUE(stale.set());
    NamedEvent fresh;
    ASSERT_TRUE(fresh.create(name));
    EXPECT_FALSE(fresh.wait(0));
}

TEST(NamedEventName, CarriesTheUserAndNoFurtherDelimiter) {
    EXPECT_EQ(NamedEvent::systemName(QStringLiteral("Quillbay/Sync")),
              "/Quillbay_Sync." + QByteArray::number(::geteuid()));
}

}  // namespace
}  // namespace platform
