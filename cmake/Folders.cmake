# The folders of the project are layers: a folder may include the headers of the folders below it
# that its library declares with target_link_libraries, and nothing else. The build enforces it:
# the project root is on no include path. Each folder's headers are reachable only through a
# folder of its own in the build tree, build/include/<folder>, holding one link <folder> to the
# source folder; a library puts that folder in its usage requirements, so that it reaches itself
# and every target that links it, and an include of an undeclared folder's header is not found.
set(LUMORA_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)
# Generated headers, in the layout of the source folders (base/LumoraVersion.h).
set(LUMORA_GENERATED_INCLUDE ${CMAKE_BINARY_DIR}/generated)

# Sets `result` to the include folder that exposes the top-level source folder `folder` only.
function(lumora_folder_include result folder)
  set(dir ${LUMORA_INCLUDE_ROOT}/${folder})
  if(NOT EXISTS ${dir}/${folder})
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${dir}/${folder} SYMBOLIC)
  endif()
  set(${result} ${dir} PARENT_SCOPE)
endfunction()

# The top-level folder of the current source folder: "host" for host/db, "vrml" for vrml.
function(lumora_current_folder result)
  file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" top "${relative}")
  set(${result} ${top} PARENT_SCOPE)
endfunction()

# Gives `target` the headers of the current top-level folder, with the scope `scope` (PUBLIC for a
# library, PRIVATE for a program or a test).
function(lumora_folder_headers target scope)
  lumora_current_folder(folder)
  lumora_folder_include(dir ${folder})
  target_include_directories(${target} ${scope}
    $<BUILD_INTERFACE:${dir}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/lumora>)
endfunction()

# Sets `result` to the module folder libraries (lumora_<folder>) among `libraries` and all that
# they declare, transitively.
function(lumora_folder_closure result)
  set(pending ${ARGN})
  set(found)
  while(pending)
    list(POP_FRONT pending library)
    if(NOT library MATCHES "^lumora_" OR library IN_LIST found)
      continue()
    endif()
    list(APPEND found ${library})
    get_target_property(declared ${library} LINK_LIBRARIES)
    if(declared)
      list(APPEND pending ${declared})
    endif()
  endwhile()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

# Links a test to module folder libraries. Object libraries hand their objects only to the targets
# that link them directly, so the test links each library that they declare as well; it still sees
# the headers of the declared folders only.
function(lumora_test_folders test)
  lumora_folder_closure(libraries ${ARGN})
  target_link_libraries(${test} PRIVATE ${libraries})
endfunction()
