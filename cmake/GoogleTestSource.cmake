# GoogleTest and GoogleMock for a cross build, compiled from Debian's source copy (package
# googletest): Debian's prebuilt libraries are for the build machine only.

set(VANTLE_GOOGLETEST_SOURCE_DIR /usr/src/googletest
    CACHE PATH "Root of the GoogleTest sources (googletest/ and googlemock/)")
set(_gtest ${VANTLE_GOOGLETEST_SOURCE_DIR}/googletest)
set(_gmock ${VANTLE_GOOGLETEST_SOURCE_DIR}/googlemock)
if(NOT EXISTS ${_gtest}/src/gtest-all.cc OR NOT EXISTS ${_gmock}/src/gmock-all.cc)
    message(FATAL_ERROR
        "GoogleTest sources not found under ${VANTLE_GOOGLETEST_SOURCE_DIR}.\n"
        "Install Debian's googletest (scripts/install-deps.sh does).")
endif()

find_package(Threads REQUIRED)

add_library(vantle_gtest STATIC ${_gtest}/src/gtest-all.cc)
target_include_directories(vantle_gtest SYSTEM PUBLIC ${_gtest}/include PRIVATE ${_gtest})
target_compile_features(vantle_gtest PUBLIC cxx_std_20)
target_link_libraries(vantle_gtest PUBLIC Threads::Threads)
target_compile_options(vantle_gtest PRIVATE -w)

add_library(vantle_gtest_main STATIC ${_gtest}/src/gtest_main.cc)
target_link_libraries(vantle_gtest_main PUBLIC vantle_gtest)
target_compile_options(vantle_gtest_main PRIVATE -w)

add_library(vantle_gmock STATIC ${_gmock}/src/gmock-all.cc)
target_include_directories(vantle_gmock SYSTEM PUBLIC ${_gmock}/include PRIVATE ${_gmock})
target_link_libraries(vantle_gmock PUBLIC vantle_gtest)
target_compile_options(vantle_gmock PRIVATE -w)

add_library(GTest::gtest ALIAS vantle_gtest)
add_library(GTest::gtest_main ALIAS vantle_gtest_main)
add_library(GTest::gmock ALIAS vantle_gmock)
unset(_gtest)
unset(_gmock)
