# Warnings for our own code only; third-party headers come in as SYSTEM includes.
function(hh_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
        -Wold-style-cast -Woverloaded-virtual -Wimplicit-fallthrough)
    if(HH_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
        # g++ 12 at -O3 reports -Wrestrict inside inlined std::string concatenation where no
        # overlap can happen; it stays a warning so a compiler's false alarm never stops a build.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            target_compile_options(${target} PRIVATE -Wno-error=restrict)
        endif()
    endif()
endfunction()

# A static library made of every .cpp below the given folders.
function(hh_library target)
    cmake_parse_arguments(ARG "" "" "FOLDERS" ${ARGN})
    set(sources)
    foreach(folder ${ARG_FOLDERS})
        file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
        list(APPEND sources ${found})
    endforeach()
    if(NOT sources)
        # A folder set with no code yet still links.
        file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp" "")
        set(sources "${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp")
    endif()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    hh_warnings(${target})
endfunction()
