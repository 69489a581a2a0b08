# Third-party libraries. Debian ships no CMake package for the Firebird client, and libzip's
# CMake package needs its command-line tools, so both are found by hand / through pkg-config.
find_package(PkgConfig REQUIRED)

find_path(FBCLIENT_INCLUDE_DIR NAMES firebird/Interface.h REQUIRED)
find_library(FBCLIENT_LIBRARY NAMES fbclient REQUIRED)
add_library(Firebird::fbclient UNKNOWN IMPORTED)
set_target_properties(Firebird::fbclient PROPERTIES
    IMPORTED_LOCATION "${FBCLIENT_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${FBCLIENT_INCLUDE_DIR}")

pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
find_package(pugixml REQUIRED)

# SimpleIni: header plus a small library with the char instantiations; the Debian header
# needs SI_NO_CONVERSION (its ConvertUTF.h is not shipped). We treat INI bytes as raw.
pkg_check_modules(SIMPLEINI REQUIRED IMPORTED_TARGET simpleini)
add_library(SimpleIni::SimpleIni INTERFACE IMPORTED)
target_link_libraries(SimpleIni::SimpleIni INTERFACE PkgConfig::SIMPLEINI)
target_compile_definitions(SimpleIni::SimpleIni INTERFACE SI_NO_CONVERSION)

if(SIMCE_BUILD_GUI)
    # AUTOMOC is switched on only in the folders of Qt targets (reports, gui and their tests).
    find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets PrintSupport Test)
endif()

if(SIMCE_BUILD_TESTS)
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()
