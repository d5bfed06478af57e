# Shared helpers for the folders' CMakeLists.

# karavel_test(NAME name SOURCES ... LIBS ...): one GoogleTest executable registered with CTest.
function(karavel_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${T_NAME}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    # Two properties, one variable each: a list in one property does not survive test discovery.
    PROPERTIES ENVIRONMENT "KARAVEL_SOURCE=${CMAKE_SOURCE_DIR}"
               ENVIRONMENT_MODIFICATION "KARAVEL_BUILD=set:${CMAKE_BINARY_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# karavel_string_resource(program id): the program's string resource <id> (its folder's
# res/STRING/<id>, UTF-8 text) copied into the programs' resource folder.
function(karavel_string_resource program id)
  set(resource ${CMAKE_BINARY_DIR}/bin/res/STRING/${id})
  add_custom_command(OUTPUT ${resource}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/res/STRING/${id} ${resource}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/res/STRING/${id})
  add_custom_target(${program}_resources ALL DEPENDS ${resource})
  add_dependencies(${program} ${program}_resources)
endfunction()

# karavel_benchmark(NAME name SOURCES ... LIBS ...): a Google Benchmark program, built only where
# the library is present and never run by CTest.
function(karavel_benchmark)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  set_target_properties(${B_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# The demo device under <build>/device. Folders add content with karavel_device_files; the
# "device" target copies it all in once its producers are built.
set(KARAVEL_DEVICE_DIR ${CMAKE_BINARY_DIR}/device CACHE INTERNAL "")
set(KARAVEL_PRODUCT_DIR "fs/Storage Card/Quilmera/Karavel" CACHE INTERNAL "")
set_property(GLOBAL PROPERTY KARAVEL_DEVICE_COMMANDS "")
set_property(GLOBAL PROPERTY KARAVEL_DEVICE_DEPENDS "")

# karavel_device_files(DEST <path relative to the device root> FILES <absolute paths> [DEPENDS targets])
function(karavel_device_files)
  cmake_parse_arguments(D "" "DEST" "FILES;DEPENDS" ${ARGN})
  set(dest "${KARAVEL_DEVICE_DIR}/${D_DEST}")
  set_property(GLOBAL APPEND PROPERTY KARAVEL_DEVICE_COMMANDS
    COMMAND ${CMAKE_COMMAND} -E make_directory "${dest}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${D_FILES} "${dest}/")
  if(D_DEPENDS)
    set_property(GLOBAL APPEND PROPERTY KARAVEL_DEVICE_DEPENDS ${D_DEPENDS})
  endif()
endfunction()

function(karavel_assemble_device)
  get_property(commands GLOBAL PROPERTY KARAVEL_DEVICE_COMMANDS)
  get_property(depends GLOBAL PROPERTY KARAVEL_DEVICE_DEPENDS)
  set(product "${KARAVEL_DEVICE_DIR}/${KARAVEL_PRODUCT_DIR}")
  set(folders registry run "${product}/Data/img" "${product}/Pekkarodic" "${product}/ChTTSData"
    "${product}/img_low" "${product}/img_high")
  set(mkdirs "")
  foreach(f ${folders})
    if(IS_ABSOLUTE "${f}")
      list(APPEND mkdirs COMMAND ${CMAKE_COMMAND} -E make_directory "${f}")
    else()
      list(APPEND mkdirs COMMAND ${CMAKE_COMMAND} -E make_directory "${KARAVEL_DEVICE_DIR}/${f}")
    endif()
  endforeach()
  # The shipped read-only data gets its manifest (platform/manifest.h), which the programs check
  # at start; the phrase book's folder also holds the user's files, so only the shipped ones count
  # (the memo's text is shipped and only read).
  set(manifest $<TARGET_FILE:karavel-manifest>)
  add_custom_target(device ALL
    ${mkdirs}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/data/device/device.conf ${KARAVEL_DEVICE_DIR}/device.conf
    ${commands}
    COMMAND ${manifest} "${product}/Pekkarodic"
    COMMAND ${manifest} "${product}/ChTTSData"
    COMMAND ${manifest} "${product}/Data" k_文例r.txt h_文例r.txt 料理.txt 置換用リスト.txt k_memo.txt h_memo.txt
    COMMENT "Assembling the demo device"
    VERBATIM)
  add_dependencies(device karavel-manifest)
  if(depends)
    add_dependencies(device ${depends})
  endif()
endfunction()
include(Subfolders)

# karavel_fuzzer(NAME name LIBS ...): the fuzz harness fuzz/<name>.cpp (it defines
# LLVMFuzzerTestOneInput) over the seed inputs in fuzz/seeds/<name>/. With KARAVEL_FUZZ it is a
# libFuzzer program that scripts/fuzz runs; otherwise it replays its seeds once as a CTest test, so
# every harness keeps building with both compilers and an input that once crashed stays mended.
add_custom_target(fuzzers)
function(karavel_fuzzer)
  cmake_parse_arguments(F "" "NAME" "LIBS" ${ARGN})
  set(target fuzz_${F_NAME})
  set(seeds ${CMAKE_SOURCE_DIR}/fuzz/seeds/${F_NAME})
  add_executable(${target} ${CMAKE_SOURCE_DIR}/fuzz/${F_NAME}.cpp)
  target_link_libraries(${target} PRIVATE ${F_LIBS})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  if(KARAVEL_FUZZ)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  else()
    target_link_libraries(${target} PRIVATE karavel_fuzz_replay)
    add_test(NAME ${target}_seeds COMMAND ${target} ${seeds})
  endif()
  add_dependencies(fuzzers ${target})
endfunction()
