# Builds the web edition the web tests load (build/web, preset web), so that
# they never test a page older than the sources; a no-op when it is up to
# date. cmake -DSOURCE_DIR=... -DJOBS=... -P build_page.cmake
if(NOT EXISTS ${SOURCE_DIR}/build/web-build/CMakeCache.txt)
  execute_process(COMMAND ${CMAKE_COMMAND} --preset web WORKING_DIRECTORY ${SOURCE_DIR}
    RESULT_VARIABLE failed OUTPUT_QUIET)
  if(failed)
    message(FATAL_ERROR "cmake --preset web failed")
  endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build --preset web -j ${JOBS} WORKING_DIRECTORY ${SOURCE_DIR}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cmake --build --preset web failed")
endif()
