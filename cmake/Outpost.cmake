# Project-wide compile settings and the helper that defines one layer library.

set(OUTPOST_ROOT ${CMAKE_CURRENT_SOURCE_DIR})
set(OUTPOST_CONTENT_DIR ${OUTPOST_ROOT}/content)

add_library(outpost_options INTERFACE)
target_compile_options(outpost_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(OUTPOST_WERROR)
  target_compile_options(outpost_options INTERFACE -Werror)
endif()
if(OUTPOST_SANITIZE)
  target_compile_options(outpost_options INTERFACE -fsanitize=${OUTPOST_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(outpost_options INTERFACE -fsanitize=${OUTPOST_SANITIZE})
endif()
# The content folder's path is given only to the code that names it, so the compiled objects of
# every other file do not depend on where the checkout lives (compiler caches share them).
add_library(outpost_content_dir INTERFACE)
target_compile_definitions(outpost_content_dir INTERFACE OUTPOST_CONTENT_DIR="${OUTPOST_CONTENT_DIR}")

# outpost_layer(NAME DIRS dir... [DEPS target...])
# Defines a static library from every .cpp under the given folders (new files are
# picked up at the next build), with the project root on the include path.
function(outpost_layer name)
  cmake_parse_arguments(L "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir ${L_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${OUTPOST_ROOT}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "// this layer has no sources yet\n")
    set(sources ${stub})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${OUTPOST_ROOT})
  target_link_libraries(${name} PUBLIC outpost_options ${L_DEPS})
endfunction()

# outpost_link_whole(TARGET)
# Links every layer library whole into an executable, so that the type registrations of
# components and data assets (static registrars in their .cpp files) always run, even for
# types that only content names.
function(outpost_link_whole target)
  set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE
    "WHOLE_ARCHIVE,outpost_engine,outpost_platform,outpost_sdk,outpost_game")
endfunction()
