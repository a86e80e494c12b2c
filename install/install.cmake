# Installing the game into a prefix (cmake --install build --prefix P):
#   P/lib/zorkin/zorkin and P/lib/zorkin/gfx/editor_gfx/*.gif  the program folder
#   P/bin/zorkin                                              the launcher
#   P/share/applications, P/share/metainfo, P/share/icons/hicolor/NxN/apps
include(GNUInstallDirs)
set(ZORKIN_INSTALL_PROGRAM_DIR "lib/zorkin" CACHE STRING
    "The program folder under the prefix (relative): the game, its editor tiles and, when writable, data/")

install(TARGETS zorkin RUNTIME DESTINATION ${ZORKIN_INSTALL_PROGRAM_DIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/gfx/editor_gfx DESTINATION ${ZORKIN_INSTALL_PROGRAM_DIR}/gfx)

# The launcher finds the program folder from where it lies, so the prefix can move.
file(RELATIVE_PATH ZORKIN_PROGRAM_FROM_BIN /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${ZORKIN_INSTALL_PROGRAM_DIR})
configure_file(${CMAKE_SOURCE_DIR}/install/zorkin.in ${CMAKE_BINARY_DIR}/install/zorkin @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/install/zorkin DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${CMAKE_SOURCE_DIR}/install/cz.zorkin.Zorkin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/install/cz.zorkin.Zorkin.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${ZORKIN_ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/art/icons/hicolor/${size}x${size}/apps/zorkin.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
