# nlohmann json, a header-only library. A cross build takes the build machine's copy, but
# through a folder of its own: adding /usr/include itself would put the build machine's C
# library headers in front of the target's.

if(NOT CMAKE_CROSSCOMPILING)
    find_package(nlohmann_json 3.11 REQUIRED)
    return()
endif()

find_path(VANTLE_NLOHMANN_JSON_INCLUDE_DIR nlohmann/json.hpp
    PATHS /usr/include /usr/local/include
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT VANTLE_NLOHMANN_JSON_INCLUDE_DIR)
    message(FATAL_ERROR "nlohmann/json.hpp not found: install Debian's nlohmann-json3-dev "
                        "(scripts/install-deps.sh does).")
endif()
set(_json_headers ${CMAKE_BINARY_DIR}/cross-headers)
file(MAKE_DIRECTORY ${_json_headers})
file(CREATE_LINK ${VANTLE_NLOHMANN_JSON_INCLUDE_DIR}/nlohmann ${_json_headers}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${_json_headers})
unset(_json_headers)
