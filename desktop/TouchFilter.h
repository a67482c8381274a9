#pragma once

#include <set>
#include <vector>

#include "GameDriver.h"

namespace desktop {

// The host view's multi-touch switch in front of the game: while it is off only one finger at
// a time reaches the game (the one that went down while no other was delivered); the rest are
// dropped for their whole life, as the device's view drops them.
class TouchFilter {
 public:
  explicit TouchFilter(GameDriver& driver) : driver_(driver) {}

  void begin(const Finger& finger);
  void move(const std::vector<Finger>& fingers);
  void end(const Finger& finger);
  void cancel(const std::vector<Finger>& fingers);

  bool isDelivered(int id) const { return delivered_.count(id) != 0; }

 private:
  std::vector<Finger> deliveredOnly(const std::vector<Finger>& fingers) const;

  GameDriver& driver_;
  std::set<int> delivered_;
};

}  // namespace desktop
