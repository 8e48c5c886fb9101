# Runs one input script through the headless runner and checks what it left behind.
# Arguments: -DRUNNER=<runner> -DSCRIPT=<script file> -DOUT=<folder for trace and shots>
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(
  COMMAND ${RUNNER} --headless --script ${SCRIPT} --trace ${OUT}/trace.jsonl --shot-dir ${OUT}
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
