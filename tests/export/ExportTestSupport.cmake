# Helpers of the `lumora export` scripts. Expects LUMORA (the program), WORK (a scratch folder)
# and optionally CHECKER (the VRML checker; checks are skipped without it).

# Runs `lumora export ARGS...` and fails unless it exits with `expected`; leaves the streams in
# `out` and `err` of the caller.
function(run_export expected)
  execute_process(COMMAND ${LUMORA} export ${ARGN} RESULT_VARIABLE status
    OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  if(NOT "${status}" STREQUAL "${expected}")
    message(FATAL_ERROR "lumora export ${ARGN}: exit ${status}, expected ${expected}\n${stderr}")
  endif()
  set(out "${stdout}" PARENT_SCOPE)
  set(err "${stderr}" PARENT_SCOPE)
endfunction()

function(expect_in text expected)
  string(FIND "${text}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing '${expected}' in:\n${text}")
  endif()
endfunction()

function(expect_not_in text unexpected)
  string(FIND "${text}" "${unexpected}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "unexpected '${unexpected}' in:\n${text}")
  endif()
endfunction()

# `pattern` (a regular expression) matches in `text` exactly once: a message said neither twice nor
# not at all.
function(expect_once text pattern)
  string(REGEX MATCHALL "${pattern}" found "${text}")
  list(LENGTH found times)
  if(NOT times EQUAL 1)
    message(FATAL_ERROR "'${pattern}' found ${times} times, expected once, in:\n${text}")
  endif()
endfunction()

# The file exists and passes the checker strictly; without the checker that is noted as a missing
# input (tests/RunScript.cmake), so that the test is not reported passed.
function(expect_valid_vrml file)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "no file ${file}")
  endif()
  if(NOT CHECKER OR NOT EXISTS ${CHECKER})
    note_missing_input("no VRML checker at ${CHECKER}, the written files are not checked")
  else()
    get_filename_component(folder ${file} DIRECTORY)
    execute_process(COMMAND ${CHECKER} --strict ${file} WORKING_DIRECTORY ${folder}
      RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${file}: checker exit ${status}\n${errors}")
    endif()
  endif()
endfunction()

# A fresh scratch folder with its own settings file.
function(fresh_work)
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK})
endfunction()
