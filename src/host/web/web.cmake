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

# The page. -O2 as the whole web build is compiled.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")

set(dodevoz_web_dir ${PROJECT_SOURCE_DIR}/src/host/web)
file(GLOB dodevoz_web_sources CONFIGURE_DEPENDS ${dodevoz_web_dir}/*.cpp)
add_executable(dodevoz_web ${dodevoz_web_sources})
target_link_libraries(dodevoz_web PRIVATE dodevoz_shell dodevoz_pc)
target_include_directories(dodevoz_web PRIVATE ${PROJECT_SOURCE_DIR}/src)
set_target_properties(dodevoz_web PROPERTIES
  OUTPUT_NAME dodevoz
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/web
  LINK_DEPENDS "${dodevoz_web_dir}/web_page.js;${dodevoz_web_dir}/saved_mazes.js;${dodevoz_web_dir}/touch_input.js;${dodevoz_web_dir}/onscreen_keys.js")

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
  "SHELL:--pre-js ${dodevoz_web_dir}/web_page.js")
# The mazes the player saves, kept in the browser's storage; the page's controls for touch
# screens: the finger as the mouse, and the on-screen keys.
set(dodevoz_page_scripts
  "SHELL:--pre-js ${dodevoz_web_dir}/saved_mazes.js"
  "SHELL:--pre-js ${dodevoz_web_dir}/touch_input.js"
  "SHELL:--pre-js ${dodevoz_web_dir}/onscreen_keys.js")
target_link_options(dodevoz_web PRIVATE ${dodevoz_web_link_options} ${dodevoz_page_scripts}
                    ${dodevoz_maze_options})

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

# The page, its offline copy and its manifest, stamped with the build they belong to.
set(dodevoz_page_files ${dodevoz_web_dir}/index.html ${dodevoz_web_dir}/sw.js
    ${dodevoz_web_dir}/manifest.webmanifest)
add_custom_command(
  OUTPUT ${dodevoz_web_out}/index.html ${dodevoz_web_out}/sw.js ${dodevoz_web_out}/manifest.webmanifest
  COMMAND ${CMAKE_COMMAND} -DWEB_DIR=${dodevoz_web_out} -DSOURCE_DIR=${dodevoz_web_dir}
          -P ${dodevoz_web_dir}/page_build.cmake
  DEPENDS dodevoz_web $<TARGET_FILE:dodevoz_web> ${dodevoz_web_icons} ${dodevoz_page_files}
          ${dodevoz_web_dir}/page_build.cmake
  COMMENT "The page, stamped with its build"
  VERBATIM)
add_custom_target(dodevoz_web_page ALL
  DEPENDS ${dodevoz_web_out}/index.html ${dodevoz_web_out}/sw.js ${dodevoz_web_out}/manifest.webmanifest)

# The computer player's cost in the browser (bench/web/), on the native benchmark's positions, as
# a page of its own in <build>/web-bench (tests/web/measure.mjs opens it). It links the web host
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
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/web-bench
  LINK_DEPENDS ${dodevoz_web_dir}/web_page.js)
target_link_options(dodevoz_web_bench PRIVATE ${dodevoz_web_link_options})
add_custom_command(TARGET dodevoz_web_bench POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/bench/web/bench.html
          ${CMAKE_BINARY_DIR}/web-bench/bench.html
  VERBATIM)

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
