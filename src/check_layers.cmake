# The layers' include rules, checked over every source of src/ and tests/ at build time
# (cmake -P, from src/CMakeLists.txt): a wrong include fails the build before anything compiles,
# whatever the compiler would have found on the system's own include path.
#  - A platform's headers only in its own folders: SDL's in src/platform/sdl and
#    tests/platform/sdl, the JNI's in src/platform/android and tests/android; emscripten's in
#    none of them (the browser's front end is web/).
#  - Each layer of src/ includes only its own folders and those of the layers it stands on:
#    the engine only itself; the view the engine; the game the engine; the clients the game; the
#    window the engine, the view, the clients and of the game only what a front end plays
#    (its sound, its core pieces, its services' interfaces), never its rules or scenes.
#  - Inside the game, one way too: the scenes over the level, the level over the menu and the
#    onlookers, and those over the pieces (sound, core, services, scoring). The level catalogue
#    holds data; the scenes give each level its builder, so no file of level/ includes scenes/.
# Arguments: -DSOURCE_DIR=<repo>/src -DTESTS_DIR=<repo>/tests -DGAME_FOLDERS=a;b;...
#            -DSTAMP=<file written when all is well>
cmake_minimum_required(VERSION 3.25)

set(SP_ENGINE_SEES engine)
set(SP_VIEW_SEES engine view)
set(SP_GAME_SEES engine ${GAME_FOLDERS})
set(SP_GAME_PIECES_SEE engine audio core services scoring)
set(SP_GAME_CAST_SEES ${SP_GAME_PIECES_SEE} onlookers menu)
set(SP_GAME_LEVEL_SEES ${SP_GAME_CAST_SEES} level)
set(SP_CLIENTS_SEES engine ${GAME_FOLDERS} platform/record platform/local platform/online)
set(SP_SDL_SEES engine view audio core services platform/sdl platform/record platform/local platform/online platform/android)
set(SP_ANDROID_SEES engine platform/android)

# The folders a file of `folder` (relative to src/) may include from.
function(sp_allowed folder out)
  if(folder MATCHES "^engine(/|$)")
    set(${out} ${SP_ENGINE_SEES} PARENT_SCOPE)
  elseif(folder MATCHES "^view(/|$)")
    set(${out} ${SP_VIEW_SEES} PARENT_SCOPE)
  elseif(folder MATCHES "^platform/(record|local|online)(/|$)")
    set(${out} ${SP_CLIENTS_SEES} PARENT_SCOPE)
  elseif(folder MATCHES "^platform/sdl(/|$)")
    set(${out} ${SP_SDL_SEES} PARENT_SCOPE)
  elseif(folder MATCHES "^platform/android(/|$)")
    set(${out} ${SP_ANDROID_SEES} PARENT_SCOPE)
  elseif(folder MATCHES "^level(/|$)")
    set(${out} ${SP_GAME_LEVEL_SEES} PARENT_SCOPE)
  elseif(folder MATCHES "^(onlookers|menu)(/|$)")
    set(${out} ${SP_GAME_CAST_SEES} PARENT_SCOPE)
  elseif(folder MATCHES "^(audio|core|services|scoring)(/|$)")
    set(${out} ${SP_GAME_PIECES_SEE} PARENT_SCOPE)
  else()
    set(${out} ${SP_GAME_SEES} PARENT_SCOPE)
  endif()
endfunction()

set(faults "")
foreach(root SOURCE TESTS)
  file(GLOB_RECURSE files RELATIVE ${${root}_DIR} ${${root}_DIR}/*.h ${${root}_DIR}/*.cpp ${${root}_DIR}/*.h.in)
  foreach(file ${files})
    file(STRINGS ${${root}_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    if(NOT includes)
      continue()
    endif()
    if(root STREQUAL SOURCE)
      set(where src/${file})
      set(sdlHome "^platform/sdl/")
      set(jniHome "^platform/android/")
    else()
      set(where tests/${file})
      set(sdlHome "^platform/sdl/")
      set(jniHome "^android/")
    endif()
    get_filename_component(folder ${file} DIRECTORY)
    if(root STREQUAL SOURCE)
      sp_allowed("${folder}" allowed)
    endif()
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" header "${line}")
      if(header MATCHES "^(SDL2/)?SDL[A-Za-z0-9_]*\\.h$" AND NOT file MATCHES "${sdlHome}")
        list(APPEND faults "${where}: SDL's <${header}> outside the SDL front end's folder")
      elseif(header MATCHES "^emscripten(\\.h|/)")
        list(APPEND faults "${where}: emscripten's <${header}> outside the browser's front end (web/)")
      elseif(header MATCHES "^jni(_md)?\\.h$" AND NOT file MATCHES "${jniHome}")
        list(APPEND faults "${where}: the JNI's <${header}> outside the Android bridge's folder")
      elseif(root STREQUAL SOURCE AND line MATCHES "\"" AND header MATCHES "/")
        set(ok FALSE)
        foreach(seen ${allowed})
          string(LENGTH "${seen}/" n)
          string(SUBSTRING "${header}" 0 ${n} start)
          if(start STREQUAL "${seen}/")
            set(ok TRUE)
          endif()
        endforeach()
        if(NOT ok)
          list(APPEND faults "${where}: \"${header}\" is not of a layer below (it may include from: ${allowed})")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes that break the layers (src/check_layers.cmake):\n  ${text}")
endif()
file(TOUCH ${STAMP})
