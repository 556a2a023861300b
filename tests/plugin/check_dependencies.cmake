# Fails when the module needs a library a bare system lacks: the C++ runtime, tinyxml2 and
# (on Windows) winpthread are linked in, so a host loads it on a machine with only the
# system's own libraries.
#   Linux:   `readelf -d MODULE` NEEDED entries: glibc's libraries, and the X11, xcb and cairo
#            libraries every desktop has, which the editor draws with.
#   Windows: `objdump -p MODULE` "DLL Name" entries: DLLs Windows itself provides.
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/module_listing.cmake)

if(WINDOWS)
    read_module_listing(listing -p)
    set(pattern "DLL Name: ([^ \t\n]+)")
    set(allowed
        kernel32.dll user32.dll gdi32.dll shell32.dll ole32.dll oleaut32.dll advapi32.dll
        shlwapi.dll comdlg32.dll comctl32.dll msvcrt.dll ucrtbase.dll ws2_32.dll version.dll
        uxtheme.dll dwmapi.dll imm32.dll d2d1.dll dwrite.dll windowscodecs.dll d3d11.dll
        dxgi.dll dcomp.dll opengl32.dll winmm.dll bcrypt.dll)
    # The C runtime's pieces ship with Windows 10 as API sets.
    set(allowed_prefixes api-ms-win-)
else()
    read_module_listing(listing -d)
    set(pattern "\\(NEEDED\\)[^[]*\\[([^]]+)\\]")
    set(allowed
        libc.so.6 libm.so.6 libpthread.so.0 libdl.so.2 ld-linux-x86-64.so.2
        libX11.so.6 libX11-xcb.so.1 libxcb.so.1 libxcb-render.so.0 libxcb-shm.so.0
        libxcb-xkb.so.1 libxcb-keysyms.so.1 libxkbcommon.so.0 libxkbcommon-x11.so.0
        libcairo.so.2)
    set(allowed_prefixes)
endif()

string(REGEX MATCHALL "${pattern}" entries "${listing}")
set(needed)
foreach(entry IN LISTS entries)
    string(REGEX REPLACE "${pattern}" "\\1" name "${entry}")
    list(APPEND needed "${name}")
endforeach()
if(NOT needed)
    message(FATAL_ERROR "no needed libraries found in the listing of ${MODULE}:\n${listing}")
endif()

set(foreign)
foreach(name IN LISTS needed)
    string(TOLOWER "${name}" lower)
    set(known OFF)
    if(WINDOWS)
        if(lower IN_LIST allowed)
            set(known ON)
        endif()
    elseif(name IN_LIST allowed)
        set(known ON)
    endif()
    foreach(prefix IN LISTS allowed_prefixes)
        string(FIND "${lower}" "${prefix}" at)
        if(at EQUAL 0)
            set(known ON)
        endif()
    endforeach()
    if(NOT known)
        list(APPEND foreign "${name}")
    endif()
endforeach()
if(foreign)
    message(FATAL_ERROR "${MODULE} needs libraries a bare system lacks: ${foreign}\n"
                        "needed: ${needed}")
endif()
message(STATUS "needed: ${needed}")
