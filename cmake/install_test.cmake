# Installs the build into PREFIX, then runs the installed game headless for one
# frame, once in the start-up scene and once on a level, and checks it read
# the installed content. cmake -DBUILD=dir -DPREFIX=dir -P install_test.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()
foreach(f bin/yardworks share/yardworks/levels/L3.json share/yardworks/scripts/yard-tour.txt
          share/yardworks/fonts/DejaVuSans.ttf share/applications/yardworks.desktop
          share/icons/hicolor/scalable/apps/yardworks.svg)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
foreach(run "--frames;1" "--level;L3;--frames;1")
  file(REMOVE_RECURSE ${PREFIX}/data)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=YARDWORKS_CONTENT SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
      ${PREFIX}/bin/yardworks --headless ${run} --data-dir ${PREFIX}/data --log error
    WORKING_DIRECTORY ${PREFIX}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the installed game failed (${rc}) with ${run}:\n${out}${err}")
  endif()
  file(READ ${PREFIX}/data/yardworks.log log)
  string(FIND "${log}" "content: ${PREFIX}/share/yardworks\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the installed game did not read its installed content:\n${log}")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
