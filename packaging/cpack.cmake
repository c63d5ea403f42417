# The Debian package: tivra_<version>_amd64.deb, built by `make package` from the install
# rules. Depends is what dpkg-shlibdeps finds for the executable's shared libraries, plus what
# runs beside it without being linked.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tivra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TIVRA_MAINTAINER}")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TIVRA_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "analysis of recorded sports competitions
Tivra keeps a library of match videos, groups them into competitions and lets
an analyst tag clips on a zoomable timeline, arrange them into playlists and
export highlight videos with the notes as subtitles.")
# FFmpeg cuts, joins and encodes the exports; the web view plays H.264/AAC through the
# GStreamer plug-ins (libav holds the H.264 decoder) and cannot draw without Mesa's drivers;
# the pages and burned-in notes need the Liberation and colour emoji fonts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "ffmpeg, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, gstreamer1.0-libav, libgl1-mesa-dri, fonts-liberation, fonts-noto-color-emoji")
include(CPack)
