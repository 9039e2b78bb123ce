# dodevoz_library(NAME FOLDER [EXCLUDE file...]): a static library of every .cpp in FOLDER (not
# recursive), with src/ as its include folder.
function(dodevoz_library name folder)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/${folder}/${ex})
  endforeach()
  if(NOT sources)
    message(FATAL_ERROR "${folder} holds no sources for ${name}")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

# dodevoz_link(NAME library...): NAME links the libraries, and so does whatever links NAME.
function(dodevoz_link name)
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()
