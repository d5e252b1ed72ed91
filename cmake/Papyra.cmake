# Shared compile flags and helpers for the layer libraries, tests and benchmarks.

add_library(papyra_flags INTERFACE)
target_compile_features(papyra_flags INTERFACE cxx_std_20)
target_compile_options(papyra_flags INTERFACE -Wall -Wextra -Wno-unused-parameter)
target_compile_definitions(papyra_flags INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_DISABLE_DEPRECATED_UP_TO=0x060000)

# An index out of range must stop the program at once instead of reading a neighbour
# inside the same allocation (which the address sanitizer cannot see): Qt's inline
# container checks and the standard library's checks stay on in every build, tests and
# fuzz harnesses included.
target_compile_definitions(papyra_flags INTERFACE QT_FORCE_ASSERTS _GLIBCXX_ASSERTIONS)

# A fuzz build instruments every project library, not only the harnesses: without the
# coverage counters libFuzzer sees a few dozen edges of the harness itself and learns
# nothing, and without the sanitizers a bad read inside a library goes unseen. The
# harness links libFuzzer itself (-fsanitize=fuzzer); everything else only the sanitizer
# runtimes, which also take the coverage callbacks.
if(PAPYRA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "PAPYRA_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++")
  endif()
  target_compile_options(papyra_flags INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
  target_link_options(papyra_flags INTERFACE -fsanitize=address,undefined)
endif()

# papyra_add_library(NAME SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# One static library per src/ folder; its folder is its include root, src/ is shared.
function(papyra_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC papyra_flags ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# papyra_add_test(NAME SOURCES ... LIBS ... [GUI])
# One GoogleTest executable per test group, run by CTest; GUI tests run offscreen.
function(papyra_add_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE papyra_flags papyra_testsupport ${ARG_LIBS} GTest::gtest GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  # Each test program keeps its database engine's copy and lock files to itself, so a test
  # run and the user's own program never meet in ~/.cache or the user's lock directory.
  set(run_dir ${CMAKE_BINARY_DIR}/tests/run/${name})
  file(MAKE_DIRECTORY ${run_dir}/cache ${run_dir}/firebird-lock)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;PAPYRA_PASSWORD_STORE=file;PAPYRA_APPDIR=${PAPYRA_APPDIR};PAPYRA_SOURCE_DIR=${CMAKE_SOURCE_DIR};XDG_CACHE_HOME=${run_dir}/cache;FIREBIRD_LOCK=${run_dir}/firebird-lock;PAPYRA_TEST_RUN_DIR=${run_dir}"
    TIMEOUT 300)
endfunction()

# papyra_add_bench(NAME SOURCES ... LIBS ...)
function(papyra_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE papyra_flags ${ARG_LIBS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  # A benchmark lives below the program directory; it uses the data the build put there.
  target_compile_definitions(${name} PRIVATE PAPYRA_PROGRAM_DIR="${PAPYRA_APPDIR}")
  add_dependencies(${name} papyra_data)
endfunction()
