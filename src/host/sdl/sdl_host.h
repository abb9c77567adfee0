#pragma once

#include "host/host.h"

// A real window through SDL2. (Filled in by the window work.)
class SdlHost : public Host {
 public:
  explicit SdlHost(HostOptions options);
  ~SdlHost() override;

  std::vector<ScreenSize> availableModes() const override;
};
