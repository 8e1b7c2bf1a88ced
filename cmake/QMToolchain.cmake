# Compiler launcher, linker and warning policy shared by every target.
find_program(QM_CCACHE ccache)
if(QM_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER "${QM_CCACHE}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${QM_CCACHE}")
endif()

find_program(QM_LLD ld.lld)
if(QM_LLD)
    add_link_options(-fuse-ld=lld)
endif()

# Affinity violations stop the process only in debug builds; released builds count them.
add_compile_definitions($<$<CONFIG:Debug>:QM_THREAD_AFFINITY_TRAPS=1>)

function(qm_apply_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
    if(QM_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# A fuzzing build instruments everything for coverage and address checks; harnesses add the driver.
if(QM_BUILD_FUZZERS)
    add_compile_options(-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address)
endif()
