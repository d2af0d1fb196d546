# Shared compile settings and the third-party include setup for every target.

option(HL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer (float-to-integer overflow included)" OFF)
option(HL_BUILD_BENCH "Build the benchmarks" OFF)

add_library(hl_options INTERFACE)
target_compile_options(hl_options INTERFACE -Wall -Wextra)
# g++ 12's optimiser reports overlaps and overflows inside the standard library's own string
# and vector code (string concatenation, insertion into an empty vector) that cannot happen.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(hl_options INTERFACE $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict -Wno-stringop-overflow>)
endif()

if(HL_SANITIZE)
  target_compile_options(hl_options INTERFACE -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer -fno-sanitize-recover=undefined,float-cast-overflow)
  target_link_options(hl_options INTERFACE -fsanitize=address,undefined,float-cast-overflow)
endif()

if(EMSCRIPTEN)
  # Debian's emscripten pairs clang 14 with libc++ 13: coroutines live in <experimental/coroutine>,
  # whose use clang 14 flags as deprecated.
  target_compile_options(hl_options INTERFACE -Wno-deprecated-experimental-coroutine)
  # Header-only libraries from Debian, reached through a build-local folder so that
  # /usr/include's own system headers never shadow emscripten's.
  set(HL_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
  file(MAKE_DIRECTORY ${HL_WEB_INCLUDE})
  foreach(dir glm nlohmann stb doctest)
    if(NOT EXISTS ${HL_WEB_INCLUDE}/${dir})
      file(CREATE_LINK /usr/include/${dir} ${HL_WEB_INCLUDE}/${dir} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(hl_options SYSTEM INTERFACE ${HL_WEB_INCLUDE})
endif()

# Sources ending in _desktop.cpp need desktop-only libraries; _web.cpp only build for the browser.
function(hl_collect_sources out_var)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${ARGN})
  if(EMSCRIPTEN)
    list(FILTER found EXCLUDE REGEX "_desktop\\.cpp$")
  else()
    list(FILTER found EXCLUDE REGEX "_web\\.cpp$")
  endif()
  set(${out_var} ${found} PARENT_SCOPE)
endfunction()
