# Runs before project(): picks Debian's clang 19 as the C++ compiler when the user named none, so a
# plain `cmake -S . -B build` (and an IDE opening the folder) builds with it.
if(NOT DEFINED CMAKE_CXX_COMPILER AND NOT DEFINED CMAKE_TOOLCHAIN_FILE AND "$ENV{CXX}" STREQUAL "")
  find_program(TROVEL_CLANGXX NAMES clang++-19 clang++)
  if(TROVEL_CLANGXX)
    set(CMAKE_CXX_COMPILER "${TROVEL_CLANGXX}")
  endif()
endif()

# GCC 12 destroys a temporary twice when a full-expression holding co_await also builds a lambda
# with captures, a braced aggregate or a class-valued ?:, which frees strings and shared blocks
# still in use. No flag avoids it.
function(trovel_refuse_broken_gcc)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    message(FATAL_ERROR
      "GCC ${CMAKE_CXX_COMPILER_VERSION} cannot build Trovel: it destroys temporaries in co_await "
      "expressions twice and corrupts the heap. Build with clang (scripts/setup installs clang-19): "
      "configure a new build folder with -DCMAKE_CXX_COMPILER=clang++-19, or unset CXX.")
  endif()
endfunction()
