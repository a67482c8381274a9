#pragma once

#include <ostream>

#include "GameDriver.h"
#include "Options.h"

namespace desktop {

// `vellamoor --headless`: reads and checks the script, makes the output directory, plays the
// script against the game and writes events.log. The exit status: 0 the script ran to its end,
// 2 a malformed or unreadable script, 1 any failure of the game or of the output. Messages go
// to `errors`.
int runHeadless(const Options& options, GameDriver& driver, std::ostream& errors);

}  // namespace desktop
