# Shared build helpers. Folders add files without touching any CMakeLists: sources are globbed.

if(ZK_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize=vptr -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined -fno-sanitize=vptr)
endif()
if(ZK_BUILD_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "ZK_BUILD_FUZZ needs clang (libFuzzer): -DCMAKE_CXX_COMPILER=clang++")
    endif()
    # Coverage feedback from our own code; the fuzz programs add the libFuzzer runtime and main.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options(-Wall -Wextra -Wno-unused-parameter)
endif()
# Every target made after this point turns warnings into errors (CMake's COMPILE_WARNING_AS_ERROR
# property; `cmake --compile-no-warning-as-error` lifts it for one configure).
set(CMAKE_COMPILE_WARNING_AS_ERROR ${ZK_WERROR})

# Link with lld where it is installed (Debian `lld`): a one-file change relinks dozens of test
# executables, several times faster than with the default linker. Without it nothing changes.
find_program(ZK_LLD NAMES ld.lld)
if(ZK_LLD AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_link_options(-fuse-ld=lld)
endif()

# zk_add_library(<target> [LINK <libs>...])
# A static library of every .cpp/.h/.qrc below the calling folder (sub-folders included).
function(zk_add_library target)
    cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
        ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    if(NOT sources)
        # A folder whose classes have not been written yet still gives a linkable target.
        set(stub ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
        file(WRITE ${stub} "")
        set(sources ${stub})
    endif()
    add_library(${target} STATIC ${sources})
    # AUTOMOC does not look again at a target whose files changed after its first run: when the
    # glob gives a different list, drop its timestamp so the next build runs moc over the new list.
    set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
    set(old_list "")
    if(EXISTS ${list_file})
        file(READ ${list_file} old_list)
    endif()
    if(NOT old_list STREQUAL "${sources}")
        file(WRITE ${list_file} "${sources}")
        file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    endif()
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_LINK})
    set_target_properties(${target} PROPERTIES LINKER_LANGUAGE CXX)
    set_property(GLOBAL APPEND PROPERTY ZK_LIBRARIES ${target})
endfunction()

# Every test runs through tests/support/run_test.sh, which repeats a run that failed only because
# LeakSanitizer's own tracer crashed at exit.
set(ZK_RUN_TEST /bin/bash ${CMAKE_SOURCE_DIR}/tests/support/run_test.sh)
# ${ZK_XVFB_RUN} <width>x<height>x<depth> <command>...: the command on an X server of its own.
set(ZK_XVFB_RUN /bin/bash ${CMAKE_SOURCE_DIR}/tests/support/xvfb_run.sh)

# zk_add_xvfb_test(<name>): a GPU test under Xvfb with Mesa's software OpenGL through Qt's
# OpenGL QRhi backend. scripts/test.sh exports QT_QUICK_BACKEND=software (no QRhi at all), so it is
# unset here. The test runs twice, <name>_threaded and <name>_basic, once per render loop: the
# threaded loop catches a renderer that reads its item outside synchronisation.
function(zk_add_xvfb_test name)
    foreach(loop IN ITEMS threaded basic)
        add_test(NAME ${name}_${loop}
            COMMAND ${ZK_RUN_TEST} ${ZK_XVFB_RUN} 1280x1024x24 $<TARGET_FILE:${name}>)
        set_tests_properties(${name}_${loop} PROPERTIES TIMEOUT 300
            ENVIRONMENT_MODIFICATION
            "QT_QPA_PLATFORM=set:xcb;QT_QUICK_BACKEND=unset:;QSG_RHI_BACKEND=set:opengl;LIBGL_ALWAYS_SOFTWARE=set:1;QSG_RENDER_LOOP=set:${loop}")
    endforeach()
endfunction()

# zk_add_tests([LINK <libs>...] [XVFB <test names>...] [NETNS <test names>...])
# One QtTest executable per tst_*.cpp in the calling folder, registered with CTest.
# Tests named under XVFB run on an Xvfb server (real OpenGL through Mesa); the rest run offscreen.
# Tests named under NETNS run in network namespaces of their own (tests/support/netns_harness.sh),
# so that what they multicast never reaches the machine's network.
function(zk_add_tests)
    cmake_parse_arguments(ARG "" "" "LINK;XVFB;NETNS" ${ARGN})
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
    foreach(file IN LISTS tests)
        get_filename_component(name ${file} NAME_WE)
        add_executable(${name} ${file})
        target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LINK})
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
        if(name IN_LIST ARG_XVFB)
            zk_add_xvfb_test(${name})
        elseif(name IN_LIST ARG_NETNS)
            add_test(NAME ${name} COMMAND ${ZK_RUN_TEST} /bin/sh
                ${CMAKE_SOURCE_DIR}/tests/support/netns_harness.sh $<TARGET_FILE:${name}>)
            set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                TIMEOUT 300)
        else()
            add_test(NAME ${name} COMMAND ${ZK_RUN_TEST} $<TARGET_FILE:${name}>)
            set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                TIMEOUT 300)
        endif()
    endforeach()
endfunction()

# zk_add_fuzzers([LINK <libs>...]): one libFuzzer program per fuzz_*.cpp in the calling folder,
# all of them under the target `fuzzers`.
function(zk_add_fuzzers)
    cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
    file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_*.cpp)
    if(NOT TARGET fuzzers)
        add_custom_target(fuzzers)
    endif()
    foreach(file IN LISTS fuzzers)
        get_filename_component(name ${file} NAME_WE)
        add_executable(${name} ${file})
        target_link_libraries(${name} PRIVATE ${ARG_LINK})
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
        add_dependencies(fuzzers ${name})
    endforeach()
endfunction()

# zk_add_benchmarks([LINK <libs>...]): one Google Benchmark program per bench_*.cpp.
function(zk_add_benchmarks)
    cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
    file(GLOB benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench_*.cpp)
    foreach(file IN LISTS benches)
        get_filename_component(name ${file} NAME_WE)
        add_executable(${name} ${file})
        target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_LINK})
    endforeach()
endfunction()
