# SPDX-License-Identifier: Proprietary
# The help of simce and of every command it lists is the text README shows: runs
# "PROGRAM --help", then "PROGRAM <command> --help" for each command under "comandos:", and fails
# when README (a fenced block holds each text as printed) lacks one of them word for word, or when a
# command's help is not on standard output with exit status 0.
#   cmake -DPROGRAM=<simce> -DREADME=<README.md> -P HelpInReadme.cmake
file(READ "${README}" readme)

function(check_help)
    execute_process(COMMAND "${PROGRAM}" ${ARGN} --help
                    OUTPUT_VARIABLE text ERROR_VARIABLE errors RESULT_VARIABLE status)
    string(JOIN " " shown simce ${ARGN} --help)
    if(NOT status EQUAL 0 OR text STREQUAL "" OR NOT errors STREQUAL "")
        message(FATAL_ERROR "${shown}: exit status ${status}, standard error:\n${errors}")
    endif()
    string(FIND "${readme}" "${text}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "README.md does not show the help of \"${shown}\" as it is printed:\n${text}")
    endif()
    set(help_text "${text}" PARENT_SCOPE)
endfunction()

check_help()
# The command lines: "  <name>  <summary>" after "comandos:".
string(FIND "${help_text}" "comandos:\n" at)
if(at EQUAL -1)
    message(FATAL_ERROR "simce --help lists no commands:\n${help_text}")
endif()
string(SUBSTRING "${help_text}" ${at} -1 listed)
string(REGEX MATCHALL "\n  [a-z][a-z-]*" names "${listed}")
list(LENGTH names count)
if(count LESS 2)
    message(FATAL_ERROR "simce --help lists fewer than two commands:\n${help_text}")
endif()
foreach(name IN LISTS names)
    string(STRIP "${name}" name)
    check_help(${name})
endforeach()
