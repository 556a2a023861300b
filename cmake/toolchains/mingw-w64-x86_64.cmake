# Cross-builds the Windows x64 module and its tests with Debian's mingw-w64 (the POSIX-threads
# flavour, whose libstdc++ has std::thread and std::mutex). Programs built for the tests run
# under wine (cmake/WindowsTests.cmake).
#
#   cmake -S . -B build-windows -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VANTLE_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VANTLE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VANTLE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VANTLE_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${VANTLE_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "Archiver")
set(CMAKE_RANLIB ${VANTLE_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "Ranlib")
set(CMAKE_OBJDUMP ${VANTLE_MINGW_TRIPLE}-objdump CACHE FILEPATH "Object dumper")

set(CMAKE_FIND_ROOT_PATH /usr/${VANTLE_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program and module carries its own C++ runtime and threads library, so it needs only
# the DLLs Windows itself provides.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
