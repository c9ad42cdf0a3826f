# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the POSIX
# thread model, for std::thread). The libraries come from tools/windows/deps.sh,
# which this file runs (it builds them the first time only) unless
# CAROM_WINDOWS_DEPS names their folder already.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_STRIP x86_64-w64-mingw32-strip CACHE FILEPATH "")

if(NOT CAROM_WINDOWS_DEPS)
  set(CAROM_WINDOWS_DEPS "$ENV{CAROM_WINDOWS_DEPS}")
endif()
if(NOT CAROM_WINDOWS_DEPS)
  execute_process(COMMAND "${CMAKE_CURRENT_LIST_DIR}/deps.sh"
    OUTPUT_VARIABLE CAROM_WINDOWS_DEPS OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE deps_result)
  if(NOT deps_result EQUAL 0)
    message(FATAL_ERROR "tools/windows/deps.sh could not build the Windows libraries")
  endif()
endif()
# Checks that compile test programs read this file again: the folder goes
# with them through the environment.
set(ENV{CAROM_WINDOWS_DEPS} "${CAROM_WINDOWS_DEPS}")

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 "${CAROM_WINDOWS_DEPS}")
set(CMAKE_PREFIX_PATH "${CAROM_WINDOWS_DEPS}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
