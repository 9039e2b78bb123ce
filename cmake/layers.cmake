# The folders of src/, lowest first, each with the folders it uses: the one list of the layers.
# A file includes headers of its own folder and of the folders its layer USES, never of any other,
# and no two files include each other's headers in a circle. From this list come:
#   - the libraries: one static library a folder (src/host/support -> dodevoz_host_support) that
#     links the libraries of the folders it uses and the targets it LINKS (dodevoz_add_layers);
#   - the check of every #include line of src/ (cmake/check_layers.cmake), on each build (target
#     dodevoz_layers) and as a test, and the check that each library links on its own
#     (dodevoz_check_layers).
# A folder may only use folders before it. EXCLUDE leaves files out of the folder's library (the
# program's entry); IF names the option without which the layer has no library; PROGRAM marks a
# folder that is built as a program of its own (the web page, by src/host/web/web.cmake), not as a
# library.
set(DODEVOZ_LAYERS "")

macro(dodevoz_layer folder)
  cmake_parse_arguments(layer "PROGRAM" "IF" "USES;LINKS;EXCLUDE" ${ARGN})
  string(MAKE_C_IDENTIFIER "${folder}" layer_id)
  foreach(used IN LISTS layer_USES)
    if(NOT used IN_LIST DODEVOZ_LAYERS)
      message(FATAL_ERROR "cmake/layers.cmake: ${folder} uses ${used}, which is not a layer before it")
    endif()
  endforeach()
  list(APPEND DODEVOZ_LAYERS ${folder})
  set(dodevoz_layer_uses_${layer_id} ${layer_USES})
  set(dodevoz_layer_links_${layer_id} ${layer_LINKS})
  set(dodevoz_layer_exclude_${layer_id} ${layer_EXCLUDE})
  set(dodevoz_layer_if_${layer_id} ${layer_IF})
  set(dodevoz_layer_program_${layer_id} ${layer_PROGRAM})
endmacro()

dodevoz_layer(common)         # the game's records, cell and key codes, the geometry table, the MoveView
dodevoz_layer(pc              # the emulated PC
  USES common LINKS dodevoz_fonts)
dodevoz_layer(devices         # keyboard, tick clock, retrace, speaker tones, mouse
  USES pc common)
dodevoz_layer(display         # video modes, glyphs, board view, text and side panel, the game's MoveView
  USES devices pc common LINKS dodevoz_glyphs)
dodevoz_layer(dialogs         # line input, pop-up menu, maze files (loaded and saved) and their messages
  USES display devices pc common)
dodevoz_layer(rules           # the moves, the maze generator, the test for a finished game
  USES common)
dodevoz_layer(ai              # the computer player
  USES rules common)
dodevoz_layer(shell           # the program: title, play loop, end of game, edit mode, help and exit pages
  USES ai rules dialogs display devices pc common)
dodevoz_layer(host/support    # what the hosts share: options, maze folders, screenshots, recordings
  USES pc LINKS PNG::PNG)
dodevoz_layer(host/headless   # the headless host
  USES host/support pc)
dodevoz_layer(host/remote     # remote play: the shared game's listener, the guest's connection, the wire
  USES host/support pc LINKS Boost::headers ZLIB::ZLIB Threads::Threads)
dodevoz_layer(host/sdl        # the window host, and the native guest's window
  USES host/remote host/headless host/support shell pc LINKS SDL2::SDL2 dodevoz_icon_table
  IF DODEVOZ_WINDOW)
dodevoz_layer(host/web        # the web page (the browser's keys as PC codes: host/support)
  USES host/support shell pc PROGRAM)
dodevoz_layer(host            # the program's entry: picks the host
  USES shell host/sdl host/remote host/headless host/support pc
  EXCLUDE main.cpp keep_libraries_loaded.cpp)

# The one header through which the folders that begin with the first name reach the folder of
# the second: the hosts call into the machine only through what pc/host_api.h lists.
set(DODEVOZ_LAYER_ENTRIES host:pc/host_api.h)

