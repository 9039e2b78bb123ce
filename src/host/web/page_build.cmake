# Stamps the page in WEB_DIR with its build: a name made from the contents of every file the page
# is made of (its program, its icons, and the page, its stylesheet, scripts, offline copy and
# manifest from SOURCE_DIR), written into index.html and sw.js, so that a new build is a new page
# with a new offline cache, and an unchanged one keeps its name. The page's stylesheet and scripts
# (every .js of SOURCE_DIR but sw.js) are copied beside the program; index.html fetches the
# stylesheet, and its import map each script and the program, under the build's name.
#   cmake -DWEB_DIR=... -DSOURCE_DIR=... -P page_build.cmake
file(GLOB modules RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.js)
list(REMOVE_ITEM modules sw.js)
list(SORT modules)

set(parts)
foreach(file ${WEB_DIR}/dodevoz.js ${WEB_DIR}/dodevoz.wasm ${WEB_DIR}/icon-192.png
        ${WEB_DIR}/icon-512.png ${SOURCE_DIR}/index.html ${SOURCE_DIR}/page.css ${SOURCE_DIR}/sw.js
        ${SOURCE_DIR}/manifest.webmanifest)
  file(SHA256 ${file} hash)
  string(APPEND parts "${hash}\n")
endforeach()
foreach(module ${modules})
  file(SHA256 ${SOURCE_DIR}/${module} hash)
  string(APPEND parts "${module} ${hash}\n")
endforeach()
string(SHA256 build "${parts}")
string(SUBSTRING ${build} 0 16 DODEVOZ_BUILD)

# The import map's entries ("./web_page.js": "./web_page.js?v=BUILD") and the list of scripts for
# the offline copy.
set(entries "\"./dodevoz.js\": \"./dodevoz.js?v=${DODEVOZ_BUILD}\"")
foreach(module ${modules})
  string(APPEND entries ",\n    \"./${module}\": \"./${module}?v=${DODEVOZ_BUILD}\"")
  configure_file(${SOURCE_DIR}/${module} ${WEB_DIR}/${module} COPYONLY)
endforeach()
set(DODEVOZ_IMPORT_MAP "{\n  \"imports\": {\n    ${entries}\n  }\n}")
string(JOIN " " DODEVOZ_PAGE_MODULES ${modules})

configure_file(${SOURCE_DIR}/index.html ${WEB_DIR}/index.html @ONLY)
configure_file(${SOURCE_DIR}/sw.js ${WEB_DIR}/sw.js @ONLY)
configure_file(${SOURCE_DIR}/page.css ${WEB_DIR}/page.css COPYONLY)
configure_file(${SOURCE_DIR}/manifest.webmanifest ${WEB_DIR}/manifest.webmanifest COPYONLY)
