# The Debian package, made from the build by CPack
# (cmake --build build --target package): glyphwork95_VERSION_ARCH.deb,
# installing under /usr, its library dependencies worked out from the
# binaries by dpkg-shlibdeps.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glyphwork95)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${GLYPHWORK_MAINTAINER_NAME}")
set(CPACK_PACKAGE_CONTACT "${GLYPHWORK_MAINTAINER_NAME} <${GLYPHWORK_MAINTAINER_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "collect, browse, convert and edit small images and icons")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's image plugins and the Magick coders are opened at run time, so
# dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-image-formats-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, xdg-desktop-portal, ghostscript")
# The synopsis line is CPACK_PACKAGE_DESCRIPTION_SUMMARY; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Glyphwork 95 shows a folder as an open book of sixty thumbnails, from which
you view, copy, move, rename and trash images. It takes the icons out of
programs and libraries (.exe, .dll), converts images between some
twenty-five formats, makes icons from the screen or a scanner, prints
sheets of thumbnails and edits 32 x 32 icons pixel by pixel.")

include(CPack)
