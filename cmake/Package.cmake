# SPDX-License-Identifier: Proprietary
# The Debian package (tools/package builds it): what `cmake --install` lays out, under /usr. Its
# dependencies are read from the programs by dpkg-shlibdeps (the Firebird client, Qt, libzip,
# pugixml, the C++ library); only what the programs load at run time without linking it is named
# here: the Firebird engine plugin that opens an embedded (local) database.
if(CMAKE_CROSSCOMPILING OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
endif()

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "simce")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "SIM-CE")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arquivos do SIM do TCM-CE a partir da base da contabilidade")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "SIM-CE gera os arquivos mensais e anuais do SIM do Tribunal de Contas dos\n"
    "Municípios do Ceará a partir da base Firebird da contabilidade do município,\n"
    "com as janelas que mantêm os dados que a contabilidade não tem, a importação\n"
    "da folha e os relatórios impressos (ofício, etiquetas e relatório de erros).\n"
    "Comandos: simce (linha de comando, sem Qt) e simce-gui (programa de janelas).")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGE_CHECKSUM SHA256)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # simce_<version>_<arch>.deb
set(SIMCE_PACKAGE_MAINTAINER "SIM-CE <simce@localhost>" CACHE STRING "Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SIMCE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The embedded engine is a plugin the client library loads by name: no program links it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "firebird3.0-server-core")
# Qt's own texts (buttons of the standard dialogs, the print dialog) in Portuguese.
if(TARGET simce-gui)
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)

include(CPack)
