# The Debian package of the desktop program: `cpack -G DEB` in the release
# build (scripts/build-deb.sh). It holds what `cmake --install` installs
# under /usr, plus the documents every Debian package carries.

include(GNUInstallDirs)

# The copyright, the changelog and the manual page, compressed as Debian's
# policy asks (gzip -n keeps the archive the same from build to build).
set(vantrel_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/vantrel)
foreach(document changelog vantrel.1)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/packaging/${document}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND sh -c "gzip -9n -c '${PROJECT_SOURCE_DIR}/packaging/${document}' > '${CMAKE_BINARY_DIR}/packaging/${document}.gz'"
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${document}
    VERBATIM)
endforeach()
add_custom_target(vantrel_package_documents
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz ${CMAKE_BINARY_DIR}/packaging/vantrel.1.gz)
add_dependencies(vantrel vantrel_package_documents)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
              ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${vantrel_doc_dir})
install(FILES ${CMAKE_BINARY_DIR}/packaging/vantrel.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vantrel developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Vantrel developers <developers@vantrel.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "four-radix calculator with spoken Chinese prompts\n"
    "Vantrel calculates in binary, octal, decimal and hexadecimal and rewrites\n"
    "the number on its display when another radix is chosen. Every key,\n"
    "operator, result and radix change can be spoken aloud in Chinese,\n"
    "through Speech Dispatcher beside a screen reader or with espeak-ng, in a\n"
    "voice the user chooses. The numeric keypad works the calculator\n"
    "whichever window has the keyboard focus.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
# The libraries come from the binary (dpkg-shlibdeps); what it loads at run
# time without linking it is named here: Qt's X11 platform plugin, and a font
# with the Chinese captions. Speech Dispatcher with its espeak-ng module is
# what prompts go through beside a screen reader, started on demand; without
# it the built-in espeak-ng speaks, so a fresh install speaks either way and
# the server is recommended rather than required.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-wqy-microhei | fonts-noto-cjk, speech-dispatcher, speech-dispatcher-espeak-ng")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
