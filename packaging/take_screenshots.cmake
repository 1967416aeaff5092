# Takes one screenshot a tab page with a fresh data folder: cmake -DPROGRAM=... -DDATA=...
# -DOUT=... -DTABS="archive;course" -P take_screenshots.cmake
foreach(tab IN LISTS TABS)
  execute_process(
    COMMAND ${PROGRAM} --data-dir ${DATA} --screenshot ${tab} -o ${OUT}/${tab}.png
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the screenshot of ${tab} failed")
  endif()
endforeach()
