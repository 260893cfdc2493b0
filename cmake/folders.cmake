# A folder is a target that globs its sources, so adding a file touches no shared file.

function(tavrel_sources result folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# tavrel_library(NAME SOURCES... [USES targets whose headers it passes on] [HIDES third-party libraries] [PCH target])
function(tavrel_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "PCH" "USES;HIDES")
    if(NOT arg_UNPARSED_ARGUMENTS)
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE base ${arg_USES})
        return()
    endif()
    if(NOT arg_PCH)
        set(arg_PCH qt_pch)
    endif()
    add_library(${name} STATIC ${arg_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PUBLIC base ${arg_USES} PRIVATE ${arg_HIDES})
    target_precompile_headers(${name} REUSE_FROM ${arg_PCH})
endfunction()

# tavrel_folder(FOLDER [USES ...] [HIDES ...]): the library of that name.
function(tavrel_folder folder)
    tavrel_sources(sources ${folder})
    tavrel_library(${folder} ${sources} ${ARGN})
endfunction()

# tavrel_module(FOLDER [USES lower modules]): FOLDER_logic, which every module may call, and FOLDER with the screens.
function(tavrel_module folder)
    tavrel_sources(routines ${folder}/logic)
    tavrel_library(${folder}_logic ${routines} USES data devices logic)
    target_link_libraries(logic INTERFACE ${folder}_logic)

    tavrel_sources(screens ${folder})
    list(FILTER screens EXCLUDE REGEX "/src/${folder}/logic/")
    tavrel_library(${folder} ${screens} ${ARGN} USES logic shell)
    set_property(GLOBAL APPEND PROPERTY TAVREL_MODULES ${folder})
endfunction()

# The folders below the current one that hold a file matching PATTERN: "patients", or "platform/ui" for the platform.
function(tavrel_mirrored_folders result pattern)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${pattern})
    list(TRANSFORM files REPLACE "^((platform/)?[^/]+)/.*$" "\\1")
    list(REMOVE_DUPLICATES files)
    set(${result} ${files} PARENT_SCOPE)
endfunction()
