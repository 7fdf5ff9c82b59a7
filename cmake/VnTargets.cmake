# vn_add_library(NAME [EXCLUDE folder...]): one static library per source area, built
# from every .cpp file below the current folder except the named sub-folders (which are
# libraries of their own); new files are picked up on the next build.
function(vn_add_library name)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(_ex IN LISTS ARG_EXCLUDE)
    list(FILTER _src EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${_ex}/")
  endforeach()
  add_library(${name} STATIC ${_src} "${CMAKE_SOURCE_DIR}/cmake/empty.cpp")
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/Src")
endfunction()

# vn_add_test_program(NAME [LIBS...]): one GoogleTest program per library. Its cases are
# registered with ctest one by one and labelled by suite name: suites starting with "Pg"
# need the test PostgreSQL server, "Gui" a display (one at a time: they move the
# pointer and keyboard focus and read the screen), "Corpus" the hand-history corpus,
# "Long" runs for seconds (exhaustive passes: left out of the quick `-L unit` run);
# every other suite is a plain unit test. Every case asks for one of the "displays" the
# test command hands out (see Tests/Support/TestProgram.cpp), so that the windows of the
# cases that run beside each other never share a screen.
function(vn_add_test_program name)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${name} ${_src} "${CMAKE_SOURCE_DIR}/Tests/Support/TestProgram.cpp")
  target_link_libraries(${name} PRIVATE ${ARGN} VnTestSupport GTest::gtest GTest::gmock GTest::gtest_main)
  # Function names in the stack a crashing test writes.
  target_link_options(${name} PRIVATE -rdynamic)
  set(_props WORKING_DIRECTORY "${CMAKE_BINARY_DIR}" DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  set(_display RESOURCE_GROUPS displays:1)
  gtest_discover_tests(${name} ${_props} TEST_FILTER "Pg*" TEST_LIST ${name}_pg PROPERTIES LABELS pg ${_display})
  gtest_discover_tests(${name} ${_props} TEST_FILTER "Gui*" TEST_LIST ${name}_gui PROPERTIES LABELS gui RESOURCE_LOCK display ${_display})
  gtest_discover_tests(${name} ${_props} TEST_FILTER "Corpus*" TEST_LIST ${name}_corpus PROPERTIES LABELS corpus ${_display})
  gtest_discover_tests(${name} ${_props} TEST_FILTER "Long*" TEST_LIST ${name}_long PROPERTIES LABELS long ${_display})
  gtest_discover_tests(${name} ${_props} TEST_FILTER "-Pg*:Gui*:Corpus*:Long*" TEST_LIST ${name}_unit PROPERTIES LABELS unit ${_display})
endfunction()

# vn_add_benchmark(NAME [LIBS...]): a Google Benchmark program in Bench/.
function(vn_add_benchmark name)
  add_executable(${name} ${ARGN})
endfunction()
