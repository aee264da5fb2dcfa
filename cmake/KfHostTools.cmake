# The build's own converters, run on the building machine while it builds:
# psf2cpp (the console font into the 8x8 glyphs) and po2cpp (.po files into
# the catalogues' tables). A native build makes them as targets of its own.
#
# The web build (emscripten) cannot run what it compiles. It takes the
# converters of a native build where it is given them (KF_HOST_PSF2CPP and
# KF_HOST_PO2CPP, as the package build does), and otherwise builds them
# itself with the machine's compiler: this same source tree configured once
# more in <build>/host-tools with KF_HOST_TOOLS_ONLY (an ExternalProject),
# which makes the two converters and nothing else. So `cmake --preset web`
# needs no native build first.
#
# Rules that run a converter depend on it and on ${KF_HOST_TOOLS}, the
# target that builds them where that is not the converter itself:
#
#     kf_convert(OUTPUT file TOOL po2cpp|psf2cpp ARGS ... [DEPENDS ...] COMMENT text)
#
# makes such a rule, the output's folder with it.
set(KF_HOST_TOOLS "")
function(kf_convert)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "OUTPUT;TOOL;COMMENT" "ARGS;DEPENDS")
  get_filename_component(folder ${arg_OUTPUT} DIRECTORY)
  add_custom_command(OUTPUT ${arg_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${arg_TOOL} ${arg_ARGS}
    DEPENDS ${arg_TOOL} ${KF_HOST_TOOLS} ${arg_DEPENDS}
    COMMENT "${arg_COMMENT}")
endfunction()
if(NOT EMSCRIPTEN)
  find_package(ZLIB REQUIRED)
  add_executable(psf2cpp tools/psf2cpp.cpp platform/text.cpp)
  target_include_directories(psf2cpp PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(psf2cpp PRIVATE ZLIB::ZLIB)
  kf_target_options(psf2cpp)
  add_executable(po2cpp tools/po2cpp.cpp)
  kf_target_options(po2cpp)
  return()
endif()

set(KF_HOST_PSF2CPP "" CACHE FILEPATH "psf2cpp of a native build (empty: the web build makes its own)")
set(KF_HOST_PO2CPP "" CACHE FILEPATH "po2cpp of a native build (empty: the web build makes its own)")
set(KF_HOST_CXX "c++" CACHE STRING "The building machine's C++ compiler, for the converters of the web build")
if(KF_HOST_PSF2CPP AND KF_HOST_PO2CPP)
  set(psf2cpp_location ${KF_HOST_PSF2CPP})
  set(po2cpp_location ${KF_HOST_PO2CPP})
else()
  include(ExternalProject)
  set(host_dir ${CMAKE_BINARY_DIR}/host-tools)
  set(psf2cpp_location ${host_dir}/psf2cpp)
  set(po2cpp_location ${host_dir}/po2cpp)
  ExternalProject_Add(kf_host_tools
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${host_dir}
    CMAKE_ARGS -DKF_HOST_TOOLS_ONLY=ON -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${KF_HOST_CXX}
               -DKF_CONSOLE_FONT=${KF_CONSOLE_FONT}
    # Its own build (the two converters, all it has) knows when one is out
    # of date.
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${psf2cpp_location} ${po2cpp_location})
  set(KF_HOST_TOOLS kf_host_tools)
endif()
add_executable(psf2cpp IMPORTED GLOBAL)
set_target_properties(psf2cpp PROPERTIES IMPORTED_LOCATION ${psf2cpp_location})
add_executable(po2cpp IMPORTED GLOBAL)
set_target_properties(po2cpp PROPERTIES IMPORTED_LOCATION ${po2cpp_location})
