# Shared compile settings: every target links this.
add_library(parlovox_common INTERFACE)
target_compile_features(parlovox_common INTERFACE cxx_std_20)
target_compile_options(parlovox_common INTERFACE -Wall -Wextra -Wpedantic
                       $<$<BOOL:${PARLOVOX_WERROR}>:-Werror>)
target_compile_definitions(parlovox_common INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_KEYWORDS
    PARLOVOX_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
    PARLOVOX_VERSION_MINOR=${PROJECT_VERSION_MINOR}
    PARLOVOX_VERSION_PATCH=${PROJECT_VERSION_PATCH})
if(PARLOVOX_SANITIZE)
    # Any finding ends the process with an error, so a test that trips one fails.
    set(_parlovox_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined
                             -fno-omit-frame-pointer)
    target_compile_options(parlovox_common INTERFACE ${_parlovox_sanitizers})
    target_link_options(parlovox_common INTERFACE ${_parlovox_sanitizers})
endif()

# Collects every library a target links, directly or through other targets.
function(_parlovox_collect_links target out)
    set(seen "${${out}}")
    foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
        get_target_property(libs ${target} ${prop})
        if(NOT libs)
            continue()
        endif()
        foreach(lib IN LISTS libs)
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
            if(lib IN_LIST seen)
                continue()
            endif()
            list(APPEND seen ${lib})
            if(TARGET ${lib})
                _parlovox_collect_links(${lib} seen)
            endif()
        endforeach()
    endforeach()
    set(${out} "${seen}" PARENT_SCOPE)
endfunction()

# Fails the configure step when one of TARGETS links a FORBIDDEN library.
function(parlovox_forbid_links)
    cmake_parse_arguments(ARG "" "" "TARGETS;FORBIDDEN" ${ARGN})
    foreach(target IN LISTS ARG_TARGETS)
        set(links "")
        _parlovox_collect_links(${target} links)
        foreach(bad IN LISTS ARG_FORBIDDEN)
            if(bad IN_LIST links)
                message(FATAL_ERROR "${target} links ${bad}; the core layers must stay headless")
            endif()
        endforeach()
    endforeach()
endfunction()

# Adds one GoogleTest binary with a Qt application object (GUI for widget tests); each of its
# tests becomes a CTest test.
function(parlovox_add_gtest name)
    cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/QtTestMain.cpp)
    target_link_libraries(${name} PRIVATE parlovox_common ${ARG_LIBRARIES} GTest::gmock GTest::gtest)
    if(ARG_GUI)
        target_compile_definitions(${name} PRIVATE PARLOVOX_TEST_GUI)
        target_link_libraries(${name} PRIVATE Qt6::Widgets Qt6::Test)
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
