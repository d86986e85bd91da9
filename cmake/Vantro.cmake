# vantro_library(NAME [QT Core|Widgets...] [DEPS targets...])
# One library per folder, from every .cpp/.h below it.
function(vantro_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# vantro_whole_test(NAME BINARY)
# A test binary run as one ctest test. Its limit catches a hung test, not a slow one: it lies far
# above what a busy machine takes, and the binary runs many cases in one.
function(vantro_whole_test name binary)
  add_test(NAME ${name} COMMAND ${binary})
  set_tests_properties(${name} PROPERTIES TIMEOUT 1500)
endfunction()

# vantro_test(NAME [GUI] [WHOLE] [BUSY] [LIBS targets...] [SOURCES files...])
# A GoogleTest binary from every .cpp of the calling folder (or SOURCES).
# GUI: a QApplication on the offscreen platform; otherwise a QCoreApplication.
# WHOLE: registered as one ctest test (binaries that start a server once for all their tests);
# otherwise every test case is its own ctest test, so ctest -j spreads them.
# BUSY: its tests start busy processes of their own beside them (CpuLoad): ctest runs one such
# test at a time, so that each meets the busy machine it was written for and not several at once;
# each keeps itself and its busy processes to a few CPUs, and the other tests go on beside it.
function(vantro_test name)
  cmake_parse_arguments(ARG "GUI;WHOLE;BUSY" "" "LIBS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${sources})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE test_support_gui_main)
  else()
    target_link_libraries(${name} PRIVATE test_support_core_main)
  endif()
  target_link_libraries(${name} PRIVATE test_support ${ARG_LIBS} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    VANTRO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    VANTRO_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures")
  # A case's limit, as a whole binary's, catches a hung test, not a slow one.
  set(properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(ARG_BUSY)
    list(APPEND properties RESOURCE_LOCK cpu_load)
  endif()
  if(ARG_WHOLE)
    vantro_whole_test(${name} ${name})
    set_tests_properties(${name} PROPERTIES ${properties})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${properties} TIMEOUT 900)
  endif()
endfunction()
