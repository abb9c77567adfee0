// The decoder itself, from Debian's libstb-dev, built here with the project's own
// settings (see CMakeLists: no warnings of ours, M_PI from math.h, no fused
// multiply-adds), so that it decodes to the same samples on every machine.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_MAX_CHANNELS 2
#include <stb/stb_vorbis.h>
