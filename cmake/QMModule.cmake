# Helpers that keep adding a module, a test executable or a benchmark to three lines.
#
#   qm_add_module(QMFoundation LAYER foundation DEPENDS QMThreadKit QMDispatch)
#   qm_add_module_tests(QMFoundation DEPENDS QMMedia)
#   qm_add_benchmark(DispatchBenchmarks SOURCES DispatchBenchmarks.cpp DEPENDS QMDispatch)
#
# A module lives in the current source folder: public headers in include/<Name>/,
# implementation in Sources/ (any depth), tests in Tests/.
#
# Every module names its layer. A module may depend only on modules of its own or a lower layer;
# qm_check_layers() (called once every module is added) fails the configure step otherwise.
# Test support is apart: it may depend on any layer, and only test executables link it.

set(QM_LAYERS platform foundation settings engine viewmodel ui)
set(QM_TEST_SUPPORT_LAYER testsupport)

function(qm_add_module name)
    cmake_parse_arguments(ARG "HEADER_ONLY" "LAYER" "DEPENDS;PRIVATE_DEPENDS" ${ARGN})
    if(NOT ARG_LAYER IN_LIST QM_LAYERS AND NOT ARG_LAYER STREQUAL QM_TEST_SUPPORT_LAYER)
        message(FATAL_ERROR "qm_add_module(${name}): LAYER must be one of ${QM_LAYERS} ${QM_TEST_SUPPORT_LAYER}, not '${ARG_LAYER}'")
    endif()
    set_property(GLOBAL APPEND PROPERTY QM_MODULES ${name})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/Sources/*.cpp")
    if(ARG_HEADER_ONLY OR NOT sources)
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE "${CMAKE_CURRENT_SOURCE_DIR}/include")
        target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
        qm_record_layer(${name} ${ARG_LAYER} ${ARG_DEPENDS})
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name}
        PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/include"
        PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/Sources")
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
    qm_record_layer(${name} ${ARG_LAYER} ${ARG_DEPENDS} ${ARG_PRIVATE_DEPENDS})
    target_compile_definitions(${name} PRIVATE
        QM_APPLICATION_IDENTIFIER="${QM_APPLICATION_IDENTIFIER}"
        QM_METADATA_KEY_PREFIX="${QM_METADATA_KEY_PREFIX}"
        QM_PRODUCT_NAME="${QM_PRODUCT_NAME}")
    qm_apply_warnings(${name})
endfunction()

function(qm_record_layer name layer)
    set_target_properties(${name} PROPERTIES QM_LAYER ${layer} QM_DEPENDS "${ARGN}")
endfunction()

# The rank of a module's layer in QM_LAYERS, in `out`.
function(qm_layer_rank layer out)
    list(FIND QM_LAYERS ${layer} rank)
    set(${out} ${rank} PARENT_SCOPE)
endfunction()

# Fails the configure step, naming both modules and their layers, for every module that depends on
# a module of a higher layer or on test support. Dependencies that are not modules are not judged.
function(qm_check_layers)
    get_property(modules GLOBAL PROPERTY QM_MODULES)
    set(violations "")
    foreach(module IN LISTS modules)
        get_target_property(layer ${module} QM_LAYER)
        get_target_property(dependencies ${module} QM_DEPENDS)
        qm_layer_rank(${layer} rank)
        foreach(dependency IN LISTS dependencies)
            if(NOT dependency IN_LIST modules)
                continue()
            endif()
            get_target_property(dependencyLayer ${dependency} QM_LAYER)
            qm_layer_rank(${dependencyLayer} dependencyRank)
            if(layer STREQUAL QM_TEST_SUPPORT_LAYER)
                continue()
            elseif(dependencyLayer STREQUAL QM_TEST_SUPPORT_LAYER)
                string(APPEND violations "\n  ${module} (layer ${layer}) depends on ${dependency} (layer ${dependencyLayer}), which only tests may link")
            elseif(dependencyRank GREATER rank)
                string(APPEND violations "\n  ${module} (layer ${layer}) depends on ${dependency} (layer ${dependencyLayer}), a higher layer")
            endif()
        endforeach()
    endforeach()
    if(violations)
        string(REPLACE ";" " < " order "${QM_LAYERS}")
        message(FATAL_ERROR "Modules depend upward across layers (${order}):${violations}")
    endif()
endfunction()

# One GoogleTest executable per module, from the module's Tests/ folder.
function(qm_add_module_tests name)
    if(NOT QM_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/Tests/*.cpp")
    if(NOT sources)
        return()
    endif()
    set(target ${name}Tests)
    add_executable(${target} ${sources})
    target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/Sources" "${CMAKE_CURRENT_SOURCE_DIR}/Tests")
    target_link_libraries(${target} PRIVATE ${name} ${ARG_DEPENDS} QMTestSupport GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
    qm_apply_warnings(${target})
    # The fixture folder travels in the environment rather than through __FILE__, which the compiler
    # cache makes relative so that clones in other folders share its entries.
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT 120
            ENVIRONMENT "QM_TEST_HOSTED=1"
            ENVIRONMENT_MODIFICATION "QM_TEST_SOURCE_DIR=set:${CMAKE_CURRENT_SOURCE_DIR}/Tests")
endfunction()

# Benchmarks are built with the tests but never run by CI.
function(qm_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} benchmark::benchmark benchmark::benchmark_main)
    qm_apply_warnings(${name})
endfunction()
