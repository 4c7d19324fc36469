# Compiler settings shared by every target of the project.
function(ruvok_apply_flags target)
  # No fused multiply-adds unless written: the kernels' wider forms, built
  # with FMA, must give the same bits as the baseline's.
  target_compile_options(${target} PRIVATE -Wall -Wextra -ffp-contract=off)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # The evaluator's tables are computed at compile time, which takes more
    # steps than clang allows by default.
    target_compile_options(${target} PRIVATE -fconstexpr-steps=100000000)
  endif()
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    if(RUVOK_NATIVE)
      target_compile_options(${target} PRIVATE -march=native)
    else()
      # A portable baseline that still has popcount.
      target_compile_options(${target} PRIVATE -march=x86-64-v2)
    endif()
  elseif(RUVOK_NATIVE)
    target_compile_options(${target} PRIVATE -mcpu=native)
  endif()
  if(RUVOK_SANITIZE OR RUVOK_FUZZ)
    ruvok_sanitize_address(${target})
  endif()
  if(RUVOK_FUZZ)
    # Coverage for the fuzzer everywhere; only fuzz targets link its main.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  if(RUVOK_TSAN)
    target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=thread)
  endif()
  if(RUVOK_TSAN)
    ruvok_sanitizer_line_tables(${target})
  endif()
endfunction()

# AddressSanitizer and UndefinedBehaviorSanitizer, any undefined behaviour fatal.
function(ruvok_sanitize_address target)
  target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=undefined
                                           -fno-omit-frame-pointer)
  target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  ruvok_sanitizer_line_tables(${target})
endfunction()

# Line tables are all the sanitizers' reports read; full debug information
# made an instrumented engine file compile 12% longer.
function(ruvok_sanitizer_line_tables target)
  target_compile_options(${target} PRIVATE -g1)
endfunction()

# A static library of the engine or the waist; sources are included from the project root.
function(ruvok_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  ruvok_apply_flags(${name})
endfunction()

# A test or benchmark executable.
function(ruvok_executable name)
  add_executable(${name} ${ARGN})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  ruvok_apply_flags(${name})
endfunction()
