# SPDX-License-Identifier: Proprietary
# What `cmake --install` puts under the prefix:
#   bin/                     every program of src/ (simce, simce-relatorios, simce-gui, and any program a
#                            module adds later), except those whose target sets SIMCE_INSTALL to OFF
#   share/simce/             the development database's schema scripts (db/*.sql) and the demo script
#   share/simce/ajuda/       the help pages simce-gui opens (found from bin/ as ../share/simce/ajuda)
#   share/applications/, share/icons/hicolor/   the menu entry and icon of simce-gui
#   share/doc/simce/         README.md and the licence notices (copyright)
# The programs look for nothing outside their own folder (simce runs simce-relatorios from there)
# and the schema scripts are compiled into simce, so a moved prefix works as well as the original.
include(GNUInstallDirs)

# Every executable target defined under `dir` and its subfolders.
function(simce_executables_under dir out)
    set(found "")
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE")
            list(APPEND found ${target})
        endif()
    endforeach()
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        simce_executables_under("${subdir}" below)
        list(APPEND found ${below})
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

simce_executables_under("${PROJECT_SOURCE_DIR}/src" simce_all_programs)
set(SIMCE_INSTALLED_PROGRAMS "")
foreach(program IN LISTS simce_all_programs)
    get_target_property(wanted ${program} SIMCE_INSTALL)
    if(NOT wanted STREQUAL "OFF")
        list(APPEND SIMCE_INSTALLED_PROGRAMS ${program})
    endif()
endforeach()
message(STATUS "Programs installed in ${CMAKE_INSTALL_BINDIR}: ${SIMCE_INSTALLED_PROGRAMS}")
install(TARGETS ${SIMCE_INSTALLED_PROGRAMS} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

set(SIMCE_INSTALL_DATADIR "${CMAKE_INSTALL_DATAROOTDIR}/simce")
# Read at install time: a script added to db/ is installed without a new configure.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/db/" DESTINATION "${SIMCE_INSTALL_DATADIR}/db"
        FILES_MATCHING PATTERN "*.sql")
if(NOT WIN32)
    # The demo script runs the simce of its own installation: bin/ as seen from share/simce/.
    file(RELATIVE_PATH SIMCE_DEMO_TO_BIN "/prefix/${SIMCE_INSTALL_DATADIR}" "/prefix/${CMAKE_INSTALL_BINDIR}")
    configure_file("${PROJECT_SOURCE_DIR}/packaging/demo.in" "${PROJECT_BINARY_DIR}/packaging/demo" @ONLY)
    install(PROGRAMS "${PROJECT_BINARY_DIR}/packaging/demo" DESTINATION "${SIMCE_INSTALL_DATADIR}")
endif()

if(TARGET simce_ajuda)
    # Laid out by the build (src/gui): the pages, their images and the pages of the findings.
    install(DIRECTORY "${SIMCE_AJUDA_DIR}/" DESTINATION "${SIMCE_INSTALL_DATADIR}/ajuda")
endif()

if(TARGET simce-gui AND NOT WIN32)
    install(FILES "${PROJECT_SOURCE_DIR}/packaging/simce-gui.desktop"
            DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/applications")
    install(FILES "${PROJECT_SOURCE_DIR}/packaging/simce-gui.svg"
            DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps")
endif()

install(FILES "${PROJECT_SOURCE_DIR}/README.md" "${PROJECT_SOURCE_DIR}/packaging/copyright"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")
