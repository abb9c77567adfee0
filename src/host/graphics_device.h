#pragma once

// Whether the machine has a graphics device for the window's renderer to draw with: without
// one, a renderer that asks the system's drivers can only draw on the processor, at a
// cost. Each platform's folder tells.
bool systemHasGraphicsDevice();
