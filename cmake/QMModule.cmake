# Helpers that keep adding a module, a test executable or a benchmark to three lines.
#
#   qm_add_module(QMFoundation DEPENDS QMThreadKit QMDispatch)
#   qm_add_module_tests(QMFoundation DEPENDS QMMedia)
#   qm_add_benchmark(DispatchBenchmarks SOURCES DispatchBenchmarks.cpp DEPENDS QMDispatch)
#
# A module lives in the current source folder: public headers in include/<Name>/,
# implementation in Sources/ (any depth), tests in Tests/.

function(qm_add_module name)
    cmake_parse_arguments(ARG "HEADER_ONLY" "" "DEPENDS;PRIVATE_DEPENDS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/Sources/*.cpp")
    if(ARG_HEADER_ONLY OR NOT sources)
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE "${CMAKE_CURRENT_SOURCE_DIR}/include")
        target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name}
        PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/include"
        PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/Sources")
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
    target_compile_definitions(${name} PRIVATE
        QM_APPLICATION_IDENTIFIER="${QM_APPLICATION_IDENTIFIER}"
        QM_METADATA_KEY_PREFIX="${QM_METADATA_KEY_PREFIX}"
        QM_PRODUCT_NAME="${QM_PRODUCT_NAME}")
    qm_apply_warnings(${name})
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
