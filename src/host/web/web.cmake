# The browser build (configured with emcmake): the game on the web host, as a page in
# <build>/web: index.html, dodevoz.js and dodevoz.wasm, with the shipped mazes inside, and what
# makes it an installable page that plays offline: manifest.webmanifest, its icons and sw.js.
#
# The font and glyph tables and the icons are made at build time by tools that must run on the
# build machine, not in the browser. So a native build of this same source tree, in
# <build>/native-tables, makes just those tables and the icon tool first (with the host's compiler
# and the installed fonts); the tables' generated sources are compiled here for WebAssembly.

include(ExternalProject)

set(dodevoz_native_dir ${CMAKE_BINARY_DIR}/native-tables)
set(dodevoz_native_fonts ${dodevoz_native_dir}/tools/font-tables/bios_fonts.cpp)
set(dodevoz_native_glyphs ${dodevoz_native_dir}/tools/glyph-tables/glyph_tables.cpp)
set(dodevoz_native_icon ${dodevoz_native_dir}/tools/dodevoz-icon/dodevoz-icon)

# Under make, the inner build joins the outer one's job slots.
if(CMAKE_GENERATOR MATCHES "Makefiles")
  set(dodevoz_native_build $(MAKE) dodevoz_fonts dodevoz_glyphs dodevoz-icon)
else()
  set(dodevoz_native_build ${CMAKE_COMMAND} --build <BINARY_DIR> --target dodevoz_fonts dodevoz_glyphs
                           dodevoz-icon)
endif()

ExternalProject_Add(dodevoz_native_tables
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${dodevoz_native_dir}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DDODEVOZ_WINDOW=OFF -DDODEVOZ_TESTS=OFF
             -DDODEVOZ_BENCH=OFF
  BUILD_COMMAND ${dodevoz_native_build}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON  # the native build is incremental: it remakes a table only when its art changed
  BUILD_BYPRODUCTS ${dodevoz_native_fonts} ${dodevoz_native_glyphs} ${dodevoz_native_icon})

