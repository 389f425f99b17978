# Cross-builds the program for 64-bit Windows with Debian's mingw-w64 compilers:
#   cmake --preset windows        (or: cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=<this>)
# The test programs run under Wine through cmake/wine-run.sh, in a Wine prefix of the build's own.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The posix threading model: GoogleTest needs std::thread and std::mutex, which the win32
# model's libstdc++ does not have.
set(TESSIVO_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TESSIVO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TESSIVO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TESSIVO_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TESSIVO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C++ runtime, libgcc and winpthreads linked in: every .exe imports system DLLs only and
# runs from any folder, with nothing to copy beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# CTest and gtest_discover_tests start the test programs through Wine. The second word is the
# Wine prefix the build keeps for itself.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run.sh;${CMAKE_BINARY_DIR}/wine-prefix")
