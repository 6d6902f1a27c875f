# The web build (emscripten): what the desktop build finds on the system is made here from the
# Debian headers, compiled into the wasm. Nothing is fetched. Run through tools/web.

set(VORN_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(VORN_BUILD_BENCH OFF CACHE BOOL "" FORCE)
# The native build whose tools drew the textures and wrote the sounds (tools/web builds it first).
set(VORN_HOST_ASSETS "${PROJECT_SOURCE_DIR}/build/default/assets" CACHE PATH
    "generated assets of a native build, packed into the web build")

# Zero-cost wasm exceptions (the JSON reader catches): every current browser and node 20 have them.
# emscripten 3.1.6 has only the experimental coroutine header (engine/time/coroutine.h).
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

# Header-only libraries from the system, seen through a folder that holds them alone, so that
# no other host header reaches the emscripten compiler.
set(web_include ${CMAKE_BINARY_DIR}/host_include)
file(MAKE_DIRECTORY ${web_include})
foreach(lib glm nlohmann fmt stb)
  if(NOT EXISTS /usr/include/${lib})
    message(FATAL_ERROR "/usr/include/${lib} is missing: run tools/setup")
  endif()
  file(CREATE_LINK /usr/include/${lib} ${web_include}/${lib} SYMBOLIC)
endforeach()
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${web_include})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${web_include})
add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt SYSTEM INTERFACE ${web_include})
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
# stb's implementations, which the desktop build takes from Debian's libstb.
add_library(stb STATIC ${CMAKE_CURRENT_LIST_DIR}/stb.cpp)
target_include_directories(stb SYSTEM PUBLIC ${web_include})
target_compile_options(stb PRIVATE -w)
# Web Audio through emscripten's OpenAL.
add_library(web_openal INTERFACE)
target_link_options(web_openal INTERFACE -lopenal)
