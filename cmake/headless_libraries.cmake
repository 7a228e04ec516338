# A headless run without a screenshot opens no window, sound device or
# gamepad, so it must not load SDL; the yard scene makes no web request
# either, so it must not load curl (their dependencies cost most of
# start-up). Runs the game under the loader's file trace and fails on a
# library it must not load, linked or opened later.
# cmake -DGAME=path -DDIR=dir -P headless_libraries.cmake
file(REMOVE_RECURSE ${DIR})

function(check_run libs)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=files SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
      ${GAME} --headless ${ARGN} --data-dir ${DIR}/data --log error
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE trace)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the game failed (${rc}) with ${ARGN}:\n${out}")
  endif()
  foreach(lib IN LISTS libs)
    string(REGEX MATCH "file=${lib}[^ ]*" loaded "${trace}")
    if(loaded)
      message(FATAL_ERROR "a headless run with ${ARGN} loaded ${loaded}")
    endif()
  endforeach()
endfunction()

check_run("libSDL2;libcurl" --scene yard --frames 1)
# A level's start-up makes web requests (the connection check, analytics), which open curl.
check_run("libSDL2" --level L3 --frames 30)
