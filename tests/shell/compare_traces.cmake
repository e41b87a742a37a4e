# cmake -DPROGRAM=<trace> -DLITERAL=<trace of the literal-steps build> -P compare_traces.cmake
# Fails unless both traces come out whole and identical, with clicks in them.
foreach(which PROGRAM LITERAL)
  execute_process(COMMAND ${${which}} OUTPUT_VARIABLE trace_${which} ERROR_VARIABLE calls_${which}
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${${which}} failed: ${result}")
  endif()
endforeach()
string(REGEX MATCHALL "\nclicks [1-9][0-9]*" bursts "${trace_PROGRAM}")
list(LENGTH bursts burst_count)
if(NOT burst_count EQUAL 6 OR trace_PROGRAM MATCHES "does not stop")
  message(FATAL_ERROR "the program's trace lacks its bursts:\n${bursts}")
endif()
# The literal-steps build must really make the calls the program leaves out.
foreach(kind snapshots cursor-queries timer-ticks palette-selections)
  string(REGEX MATCH "${kind} ([0-9]+)" _ "${calls_PROGRAM}")
  set(program_calls ${CMAKE_MATCH_1})
  string(REGEX MATCH "${kind} ([0-9]+)" _ "${calls_LITERAL}")
  if(NOT CMAKE_MATCH_1 GREATER program_calls)
    message(FATAL_ERROR "the literal-steps build makes no more ${kind} than the program: "
                        "${calls_LITERAL} / ${calls_PROGRAM}")
  endif()
endforeach()
if(NOT trace_PROGRAM STREQUAL trace_LITERAL)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/trace-program.txt "${trace_PROGRAM}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/trace-literal-steps.txt "${trace_LITERAL}")
  message(FATAL_ERROR "the traces differ: see trace-program.txt and trace-literal-steps.txt in ${CMAKE_CURRENT_BINARY_DIR}")
endif()
string(LENGTH "${trace_PROGRAM}" length)
string(STRIP "${calls_PROGRAM}" calls_PROGRAM)
string(STRIP "${calls_LITERAL}" calls_LITERAL)
message(STATUS "identical traces, ${length} bytes; bursts:${bursts}\n"
               "calls made by the program: ${calls_PROGRAM}; by the literal steps: ${calls_LITERAL}")
