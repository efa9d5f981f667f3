# Project-wide compiler flags: warnings everywhere, optional -Werror and sanitizers.
add_compile_options(-Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wpedantic)
# g++ 12 at -O3 reports overlapping copies inside std::string's operator+ ("x" + std::string(...))
# that cannot happen (GCC bug 105651, fixed in 13); every such concatenation would trip -Werror.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()
if(LUMORA_WERROR)
  add_compile_options(-Werror)
endif()
# The libFuzzer targets (host/dxf/fuzz, host/win): everything they link is compiled with the
# fuzzer's coverage instrumentation and the sanitizers, so that the fuzzer sees into the libraries.
option(LUMORA_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(LUMORA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "LUMORA_FUZZ needs clang (the fuzz preset)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
option(LUMORA_TSAN "Build with ThreadSanitizer (the tsan preset)" OFF)
if(LUMORA_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(LUMORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Adds an OBJECT library for one folder of the project. It sees the headers of its own layer and
# of what it links (cmake/Folders.cmake), and hands its own on to those who link it; each of its
# headers is compiled on its own against the same (lumora_check_headers).
function(lumora_object_library name)
  add_library(${name} OBJECT ${ARGN})
  lumora_folder_headers(${name} PUBLIC)
  lumora_check_headers(${name})
endfunction()

# Adds a GoogleTest executable run by CTest. It sees the headers of its own folder; the rest come
# with the libraries it links. USES_CHECKER: its tests check files with the VRML checker beside the
# project, which the fixture lumora_checker builds before them (tests/CMakeLists.txt).
function(lumora_test name)
  cmake_parse_arguments(PARSE_ARGV 1 test "USES_CHECKER" "" "")
  add_executable(${name} ${test_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  lumora_folder_headers(${name} PRIVATE)
  set(fixtures)
  if(test_USES_CHECKER)
    set(fixtures FIXTURES_REQUIRED lumora_checker)
  endif()
  # Tests run in their folder of the build tree, which holds what they leave for a look.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "LUMORA_SOURCE_DIR=${CMAKE_SOURCE_DIR}" ${fixtures})
endfunction()
