# SPDX-License-Identifier: MIT
# The Debian package: `cpack -G DEB` in a build directory gives brimlow_<version>_<arch>.deb.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

set(CPACK_PACKAGE_NAME brimlow)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the BRIMLOW authors")
set(CPACK_PACKAGE_CONTACT "the BRIMLOW authors <brimlow@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "trainer for multiple-choice tests")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://brimlow.example.org/")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "the BRIMLOW authors <brimlow@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The synopsis comes from the summary above; CPack indents these lines.
set(CPACK_PACKAGE_DESCRIPTION "BRIMLOW runs multiple-choice tests from question pools written as plain
text files, with an optional time limit, a testing mode that hides the
solution, random order, remarks and pictures, and an evaluation that lists
the wrongly answered questions.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded as plugins, so dpkg-shlibdeps cannot see them: the X11 platform plugin and the
# SVG icon engine for the window icon and toolbar glyphs, the SQLite driver of the history, and
# WebEngine's helper program and the MathJax scripts, which typeset formulas.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, libqt6sql6-sqlite, libqt6webenginecore6-bin, libjs-mathjax")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, hicolor-icon-theme, qt6-translations-l10n")

include(CPack)
