# SPDX-License-Identifier: GPL-3.0-or-later
# The manual pages, the licence and changelog in the documentation folder, and
# the Debian package: `cmake --build build --target package` makes
# pictrove_<version>_<arch>.deb in the build folder.

set(PICTROVE_PACKAGE_MAINTAINER "Lumenfold <pictrove@lumenfold.com>" CACHE STRING
    "Maintainer named in the Debian package and its changelog")

# Manual pages and the changelog are installed compressed, as Debian's policy
# asks; gzip -n leaves the name and time out, so the same text always gives
# the same bytes.
function(pictrove_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" ${source} ${output}
    DEPENDS ${source} VERBATIM)
endfunction()

file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
file(GLOB MAN_PAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/man/*.1)
set(COMPRESSED_MAN_PAGES)
foreach(page IN LISTS MAN_PAGES)
  get_filename_component(name ${page} NAME)
  pictrove_gzip(${page} ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
  list(APPEND COMPRESSED_MAN_PAGES ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
endforeach()

# A release changes the date in changelog.in together with the metainfo's.
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
pictrove_gzip(${CMAKE_BINARY_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)

add_custom_target(pictrove_documents ALL
  DEPENDS ${COMPRESSED_MAN_PAGES} ${CMAKE_BINARY_DIR}/packaging/changelog.gz)

install(FILES ${COMPRESSED_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pictrove)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pictrove)
set(CPACK_PACKAGE_VENDOR Lumenfold)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${PICTROVE_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_HOMEPAGE_URL "http://www.lumenfold.com/Index.php")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find photo archives and unpack them where they lie")
set(CPACK_PACKAGE_DESCRIPTION
"Pictrove searches a folder and every folder below it for ZIP and RAR
archives that hold photos, and shows how it would unpack each one: straight
into the folder that holds the archive, or into a new folder named after it,
with known sub-folders merged away. It unpacks the photos in place, checks
every photo it writes (present, of the right size, or fully decodable), and
can then move the archives to the Trash or delete them. An archive is only
removed once all of its photos are safely on disk.

The package holds the desktop program pictrove and the command-line program
pictrove-cli, with manual pages and bash completion.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PICTROVE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link with are found by dpkg-shlibdeps; the Qt
# plug-ins they load are named here: the window's platform plug-ins, and the
# image formats beyond Qt's own that photos come in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-image-formats-plugins, fonts-dejavu-core, xdg-user-dirs")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
