# What `cmake --install` puts under the prefix (DESTDIR honoured), and the .deb CPack builds from it:
# the two programs, the shipped tree the program copies for each user (samples, help), and the
# desktop integration: entry, icons, AppStream metainfo, the MIME type of .kvn schemes.
include(GNUInstallDirs)

qt_add_executable(korvan-render-icon tools/RenderIcon.cpp)
target_link_libraries(korvan-render-icon PRIVATE Qt6::Gui Qt6::Svg)

set(KORVAN_APP_ID org.korvan.Korvan)
set(KORVAN_DESKTOP_DIR ${CMAKE_CURRENT_SOURCE_DIR}/resources/desktop)
set(KORVAN_ICON_SIZES 16 22 24 32 48 64 128 256)
set(icon_files)
foreach(size ${KORVAN_ICON_SIZES})
  set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}/${KORVAN_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}
    COMMAND korvan-render-icon ${KORVAN_DESKTOP_DIR}/${KORVAN_APP_ID}.svg ${size} ${png}
    DEPENDS korvan-render-icon ${KORVAN_DESKTOP_DIR}/${KORVAN_APP_ID}.svg
    VERBATIM)
  list(APPEND icon_files ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(korvan_icons ALL DEPENDS ${icon_files})

install(TARGETS korvan korvan-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program finds these as <bin>/../share/korvan/Korvan (see ResolveEditorFolders).
install(DIRECTORY resources/samples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/korvan/Korvan/Sample)
install(DIRECTORY resources/help/ DESTINATION ${CMAKE_INSTALL_DATADIR}/korvan/Korvan/DOC)
# Beside the help, where the about box links it.
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/korvan/Korvan/DOC)
install(FILES ${KORVAN_DESKTOP_DIR}/${KORVAN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KORVAN_DESKTOP_DIR}/${KORVAN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${KORVAN_DESKTOP_DIR}/${KORVAN_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${KORVAN_APP_ID}.xml)
install(FILES ${KORVAN_DESKTOP_DIR}/${KORVAN_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Korvan developers <korvan@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor of measured room schemes and their estimate formulas")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The Qt libraries the programs link, found by dpkg-shlibdeps; the fonts the schemes name and Qt's
# Russian translations are loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-plugins-good, qt6-image-formats-plugins")
include(CPack)
