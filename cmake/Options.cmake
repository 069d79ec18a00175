# Build-wide switches and the warning policy for our own code.
option(ORVANE_SANITIZE "Build the native core and its tests with AddressSanitizer and UBSan" OFF)
option(ORVANE_FUZZ "Build the libFuzzer targets (clang)" OFF)
option(ORVANE_BENCH "Build the benchmarks" OFF)

# Our own targets get the strict set; third-party code is built elsewhere.
add_library(orvane_warnings INTERFACE)
target_compile_options(orvane_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Wnull-dereference
  -Wimplicit-fallthrough -Werror)

add_library(orvane_sanitize INTERFACE)
if(ORVANE_SANITIZE AND NOT WIN32)
  target_compile_options(orvane_sanitize INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(orvane_sanitize INTERFACE -fsanitize=address,undefined)
endif()

if(WIN32)
  # Orvane.exe and its tests need nothing beside them on Windows.
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                          _WIN32_WINNT=0x0A00 WINVER=0x0A00)
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()

# Checks of what the code assumes (the UI thread, for one): on in every
# build but the optimised Release one, so the tests run with them.
if(NOT CMAKE_BUILD_TYPE STREQUAL "Release")
  add_compile_definitions(ORVANE_DCHECKS)
endif()