add_library(dodevoz_fonts STATIC ${dodevoz_native_fonts})
add_library(dodevoz_glyphs STATIC ${dodevoz_native_glyphs})
foreach(tables dodevoz_fonts dodevoz_glyphs)
  add_dependencies(${tables} dodevoz_native_tables)
  target_include_directories(${tables} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endforeach()

# The page's program: an ES module whose default export makes the program (web_page.js starts it).
set(dodevoz_web_dir ${PROJECT_SOURCE_DIR}/src/host/web)
file(GLOB dodevoz_web_sources CONFIGURE_DEPENDS ${dodevoz_web_dir}/*.cpp)
# What the page shares with the other hosts: the play log, its script format and timetable, and
# the browser's keys as PC codes, by the mapping the window host also uses for the keys of a
# shared game's guest pages.
set(dodevoz_support_dir ${PROJECT_SOURCE_DIR}/src/host/support)
list(APPEND dodevoz_web_sources ${dodevoz_support_dir}/play_log.cpp ${dodevoz_support_dir}/script.cpp
     ${dodevoz_support_dir}/script_player.cpp ${dodevoz_support_dir}/user_folders.cpp
     ${dodevoz_support_dir}/browser_keys.cpp)
add_executable(dodevoz_web ${dodevoz_web_sources})
target_compile_definitions(dodevoz_web PRIVATE DODEVOZ_VERSION="${PROJECT_VERSION}")
target_link_libraries(dodevoz_web PRIVATE dodevoz_shell dodevoz_pc)
target_include_directories(dodevoz_web PRIVATE ${PROJECT_SOURCE_DIR}/src)
set_target_properties(dodevoz_web PROPERTIES
  OUTPUT_NAME dodevoz
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/web)

# The page's own scripts: ES modules that import one another and the program, started by
# index.html through web_page.js. page_build.cmake copies them beside the program.
file(GLOB dodevoz_page_modules CONFIGURE_DEPENDS ${dodevoz_web_dir}/*.js)
list(REMOVE_ITEM dodevoz_page_modules ${dodevoz_web_dir}/sw.js)

# The shipped mazes, in the page's /mazes folder.
file(GLOB dodevoz_maze_files LIST_DIRECTORIES false CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/mazes/*)
set(dodevoz_maze_options)
foreach(maze IN LISTS dodevoz_maze_files)
  get_filename_component(name ${maze} NAME)
  list(APPEND dodevoz_maze_options "SHELL:--embed-file ${maze}@/mazes/${name}")
endforeach()

set(dodevoz_web_link_options
  -sASYNCIFY                   # every wait of the machine yields to the browser
  -sASYNCIFY_STACK_SIZE=65536  # room for the game's call stack while it waits
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sMODULARIZE -sEXPORT_ES6 -sEXPORT_NAME=createDodevoz  # a module the page imports, no globals
  "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString']")
target_link_options(dodevoz_web PRIVATE ${dodevoz_web_link_options} ${dodevoz_maze_options})

# The page's icons, drawn by the native icon tool with the game's own glyphs.
set(dodevoz_web_out ${CMAKE_BINARY_DIR}/web)
set(dodevoz_web_icons ${dodevoz_web_out}/icon-192.png ${dodevoz_web_out}/icon-512.png)
add_custom_command(
  OUTPUT ${dodevoz_web_icons}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dodevoz_web_out}
  COMMAND ${dodevoz_native_icon} 192 ${dodevoz_web_out}/icon-192.png
  COMMAND ${dodevoz_native_icon} 512 ${dodevoz_web_out}/icon-512.png
  DEPENDS dodevoz_native_tables ${dodevoz_native_icon}
  COMMENT "The page's icons"
  VERBATIM)

# The page, its stylesheet (which the guest page of a shared game uses too), its scripts, its
# offline copy and its manifest, stamped with the build they belong to.
set(dodevoz_page_files ${dodevoz_web_dir}/index.html ${dodevoz_web_dir}/page.css
    ${dodevoz_web_dir}/sw.js ${dodevoz_web_dir}/manifest.webmanifest ${dodevoz_page_modules})
set(dodevoz_page_outputs)
foreach(file ${dodevoz_page_files})
  get_filename_component(name ${file} NAME)
  list(APPEND dodevoz_page_outputs ${dodevoz_web_out}/${name})
endforeach()
add_custom_command(
  OUTPUT ${dodevoz_page_outputs}
  COMMAND ${CMAKE_COMMAND} -DWEB_DIR=${dodevoz_web_out} -DSOURCE_DIR=${dodevoz_web_dir}
          -P ${dodevoz_web_dir}/page_build.cmake
  DEPENDS dodevoz_web $<TARGET_FILE:dodevoz_web> ${dodevoz_web_icons} ${dodevoz_page_files}
          ${dodevoz_web_dir}/page_build.cmake
  COMMENT "The page, stamped with its build"
  VERBATIM)
add_custom_target(dodevoz_web_page ALL DEPENDS ${dodevoz_page_outputs})

# The computer player's cost in the browser (bench/web/), on the native benchmark's positions, as
# a page of its own in <build>/web-bench (bench/web/page_measure.mjs opens it). It links the web host
# like the page.
set(dodevoz_web_host_sources ${dodevoz_web_sources})
list(REMOVE_ITEM dodevoz_web_host_sources ${dodevoz_web_dir}/web_main.cpp)
add_executable(dodevoz_web_bench ${PROJECT_SOURCE_DIR}/bench/web/lookahead_bench.cpp
               ${dodevoz_web_host_sources})
target_link_libraries(dodevoz_web_bench PRIVATE dodevoz_shell dodevoz_pc)
target_include_directories(dodevoz_web_bench PRIVATE ${PROJECT_SOURCE_DIR}/src)
set_target_properties(dodevoz_web_bench PROPERTIES
  OUTPUT_NAME bench
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/web-bench)
target_link_options(dodevoz_web_bench PRIVATE ${dodevoz_web_link_options})
add_custom_command(TARGET dodevoz_web_bench POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/bench/web/bench.html
          ${dodevoz_page_modules} ${CMAKE_BINARY_DIR}/web-bench
  VERBATIM)

# The web build is compiled and linked at -O2 rather than the toolchain's Release -O3: the page's
# program and the bench, and every library they link.
function(dodevoz_web_optimise target)
  get_target_property(done ${target} DODEVOZ_WEB_OPTIMISED)
  if(done)
    return()
  endif()
  set_target_properties(${target} PROPERTIES DODEVOZ_WEB_OPTIMISED ON)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O2>)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_link_options(${target} PRIVATE $<$<CONFIG:Release>:-O2>)
  endif()
  get_target_property(libraries ${target} LINK_LIBRARIES)
  foreach(library IN LISTS libraries)
    if(TARGET ${library})
      dodevoz_web_optimise(${library})
    endif()
  endforeach()
endfunction()
dodevoz_web_optimise(dodevoz_web)
dodevoz_web_optimise(dodevoz_web_bench)

# Debian's emscripten runs its JavaScript optimiser with the system's node and finds the acorn
# parser among Debian's node modules. A node installed from elsewhere does not look there, so the
# link is run with that folder on NODE_PATH.
find_program(DODEVOZ_NODE node)
if(DODEVOZ_NODE AND EXISTS /usr/share/nodejs/acorn)
  execute_process(COMMAND ${DODEVOZ_NODE} -e "require('acorn')"
                  RESULT_VARIABLE dodevoz_acorn_missing OUTPUT_QUIET ERROR_QUIET)
  if(dodevoz_acorn_missing)
    set_property(TARGET dodevoz_web dodevoz_web_bench PROPERTY CXX_LINKER_LAUNCHER
                 ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
  endif()
endif()
