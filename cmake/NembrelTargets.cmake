# Shared compile settings of everything we build.
add_library(nembrel_options INTERFACE)
target_compile_features(nembrel_options INTERFACE cxx_std_20)
target_include_directories(nembrel_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(nembrel_options INTERFACE -Wall -Wextra)
if(NEMBREL_WERROR)
  target_compile_options(nembrel_options INTERFACE -Werror)
endif()
if(NEMBREL_SANITIZE)
  target_compile_options(nembrel_options INTERFACE -fsanitize=${NEMBREL_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(nembrel_options INTERFACE -fsanitize=${NEMBREL_SANITIZE})
endif()

# libFuzzer steers by the coverage of the code under test, so with it the
# game's libraries are instrumented too, not only the fuzz targets.
option(NEMBREL_LIBFUZZER "Build libFuzzer programs (clang only)" OFF)
if(NEMBREL_LIBFUZZER AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  target_compile_options(nembrel_options INTERFACE -fsanitize=fuzzer-no-link
    -fsanitize-coverage-ignorelist=${CMAKE_SOURCE_DIR}/fuzz/coverage_ignorelist.txt)
endif()

set(NEMBREL_GAME_LIBS "" CACHE INTERNAL "")

# nembrel_library(<folder>): the folder's sources become nembrel_<folder>.
function(nembrel_library folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_library(nembrel_${folder} STATIC ${sources})
  target_link_libraries(nembrel_${folder} PUBLIC nembrel_options)
  set(NEMBREL_GAME_LIBS ${NEMBREL_GAME_LIBS} nembrel_${folder} CACHE INTERNAL "")
endfunction()

# All folder libraries as one link group, so that calls between folders
# resolve whatever order the linker meets them in.
function(nembrel_link_group)
  list(JOIN NEMBREL_GAME_LIBS "," group)
  add_library(nembrel_game INTERFACE)
  target_link_libraries(nembrel_game INTERFACE "$<LINK_GROUP:RESCAN,${group}>")
endfunction()

# nembrel_test(<folder>): tests/<folder>/*.cpp become test_<folder>.
function(nembrel_test folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(test_${folder} ${sources})
  target_link_libraries(test_${folder} PRIVATE nembrel_support nembrel_game GTest::gmock GTest::gtest_main)
  gtest_discover_tests(test_${folder} DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${folder}" ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()
