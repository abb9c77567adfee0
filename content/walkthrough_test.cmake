# Plays the demo from the title to its end on the headless host and looks at the last
# picture: the great lantern in the square must be burning.
#   cmake [-DRUNNER=...] -DPROGRAM=... -DGAME=... -DREPLAY=... -DWORK=... -P walkthrough_test.cmake
# RUNNER runs a cross-built program (wine for the Windows build).
#
# With -DDOWNLOAD=windows|linux -DQUILL=..., the game is played as a player gets it
# instead: quill package makes the download of GAME with PROGRAM as its engine, it is
# unpacked, and its program is started in a folder of its own, without --game.
# With -DSHIPPED=ON as well (a Linux engine with its libraries in lib/ beside it), it runs
# with nothing of this machine's environment (env -i: no LD_LIBRARY_PATH, no HOME), and
# the download must be stripped and load the libraries it brings from its own lib/.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(game_option --game ${GAME})
if(DOWNLOAD)
  if(DOWNLOAD STREQUAL "windows")
    set(download ${WORK}/Lantern.zip)
    set(program Lantern.exe)
  else()
    set(download ${WORK}/Lantern.tar.gz)
    set(program Lantern)
  endif()
  execute_process(COMMAND ${RUNNER} ${QUILL} package ${GAME} --${DOWNLOAD} -o ${download}
                          --engine ${PROGRAM}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "quill package ended with status ${status}")
  endif()
  file(MAKE_DIRECTORY ${WORK}/unpacked ${WORK}/play)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${download}
                  WORKING_DIRECTORY ${WORK}/unpacked RESULT_VARIABLE status)
  set(PROGRAM ${WORK}/unpacked/Lantern/${program})
  if(NOT status EQUAL 0 OR NOT EXISTS ${PROGRAM} OR NOT EXISTS ${WORK}/unpacked/Lantern/README.txt)
    message(FATAL_ERROR "the download does not unpack to Lantern/${program} and README.txt")
  endif()
  set(game_option)
  set(WORK ${WORK}/play)
  if(SHIPPED)
    find_program(ENV_PROGRAM env REQUIRED)
    set(RUNNER ${ENV_PROGRAM} -i)
  endif()
endif()
set(capture ${WORK}/walkthrough-end.raw)
execute_process(COMMAND ${RUNNER} ${PROGRAM} --headless ${game_option} --input ${REPLAY}
                        --max-time 600000
                WORKING_DIRECTORY ${WORK}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the walkthrough ended with status ${status}")
endif()
if(NOT EXISTS ${capture})
  message(FATAL_ERROR "the walkthrough did not reach its last picture")
endif()
# The party ends below the elder, two cells under the lantern: the lantern's glass lies
# at screen pixel (152, 85); lit it is the cream of the palette (248, 240, 200).
math(EXPR offset "(85 * 320 + 152) * 3")
file(READ ${capture} pixel OFFSET ${offset} LIMIT 3 HEX)
if(NOT pixel STREQUAL "f8f0c8")
  message(FATAL_ERROR "the lantern is not lit at the end (pixel ${pixel})")
endif()
# And where a picture of the same play is given (another system's), the same picture.
if(REFERENCE)
  file(SHA256 ${capture} shown)
  file(SHA256 ${REFERENCE} expected)
  if(NOT shown STREQUAL expected)
    message(FATAL_ERROR "the last picture is not ${REFERENCE}")
  endif()
endif()
# A Linux download that brings its libraries: as a player's machine loads it, each of them
# from the download's own lib/ (SDL2 first of all), and none of its debug symbols packed.
if(SHIPPED)
  set(folder ${WORK}/../unpacked/Lantern)
  get_filename_component(folder ${folder} ABSOLUTE)
  file(GLOB shipped RELATIVE ${folder}/lib ${folder}/lib/*.so*)
  list(FIND shipped libSDL2-2.0.so.0 sdl)
  if(sdl EQUAL -1)
    message(FATAL_ERROR "the download brings no SDL2 in lib/ (it holds: ${shipped})")
  endif()
  find_program(LDD_PROGRAM ldd REQUIRED)
  execute_process(COMMAND ${ENV_PROGRAM} -i ${LDD_PROGRAM} ${PROGRAM} OUTPUT_VARIABLE loaded
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "ldd cannot list what ${PROGRAM} loads")
  endif()
  foreach(library ${shipped})
    string(FIND "${loaded}" "\t${library} => ${folder}/lib/${library} (" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${library} is not loaded from the download's lib/:\n${loaded}")
    endif()
  endforeach()
  # libpng and zlib are inside the program.
  if(loaded MATCHES "(libpng16|libz)\\.so")
    message(FATAL_ERROR "the program loads the system's ${CMAKE_MATCH_1}:\n${loaded}")
  endif()
  find_program(READELF_PROGRAM readelf REQUIRED)
  execute_process(COMMAND ${READELF_PROGRAM} -S -W ${PROGRAM} OUTPUT_VARIABLE sections)
  if(sections MATCHES "\\.(debug_[a-z]+|symtab)")
    message(FATAL_ERROR "the download's program keeps its symbols (.${CMAKE_MATCH_1})")
  endif()
  file(SIZE ${PROGRAM} engine_bytes)
  message(STATUS "the download's program: ${engine_bytes} bytes")
endif()
