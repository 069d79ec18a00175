# Runs one fuzz target briefly, starting from the corpus kept in the
# repository. The kept folder is copied to a scratch folder first, because
# libFuzzer writes what it finds into the folder it is given, and a test run
# must never change the checkout.
#   cmake -DTARGET=<program> -DKEPT=<kept corpus> -DSCRATCH=<scratch folder>
#         -DSECONDS=<n> -P run_from_corpus.cmake
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
if(IS_DIRECTORY ${KEPT})
  file(GLOB kept_inputs ${KEPT}/*)
  if(kept_inputs)
    file(COPY ${kept_inputs} DESTINATION ${SCRATCH})
  endif()
endif()
execute_process(COMMAND ${TARGET} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
                        -print_final_stats=1 ${SCRATCH}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TARGET} ended with ${result}")
endif()
