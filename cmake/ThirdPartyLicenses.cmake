# Writes the licences of every third-party library inside or beside the
# module into one HTML page, from the Debian copyright files of exactly the
# packages concerned: those of the shared libraries the module loads (found
# with ldd and dpkg, so the page follows the link line) and those compiled
# into it. Run as a script:
#
#   cmake -DMODULE=<module.so> -DOUTPUT=<file.html>
#         -DCOMPILED_IN=<package;...> -DEXTRA_TITLES=<title;...> -DEXTRA_FILES=<file;...>
#         -P ThirdPartyLicenses.cmake
#
# COMPILED_IN names Debian packages whose code is compiled or linked in
# statically; EXTRA_TITLES / EXTRA_FILES pair licence texts that no copyright
# file carries. A package or file that cannot be read stops the build: a
# licence page with a gap must not ship.

cmake_minimum_required(VERSION 3.25)

foreach(required MODULE OUTPUT)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "ThirdPartyLicenses: ${required} is not set")
    endif()
endforeach()

function(html_escape text out)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    string(REPLACE "\"" "&quot;" text "${text}")
    string(REPLACE "'" "&#39;" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The package that installed a library file; merged /usr layouts register
# some files under /lib and others under /usr/lib, so both spellings are tried.
function(owning_package path out)
    get_filename_component(real "${path}" REALPATH)
    set(candidates "${path}" "${real}")
    foreach(candidate IN LISTS path real)
        if(candidate MATCHES "^/usr(/lib.*)$")
            list(APPEND candidates "${CMAKE_MATCH_1}")
        elseif(candidate MATCHES "^/lib")
            list(APPEND candidates "/usr${candidate}")
        endif()
    endforeach()
    foreach(candidate IN LISTS candidates)
        execute_process(COMMAND dpkg-query -S "${candidate}"
            OUTPUT_VARIABLE found ERROR_QUIET RESULT_VARIABLE failed)
        if(NOT failed AND found MATCHES "^([^:, ]+)")
            set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "ThirdPartyLicenses: no Debian package owns ${path}")
endfunction()

execute_process(COMMAND ldd "${MODULE}"
    OUTPUT_VARIABLE linked RESULT_VARIABLE failed ERROR_VARIABLE why)
if(failed)
    message(FATAL_ERROR "ThirdPartyLicenses: ldd ${MODULE} failed: ${why}")
endif()

set(packages ${COMPILED_IN})
string(REPLACE "\n" ";" lines "${linked}")
foreach(line IN LISTS lines)
    # "libfoo.so.1 => /path/libfoo.so.1 (0x...)" or "/lib64/ld-linux... (0x...)";
    # each test sets CMAKE_MATCH_1 on its own, as if() does not short-circuit.
    set(library "")
    if(line MATCHES "=> (/[^ ]+) \\(")
        set(library "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^[ \t]*(/[^ ]+) \\(")
        set(library "${CMAKE_MATCH_1}")
    endif()
    if(library)
        owning_package("${library}" package)
        list(APPEND packages "${package}")
    elseif(line MATCHES "not found")
        message(FATAL_ERROR "ThirdPartyLicenses: ${MODULE}: ${line}")
    endif()
endforeach()
list(REMOVE_DUPLICATES packages)
list(SORT packages)

set(html "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n")
string(APPEND html "<title>Third-party licenses</title>\n</head>\n<body>\n")
string(APPEND html "<h1>Third-party licenses</h1>\n")
string(APPEND html "<p>This product contains or uses the following software.</p>\n")

list(LENGTH EXTRA_TITLES extraCount)
if(extraCount GREATER 0)
    math(EXPR lastExtra "${extraCount} - 1")
    foreach(i RANGE ${lastExtra})
        list(GET EXTRA_TITLES ${i} title)
        list(GET EXTRA_FILES ${i} file)
        if(NOT EXISTS "${file}")
            message(FATAL_ERROR "ThirdPartyLicenses: no licence file ${file}")
        endif()
        file(READ "${file}" text)
        html_escape("${title}" title)
        html_escape("${text}" text)
        string(APPEND html "<h2>${title}</h2>\n<pre>${text}</pre>\n")
    endforeach()
endif()

foreach(package IN LISTS packages)
    set(copyright "/usr/share/doc/${package}/copyright")
    if(NOT EXISTS "${copyright}")
        message(FATAL_ERROR "ThirdPartyLicenses: ${package} has no ${copyright}")
    endif()
    file(READ "${copyright}" text)
    html_escape("${text}" text)
    string(APPEND html "<h2 id=\"${package}\">${package}</h2>\n<pre>${text}</pre>\n")
endforeach()
string(APPEND html "</body>\n</html>\n")

# Written only when it changes, so an unchanged link leaves the file's time alone.
set(previous "")
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" previous)
endif()
if(NOT previous STREQUAL html)
    file(WRITE "${OUTPUT}" "${html}")
endif()
