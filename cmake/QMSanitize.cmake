# Sanitizer builds: QM_SANITIZE instruments every target of the build (see scripts/sanitize).
#
#   ""                   no sanitizer (the normal build)
#   "thread"             ThreadSanitizer: data races and lock-order inversions
#   "address,undefined"  AddressSanitizer and UndefinedBehaviorSanitizer; any undefined behaviour stops
#
# Frame pointers stay so that the reports' stacks are whole even at -O2.
set(QM_SANITIZE "" CACHE STRING "Sanitizers to build with: empty, thread, or address,undefined")
set_property(CACHE QM_SANITIZE PROPERTY STRINGS "" "thread" "address,undefined")

if(QM_SANITIZE STREQUAL "")
    return()
endif()
if(NOT QM_SANITIZE MATCHES "^(thread|address,undefined)$")
    message(FATAL_ERROR "QM_SANITIZE must be empty, thread or address,undefined (got \"${QM_SANITIZE}\")")
endif()
if(QM_BUILD_FUZZERS)
    message(FATAL_ERROR "QM_SANITIZE and QM_BUILD_FUZZERS each choose the sanitizers; set only one")
endif()

set(qm_sanitize_flags -fsanitize=${QM_SANITIZE} -fno-omit-frame-pointer)
if(QM_SANITIZE MATCHES "undefined")
    list(APPEND qm_sanitize_flags -fno-sanitize-recover=undefined)
endif()
add_compile_options(${qm_sanitize_flags})
if(QM_SANITIZE MATCHES "address" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC's flow analysis sees through the address checks wrongly and warns of uninitialised
    # members inside libstdc++ (<regex>); the normal build keeps the warning.
    add_compile_options(-Wno-maybe-uninitialized)
endif()
add_link_options(${qm_sanitize_flags})
