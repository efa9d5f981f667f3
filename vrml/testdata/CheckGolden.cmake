# Runs the VRML checker on every golden file: cmake -DCHECKER=... -DFOLDER=... -P CheckGolden.cmake
# Without the checker, "missing input" makes CTest report the test skipped, which CI refuses.
if(NOT EXISTS ${CHECKER})
  message("missing input: no VRML checker at ${CHECKER}")
  return()
endif()
file(GLOB golden_files ${FOLDER}/*.wrl)
if(NOT golden_files)
  message(FATAL_ERROR "no golden files in ${FOLDER}")
endif()
# From the folder itself: the checker looks relative urls (the stair files' media/white.gif) up from
# its working folder.
foreach(golden ${golden_files})
  execute_process(COMMAND ${CHECKER} --strict ${golden} WORKING_DIRECTORY ${FOLDER}
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${golden}: checker exit ${status}\n${errors}")
  endif()
endforeach()
