# cmake -DPROGRAM=... -DOUT=... -P help_text.cmake: the program's --help text into OUT.
execute_process(COMMAND ${PROGRAM} --help OUTPUT_FILE ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help ended with ${status}")
endif()
