# Helpers that give every folder the same shape: one library, one test executable.

# Seconds a single test may take before CTest stops it as hung: many times what the slowest test
# needs under ThreadSanitizer on a loaded machine.
set(KELWISE_TEST_TIMEOUT 300 CACHE STRING "Seconds before CTest stops a test")

# kelwise_library(NAME SOURCES ... [PUBLIC_DEPS ...])
function(kelwise_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE kelwise_options ${ARG_PRIVATE_DEPS})
endfunction()

# kelwise_test(NAME SOURCES ... DEPS ...): a GoogleTest executable registered with CTest.
function(kelwise_test name)
  if(NOT KELWISE_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} kelwise_test_support kelwise_options GTest::gmock
                        GTest::gtest_main)
  # Test names carry the executable's name ("kelwise_playback_test.Suite.Test"), so that
  # `ctest -R playback` selects a library's tests.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${name}."
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${KELWISE_TEST_TIMEOUT})
endfunction()

# kelwise_fuzz(NAME SOURCE ... DEPS ...): a libFuzzer target under KELWISE_FUZZ; otherwise a plain
# program that replays the seed corpus in fuzz/corpus/NAME, registered as a test so that every
# target keeps compiling and every input that once crashed stays fixed.
function(kelwise_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} kelwise_test_support kelwise_options)
  if(KELWISE_FUZZ)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
    if(KELWISE_TESTS)
      add_test(NAME ${name}.replay
               COMMAND ${name} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
      set_tests_properties(${name}.replay PROPERTIES TIMEOUT ${KELWISE_TEST_TIMEOUT})
    endif()
  endif()
endfunction()

# kelwise_embed(TARGET SYMBOL FILE): compiles FILE's bytes into TARGET as
# `std::string_view kelwise::embedded::SYMBOL()`, declared in "embedded/SYMBOL.h". FILE may be a
# source file or the output of another build step; the source is regenerated when FILE changes.
function(kelwise_embed target symbol file)
  set(out_cpp ${PROJECT_BINARY_DIR}/generated/embedded/${symbol}.cpp)
  set(out_h ${PROJECT_BINARY_DIR}/generated/embedded/${symbol}.h)
  add_custom_command(
    OUTPUT ${out_cpp} ${out_h}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated/embedded
    COMMAND kelwise_embed_file ${file} ${out_cpp} ${out_h} ${symbol}
    DEPENDS kelwise_embed_file ${file}
    COMMENT "Embedding ${file}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out_cpp} ${out_h})
endfunction()

# kelwise_collection(TARGET SYMBOL [FILES [NAME=]FILE ...] [PAGES FILE ...]): packs files into a
# file collection blob at build time and compiles it into TARGET as
# `kelwise::embedded::SYMBOL()` (read it with TFileColl::ReadBlob). Entries keep the order given
# and are named NAME, or the file's name, in upper case. With PAGES, the page source files are
# joined in order into the entry "HTML", compiled in as `kelwise::embedded::SYMBOL_HtmlSource()`
# (read it with THtmlPages::ReadHtmlSource). Example:
#   kelwise_collection(kelwise_views FbdColl FILES "10 MAPLE=${dir}/maple.jpg" ...)
function(kelwise_collection target symbol)
  cmake_parse_arguments(ARG "" "" "FILES;PAGES" ${ARGN})
  set(dir ${PROJECT_BINARY_DIR}/collections)
  set(paths)
  foreach(item IN LISTS ARG_FILES)
    string(FIND "${item}" "=" equals)
    if(equals GREATER -1)
      math(EXPR start "${equals} + 1")
      string(SUBSTRING "${item}" ${start} -1 item)
    endif()
    list(APPEND paths "${item}")
  endforeach()
  add_custom_command(
    OUTPUT ${dir}/${symbol}.blob
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND kelwise_pack collection ${dir}/${symbol}.blob ${ARG_FILES}
    DEPENDS kelwise_pack ${paths}
    COMMENT "Packing collection ${symbol}"
    VERBATIM)
  kelwise_embed(${target} ${symbol} ${dir}/${symbol}.blob)
  if(ARG_PAGES)
    add_custom_command(
      OUTPUT ${dir}/${symbol}_HtmlSource.entry
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND kelwise_pack pages ${dir}/${symbol}_HtmlSource.entry ${ARG_PAGES}
      DEPENDS kelwise_pack ${ARG_PAGES}
      COMMENT "Packing the pages of ${symbol}"
      VERBATIM)
    kelwise_embed(${target} ${symbol}_HtmlSource ${dir}/${symbol}_HtmlSource.entry)
  endif()
endfunction()
