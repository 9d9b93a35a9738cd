include(GNUInstallDirs)

install(TARGETS quilo)
install(FILES "${PROJECT_SOURCE_DIR}/packaging/quilo.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/quilo.svg" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
install(FILES "${PROJECT_BINARY_DIR}/LICENSES.txt" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/quilo")
