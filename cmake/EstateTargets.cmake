# estate_library(NAME [LINKS targets...])
#   A shared library libNAME.so from every .cpp of the calling folder, with the
#   folder's tests/ (if any) built into NAME_tests.
# estate_tests(NAME [LINKS targets...])
#   NAME_tests from the calling folder's tests/*.cpp alone.
# estate_program(NAME [LINKS targets...])
#   A program NAME from every .cpp of the calling folder, tests likewise.
# Each test carries its program's name as a ctest label (ctest -L RowGate_tests).
# Headers are included by their path from the top of the tree:
#   #include "platform/afx/CString.h"

function(estate_tests name)
  cmake_parse_arguments(T "" "" "LINKS" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT test_sources)
    return()
  endif()
  add_executable(${name}_tests ${test_sources})
  target_link_libraries(${name}_tests PRIVATE ${T_LINKS} TestMain GTest::gtest GTest::gmock)
  target_include_directories(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR})
  set_target_properties(${name}_tests PROPERTIES
    UNITY_BUILD OFF
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    BUILD_RPATH "${ESTATE_HOME}")
  target_compile_definitions(${name}_tests PRIVATE
    ESTATE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    ESTATE_HOME="${ESTATE_HOME}"
    ESTATE_TEST_BIN="${CMAKE_BINARY_DIR}/tests")
  add_dependencies(${name}_tests installation)
  if(ESTATE_SANITIZE)
    # The sanitized tree checks the code under test: a test's own code runs with
    # the sanitizers' runtime but without their instrumentation, which would
    # double its compile. ESTATE_SANITIZE tells a test that it runs there.
    target_compile_options(${name}_tests PRIVATE -fno-sanitize=all)
    target_compile_definitions(${name}_tests PRIVATE ESTATE_SANITIZE)
    # The plain tree compiles every test source alone; this tree, built once
    # in CI, compiles them in unity batches like the libraries, which takes
    # three quarters off their compile. A test source keeps its own names in
    # a namespace named after the file (see CONTRIBUTING.md), so that it can
    # share a batch.
    set_target_properties(${name}_tests PROPERTIES UNITY_BUILD ${ESTATE_UNITY})
  endif()
  gtest_discover_tests(${name}_tests
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    # One value per property: the discovery splits list values apart.
    PROPERTIES LABELS ${name}_tests ENVIRONMENT QT_QPA_PLATFORM=offscreen ENVIRONMENT_MODIFICATION LC_ALL=set:C.UTF-8
    DISCOVERY_TIMEOUT 60)
endfunction()

function(estate_library name)
  cmake_parse_arguments(L "" "" "LINKS;TEST_LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} SHARED ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_LINKS})
  estate_tests(${name} LINKS ${name} ${L_TEST_LINKS})
endfunction()

function(estate_program name)
  cmake_parse_arguments(P "" "" "LINKS;TEST_LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${P_LINKS})
  estate_tests(${name} LINKS ${P_LINKS} ${P_TEST_LINKS})
endfunction()
