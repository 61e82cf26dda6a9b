# The libraries of the browser build, from the folder scripts/web-libs made (SP_WEB_LIBS), as the
# same targets the desktop build links.
if(NOT SP_WEB_LIBS)
  message(FATAL_ERROR "SP_WEB_LIBS: the folder scripts/web-libs printed (make web sets it)")
endif()
# Before emscripten's own folder, which holds a package file for its SDL2 port (a download).
list(PREPEND CMAKE_FIND_ROOT_PATH ${SP_WEB_LIBS})
list(APPEND CMAKE_PREFIX_PATH ${SP_WEB_LIBS})
find_package(SQLite3 REQUIRED)
find_package(Freetype REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
# SDL2_image reads PNG through stb_image here, yet its package file asks for libpng all the same.
if(NOT TARGET PNG::PNG)
  add_library(PNG::PNG INTERFACE IMPORTED)
endif()
find_package(SDL2_image CONFIG REQUIRED)
# SDL2's package asks emscripten for its own SDL2 port (a download); ours is built already.
foreach(property INTERFACE_COMPILE_OPTIONS INTERFACE_LINK_OPTIONS INTERFACE_LINK_LIBRARIES)
  get_target_property(options SDL2::SDL2-static ${property})
  if(options)
    list(FILTER options EXCLUDE REGEX "USE_SDL")
    set_target_properties(SDL2::SDL2-static PROPERTIES ${property} "${options}")
  endif()
endforeach()
# Static builds export name-static targets only.
foreach(lib SDL2 SDL2_ttf SDL2_mixer SDL2_image)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
  endif()
endforeach()
# Its C++ library has only <experimental/coroutine> and no floating-point <charconv>: web/compat
# gives it both.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/compat)
# -sUSE_SDL=0: emscripten's own SDL 1 headers would shadow SDL2's.
add_compile_options(-fexceptions -sUSE_SDL=0 -Wno-deprecated-experimental-coroutine
                    -include ${CMAKE_CURRENT_LIST_DIR}/compat/prelude.h)
add_link_options(-fexceptions)

# CLI11 is headers only; the host's copy is read from a folder of its own, never the host's whole
# include folder, whose C library is not the page's.
find_path(SP_CLI11_DIR CLI/CLI.hpp PATHS /usr/include /usr/local/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
file(COPY ${SP_CLI11_DIR}/CLI DESTINATION ${CMAKE_BINARY_DIR}/host-headers)
find_path(SP_NLOHMANN_DIR nlohmann/json.hpp PATHS /usr/include /usr/local/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
file(COPY ${SP_NLOHMANN_DIR}/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/host-headers)
include_directories(SYSTEM ${CMAKE_BINARY_DIR}/host-headers)
