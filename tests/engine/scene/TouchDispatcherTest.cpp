/*
 * Feeds touch phases to a dispatcher and checks which receivers hear of them and in what order.
 * Probes registered as targeted or standard delegates write one line per call to a shared journal,
 * so the expected list also proves that nothing else was delivered. A targeted probe's claim
 * decides whether it gets the later phases, and the swallow flag given at registration decides
 * whether others see the touch too. The dispatcher remembers fingers between calls, so the order
 * of the sends matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/TouchDispatcher.h"

namespace engine {
namespace {

// A receiver that writes what it gets to a shared journal.
class Probe : public TouchDelegate {
 public:
  // The journal is borrowed and must outlive the probe. The claims flag is the answer given to
  // every touchBegan, and it matters only for targeted registration.
  Probe(std::string name, std::vector<std::string>* journal, bool claims = true)
      : name_(std::move(name)), journal_(journal), claims_(claims) {}
  bool touchBegan(Touch* t) override {
    note("began", t);
    // Runs before the claim is returned, so a hook can change the dispatcher's lists while it is
    // still handing out this touch.
    if (onBegan) onBegan();
    return claims_;
  }
  void touchMoved(Touch* t) override { note("moved", t); }
  void touchEnded(Touch* t) override { note("ended", t); }
  void touchCancelled(Touch* t) override { note("cancelled", t); }
  void touchesBegan(const TouchSet& s) override { noteAll("began", s); }
  void touchesMoved(const TouchSet& s) override { noteAll("moved", s); }
  void touchesEnded(const TouchSet& s) override { noteAll("ended", s); }
  std::function<void()> onBegan;

 private:
  void note(const char* what, Touch* t) {
    journal_->push_back(name_ + " " + what + " " + std::to_string(t->getID()));
  }
  // One call gives one line with all its ids, so a set of two fingers reads differently from two
  // separate calls.
  void noteAll(const char* what, const TouchSet& s) {
    std::string ids;
    for (Touch* t : s) ids += " " + std::to_string(t->getID());
    journal_->push_back(name_ + " " + what + ids);
  }
  std::string name_;
  std::vector<std::string>* journal_;
  bool claims_;
};

class TouchDispatcherTest : public ::testing::Test {
 protected:
  void send(TouchDispatcher::Phase phase, std::vector<Touch*> set) {
    dispatcher.touches(phase, set);
  }
  Touch finger0{0, {10, 10}, {10, 758}};
  Touch finger1{1, {20, 20}, {20, 748}};
  // It is given plain pointers to probes that live in the test bodies, so touches may be sent only
  // while those probes exist.
  TouchDispatcher dispatcher;
  std::vector<std::string> journal;
};

using Phase = TouchDispatcher::Phase;
using Lines = std::vector<std::string>;

TEST_F(TouchDispatcherTest, TargetedByPriorityThenStandard) {
  Probe late("late", &journal, false), early("early", &journal, false), all("all", &journal);
  Probe same("same", &journal, false);
  // The standard delegate has the lowest number yet comes last: priorities order receivers within
  // a kind, and targeted ones go first. Equal priorities, late and same, keep the order in which
  // they were added.
  dispatcher.addStandardDelegate(&all, -500);
  dispatcher.addTargetedDelegate(&late, 0, true);
  dispatcher.addTargetedDelegate(&early, -128, true);
  dispatcher.addTargetedDelegate(&same, 0, true);
  send(Phase::Began, {&finger0});
  EXPECT_EQ(journal, (Lines{"early began 0", "late began 0", "same began 0", "all began 0"}));
}

TEST_F(TouchDispatcherTest, ClaimedTouchFollowsItsClaimerAndSwallowingStopsIt) {
  Probe menu("menu", &journal), after("after", &journal), all("all", &journal);
  dispatcher.addTargetedDelegate(&menu, -128, true);
  dispatcher.addTargetedDelegate(&after, 0, true);
  dispatcher.addStandardDelegate(&all, 0);
  send(Phase::Began, {&finger0});
  send(Phase::Moved, {&finger0});
  send(Phase::Ended, {&finger0});
  // The claim with swallowing holds for the whole life of the touch, so neither the later targeted
  // probe nor the standard one hears of any phase.
  EXPECT_EQ(journal, (Lines{"menu began 0", "menu moved 0", "menu ended 0"}));
}

TEST_F(TouchDispatcherTest, ClaimWithoutSwallowingSharesTheTouch) {
  Probe menu("menu", &journal), scroll("scroll", &journal), all("all", &journal);
  // With the swallow flag off, two targeted probes can claim the same finger and both follow it to
  // its end.
  dispatcher.addTargetedDelegate(&menu, 0, false);
  dispatcher.addTargetedDelegate(&scroll, 0, false);
  dispatcher.addStandardDelegate(&all, 0);
  send(Phase::Began, {&finger0});
  send(Phase::Ended, {&finger0});
  EXPECT_EQ(journal, (Lines{"menu began 0", "scroll began 0", "all began 0", "menu ended 0",
                            "scroll ended 0", "all ended 0"}));
}

TEST_F(TouchDispatcherTest, UnclaimedTouchGetsNoMovesFromTargeted) {
  Probe picky("picky", &journal, false);
  dispatcher.addTargetedDelegate(&picky, 0, true);
  send(Phase::Began, {&finger0});
  send(Phase::Moved, {&finger0});
  EXPECT_EQ(journal, (Lines{"picky began 0"}));
}

TEST_F(TouchDispatcherTest, OnlyTheFirstFingerWhileMultiTouchIsOff) {
  Probe all("all", &journal);
  dispatcher.addStandardDelegate(&all, 0);
  send(Phase::Began, {&finger0});
  send(Phase::Began, {&finger1});
  // The filter works on each finger, not on the whole call: the set still goes out, reduced to
  // finger 0.
  send(Phase::Moved, {&finger0, &finger1});
  send(Phase::Ended, {&finger0});
  send(Phase::Ended, {&finger1});  // its start was never delivered
  Touch finger2{2, {}, {}};
  send(Phase::Began, {&finger2});  // first finger again once the first one lifted
  EXPECT_EQ(journal, (Lines{"all began 0", "all moved 0", "all ended 0", "all began 2"}));
}

TEST_F(TouchDispatcherTest, MultiTouchSwitchDeliversEveryFinger) {
  Probe all("all", &journal);
  dispatcher.addStandardDelegate(&all, 0);
  dispatcher.setMultipleTouchEnabled(true);
  send(Phase::Began, {&finger0});
  send(Phase::Began, {&finger1});
  EXPECT_EQ(journal, (Lines{"all began 0", "all began 1"}));
}

TEST_F(TouchDispatcherTest, FirstFingerLiftedDuringMultiTouchFreesSingleTouch) {
  Probe all("all", &journal);
  dispatcher.addStandardDelegate(&all, 0);
  send(Phase::Began, {&finger0});
  dispatcher.setMultipleTouchEnabled(true);
  // Finger 0 was taken as the first finger in single-touch mode. Its lift must clear that record
  // even though multi-touch is on by now, or finger 1 would be refused below.
  send(Phase::Ended, {&finger0});
  dispatcher.setMultipleTouchEnabled(false);
  send(Phase::Began, {&finger1});
  EXPECT_EQ(journal, (Lines{"all began 0", "all ended 0", "all began 1"}));
}

TEST_F(TouchDispatcherTest, ReceiverMayRemoveItselfAndAddOthersWhileHandling) {
  Probe first("first", &journal, false), second("second", &journal, false);
  Probe added("added", &journal, false);
  // Changes made in mid-round: second comes later in this round but is already removed, so it must
  // stay silent. The added probe sorts before both, yet it must wait for the next touch.
  first.onBegan = [&] {
    dispatcher.removeDelegate(&first);
    dispatcher.removeDelegate(&second);
    dispatcher.addTargetedDelegate(&added, -1000, true);
  };
  dispatcher.addTargetedDelegate(&first, 0, true);
  dispatcher.addTargetedDelegate(&second, 1, true);
  send(Phase::Began, {&finger0});
  // The added probe never saw this touch begin, so it gets no end either; the second Began is its
  // first line.
  send(Phase::Ended, {&finger0});
  send(Phase::Began, {&finger0});
  EXPECT_EQ(journal, (Lines{"first began 0", "added began 0"}));
}

TEST_F(TouchDispatcherTest, NothingIsHandedOutWhileDispatchIsOff) {
  Probe all("all", &journal);
  dispatcher.addStandardDelegate(&all, 0);
  dispatcher.setDispatchEvents(false);
  // If the finger were recorded as held while dispatch is off, finger 1 could not count as the
  // first one later.
  send(Phase::Began, {&finger0});
  send(Phase::Ended, {&finger0});
  dispatcher.setDispatchEvents(true);
  send(Phase::Began, {&finger1});  // the first finger lifted meanwhile
  EXPECT_EQ(journal, (Lines{"all began 1"}));
}

}  // namespace
}  // namespace engine
