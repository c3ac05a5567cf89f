# The Debian package, made by `cpack -G DEB` from a Release build: the programs, their desktop entry and
# icon, and the default limits in /usr/share/vorsta (their own install rules), plus what a Debian user
# expects besides: manual pages built from docs/man/*.scd (rendered by manual_pages.cmake), AppStream
# metainfo, the copyright file, the changelog and the sample pass as examples. Included only with
# VORSTA_PACKAGE=ON, so that a normal build needs neither scdoc nor dpkg-dev.

if(NOT VORSTA_GUI)
  message(FATAL_ERROR "The package holds the window: configure it with VORSTA_GUI=ON")
endif()

set(VORSTA_HOMEPAGE "https://vorsta.example.org" CACHE STRING "The project's public home, for the package metadata")
set(VORSTA_MAINTAINER "VORSTA Telemetry Decoder developers <vorsta@example.org>"
    CACHE STRING "Name and mail address of the package's maintainer")

find_program(VORSTA_GZIP gzip REQUIRED)
find_program(VORSTA_DPKG_PARSECHANGELOG dpkg-parsechangelog REQUIRED)

include(GNUInstallDirs)
set(packaging_source ${PROJECT_SOURCE_DIR}/packaging)
set(packaging_build ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${packaging_build})

# The top entry of the Debian changelog is the release being packaged: it must be the project version, and its
# date is the release date of the metainfo and the date of the manual pages (a rebuild gives the same files).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${packaging_source}/changelog)
execute_process(COMMAND ${VORSTA_DPKG_PARSECHANGELOG} -l ${packaging_source}/changelog -SVersion
                OUTPUT_VARIABLE changelog_version OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
if(NOT changelog_version STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog begins with version ${changelog_version}, the project is version "
                      "${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION} at its top")
endif()
execute_process(COMMAND ${VORSTA_DPKG_PARSECHANGELOG} -l ${packaging_source}/changelog -STimestamp
                OUTPUT_VARIABLE release_epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(saved_source_date_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${release_epoch})
string(TIMESTAMP VORSTA_RELEASE_DATE "%Y-%m-%d" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${saved_source_date_epoch}")
set(VORSTA_MANUAL_EPOCH ${release_epoch})
include(${CMAKE_CURRENT_LIST_DIR}/manual_pages.cmake)

if(TARGET vorsta-archive)
  install(TARGETS vorsta-archive)
endif()

# Every program has its manual page, gzipped with -9n as Debian policy wants them (no time stamp, so rebuilds
# are identical).
set(programs ${VORSTA_MANUAL_PROGRAMS})
set(generated_docs)
foreach(page IN LISTS programs)
  set(roff ${PROJECT_BINARY_DIR}/man/${page}.1)
  add_custom_command(
    OUTPUT ${packaging_build}/${page}.1.gz
    COMMAND sh -c "\"$0\" -9nc \"$1\" >\"$2\"" ${VORSTA_GZIP} ${roff} ${packaging_build}/${page}.1.gz
    DEPENDS ${roff}
    VERBATIM)
  list(APPEND generated_docs ${packaging_build}/${page}.1.gz)
  install(FILES ${packaging_build}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

add_custom_command(
  OUTPUT ${packaging_build}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${packaging_source}/changelog ${packaging_build}/changelog
  COMMAND ${VORSTA_GZIP} -9nf ${packaging_build}/changelog
  DEPENDS ${packaging_source}/changelog
  VERBATIM)
list(APPEND generated_docs ${packaging_build}/changelog.gz)

# Part of every build of the package, so that install and cpack find them.
add_custom_target(vorsta_docs ALL DEPENDS ${generated_docs})

# AppStream wants a reverse domain name as the component id: the homepage's host turned around.
string(REGEX REPLACE "^[a-z]+://([^/:]+).*$" "\\1" homepage_host "${VORSTA_HOMEPAGE}")
string(REPLACE "." ";" host_labels "${homepage_host}")
list(REVERSE host_labels)
list(JOIN host_labels "." VORSTA_APPSTREAM_ID)
list(TRANSFORM programs REPLACE "^(.+)$" "    <binary>\\1</binary>" OUTPUT_VARIABLE provided_binaries)
list(JOIN provided_binaries "\n" VORSTA_PROVIDED_BINARIES)
configure_file(${packaging_source}/vorsta.metainfo.xml.in
               ${packaging_build}/${VORSTA_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${packaging_build}/${VORSTA_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(FILES ${packaging_source}/copyright ${packaging_build}/changelog.gz ${PROJECT_SOURCE_DIR}/docs/screenshot.png
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/samples/pass.kss ${PROJECT_SOURCE_DIR}/samples/pass_71146.log
              ${PROJECT_SOURCE_DIR}/samples/pass_continuum.csv
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorsta)
set(CPACK_PACKAGE_VENDOR "VORSTA Telemetry Decoder developers")
set(CPACK_PACKAGE_CONTACT "${VORSTA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "telemetry decoder for the VORSTA satellite")
set(CPACK_PACKAGE_DESCRIPTION
    "Decodes the AX.25 telemetry beacons of the small satellite VORSTA, received
by radio amateurs and ground stations, from KISS logs (the byte stream of a
TNC or soundmodem), server logs, or live from a TNC that serves KISS over
TCP. Each beacon gives 125 named housekeeping channels.

The window (vorsta) charts any channel over a pass, merges the received RF
level of a pass and writes CSV files and text reports. vorsta-decode does
the same from the command line, and vorsta-archive keeps the beacons of
many passes and stations in one SQLite or PostgreSQL archive.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VORSTA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VORSTA_HOMEPAGE}")
# dpkg-shlibdeps names the libraries the programs link: Qt, QCustomPlot, SQLite, libpq and yaml-cpp
# (libyaml-cpp0.7 on Debian 12, for the limits file), each with the version the build saw;
# scripts/package-check checks that the limits' reader is among them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside the libraries dpkg-shlibdeps finds: libcurl for sharing frames with SiDS servers, and the
# certificate authorities it checks an https server against.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4, ca-certificates")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
