# Runs one input script through the runner and checks what it left behind.
# Arguments: -DRUNNER=<runner> -DSCRIPT=<script file> -DOUT=<folder for trace and shots>,
# optionally -DEMULATOR=<command that runs the runner>, -DREFERENCE=<another build's folder
# for the same script, whose trace and shots this run must match> and -DMODE=<the runner's
# options instead of --headless>.
if(NOT DEFINED MODE)
  set(MODE --headless)
endif()
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
separate_arguments(emulator UNIX_COMMAND "${EMULATOR}")
execute_process(
  COMMAND ${emulator} ${RUNNER} ${MODE} --script ${SCRIPT} --trace ${OUT}/trace.jsonl --shot-dir ${OUT}
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "runner failed (${rc}) on ${SCRIPT}:\n${err}")
endif()

file(STRINGS ${SCRIPT} lines)
set(expected "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*shot[ \t]+([^ \t#]+)")
    if(NOT EXISTS ${OUT}/${CMAKE_MATCH_1}.png)
      message(FATAL_ERROR "no screenshot ${CMAKE_MATCH_1}.png from ${SCRIPT}")
    endif()
  elseif(line MATCHES "^#[ \t]*expect-scene[ \t]+([A-Za-z0-9_]+)")
    list(APPEND expected ${CMAKE_MATCH_1})
  elseif(line MATCHES "^#[ \t]*expect-host[ \t]+([A-Za-z0-9_]+)")
    list(APPEND expected_host ${CMAKE_MATCH_1})
  endif()
endforeach()

# A script that leaves by the back key reaches its last screen whether or not the level was
# finished; the host call a level's end makes tells the two apart.
foreach(method IN LISTS expected_host)
  file(STRINGS ${OUT}/trace.jsonl calls REGEX "\"ev\":\"host\",\"method\":\"${method}\"")
  if(NOT calls)
    message(FATAL_ERROR "${SCRIPT}: the host was never asked for ${method}")
  endif()
endforeach()

file(STRINGS ${OUT}/trace.jsonl events REGEX "\"ev\":\"scene\"")
set(seen "")
foreach(event IN LISTS events)
  if(event MATCHES "\"name\":\"([A-Za-z0-9_]+)\"")
    list(APPEND seen ${CMAKE_MATCH_1})
  endif()
endforeach()
if(expected AND NOT seen STREQUAL expected)
  message(FATAL_ERROR "screens of ${SCRIPT}:\n  expected ${expected}\n  seen     ${seen}")
endif()
message(STATUS "${SCRIPT}: screens ${seen}")

if(NOT REFERENCE)
  return()
endif()
if(NOT EXISTS ${REFERENCE}/trace.jsonl)
  message(FATAL_ERROR "${SCRIPT}: no run to match in ${REFERENCE}: run that build's "
                      "runner_script tests first")
endif()
# A reference older than the sources differs for that reason alone: rerun it after a change.
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${REFERENCE}/trace.jsonl
                        ${OUT}/trace.jsonl RESULT_VARIABLE differs)
if(differs)
  execute_process(COMMAND diff ${REFERENCE}/trace.jsonl ${OUT}/trace.jsonl
                  COMMAND head -n 20 OUTPUT_VARIABLE diff)
  message(FATAL_ERROR "${SCRIPT}: the trace differs from the one in ${REFERENCE}:\n${diff}")
endif()
file(GLOB ours RELATIVE ${OUT} ${OUT}/*.png)
file(GLOB theirs RELATIVE ${REFERENCE} ${REFERENCE}/*.png)
if(NOT ours STREQUAL theirs)
  message(FATAL_ERROR "${SCRIPT}: screenshots ${ours}, in ${REFERENCE} ${theirs}")
endif()
foreach(shot IN LISTS ours)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${REFERENCE}/${shot} ${OUT}/${shot}
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${SCRIPT}: ${shot} differs from the one in ${REFERENCE}")
  endif()
endforeach()
message(STATUS "${SCRIPT}: trace and screenshots match ${REFERENCE}")
