# Builds the VRML checker: cmake -DBUILD_SCRIPT=.../vrml-check/build.sh -P BuildChecker.cmake
if(NOT EXISTS ${BUILD_SCRIPT})
  message("missing input: no VRML checker at ${BUILD_SCRIPT}")
  return()
endif()
execute_process(COMMAND ${BUILD_SCRIPT} RESULT_VARIABLE status OUTPUT_VARIABLE program
  ERROR_VARIABLE errors OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the VRML checker could not be built (exit ${status}):\n${errors}")
endif()
message(STATUS "VRML checker: ${program}")
