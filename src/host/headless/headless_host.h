#pragma once

#include "host/host.h"

// No window and no sleeping: the game clock runs as fast as the game can go, input comes
// from a replay, and a run ends with status 3 when the clock passes --max-time.
class HeadlessHost : public Host {
 public:
  explicit HeadlessHost(HostOptions options);

  std::vector<ScreenSize> availableModes() override;

 protected:
  void clockPassed() override;
};
