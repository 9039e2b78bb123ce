# The guest page of a shared game: static files that the host serves to a guest's browser. They
# are the page's own files and the web page's stylesheet and modules, shared rather than copied:
# the look of both pages and their on-screen keys (page.css), the finger as the mouse
# (touch_input.js), the on-screen keys (onscreen_keys.js), the crisp canvas (picture_canvas.js),
# the hint line, and the program object the touch module talks to. A program run
# from its build folder serves the copy in <build>/guest-page; an installed one serves
# share/dodevoz/guest.
set(dodevoz_guest_page_files
  ${PROJECT_SOURCE_DIR}/src/host/remote/page/guest.html
  ${PROJECT_SOURCE_DIR}/src/host/remote/page/guest.css
  ${PROJECT_SOURCE_DIR}/src/host/remote/page/guest.js
  ${PROJECT_SOURCE_DIR}/src/host/remote/page/guest_wire.js
  ${PROJECT_SOURCE_DIR}/src/host/web/page.css
  ${PROJECT_SOURCE_DIR}/src/host/web/touch_input.js
  ${PROJECT_SOURCE_DIR}/src/host/web/onscreen_keys.js
  ${PROJECT_SOURCE_DIR}/src/host/web/hint_line.js
  ${PROJECT_SOURCE_DIR}/src/host/web/picture_canvas.js
  ${PROJECT_SOURCE_DIR}/src/host/web/program.js)
set(dodevoz_guest_page_dir ${CMAKE_BINARY_DIR}/guest-page)
set(dodevoz_guest_page_copies)
foreach(file IN LISTS dodevoz_guest_page_files)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${dodevoz_guest_page_dir}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${dodevoz_guest_page_dir}/${name}
    DEPENDS ${file} VERBATIM)
  list(APPEND dodevoz_guest_page_copies ${dodevoz_guest_page_dir}/${name})
endforeach()
add_custom_target(dodevoz_guest_page ALL DEPENDS ${dodevoz_guest_page_copies})
add_dependencies(dodevoz_host_remote dodevoz_guest_page)
if(DODEVOZ_SOURCE_MAZES_FALLBACK)
  target_compile_definitions(dodevoz_host_remote PRIVATE DODEVOZ_BUILD_GUEST_PAGE="${dodevoz_guest_page_dir}")
endif()
install(FILES ${dodevoz_guest_page_files} DESTINATION share/dodevoz/guest)
