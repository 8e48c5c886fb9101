# Runs one fuzzer for $ENV{TIDORA_FUZZ_SECONDS} seconds (default 60) from its seeds.
# Arguments: -DFUZZER=<harness> -DSEEDS=<seed corpus> -DDICT=<dictionary> -DWORK=<scratch folder>
set(seconds 60)
if(DEFINED ENV{TIDORA_FUZZ_SECONDS})
  set(seconds $ENV{TIDORA_FUZZ_SECONDS})
endif()
file(MAKE_DIRECTORY ${WORK}/corpus)
# An input that takes over 10 s, or a run past 2 GB, is a finding like a crash.
execute_process(
  COMMAND ${FUZZER} -max_total_time=${seconds} -timeout=10 -rss_limit_mb=2048 -dict=${DICT}
          -artifact_prefix=${WORK}- -print_final_stats=1 ${WORK}/corpus ${SEEDS}
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
string(REGEX MATCHALL "stat::number_of_executed_units: *[0-9]+" runs "${err}")
message(STATUS "${FUZZER}: ${runs}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${FUZZER} found a fault (${rc}); the input is in ${WORK}-*:\n${err}")
endif()
