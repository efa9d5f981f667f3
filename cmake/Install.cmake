# Installed layout: bin/lumora, the host library in lib/, the module in lib/lumora/ (the module's
# folder), headers under include/lumora/ in the source layout, and a CMake package.
include(CMakePackageConfigHelpers)

install(TARGETS lumora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS LumoraHost EXPORT LumoraTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS LumoraUi EXPORT LumoraTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/lumora)
install(TARGETS Facetor EXPORT LumoraTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/lumora)

# Public headers: everything a client of the exported classes may include, kept in source layout.
foreach(folder host facetor base model prefs vrml capture export app)
  if(EXISTS ${CMAKE_SOURCE_DIR}/${folder})
    install(DIRECTORY ${folder}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/lumora/${folder}
      FILES_MATCHING PATTERN "*.h" PATTERN "*Test*" EXCLUDE PATTERN "test" EXCLUDE)
  endif()
endforeach()

install(FILES ${LUMORA_GENERATED_INCLUDE}/base/LumoraVersion.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/lumora/base)

install(EXPORT LumoraTargets NAMESPACE Lumora:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Lumora)
configure_package_config_file(cmake/LumoraConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/LumoraConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Lumora)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/LumoraConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/LumoraConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/LumoraConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Lumora)

install(FILES LICENSE README.md CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
