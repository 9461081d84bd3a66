# Install layout (GNUInstallDirs) and the Debian package: scripts/package builds it.
set(pkg_dir ${CMAKE_CURRENT_LIST_DIR})
set(data_dir ${CMAKE_INSTALL_DATADIR}/tinctor)

install(TARGETS tinctor tinctor-sim tinctor-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(DIRECTORY ${CMAKE_SOURCE_DIR}/ui/ DESTINATION ${data_dir} FILES_MATCHING PATTERN "*.uir" PATTERN "*.png")

install(FILES ${pkg_dir}/tinctor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# tinctor-48.png is made from the SVG: rsvg-convert -w 48 -h 48 tinctor.svg -o tinctor-48.png
install(FILES ${pkg_dir}/tinctor.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${pkg_dir}/tinctor-48.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps
        RENAME tinctor.png)
install(FILES ${pkg_dir}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Debian ships man pages compressed, without a time stamp in the gzip header.
set(man_pages ${pkg_dir}/tinctor-sim.1 ${CMAKE_SOURCE_DIR}/cli/tinctor-cli.1)
set(man_gz)
foreach(page ${man_pages})
  get_filename_component(name ${page} NAME)
  set(gz ${CMAKE_BINARY_DIR}/man/${name}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND sh -c "gzip -9nc '${page}' > '${gz}'"
    DEPENDS ${page} VERBATIM)
  list(APPEND man_gz ${gz})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_gz})
install(FILES ${man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tinctor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "TINCTOR-Kolvu")
set(CPACK_PACKAGE_CONTACT "TINCTOR-Kolvu developers <tinctor@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "operating program for TINCTOR colour sensors")
set(CPACK_PACKAGE_DESCRIPTION
  "Connects to one TINCTOR colour sensor over RS-232 or over TCP/IP through a serial-to-Ethernet\n\
server, moves its parameter set between the panels and the sensor's RAM, EEPROM or a parameter\n\
file, shows measured values live, teaches colours, records values to a file and calibrates the\n\
sensor. tinctor-sim is a virtual sensor for running it without hardware; tinctor-cli does the\n\
link's work from scripts, for one sensor or a whole line of them.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends comes from the libraries the binaries link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its window-system plugins at run time, so no binary names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
