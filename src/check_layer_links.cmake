# No layer below the window calls a platform: the engine's, the view's, the game's and the
# clients' libraries must leave no SDL, SDL_image/ttf/mixer, emscripten or JNI function to be
# found at link time (a function declared by hand, past the include check, is caught here).
# Run by the Layering.NoLayerBelowTheWindowCallsAPlatform test.
# Arguments: -DNM=<nm> -DLIBRARIES=a.a;b.a;...
cmake_minimum_required(VERSION 3.25)
set(faults "")
foreach(library ${LIBRARIES})
  execute_process(COMMAND ${NM} -u -C ${library} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot list the symbols of ${library}")
  endif()
  string(REGEX MATCHALL "U (SDL_|IMG_|TTF_|Mix_|emscripten_|JNI_|_JNIEnv|_JavaVM)[A-Za-z0-9_:]*" found "${symbols}")
  list(REMOVE_DUPLICATES found)
  foreach(symbol ${found})
    string(SUBSTRING "${symbol}" 2 -1 name)
    get_filename_component(short ${library} NAME)
    list(APPEND faults "${short} calls ${name}")
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "A layer below the window calls a platform:\n  ${text}")
endif()
message(STATUS "no platform calls in ${LIBRARIES}")
