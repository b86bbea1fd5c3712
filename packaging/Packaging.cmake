# The Debian package: scripts/package.sh builds it with cpack. The terminal lives in its own
# folder, /usr/lib/kalvio, as it expects (configuration, pictures and package files beside the
# program, the updater's package in a sub-folder); the files that belong elsewhere on a
# Debian system are linked into it.

set(KALVIO_UPDATE_PUBLIC_KEY ${CMAKE_SOURCE_DIR}/packaging/test-keys/TEST-ONLY-update-signing-key.pub.pem
    CACHE FILEPATH "Public key the package trusts for its updates (the default is the test key)")
set(KALVIO_ARCHIVE_KEYRING ${CMAKE_SOURCE_DIR}/packaging/test-keys/TEST-ONLY-archive-keyring.gpg
    CACHE FILEPATH "OpenPGP keyring of the apt repository the package trusts (the default is the test key)")

set(kalvio_folder lib/kalvio)
set(kalvio_doc ${CMAKE_BINARY_DIR}/packaging/doc)
set(kalvio_share share/kalvio)
set(pellam_folder ${kalvio_folder}/Pellam) # PellamName of the sample Kalvio40.ini

install(TARGETS kalvio kalvio-update kalvio-check RUNTIME DESTINATION ${kalvio_folder})
install(TARGETS pellam RUNTIME DESTINATION ${pellam_folder})
# The only program of the package that runs as root: it installs one checked package.
install(PROGRAMS ${CMAKE_CURRENT_LIST_DIR}/install-update DESTINATION ${kalvio_folder})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/org.example.kalvio.install-update.policy
        DESTINATION share/polkit-1/actions)
install(FILES ${KALVIO_ARCHIVE_KEYRING} DESTINATION share/keyrings
        RENAME kalvio-archive-keyring.gpg)
if(TARGET kalvio-browser)
  install(TARGETS kalvio-browser RUNTIME DESTINATION ${kalvio_folder}/plugins)
endif()
install(FILES ${KALVIO_BUTTON_PICTURES} DESTINATION ${kalvio_share})
install(FILES ${KALVIO_UPDATE_PUBLIC_KEY} DESTINATION ${kalvio_share}
        RENAME update-signing-key.pem)
install(PROGRAMS ${CMAKE_CURRENT_LIST_DIR}/kalvio.sh DESTINATION bin RENAME kalvio)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/kalvio.desktop DESTINATION share/applications)
install(CODE "execute_process(COMMAND gzip -9nc \"${CMAKE_CURRENT_LIST_DIR}/kalvio.1\"
                              OUTPUT_FILE \"${kalvio_doc}/kalvio.1.gz\")")
install(FILES ${kalvio_doc}/kalvio.1.gz DESTINATION share/man/man1)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/kalvio.svg DESTINATION share/icons/hicolor/scalable/apps)
# The shop's configuration: conffiles, which an upgrade never overwrites.
install(FILES ${CMAKE_SOURCE_DIR}/config/Kalvio40.ini ${CMAKE_SOURCE_DIR}/config/MerrowParams.ini
              ${CMAKE_CURRENT_LIST_DIR}/update.ini
        DESTINATION /etc/kalvio)

# Documentation every Debian package carries.
string(TIMESTAMP kalvio_changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${kalvio_doc}/changelog
     "kalvio (${KALVIO_VERSION}) stable; urgency=medium\n\n"
     "  * Kalvio ${KALVIO_VERSION}.\n\n"
     " -- Kalvio developers <kalvio@example.org>  ${kalvio_changelog_date}\n")
install(CODE "execute_process(COMMAND gzip -9nc \"${kalvio_doc}/changelog\"
                              OUTPUT_FILE \"${kalvio_doc}/changelog.gz\")")
install(FILES ${kalvio_doc}/changelog.gz ${CMAKE_CURRENT_LIST_DIR}/copyright
        DESTINATION share/doc/kalvio)

# Links into the program's folder: name in the folder -> target.
set(kalvio_links
    "${kalvio_folder}/BtnBlank1.jpg=../../${kalvio_share}/BtnBlank1.jpg"
    "${kalvio_folder}/BtnBlank2.jpg=../../${kalvio_share}/BtnBlank2.jpg"
    "${kalvio_folder}/update-signing-key.pem=../../${kalvio_share}/update-signing-key.pem"
    "${kalvio_folder}/Kalvio40.ini=/etc/kalvio/Kalvio40.ini"
    "${kalvio_folder}/MerrowParams.ini=/etc/kalvio/MerrowParams.ini"
    "${kalvio_folder}/uninstall.ini=/var/lib/kalvio/uninstall.ini"
    "${kalvio_folder}/rolled-back.ini=/var/lib/kalvio/rolled-back.ini"
    "${kalvio_folder}/Updater.exe=kalvio-update"
    "${pellam_folder}/uninstall.ini=/var/lib/kalvio/pellam-uninstall.ini"
    "${pellam_folder}/Updater.exe=../kalvio-update")
foreach(link IN LISTS kalvio_links)
  string(REPLACE "=" ";" parts "${link}")
  list(GET parts 0 name)
  list(GET parts 1 target)
  install(CODE "file(CREATE_LINK \"${target}\"
                     \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${name}\" SYMBOLIC)")
endforeach()

configure_file(${CMAKE_CURRENT_LIST_DIR}/postinst.in ${CMAKE_BINARY_DIR}/packaging/postinst @ONLY)
file(WRITE ${CMAKE_BINARY_DIR}/packaging/conffiles
     "/etc/kalvio/Kalvio40.ini\n/etc/kalvio/MerrowParams.ini\n/etc/kalvio/update.ini\n")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalvio)
set(CPACK_PACKAGE_VERSION ${KALVIO_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Kalvio developers <kalvio@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "counter terminal of a retail betting shop")
set(CPACK_PACKAGE_DESCRIPTION
    "Kalvio is the terminal at the counter of a betting shop: the shop agent\n"
    "logs on to the central betting server and takes bets, pays out winning\n"
    "bets, takes deposits, opens customer accounts and prints receipts,\n"
    "fixture lists and account reports. Pellam, its updater, checks for newer\n"
    "versions and installs them once their signature is checked.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${KALVIO_DEB_ARCH})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# scripts/package.sh works out Depends, and Recommends for the embedded browser's module,
# with dpkg-shlibdeps and passes them in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_BINARY_DIR}/packaging/postinst ${CMAKE_CURRENT_LIST_DIR}/postrm
    ${CMAKE_BINARY_DIR}/packaging/conffiles)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
