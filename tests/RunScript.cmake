# Runs one end-to-end test script: cmake -DSCRIPT=... [its variables] -P RunScript.cmake.
# A script notes what it could not check for want of an input (the shared corpus, the VRML
# checker) with note_missing_input(); when it ends without a failure, the notes are printed as
# "missing input: ...", which makes CTest report the test skipped (SKIP_REGULAR_EXPRESSION), and
# CI refuses such a skip. A failure stops the script first and stays a failure.
function(note_missing_input what)
  set_property(GLOBAL APPEND PROPERTY LUMORA_MISSING_INPUTS "${what}")
endfunction()

include(${SCRIPT})

get_property(missing GLOBAL PROPERTY LUMORA_MISSING_INPUTS)
if(missing)
  list(REMOVE_DUPLICATES missing)
  list(JOIN missing "; " missing)
  message("missing input: ${missing}")
endif()
