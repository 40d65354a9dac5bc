# zk_add_quick_tests([CONFIG_FIXTURE] [LINK <libs>...])
# One Qt Quick Test program per quicktest_<name>.cpp in the calling folder. The .cpp holds a set-up
# class and QUICK_TEST_MAIN_WITH_SETUP(<name>, <class>): its qmlEngineAvailable(QQmlEngine *) hands
# real C++ objects (presenters, models, a test catalogue) to QML as context properties or types.
# The QML test files are the tst_*.qml files in the folder <name>/ beside it; each holds TestCase
# items whose _data functions give data-driven rows. Components of the library are found through
# the import path qrc:/modules (link the module's target) and the .js libraries by their qrc path.
# CONFIG_FIXTURE adds zktest::QuickConfigFixture (tests/quick/quickconfigfixture.h: a real
# configuration presenter as `config` with its models as QML types; link zk_presenter).
function(zk_add_quick_tests)
    cmake_parse_arguments(ARG "CONFIG_FIXTURE" "" "LINK" ${ARGN})
    file(GLOB setups CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/quicktest_*.cpp)
    foreach(file IN LISTS setups)
        get_filename_component(stem ${file} NAME_WE)
        string(REGEX REPLACE "^quicktest_" "" name ${stem})
        set(target tst_quick_${name})
        set(qml_dir ${CMAKE_CURRENT_SOURCE_DIR}/${name})
        add_executable(${target} ${file})
        if(ARG_CONFIG_FIXTURE)
            target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/quick/quickconfigfixture.h)
            target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/quick)
        endif()
        target_link_libraries(${target} PRIVATE Qt6::QuickTest Qt6::Qml Qt6::Quick ${ARG_LINK})
        target_compile_definitions(${target} PRIVATE QUICK_TEST_SOURCE_DIR="${qml_dir}")
        set_target_properties(${target} PROPERTIES AUTOMOC ON)
        zk_set_warnings(${target})
        add_test(NAME ${target} COMMAND ${ZK_RUN_TEST} $<TARGET_FILE:${target}> -input ${qml_dir})
        set_tests_properties(${target} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
            TIMEOUT 300)
    endforeach()
endfunction()
