# Cross-building for 64-bit Windows with Debian's mingw-w64 (the posix-threads compilers),
# on the libraries that scripts/ensure-windows-build builds into a prefix of their own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(DEFINED ENV{BRIGHTQUILL_MINGW_PREFIX})
  set(BRIGHTQUILL_MINGW_PREFIX "$ENV{BRIGHTQUILL_MINGW_PREFIX}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(BRIGHTQUILL_MINGW_PREFIX "$ENV{XDG_CACHE_HOME}/brightquill/mingw/prefix")
else()
  set(BRIGHTQUILL_MINGW_PREFIX "$ENV{HOME}/.cache/brightquill/mingw/prefix")
endif()

# Libraries and packages only from the compiler's own folder and that prefix: never the
# build machine's (its zstd, its SDL2).
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 "${BRIGHTQUILL_MINGW_PREFIX}")
set(CMAKE_PREFIX_PATH "${BRIGHTQUILL_MINGW_PREFIX}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "${BRIGHTQUILL_MINGW_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# The build's programs (the tests, the content build's quill) run under wine.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run")

# Every library linked in: the program needs no DLL beside it.
set(ZLIB_USE_STATIC_LIBS ON)
