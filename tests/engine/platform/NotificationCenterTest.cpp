/*
 * Checks that a notification center calls observers by name and in the order they were added, and
 * that they can be removed by owner. The owners are addresses of local ints, used purely as
 * identities. Each observer appends a letter to a string, so one comparison shows who was called,
 * how often and in which order.
 */
#include <gtest/gtest.h>

#include "platform/NotificationCenter.h"

using engine::NotificationCenter;

namespace {
constexpr const char* kForeground = "event_come_to_foreground";
}

TEST(NotificationCenter, PostCallsObserversOfThatNameInOrder) {
  NotificationCenter center;
  std::string calls;
  int a = 0, b = 0;
  center.addObserver(&a, kForeground, [&] { calls += "a"; });
  center.addObserver(&b, kForeground, [&] { calls += "b"; });
  // The same owner may observe several names; posting the first name must leave this one uncalled.
  center.addObserver(&a, "other", [&] { calls += "x"; });
  center.postNotification(kForeground);
  EXPECT_EQ(calls, "ab");
}

TEST(NotificationCenter, RemoveByOwnerAndName) {
  NotificationCenter center;
  std::string calls;
  int a = 0, b = 0;
  center.addObserver(&a, kForeground, [&] { calls += "a"; });
  center.addObserver(&a, "other", [&] { calls += "o"; });
  center.addObserver(&b, kForeground, [&] { calls += "b"; });
  center.removeObserver(&a, kForeground);
  center.postNotification(kForeground);
  center.postNotification("other");
  EXPECT_EQ(calls, "bo");
  // Removes whatever the owner still has, here its "other" entry, and leaves b's entry in place.
  center.removeAllObservers(&a);
  EXPECT_EQ(center.observerCount("other"), 0u);
  EXPECT_EQ(center.observerCount(kForeground), 1u);
}

TEST(NotificationCenter, ObserversMayChangeTheListDuringAPost) {
  NotificationCenter center;
  std::string calls;
  int a = 0, b = 0, c = 0;
  // a removes itself and b, and adds c: b is not called, c only from the next post on.
  center.addObserver(&a, kForeground, [&] {
    calls += "a";
    // Drops the callback that is running now. It goes on using its captures afterwards, so the
    // center must keep it alive until it returns.
    center.removeAllObservers(&a);
    center.removeObserver(&b, kForeground);
    center.addObserver(&c, kForeground, [&] { calls += "c"; });
  });
  center.addObserver(&b, kForeground, [&] { calls += "b"; });
  center.postNotification(kForeground);
  EXPECT_EQ(calls, "a");
  center.postNotification(kForeground);
  EXPECT_EQ(calls, "ac");
}

TEST(NotificationCenter, PostWithoutObserversDoesNothing) {
  NotificationCenter center;
  center.postNotification("nobody");
  EXPECT_EQ(center.observerCount("nobody"), 0u);
}
