# The loadable module: the module's folders linked into one shared library. It keeps its base
# name without the platform's "lib" prefix, as a module that the host loads by file name.
# Each folder defines the OBJECT library lumora_<folder>.
set(LUMORA_MODULE_FOLDERS prefs capture vrml export app ui)
set(LUMORA_MODULE_PARTS)
foreach(folder ${LUMORA_MODULE_FOLDERS})
  if(EXISTS ${CMAKE_SOURCE_DIR}/${folder}/CMakeLists.txt)
    add_subdirectory(${folder})
    list(APPEND LUMORA_MODULE_PARTS lumora_${folder})
  endif()
endforeach()

add_library(LumoraUi SHARED)
target_link_libraries(LumoraUi PRIVATE ${LUMORA_MODULE_PARTS} PUBLIC LumoraHost)
target_include_directories(LumoraUi PUBLIC
  $<BUILD_INTERFACE:${LUMORA_SOURCE_INCLUDE}>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/lumora>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
set_target_properties(LumoraUi PROPERTIES PREFIX "" EXPORT_NAME Lumora
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/module)
add_library(Lumora::Lumora ALIAS LumoraUi)
