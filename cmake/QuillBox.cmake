# Helpers that turn a source folder into a target, so adding a file never means editing a list.

# qb_glob(VAR folder): the .cpp files directly inside folder, re-globbed when files come or go.
function(qb_glob var folder)
  file(GLOB found CONFIGURE_DEPENDS ${folder}/*.cpp)
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# qb_glob_tree(VAR folder): the .cpp files inside folder and all its subfolders.
function(qb_glob_tree var folder)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${folder}/*.cpp)
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# qb_quiet_gcc12_array_bounds(target): g++ below 13 reports std::string code as out of bounds or overflowing in sources built
# with a precompiled header, now and then also as overreading (false positives of that release, as -Wrestrict is);
# off for that target alone.
function(qb_quiet_gcc12_array_bounds target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
  endif()
endfunction()

# qb_add_test(name folder libs...): one GoogleTest binary from a test folder and its subfolders, registered with CTest.
function(qb_add_test name folder)
  qb_glob_tree(sources ${folder})
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock)
  # The harness brings its own main, which keeps a passing test's log lines quiet.
  if(NOT qb_testsupport IN_LIST ARGN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  # GoogleTest is parsed once per test binary instead of once per source.
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  qb_quiet_gcc12_array_bounds(${name})
  target_compile_definitions(${name} PRIVATE
    QB_TEST_RESOURCES_DIR="${QB_RESOURCES_DIR}"
    QB_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
endfunction()

# qb_add_library(name sources...): a static library, or an empty interface one while its folders hold no sources yet.
function(qb_add_library name)
  if(ARGN)
    add_library(${name} STATIC ${ARGN})
    set(${name}_scope PUBLIC PARENT_SCOPE)
  else()
    add_library(${name} INTERFACE)
    set(${name}_scope INTERFACE PARENT_SCOPE)
  endif()
endfunction()
