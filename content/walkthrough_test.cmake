# Plays the demo from the title to its end on the headless host and looks at the last
# picture: the great lantern in the square must be burning.
#   cmake [-DRUNNER=...] -DPROGRAM=... -DGAME=... -DREPLAY=... -DWORK=... -P walkthrough_test.cmake
# RUNNER runs a cross-built program (wine for the Windows build).
#
# With -DDOWNLOAD=windows|linux -DQUILL=..., the game is played as a player gets it
# instead: quill package makes the download of GAME with PROGRAM as its engine, it is
# unpacked, and its program is started in a folder of its own, without --game.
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
