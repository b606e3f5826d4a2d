# Installing the program and packaging it for Debian.
include(GNUInstallDirs)

install(TARGETS vantrel
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    BUNDLE DESTINATION .)
install(FILES resources/vantrel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# Software centres list the program from its AppStream metadata, named after its id.
install(FILES resources/vantrel.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME invalid.vantrel.vantrel.metainfo.xml)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VENDOR "Vantrel")
set(CPACK_PACKAGE_CONTACT "Vantrel maintainers <maintainers@vantrel.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "parallel key and keyway reference (平键与键槽尺寸查询)")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Given a shaft diameter from 6 to 500 mm and the kind of key connection, shows the key "
    "section b×h, the key length range, the keyway depths t and t1 with their limit deviations, "
    "the corner radius limits and the keyway width deviations in shaft and hub.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# Library dependencies come from what the program links. Qt's platform plugins are loaded at
# run time rather than linked, and the window's font is a file, so those two are named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Either font has the metrics the form was laid out for.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-noto-cjk | fonts-wqy-zenhei")
include(CPack)
