# One place for the warning and sanitizer flags of every target.
set(KF_SANITIZE OFF CACHE BOOL "Build with address and undefined-behaviour sanitizers")
# The thread sanitizer cannot be combined with the address sanitizer; its
# preset (tsan) builds the evaluation tool, the one part that starts threads.
set(KF_SANITIZE_THREAD OFF CACHE BOOL "Build with the thread sanitizer")
if(KF_SANITIZE AND KF_SANITIZE_THREAD)
  message(FATAL_ERROR "KF_SANITIZE and KF_SANITIZE_THREAD exclude each other")
endif()

function(kf_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow)
  # Nothing reads errno after a math function. Without this, every sqrt in a
  # loop keeps a library call on a branch for negative arguments.
  target_compile_options(${target} PRIVATE -fno-math-errno)
  if(KF_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(KF_SANITIZE_THREAD)
    target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=thread)
  endif()
endfunction()
