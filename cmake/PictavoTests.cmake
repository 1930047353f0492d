include(GoogleTest)

# Test programs land beside each other, not among the installed programs.
set(PICTAVO_TEST_BIN ${CMAKE_BINARY_DIR}/tests)

# Every test program knows where the built programs and the sources are.
function(pictavo_test_defaults target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PICTAVO_TEST_BIN})
  target_link_libraries(${target} PRIVATE pictavo_test_support)
  target_compile_definitions(${target} PRIVATE
    PICTAVO_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    PICTAVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    PICTAVO_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/test-output")
endfunction()

# Makes one test program of every *_test.cpp (GoogleTest) and every *_qtest.cpp (QtTest,
# on the offscreen platform) in the calling folder, each linked with LIBS. File names are
# unique across the tree, so they name the programs.
function(pictavo_test_folder)
  cmake_parse_arguments(ARG "" "" "LIBS;DEPENDS" ${ARGN})
  file(GLOB gtests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB qtests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_qtest.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
  foreach(src IN LISTS gtests)
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src} ${helpers})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
    pictavo_test_defaults(${name})
    if(ARG_DEPENDS)
      add_dependencies(${name} ${ARG_DEPENDS})
    endif()
    gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endforeach()
  foreach(src IN LISTS qtests)
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src} ${helpers})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
    pictavo_test_defaults(${name})
    if(ARG_DEPENDS)
      add_dependencies(${name} ${ARG_DEPENDS})
    endif()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endforeach()
endfunction()
