# Project-wide compiler flags: warnings everywhere, optional -Werror and sanitizers.
add_compile_options(-Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wpedantic)
if(LUMORA_WERROR)
  add_compile_options(-Werror)
endif()
if(LUMORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Adds an OBJECT library for one folder of the project. It sees the headers of its own top-level
# folder and of what it links (cmake/Folders.cmake), and hands its own on to those who link it.
function(lumora_object_library name)
  add_library(${name} OBJECT ${ARGN})
  lumora_folder_headers(${name} PUBLIC)
endfunction()

# Adds a GoogleTest executable run by CTest. It sees the headers of its own folder; the rest come
# with the libraries it links.
function(lumora_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  lumora_folder_headers(${name} PRIVATE)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "LUMORA_SOURCE_DIR=${CMAKE_SOURCE_DIR};LUMORA_BINARY_DIR=${CMAKE_BINARY_DIR}")
endfunction()
