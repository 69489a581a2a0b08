# Third-party libraries. Debian ships no CMake package for the Firebird client, and libzip's
# CMake package needs its command-line tools, so both are found by hand / through pkg-config.
# Elsewhere (Windows, see docs/WINDOWS.md) libzip and SimpleIni come from their CMake package or
# header; the targets keep the same names everywhere.

option(SIMCE_COMPILE_ONLY
       "Compile every source against the third-party headers only, and link nothing (the Windows cross check)" OFF)
set(SIMCE_THIRD_PARTY_HEADERS "" CACHE PATH
    "With SIMCE_COMPILE_ONLY: the folder holding firebird/, zip.h, zipconf.h, pugixml.hpp and SimpleIni.h")

if(SIMCE_COMPILE_ONLY)
    if(SIMCE_BUILD_GUI OR SIMCE_BUILD_TESTS)
        message(FATAL_ERROR "SIMCE_COMPILE_ONLY compiles the core and the command line: set SIMCE_BUILD_GUI and SIMCE_BUILD_TESTS to OFF")
    endif()
    if(NOT EXISTS "${SIMCE_THIRD_PARTY_HEADERS}/firebird/Interface.h")
        message(FATAL_ERROR "SIMCE_COMPILE_ONLY needs SIMCE_THIRD_PARTY_HEADERS (no firebird/Interface.h in \"${SIMCE_THIRD_PARTY_HEADERS}\")")
    endif()
    foreach(library IN ITEMS Firebird::fbclient PkgConfig::LIBZIP pugixml::pugixml SimpleIni::SimpleIni)
        add_library(${library} INTERFACE IMPORTED)
        set_target_properties(${library} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${SIMCE_THIRD_PARTY_HEADERS}")
    endforeach()
    set_target_properties(SimpleIni::SimpleIni PROPERTIES INTERFACE_COMPILE_DEFINITIONS SI_NO_CONVERSION)
    # A program "links" into an empty file: the check is that every source compiles.
    set(CMAKE_CXX_LINK_EXECUTABLE "\"${CMAKE_COMMAND}\" -E touch <TARGET>")
    return()
endif()

find_package(PkgConfig)

find_path(FBCLIENT_INCLUDE_DIR NAMES firebird/Interface.h REQUIRED)
# fbclient_ms: the import library of the Windows kit for MSVC.
find_library(FBCLIENT_LIBRARY NAMES fbclient fbclient_ms REQUIRED)
add_library(Firebird::fbclient UNKNOWN IMPORTED)
set_target_properties(Firebird::fbclient PROPERTIES
    IMPORTED_LOCATION "${FBCLIENT_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${FBCLIENT_INCLUDE_DIR}")

if(PKG_CONFIG_FOUND)
    pkg_check_modules(LIBZIP QUIET IMPORTED_TARGET libzip)
endif()
if(NOT TARGET PkgConfig::LIBZIP)
    find_package(libzip CONFIG REQUIRED)
    add_library(PkgConfig::LIBZIP INTERFACE IMPORTED)
    target_link_libraries(PkgConfig::LIBZIP INTERFACE libzip::zip)
endif()
find_package(pugixml REQUIRED)

# SimpleIni: header plus a small library with the char instantiations; the Debian header
# needs SI_NO_CONVERSION (its ConvertUTF.h is not shipped). We treat INI bytes as raw.
add_library(SimpleIni::SimpleIni INTERFACE IMPORTED)
if(PKG_CONFIG_FOUND)
    pkg_check_modules(SIMPLEINI QUIET IMPORTED_TARGET simpleini)
endif()
if(TARGET PkgConfig::SIMPLEINI)
    target_link_libraries(SimpleIni::SimpleIni INTERFACE PkgConfig::SIMPLEINI)
else()
    find_path(SIMPLEINI_INCLUDE_DIR NAMES SimpleIni.h REQUIRED)
    target_include_directories(SimpleIni::SimpleIni INTERFACE "${SIMPLEINI_INCLUDE_DIR}")
endif()
target_compile_definitions(SimpleIni::SimpleIni INTERFACE SI_NO_CONVERSION)

if(SIMCE_BUILD_GUI)
    # AUTOMOC is switched on only in the folders of Qt targets (reports, gui and their tests).
    find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets PrintSupport Test)
endif()

if(SIMCE_BUILD_TESTS)
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()
