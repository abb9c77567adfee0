# Puts in OUT the shared libraries PROGRAM needs that a player's machine may not have: each
# under the name the loader looks for, with the copyright file of the Debian package it
# comes from (OUT/<package>.copyright), as their licences ask of a copy passed on.
#   cmake -DPROGRAM=... -DOUT=... -P ship_libraries.cmake
#
# Left to the system, and not looked into: the C library and the compiler's runtime, and
# the window, sound and graphics stacks (X11, Wayland, ALSA, PulseAudio, PipeWire, GL,
# D-Bus), whose copies must be the machine's own to talk to its display server, sound
# server and drivers.
set(system_libraries
  "^linux-vdso" "^ld-linux" "^lib(c|m|dl|rt|pthread|resolv|util|mvec)\\.so"
  "^libgcc_s\\.so" "^libstdc\\+\\+\\.so" "^lib(a|ub|l|t|hwa)san\\.so"
  "^libX" "^libxcb" "^libxkbcommon" "^libwayland-"
  "^libasound\\.so" "^libpulse" "^libpipewire" "^libjack\\.so"
  "^lib(GL|GLX|EGL|GLES|OpenGL|vulkan|gbm|drm)[-_.v0-9]*\\.so"
  "^libdbus-" "^libudev\\.so" "^libsystemd\\.so")

# Found in the run path first: what a former run put in OUT must not stand in for the
# system's copy.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES ${PROGRAM}
  RESOLVED_DEPENDENCIES_VAR shipped
  UNRESOLVED_DEPENDENCIES_VAR missing
  PRE_EXCLUDE_REGEXES ${system_libraries})
if(missing)
  message(FATAL_ERROR "${PROGRAM} needs ${missing}, which are not installed")
endif()

# The package a file belongs to: Debian's merged /usr lists some under /lib, some under
# /usr/lib, and a library by its real name or its link.
function(package_of file result)
  file(REAL_PATH ${file} real)
  set(names ${file} ${real})
  foreach(name ${file} ${real})
    if(name MATCHES "^/usr(/.*)$")
      list(APPEND names ${CMAKE_MATCH_1})
    else()
      list(APPEND names /usr${name})
    endif()
  endforeach()
  foreach(name ${names})
    execute_process(COMMAND dpkg-query --search ${name} OUTPUT_VARIABLE found
                    RESULT_VARIABLE status ERROR_QUIET)
    if(status EQUAL 0 AND found MATCHES "^([^:, ]+)")
      set(${result} ${CMAKE_MATCH_1} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} "" PARENT_SCOPE)
endfunction()

foreach(library ${shipped})
  get_filename_component(name ${library} NAME)
  file(REAL_PATH ${library} real)
  package_of(${library} package)
  set(copyright /usr/share/doc/${package}/copyright)
  if(NOT package OR NOT EXISTS ${copyright})
    message(FATAL_ERROR "${library}: no Debian package with a copyright file owns it, so it "
                        "cannot be passed on with the program")
  endif()
  file(COPY_FILE ${real} ${OUT}/${name})
  file(CHMOD ${OUT}/${name} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  file(COPY_FILE ${copyright} ${OUT}/${package}.copyright)
  file(CHMOD ${OUT}/${package}.copyright PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ
                                                       WORLD_READ)
endforeach()
