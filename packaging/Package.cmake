# The Debian package: cpack -G DEB in a build configured with
# -DCMAKE_INSTALL_PREFIX=/usr (scripts/package.sh does both). The package is
# laid out under the prefix the programs were built for, since an installed
# program recognises its bin folder by that path.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorquel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vorquel")
set(VORQUEL_MAINTAINER "Vorquel developers <vorquel@example.org>")
set(CPACK_PACKAGE_CONTACT ${VORQUEL_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Windows API declaration reference for Basic-style code")
# Wrapped by hand: dpkg shows the lines as they are, and Debian keeps them
# within 80 columns.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Vorquel converts a declaration text file (Declare, Public Const and Type\n"
    "blocks) into a local store, lists the declarations by category and initial\n"
    "letter, collects picks in a clip list and copies their complete text to the\n"
    "clipboard. The user interface is Japanese.\n"
    "\n"
    "vorquel-cli works on the same store from the command line. A declaration\n"
    "file for 32-bit and 64-bit Office, generated from the mingw-w64 headers, is\n"
    "included.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link come from dpkg-shlibdeps; what Qt loads at
# run time it cannot see: the platform plugins that open the window, and the
# fonts the Japanese faces and the version screen's faces are mapped to.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, fonts-ipafont-gothic, fonts-ipafont-mincho, fonts-liberation2")
# Qt's own texts (standard buttons, the file dialog) in Japanese.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
# Folders that the install rules create on the way get the same mode
# whatever the builder's umask, so that two builds give the same package.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Tests and benchmarks have no install rules; nothing else to leave out.
include(CPack)
