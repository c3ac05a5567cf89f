# The manual pages of the programs, docs/man/PROGRAM.1.scd, rendered into man/PROGRAM.1 by scdoc as part of
# every build where scdoc is installed, and installed with the programs (the package installs them gzipped
# and needs scdoc). VORSTA_MANUAL_EPOCH, when set, dates the pages (the package's release date).

if(VORSTA_PACKAGE)
  find_program(VORSTA_SCDOC scdoc REQUIRED)
else()
  find_program(VORSTA_SCDOC scdoc)
endif()

set(VORSTA_MANUAL_PROGRAMS vorsta-decode vorsta-archive)
if(VORSTA_GUI)
  list(APPEND VORSTA_MANUAL_PROGRAMS vorsta)
endif()

if(VORSTA_SCDOC)
  include(GNUInstallDirs)
  set(manual_epoch)
  if(DEFINED VORSTA_MANUAL_EPOCH)
    set(manual_epoch SOURCE_DATE_EPOCH=${VORSTA_MANUAL_EPOCH})
  endif()
  set(rendered_pages)
  foreach(page IN LISTS VORSTA_MANUAL_PROGRAMS)
    set(scd ${PROJECT_BINARY_DIR}/man/${page}.1.scd)
    set(roff ${PROJECT_BINARY_DIR}/man/${page}.1)
    configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page}.1.scd ${scd} @ONLY)
    add_custom_command(
      OUTPUT ${roff}
      COMMAND ${CMAKE_COMMAND} -E env ${manual_epoch} sh -c "\"$0\" <\"$1\" >\"$2\"" ${VORSTA_SCDOC} ${scd} ${roff}
      DEPENDS ${scd}
      COMMENT "Manual page ${page}(1)"
      VERBATIM)
    list(APPEND rendered_pages ${roff})
    if(NOT VORSTA_PACKAGE)
      install(FILES ${roff} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endif()
  endforeach()
  add_custom_target(vorsta_manual_pages ALL DEPENDS ${rendered_pages})
else()
  message(STATUS "scdoc not found: the manual pages are not rendered")
endif()
