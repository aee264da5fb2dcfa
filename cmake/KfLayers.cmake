# The program's layers, lowest first. A layer uses those before it and none
# after it; the backends sit on top and see only the platform and the one
# header that declares runKernflug. tests/check_layers.cmake reads the same
# list.
set(KF_LAYERS platform core ui sim dialogs files shell)
set(KF_BACKEND_HEADER shell/startup.h)

# Everything below is for a project, not for the -P scripts that include this
# file for the list alone.
if(NOT CMAKE_PROJECT_NAME)
  return()
endif()

# The build holds the layers to their order in two ways:
#
# - Compiling: each library sees the source tree only through a folder of
#   links, build/layers/<layer>/, that holds its own folder and those below
#   it. An include of a higher layer names a file that is not there, and
#   the compiler stops. A backend's folder holds the platform, its own
#   folder and the runKernflug header with what that header includes.
# - Linking: kf_layer_link_<layer> links every object of the layer (whole
#   archive) with nothing but the layers below, so a call into a higher
#   layer (declared by hand, past the include folders) is an undefined
#   reference.
set(KF_LAYER_TREES ${CMAKE_BINARY_DIR}/layers)

function(kf_link_into tree relative)
  get_filename_component(parent ${tree}/${relative} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${relative} ${tree}/${relative} SYMBOLIC)
endfunction()

# The headers a header includes with a folder, and theirs, relative to the
# source tree.
function(kf_included_headers header result)
  set(found ${header})
  set(queue ${header})
  while(queue)
    list(POP_FRONT queue next)
    file(STRINGS ${CMAKE_SOURCE_DIR}/${next} lines REGEX "^#include \"[^/\"]+/[^\"]+\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
      if(NOT included IN_LIST found)
        list(APPEND found ${included})
        list(APPEND queue ${included})
      endif()
    endforeach()
  endwhile()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

# The include folder of the layers at and below `layer`, made anew once in
# every configure run (the order may have changed).
function(kf_layer_tree layer result)
  set(tree ${KF_LAYER_TREES}/${layer})
  get_property(made GLOBAL PROPERTY KF_LAYER_TREES_MADE)
  if(NOT layer IN_LIST made)
    set_property(GLOBAL APPEND PROPERTY KF_LAYER_TREES_MADE ${layer})
    file(REMOVE_RECURSE ${tree})
    foreach(lower IN LISTS KF_LAYERS)
      kf_link_into(${tree} ${lower})
      if(lower STREQUAL layer)
        break()
      endif()
    endforeach()
  endif()
  set(${result} ${tree} PARENT_SCOPE)
endfunction()

# The include folder of backends/<backend>: the platform, its own folder and
# the runKernflug header with what it includes (file by file). Remade at
# every configure, since that header's includes may change.
function(kf_backend_tree backend result)
  set(tree ${KF_LAYER_TREES}/backends/${backend})
  file(REMOVE_RECURSE ${tree})
  kf_link_into(${tree} platform)
  kf_link_into(${tree} backends/${backend})
  kf_included_headers(${KF_BACKEND_HEADER} headers)
  foreach(header IN LISTS headers)
    if(NOT header MATCHES "^platform/")
      kf_link_into(${tree} ${header})
    endif()
  endforeach()
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${KF_BACKEND_HEADER})
  set(${result} ${tree} PARENT_SCOPE)
endfunction()

# A backend's target compiles against its own include folder only.
function(kf_backend_target target backend)
  kf_backend_tree(${backend} tree)
  target_include_directories(${target} PRIVATE ${tree})
endfunction()

# kf_add_layers([SUFFIX s] [DEFINITIONS d...])
#
# One static library per layer, named after it (with the suffix: a variant
# such as the fifth-nucleus test build compiles the whole stack again with
# its definitions), each linking the one below it, and kfprogram<suffix>,
# every layer with the source tree on the include path, for the tools, tests
# and benchmarks above them. Sources are each folder's *.cpp and
# KF_LAYER_EXTRA_<layer> (generated ones, made by a rule in the top
# folder); KF_LAYER_EXCLUDE_<layer> leaves files out, KF_LAYER_LIBS_<layer>
# are outside libraries it links.
function(kf_add_layers)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "SUFFIX" "DEFINITIONS")
  set(below "")
  foreach(layer IN LISTS KF_LAYERS)
    set(target ${layer}${arg_SUFFIX})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${layer}/*.cpp)
    foreach(excluded IN LISTS KF_LAYER_EXCLUDE_${layer})
      list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${excluded})
    endforeach()
    add_library(${target} STATIC ${sources} ${KF_LAYER_EXTRA_${layer}})
    kf_layer_tree(${layer} tree)
    target_include_directories(${target} PRIVATE ${tree})
    target_compile_definitions(${target} PUBLIC ${arg_DEFINITIONS})
    target_link_libraries(${target} PUBLIC ${below} ${KF_LAYER_LIBS_${layer}})
    # Generated sources are made by the top folder's rules; a variant
    # built elsewhere waits for them.
    if(arg_SUFFIX AND KF_LAYER_EXTRA_${layer})
      add_dependencies(${target} ${layer})
    endif()
    kf_target_options(${target})
    set(below ${target})
  endforeach()

  add_library(kfprogram${arg_SUFFIX} INTERFACE)
  target_link_libraries(kfprogram${arg_SUFFIX} INTERFACE ${below})
  target_include_directories(kfprogram${arg_SUFFIX} INTERFACE ${CMAKE_SOURCE_DIR})
endfunction()

# The link check of each layer (see above), built with everything else.
function(kf_add_layer_link_checks)
  set(main ${CMAKE_BINARY_DIR}/generated/layer_link_main.cpp)
  file(CONFIGURE OUTPUT ${main} CONTENT "int main() { return 0; }\n")
  foreach(layer IN LISTS KF_LAYERS)
    add_executable(kf_layer_link_${layer} ${main})
    target_link_libraries(kf_layer_link_${layer} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>")
    kf_target_options(kf_layer_link_${layer})
  endforeach()
endfunction()
