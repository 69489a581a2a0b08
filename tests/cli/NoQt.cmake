# SPDX-License-Identifier: Proprietary
# Fails when the program PROGRAM needs a Qt library: "simce gerar" must run where Qt is not installed.
execute_process(COMMAND ldd "${PROGRAM}" OUTPUT_VARIABLE libraries RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "ldd ${PROGRAM} failed (${status})")
endif()
string(REGEX MATCHALL "[^\n]*libQt[^\n]*" qt "${libraries}")
if(qt)
    message(FATAL_ERROR "${PROGRAM} links Qt:\n${qt}")
endif()
if(NOT libraries MATCHES "libfbclient")
    message(FATAL_ERROR "unexpected ldd output for ${PROGRAM}:\n${libraries}")
endif()
