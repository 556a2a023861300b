# tinyxml2 compiled from Debian's source package into the modules, so neither the Linux
# module nor the Windows DLL needs a tinyxml2 library on the machine that loads it (Debian
# ships no static or Windows build of it). scripts/install-deps.sh fetches the source with
# `apt-get source tinyxml2` into the folder below.

if(DEFINED ENV{XDG_CACHE_HOME} AND IS_ABSOLUTE "$ENV{XDG_CACHE_HOME}")
    set(_vantle_cache "$ENV{XDG_CACHE_HOME}")
else()
    set(_vantle_cache "$ENV{HOME}/.cache")
endif()
set(VANTLE_TINYXML2_SOURCE_DIR "${_vantle_cache}/vantle/tinyxml2/source"
    CACHE PATH "Folder holding tinyxml2.cpp and tinyxml2.h (Debian's source package)")
unset(_vantle_cache)

if(NOT EXISTS "${VANTLE_TINYXML2_SOURCE_DIR}/tinyxml2.cpp"
   OR NOT EXISTS "${VANTLE_TINYXML2_SOURCE_DIR}/tinyxml2.h")
    message(FATAL_ERROR
        "No tinyxml2 source in ${VANTLE_TINYXML2_SOURCE_DIR}.\n"
        "Run scripts/install-deps.sh (it fetches Debian's source package) "
        "or set VANTLE_TINYXML2_SOURCE_DIR to a folder holding tinyxml2.cpp and tinyxml2.h.")
endif()

add_library(vantle_tinyxml2 STATIC ${VANTLE_TINYXML2_SOURCE_DIR}/tinyxml2.cpp)
# A system include, like the library it replaces: its header is not ours to warn about.
target_include_directories(vantle_tinyxml2 SYSTEM PUBLIC ${VANTLE_TINYXML2_SOURCE_DIR})
target_compile_features(vantle_tinyxml2 PUBLIC cxx_std_20)
set_target_properties(vantle_tinyxml2 PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
target_compile_options(vantle_tinyxml2 PRIVATE -w ${VANTLE_FUZZ_COVERAGE_OPTIONS})
add_library(tinyxml2::tinyxml2 ALIAS vantle_tinyxml2)
