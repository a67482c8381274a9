/*
 * Hands the tracking identifier fixed by the build to its callers.
 */
#include "Config.h"

#ifndef VELLAMOOR_GA_TRACKING_ID
#error "VELLAMOOR_GA_TRACKING_ID comes from the build (Classes/CMakeLists.txt)"
#endif

const char* Config::analyticsTrackingId() { return VELLAMOOR_GA_TRACKING_ID; }
