# Remakes one picture from its letter grid and fails when the committed file
# differs.  cmake -DPYTHON=... -DSCRIPT=... -DGRID=... -DMADE=... -DOUT=... -P check_picture.cmake
execute_process(COMMAND ${PYTHON} ${SCRIPT} ${GRID} ${OUT} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${SCRIPT} could not read ${GRID}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${MADE} RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${MADE} is not what ${GRID} makes: "
                      "run 'cmake --build <build folder> --target pictures' and commit the result")
endif()
