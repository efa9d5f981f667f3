# The loadable module: the module's folders linked into one shared library. It keeps its base
# name without the platform's "lib" prefix, as a module that the host loads by file name.
# Each folder defines the OBJECT library lumora_<folder> and declares the folders below it that it
# uses; the list is in that order, lowest first (the layers of the README).
set(LUMORA_MODULE_FOLDERS base model prefs vrml formats capture export app ui)
set(LUMORA_MODULE_PARTS)
set(LUMORA_MODULE_INCLUDES)
foreach(folder ${LUMORA_MODULE_FOLDERS})
  if(EXISTS ${CMAKE_SOURCE_DIR}/${folder}/CMakeLists.txt)
    add_subdirectory(${folder})
    list(APPEND LUMORA_MODULE_PARTS lumora_${folder})
    lumora_folder_include(folder_include ${folder})
    list(APPEND LUMORA_MODULE_INCLUDES $<BUILD_INTERFACE:${folder_include}>)
  endif()
endforeach()

add_library(LumoraUi SHARED)
target_link_libraries(LumoraUi PRIVATE ${LUMORA_MODULE_PARTS} PUBLIC LumoraHost Facetor)
# A client of the module (the host program, a program built against the installed package) sees
# every folder of it.
target_include_directories(LumoraUi PUBLIC
  ${LUMORA_MODULE_INCLUDES}
  $<BUILD_INTERFACE:${LUMORA_GENERATED_INCLUDE}>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/lumora>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
set_target_properties(LumoraUi PROPERTIES PREFIX "" EXPORT_NAME Lumora
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/module)
add_library(Lumora::Lumora ALIAS LumoraUi)
# The files the module loads from its folder come with it.
add_dependencies(LumoraUi LumoraUiRes Facetor)
