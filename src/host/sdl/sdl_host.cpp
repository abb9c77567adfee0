#include "host/sdl/sdl_host.h"

#include <SDL.h>

SdlHost::SdlHost(HostOptions options) : Host(std::move(options)) {}

SdlHost::~SdlHost() = default;

std::vector<ScreenSize> SdlHost::availableModes() const { return {}; }
