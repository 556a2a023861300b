# Runs the cross-built Windows programs of the tests under wine, in a throwaway prefix inside
# the build folder, with wine's own messages off and no display needed. The prefix is made
# once by the "wine-prefix" test, which every Windows test requires.
#
# The prefix is the tests' Windows profile: their %APPDATA% lies inside it, so the user's own
# (in ~/.wine or on Windows) is never reached, and the test programs refuse to run in any other
# prefix (tests/support/test_main.cpp). Its Tolvek folder is removed before the first Windows
# test and after the last.

find_program(VANTLE_WINE wine)
if(NOT VANTLE_WINE)
    message(FATAL_ERROR "wine not found: install Debian's wine and wine64 "
                        "(scripts/install-deps.sh does) to run the Windows tests.")
endif()

set(VANTLE_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
# mscoree and mshtml off: a fresh prefix would otherwise offer to download .NET and Gecko.
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_COMMAND} -E env
    WINEPREFIX=${VANTLE_WINE_PREFIX} WINEDEBUG=-all "WINEDLLOVERRIDES=mscoree,mshtml="
    ${VANTLE_WINE})

# Every Windows test shares the prefix. Those that touch the per-user folder
# (%APPDATA%\Tolvek\Vantle, see tests/vst/config_home.h) take turns with it through the
# resource lock vantle_appdata, which their folders set.
function(vantle_windows_test_properties test)
    set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED wine_prefix)
endfunction()

function(vantle_add_wine_prefix_test)
    add_test(NAME wine-prefix
        COMMAND ${CMAKE_COMMAND} -E env
            WINEPREFIX=${VANTLE_WINE_PREFIX} WINEDEBUG=-all "WINEDLLOVERRIDES=mscoree,mshtml="
            ${VANTLE_WINE} wineboot --init)
    set_tests_properties(wine-prefix PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 300)
    foreach(step IN ITEMS before after)
        add_test(NAME wine-prefix.user-files-cleared-${step}
            COMMAND ${CMAKE_COMMAND} -DPREFIX=${VANTLE_WINE_PREFIX}
                -P ${PROJECT_SOURCE_DIR}/cmake/ClearWineUserFiles.cmake)
    endforeach()
    set_tests_properties(wine-prefix.user-files-cleared-before PROPERTIES
        FIXTURES_SETUP wine_prefix)
    set_tests_properties(wine-prefix.user-files-cleared-after PROPERTIES
        FIXTURES_CLEANUP wine_prefix)
endfunction()

# Direct2D under wine draws through OpenGL, which needs an X display: a program that
# renders or opens windows runs on a private Xvfb (Mesa's software renderer draws), in a
# prefix of its own, since wine's desktop keeps the display of the process that started it.
find_program(VANTLE_XVFB_RUN xvfb-run)
function(vantle_use_wine_display target)
    if(NOT VANTLE_XVFB_RUN)
        message(FATAL_ERROR "xvfb-run not found: install Debian's xvfb and xauth "
                            "(scripts/install-deps.sh does).")
    endif()
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR
        "sh;${PROJECT_SOURCE_DIR}/scripts/wine-on-xvfb.sh;${CMAKE_BINARY_DIR}/wine-prefix-display")
    # The programs share that prefix, and each run stops its wine server: one at a time.
    set_tests_properties(${target} PROPERTIES RESOURCE_LOCK wine_display)
endfunction()
