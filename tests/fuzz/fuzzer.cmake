# twinfire_fuzzer(NAME LAYER CORPUS SOURCES source... [LIBRARIES library...]): the test
# fuzz.NAME, libFuzzer (Clang's) on twinfire-fuzz-NAME for a bounded time from the corpus
# in tests/fuzz/CORPUS. The code under test (SOURCES, beside the fuzzer's own) is compiled
# into the fuzzer, so that its coverage guides it; LAYER's include path finds its headers.
function(twinfire_fuzzer name layer corpus)
  cmake_parse_arguments(PARSE_ARGV 3 FUZZ "" "" "SOURCES;LIBRARIES")
  set(target twinfire-fuzz-${name})
  add_executable(${target} ${FUZZ_SOURCES})
  target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/layers/${layer})
  target_link_libraries(${target} PRIVATE ${FUZZ_LIBRARIES})
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  set(found ${CMAKE_CURRENT_BINARY_DIR}/fuzz-${name})  # what the fuzzer finds; the corpus stays
  file(MAKE_DIRECTORY ${found})
  add_test(NAME fuzz.${name}
           COMMAND ${target} -max_total_time=20 -artifact_prefix=${found}/ ${found}
                   ${CMAKE_SOURCE_DIR}/tests/fuzz/${corpus})
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 120)
endfunction()
