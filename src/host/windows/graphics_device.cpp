#include "host/graphics_device.h"

// Windows always has a Direct3D device, be it only its own drawing on the processor, and
// the window's renderer chooses well among them.
bool systemHasGraphicsDevice() { return true; }
