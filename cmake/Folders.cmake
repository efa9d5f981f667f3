# The folders of the project are layers: a folder may include the headers of the folders below it
# that its library declares with target_link_libraries, and nothing else. The build enforces it:
# the project root is on no include path. Each folder's headers are reachable only through a
# folder of its own in the build tree, build/include/<folder>, holding one link <folder> to the
# source folder; a library puts that folder in its usage requirements, so that it reaches itself
# and every target that links it, and an include of an undeclared folder's header is not found.
# The host's interface families are layers in the same way (build/include/host_<family>), and
# every header is compiled on its own against its library's folders (lumora_check_headers).
set(LUMORA_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)
# Generated headers, in the layout of the source folders (base/LumoraVersion.h).
set(LUMORA_GENERATED_INCLUDE ${CMAKE_BINARY_DIR}/generated)

# Sets `result` to the include folder that exposes the source folder `folder` only: a top-level
# folder ("vrml") or one family of the host ("host/rx", reached as build/include/host_rx/host/rx).
function(lumora_folder_include result folder)
  string(REPLACE "/" "_" name ${folder})
  set(dir ${LUMORA_INCLUDE_ROOT}/${name})
  if(NOT EXISTS ${dir}/${folder})
    get_filename_component(parent ${dir}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${dir}/${folder} SYMBOLIC)
  endif()
  set(${result} ${dir} PARENT_SCOPE)
endfunction()

# The layer of the current source folder: its top-level folder ("vrml" for vrml), or for the host
# its interface family ("host/db" for host/db and the folders below it).
function(lumora_current_layer result)
  file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(relative MATCHES "^host/[^/]+")
    set(${result} ${CMAKE_MATCH_0} PARENT_SCOPE)
  else()
    string(REGEX REPLACE "/.*" "" top "${relative}")
    set(${result} ${top} PARENT_SCOPE)
  endif()
endfunction()

# Gives `target` the headers of the current layer, with the scope `scope` (PUBLIC for a library,
# PRIVATE for a program or a test).
function(lumora_folder_headers target scope)
  lumora_current_layer(folder)
  lumora_folder_include(dir ${folder})
  target_include_directories(${target} ${scope}
    $<BUILD_INTERFACE:${dir}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/lumora>)
endfunction()

# Compiles each header of the current folder on its own against what `library` declares, as the
# target <library>_headers of the default build: a header that includes one of a layer its
# library does not declare fails to build as a source file would, even when no source includes it.
function(lumora_check_headers library)
  lumora_current_layer(layer)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB headers RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER headers EXCLUDE REGEX "Test")
  set(checks)
  foreach(header ${headers})
    string(REGEX REPLACE "\\.h$" ".cpp" check ${CMAKE_CURRENT_BINARY_DIR}/header_checks/${header})
    set(text "#include \"${folder}/${header}\"\n")
    set(existing)
    if(EXISTS ${check})
      file(READ ${check} existing)
    endif()
    if(NOT existing STREQUAL text)
      file(WRITE ${check} "${text}")
    endif()
    list(APPEND checks ${check})
  endforeach()
  if(checks)
    add_library(${library}_headers OBJECT ${checks})
    target_link_libraries(${library}_headers PRIVATE ${library})
  endif()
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
