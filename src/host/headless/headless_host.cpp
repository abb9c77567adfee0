/*
 * Offers two fixed screen sizes and stops an overlong run from the hook called as the clock moves.
 */
#include "host/headless/headless_host.h"

#include "host/program_exit.h"

HeadlessHost::HeadlessHost(HostOptions options) : Host(std::move(options)) {}

std::vector<ScreenSize> HeadlessHost::availableModes() { return {{320, 240}, {640, 480}}; }

void HeadlessHost::clockPassed() {
  if (gameClockMs() > options().maxTimeMs) throw ProgramExit{3};
}