# The library of `folder`: dodevoz_ and the folder's path with "/" as "_".
function(dodevoz_layer_library folder out)
  string(REPLACE "/" "_" name "dodevoz_${folder}")
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# Whether `folder` has a library in this build.
function(dodevoz_layer_built folder out)
  string(MAKE_C_IDENTIFIER "${folder}" id)
  set(built TRUE)
  if(dodevoz_layer_program_${id})
    set(built FALSE)
  elseif(dodevoz_layer_if_${id})
    set(condition ${dodevoz_layer_if_${id}})
    if(NOT ${condition})
      set(built FALSE)
    endif()
  endif()
  set(${out} ${built} PARENT_SCOPE)
endfunction()

# dodevoz_add_layers(LAST): the libraries of every layer up to LAST that has none yet, in order.
function(dodevoz_add_layers last)
  get_property(added GLOBAL PROPERTY DODEVOZ_LAYER_LIBRARIES)
  foreach(folder IN LISTS DODEVOZ_LAYERS)
    dodevoz_layer_library(${folder} library)
    dodevoz_layer_built(${folder} built)
    if(built AND NOT library IN_LIST added)
      string(MAKE_C_IDENTIFIER "${folder}" id)
      file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
      foreach(excluded IN LISTS dodevoz_layer_exclude_${id})
        list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/src/${folder}/${excluded})
      endforeach()
      if(NOT sources)
        message(FATAL_ERROR "src/${folder} holds no sources for ${library}")
      endif()
      add_library(${library} STATIC ${sources})
      target_include_directories(${library} PUBLIC ${PROJECT_SOURCE_DIR}/src)
      foreach(used IN LISTS dodevoz_layer_uses_${id})
        dodevoz_layer_built(${used} usedBuilt)
        if(usedBuilt)
          dodevoz_layer_library(${used} usedLibrary)
          target_link_libraries(${library} PUBLIC ${usedLibrary})
        endif()
      endforeach()
      target_link_libraries(${library} PUBLIC ${dodevoz_layer_links_${id}})
      list(APPEND added ${library})
    endif()
    if(folder STREQUAL last)
      break()
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY DODEVOZ_LAYER_LIBRARIES ${added})
endfunction()

# The checks, once every library is made: the #include lines of src/ against the list, and each
# library linked on its own, every one of its objects included, with only the libraries it names:
# a call to a folder it does not use (say, through a declaration written out by hand instead of an
# #include) finds nothing to link against and fails the build.
function(dodevoz_check_layers)
  set(uses "")
  foreach(folder IN LISTS DODEVOZ_LAYERS)
    string(MAKE_C_IDENTIFIER "${folder}" id)
    list(JOIN dodevoz_layer_uses_${id} "+" used)
    list(APPEND uses "${folder}=${used}")
  endforeach()
  list(JOIN DODEVOZ_LAYERS "," layerList)
  list(JOIN uses "," usesList)
  list(JOIN DODEVOZ_LAYER_ENTRIES "," entryList)
  set(check ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}/src -DLAYERS=${layerList}
      -DUSES=${usesList} -DENTRIES=${entryList} -P ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake)
  add_custom_target(dodevoz_layers ALL COMMAND ${check}
                    COMMENT "Checking that every #include of src/ reaches only the folders its own uses"
                    VERBATIM)
  if(DODEVOZ_TESTS)
    add_test(NAME Layers.IncludesPointDownTheFolderOrder COMMAND ${check})
  endif()

  get_property(libraries GLOBAL PROPERTY DODEVOZ_LAYER_LIBRARIES)
  file(WRITE ${CMAKE_BINARY_DIR}/layer_link_check.cpp "int main() { return 0; }\n")
  foreach(library IN LISTS libraries)
    add_executable(${library}_links_alone ${CMAKE_BINARY_DIR}/layer_link_check.cpp)
    target_link_libraries(${library}_links_alone PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
    set_target_properties(${library}_links_alone PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                          ${CMAKE_BINARY_DIR}/layer-link-check)
  endforeach()
endfunction()
