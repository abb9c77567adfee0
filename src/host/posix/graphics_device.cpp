#include "host/graphics_device.h"

#include <filesystem>
#include <system_error>

// Without a graphics device the system's OpenGL can only draw on the processor; asking
// it to find out would leave its threads and 70 MB behind.
bool systemHasGraphicsDevice() {
  std::error_code ec;
  for (const char* node : {"/dev/dri", "/dev/nvidia0"}) {
    if (std::filesystem::exists(node, ec)) return true;
  }
  return false;
}
