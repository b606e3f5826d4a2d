# Installing the program and packaging it for Debian.
include(GNUInstallDirs)

install(TARGETS vantrel
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    BUNDLE DESTINATION .)
install(FILES resources/vantrel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# Software centres list the program from its AppStream metadata, named after its id.
install(FILES resources/vantrel.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME invalid.vantrel.vantrel.metainfo.xml)
# The icon the desktop entry names, at every size it is drawn at.
foreach(size IN ITEMS 16 24 32 48 64 128 256)
    install(FILES resources/icons/vantrel-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME vantrel.png)
endforeach()

# The manual page and the changelog, compressed as Debian installs them (-n: no time stamp, so
# the same sources give the same package).
set(compressed_docs)
foreach(doc IN ITEMS vantrel.1 changelog)
    add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${doc}.gz
        COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/linux/${doc} > ${CMAKE_CURRENT_BINARY_DIR}/${doc}.gz
        DEPENDS ${PROJECT_SOURCE_DIR}/linux/${doc}
        VERBATIM)
    list(APPEND compressed_docs ${CMAKE_CURRENT_BINARY_DIR}/${doc}.gz)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${compressed_docs})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/vantrel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES linux/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vantrel)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VENDOR "Vantrel")
set(CPACK_PACKAGE_CONTACT "Vantrel maintainers <maintainers@vantrel.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "parallel key and keyway reference (平键与键槽尺寸查询)")
# In lines of less than 80 characters, as Debian's tools show them.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[Given a shaft diameter from 6 to 500 mm and the kind of key connection
(loose, normal or tight), shows the key section b×h, the key length range,
the keyway depths t and t1 with their limit deviations, the corner radius
limits and the keyway width deviations in shaft and hub with their fits.
The interface is in Simplified Chinese.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# Library dependencies come from what the program links. Qt's platform plugins are loaded at
# run time rather than linked, so they are named. The window's font is compiled in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# A Wayland session gets the native platform plugin where it is installed; without it the
# program runs through XWayland, as well. A full CJK font draws whatever Chinese a user types
# beyond the program's own texts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-noto-cjk | fonts-wqy-zenhei")
include(CPack)
