# Writes the licences of every third-party library inside or beside the
# module into one HTML page, from the Debian copyright files of exactly the
# packages concerned: those of the shared libraries the module loads (found
# with ldd and dpkg, so the page follows the link line), those whose archives
# and objects the linker pulled in (found in its map file), and those compiled
# into it. Run as a script:
#
#   cmake -DMODULE=<module.so> | -DLINK_MAP=<module.map>
#         -DOUTPUT=<file.html>
#         -DCOMPILED_IN=<package;...> -DEXTRA_TITLES=<title;...> -DEXTRA_FILES=<file;...>
#         -P ThirdPartyLicenses.cmake
#
# MODULE is a Linux module, whose shared libraries ldd lists. LINK_MAP is the
# map GNU ld wrote for a module that links its runtime statically (the
# Windows one, whose other imports are Windows' own DLLs). COMPILED_IN names
# Debian packages whose code is compiled in from sources or headers;
# EXTRA_TITLES / EXTRA_FILES pair licence texts that no copyright file
# carries. A package or file that cannot be read stops the build: a licence
# page with a gap must not ship.

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED OUTPUT)
    message(FATAL_ERROR "ThirdPartyLicenses: OUTPUT is not set")
endif()
if((DEFINED MODULE AND DEFINED LINK_MAP) OR (NOT DEFINED MODULE AND NOT DEFINED LINK_MAP))
    message(FATAL_ERROR "ThirdPartyLicenses: set one of MODULE and LINK_MAP")
endif()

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

# The shared libraries ldd finds for the module.
function(loaded_packages module out)
    execute_process(COMMAND ldd "${module}"
        OUTPUT_VARIABLE linked RESULT_VARIABLE failed ERROR_VARIABLE why)
    if(failed)
        message(FATAL_ERROR "ThirdPartyLicenses: ldd ${module} failed: ${why}")
    endif()
    set(found)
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
            list(APPEND found "${package}")
        elseif(line MATCHES "not found")
            message(FATAL_ERROR "ThirdPartyLicenses: ${module}: ${line}")
        endif()
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# The system's archives and objects that the linker took input from: those the map names
# with an absolute path where it lists what each output section holds, and the archive
# members it pulled in. Its "LOAD" lines are skipped, as they name every input offered,
# used or not; the project's own libraries are named by relative paths.
function(linked_packages map out)
    if(NOT EXISTS "${map}")
        message(FATAL_ERROR "ThirdPartyLicenses: no link map ${map}")
    endif()
    file(STRINGS "${map}" lines REGEX "(^|[ \t])/[^ \t]*\\.(a|o|obj)(\\(|$)")
    set(inputs)
    foreach(line IN LISTS lines)
        if(line MATCHES "^LOAD ")
            continue()
        endif()
        if(line MATCHES "(^|[ \t])(/[^ \t(]*\\.(a|o|obj))(\\(|$)")
            get_filename_component(input "${CMAKE_MATCH_2}" REALPATH)
            list(APPEND inputs "${input}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES inputs)
    if(NOT inputs)
        message(FATAL_ERROR "ThirdPartyLicenses: ${map} names no system library")
    endif()
    set(found)
    foreach(input IN LISTS inputs)
        owning_package("${input}" package)
        list(APPEND found "${package}")
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

set(packages ${COMPILED_IN})
if(DEFINED MODULE)
    loaded_packages("${MODULE}" found)
else()
    linked_packages("${LINK_MAP}" found)
endif()
list(APPEND packages ${found})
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
