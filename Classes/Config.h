#pragma once

// Values chosen when the game is built (CMake cache variables), not in code.
class Config {
 public:
  // Analytics tracking identifier (VELLAMOOR_GA_TRACKING_ID).
  static const char* analyticsTrackingId();
};
