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

# The test programs' main(), built once: with a QCoreApplication, or a QApplication for widgets.
function(_parlovox_test_mains)
    if(TARGET parlovox_test_main)
        return()
    endif()
    add_library(parlovox_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/support/QtTestMain.cpp)
    target_link_libraries(parlovox_test_main PUBLIC parlovox_common Qt6::Core GTest::gtest)
    add_library(parlovox_test_main_gui STATIC ${PROJECT_SOURCE_DIR}/tests/support/QtTestMain.cpp)
    target_compile_definitions(parlovox_test_main_gui PRIVATE PARLOVOX_TEST_GUI)
    target_link_libraries(parlovox_test_main_gui PUBLIC parlovox_common Qt6::Widgets GTest::gtest)
endfunction()

# Adds one GoogleTest binary with a Qt application object (GUI for widget tests); each of its
# tests becomes a CTest test, named with PREFIX in front when one is given.
function(parlovox_add_gtest name)
    cmake_parse_arguments(ARG "GUI;SERIAL" "PREFIX" "SOURCES;LIBRARIES" ${ARGN})
    _parlovox_test_mains()
    add_executable(${name} ${ARG_SOURCES})
    # The tests' own code builds a third faster at -O1 than at -O2 (GoogleTest's macros are most
    # of it); the code under test keeps the program's optimisation.
    target_compile_options(${name} PRIVATE -O1)
    target_link_libraries(${name} PRIVATE parlovox_common ${ARG_LIBRARIES} GTest::gmock GTest::gtest)
    if(ARG_GUI)
        target_compile_definitions(${name} PRIVATE PARLOVOX_TEST_GUI)
        target_link_libraries(${name} PRIVATE parlovox_test_main_gui Qt6::Widgets Qt6::Test)
    else()
        target_link_libraries(${name} PRIVATE parlovox_test_main)
    endif()
    # A SERIAL test measures how quickly something reacts: nothing else runs beside it.
    set(serial FALSE)
    if(ARG_SERIAL)
        set(serial TRUE)
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${ARG_PREFIX}"
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" RUN_SERIAL ${serial})
endfunction()

# Gives a target an include root of its own: a folder in the build tree holding a link to each
# of the target's headers, at its path below src/. Nothing else puts src/ on an include path,
# so a file can include the headers of its own target and of the targets it links, and an
# include that reaches up a layer fails to compile.
function(parlovox_include_root target)
    get_target_property(type ${target} TYPE)
    get_target_property(files ${target} SOURCES)
    set(root ${PROJECT_BINARY_DIR}/include/${target})
    file(REMOVE_RECURSE ${root})  # links of headers that are gone
    foreach(file IN LISTS files)
        if(NOT file MATCHES "\\.h$")
            continue()
        endif()
        get_filename_component(path ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR}/src ${path})
        get_filename_component(folder ${root}/${relative} DIRECTORY)
        file(MAKE_DIRECTORY ${folder})
        file(CREATE_LINK ${path} ${root}/${relative} SYMBOLIC)
    endforeach()
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
endfunction()

# A static library of one layer, with its include root: parlovox_layer(name SOURCES ... LINKS ...).
function(parlovox_layer name)
    cmake_parse_arguments(ARG "INTERFACE" "" "SOURCES;LINKS" ${ARGN})
    if(ARG_INTERFACE)
        add_library(${name} INTERFACE ${ARG_SOURCES})
        target_link_libraries(${name} INTERFACE parlovox_common ${ARG_LINKS})
    else()
        add_library(${name} STATIC ${ARG_SOURCES})
        target_link_libraries(${name} PUBLIC parlovox_common ${ARG_LINKS})
    endif()
    parlovox_include_root(${name})
endfunction()
