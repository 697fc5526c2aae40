# twinfire_layer(TARGET [FOLDERS folder...] [HEADERS header...] [SOURCES file...]
#                [SKIP file...] [DEPS dep...])
#
# One layer of the program: a static library of the sources in src/FOLDER (or, for a
# layer made only of headers, an interface library), whose users see its own headers
# and nothing else; SKIP leaves out some of its folders' files. Each layer's include path
# is a folder of its own in the build tree holding links to its folders and headers, so
# a file can include only the layers its target links: a header of a higher layer, or
# of one not asked for, is not found.
function(twinfire_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "FOLDERS;HEADERS;SOURCES;SKIP;DEPS")
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  set(sources ${layer_SOURCES})
  foreach(path ${layer_FOLDERS} ${layer_HEADERS})
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  foreach(folder ${layer_FOLDERS})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(skipped ${layer_SKIP})
    list(FILTER sources EXCLUDE REGEX "/${skipped}$")
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC ${layer_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${root})
    target_link_libraries(${target} INTERFACE ${layer_DEPS})
  endif()
endfunction()
