# A second run of the generator must give the file the build made, byte for
# byte. Called by CTest with DECLGEN, SHIPPED, OUT and ARGS (a list).
file(REMOVE ${OUT})
execute_process(COMMAND ${DECLGEN} --out ${OUT} ${ARGS} RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
    message(FATAL_ERROR "declgen failed: ${failed}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SHIPPED} ${OUT} RESULT_VARIABLE differ)
if(differ)
    message(FATAL_ERROR "a second run gave different bytes: ${SHIPPED} and ${OUT}")
endif()
file(REMOVE ${OUT})
