# What a till or a host developer gets: the library with its soname, the public C header, the
# host program, pkg-config and CMake package files, the README; in the GNU directories.
include(CMakePackageConfigHelpers)

# The installed host program finds the library beside it, wherever the prefix is.
set_target_properties(vandrel_cli PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")

install(TARGETS vandrel EXPORT vandrelTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development)
install(TARGETS vandrel_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
install(FILES ${CMAKE_SOURCE_DIR}/include/vandrel/vandrel.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vandrel COMPONENT development)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT runtime)

# find_package(vandrel) gives the imported target vandrel::vandrel.
install(EXPORT vandrelTargets NAMESPACE vandrel:: FILE vandrelTargets.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/vandrel COMPONENT development)
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/vandrelConfig.cmake.in
  ${CMAKE_BINARY_DIR}/vandrelConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/vandrel)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/vandrelConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/vandrelConfig.cmake ${CMAKE_BINARY_DIR}/vandrelConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/vandrel COMPONENT development)

# pkg-config: the prefix is found from the file's own place, so that an installation moved
# with `cmake --install --prefix` still describes itself.
file(RELATIVE_PATH PC_PREFIX_FROM_PCDIR
  ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" PC_PREFIX_FROM_PCDIR "${PC_PREFIX_FROM_PCDIR}")
configure_file(${CMAKE_SOURCE_DIR}/cmake/vandrel.pc.in ${CMAKE_BINARY_DIR}/vandrel.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/vandrel.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)

# cpack -G DEB: one package with the library, the host program and the development files.
# Its dependencies are read off the binaries (dpkg-shlibdeps): Qt, SQLite, unixODBC and the
# rest, as Debian names them.
set(CPACK_PACKAGE_NAME vandrel)
set(CPACK_PACKAGE_VENDOR "Sorvik")
set(CPACK_PACKAGE_CONTACT "Sorvik <support@sorvik.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Data exports of the Sorvik point-of-sale system")
set(CPACK_PACKAGE_DESCRIPTION "libvandrel and the vandrel host program: item, sales, invoice, SAF-T, journal and loyalty exports and the till's windows, on SQLite or Microsoft SQL Server through ODBC.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR})
# FreeTDS reaches SQL Server; the Qt platform plugins show the windows on a desktop; the
# SQLite driver for ODBC runs a shop file through ODBC.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "tdsodbc, odbcinst, qt6-qpa-plugins")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libsqliteodbc")
include(CPack)
