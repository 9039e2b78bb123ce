# The order of the folders of src/, lowest first: a file includes headers of its own folder and of
# the folders before it, never of one after it, and no two files include each other's headers in
# a circle. cmake/check_layers.cmake checks every #include line of src/ against it on each build
# (target dodevoz_layers) and as a test; keep this list and the README's layout table the same.
set(DODEVOZ_LAYERS
  common          # the game's records, cell and key codes, the geometry table, the MoveView
  pc              # the emulated PC
  devices         # keyboard, tick clock, retrace, speaker tones, mouse
  display         # video modes, glyphs, board view, text and side panel, the game's MoveView
  dialogs         # line input, pop-up menu, maze files (loaded and saved) and their messages
  rules           # the moves, the maze generator, the end of a game
  ai              # the computer player
  shell           # the program: title, play loop, edit mode, help and exit pages
  host/support    # what the hosts share: options, maze folders, screenshots, recordings
  host/headless   # the headless host
  host/sdl        # the window host
  host/web        # the web page
  host            # the program's entry: picks the host
)

# The one header through which the folders that begin with the first name reach the folder of
# the second: the hosts call into the machine only through what pc/host_api.h lists.
set(DODEVOZ_LAYER_ENTRIES host:pc/host_api.h)

list(JOIN DODEVOZ_LAYERS "," dodevoz_layer_list)
list(JOIN DODEVOZ_LAYER_ENTRIES "," dodevoz_layer_entries)
set(dodevoz_layer_check
  ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}/src -DLAYERS=${dodevoz_layer_list}
  -DENTRIES=${dodevoz_layer_entries}
  -P ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake)
add_custom_target(dodevoz_layers ALL COMMAND ${dodevoz_layer_check}
                  COMMENT "Checking that every #include of src/ points down the folder order" VERBATIM)
if(DODEVOZ_TESTS)
  add_test(NAME Layers.IncludesPointDownTheFolderOrder COMMAND ${dodevoz_layer_check})
endif()

# Each library also links on its own, every one of its objects included, with only the libraries
# it names: a call to a folder above it (say, through a declaration written out by hand instead
# of an #include) finds nothing to link against and fails the build.
set(dodevoz_layer_libraries dodevoz_common dodevoz_pc dodevoz_devices dodevoz_display
    dodevoz_dialogs dodevoz_rules dodevoz_ai dodevoz_shell)
if(NOT EMSCRIPTEN)
  list(APPEND dodevoz_layer_libraries dodevoz_host_support dodevoz_host_headless dodevoz_host)
  if(TARGET dodevoz_host_sdl)
    list(APPEND dodevoz_layer_libraries dodevoz_host_sdl)
  endif()
endif()
file(WRITE ${CMAKE_BINARY_DIR}/layer_link_check.cpp "int main() { return 0; }\n")
foreach(library IN LISTS dodevoz_layer_libraries)
  add_executable(${library}_links_alone ${CMAKE_BINARY_DIR}/layer_link_check.cpp)
  target_link_libraries(${library}_links_alone PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
  set_target_properties(${library}_links_alone PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                        ${CMAKE_BINARY_DIR}/layer-link-check)
endforeach()
