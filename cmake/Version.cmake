# SPDX-License-Identifier: Proprietary
# The one version of the project (project() in the root CMakeLists.txt): the programs print it with
# --version and the package carries it. Programs include "SimceVersion.h" and link simce_version.
configure_file("${CMAKE_CURRENT_LIST_DIR}/SimceVersion.h.in" "${PROJECT_BINARY_DIR}/generated/SimceVersion.h" @ONLY)
add_library(simce_version INTERFACE)
target_include_directories(simce_version INTERFACE "${PROJECT_BINARY_DIR}/generated")
