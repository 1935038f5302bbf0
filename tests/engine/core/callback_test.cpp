#include "engine/core/callback.h"

#include <gtest/gtest.h>

#include <string>

namespace nw {
namespace {

TEST(MulticastTest, TargetsRunInOrderAndChangesDuringACallTakeEffectAsTheyShould) {
  Multicast<> event;
  std::string calls;
  int a = 0, b = 0, c = 0;
  event.add([&] { calls += 'a'; }, &a);
  event.add(
      [&] {
        calls += 'b';
        event.add([&] { calls += 'n'; });  // added during the call: waits for the next one
        event.remove(&c);                  // removed during the call: not called after it
      },
      &b);
  event.add([&] { calls += 'c'; }, &c);
  event.add([&] { calls += 'a'; }, &a);  // the same target twice is called twice

  event.invoke();
  EXPECT_EQ(calls, "aba");
  EXPECT_EQ(event.size(), 4u);

  calls.clear();
  event.remove(&b);
  event.invoke();
  EXPECT_EQ(calls, "aan");
  EXPECT_TRUE(event.remove(&a));
  calls.clear();
  event.invoke();
  EXPECT_EQ(calls, "an");  // the last addition of a went
  event.clear();
  EXPECT_TRUE(event.empty());
  EXPECT_FALSE(event.remove(&a));
}

}  // namespace
}  // namespace nw
