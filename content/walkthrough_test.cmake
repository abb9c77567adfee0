# Plays the demo from the title to its end on the headless host and looks at the last
# picture: the great lantern in the square must be burning.
#   cmake [-DRUNNER=...] -DPROGRAM=... -DGAME=... -DREPLAY=... -DWORK=... -P walkthrough_test.cmake
# RUNNER runs a cross-built program (wine for the Windows build).
file(MAKE_DIRECTORY ${WORK})
set(capture ${WORK}/walkthrough-end.raw)
file(REMOVE ${capture})
execute_process(COMMAND ${RUNNER} ${PROGRAM} --headless --game ${GAME} --input ${REPLAY} --max-time 600000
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
