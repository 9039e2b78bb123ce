# Stamps the page in WEB_DIR with its build: a name made from the contents of every file the page
# is made of (its script, its program, its icons, and the page, offline copy and manifest from
# SOURCE_DIR), written into index.html and sw.js, so that a new build is a new page with a new
# offline cache, and an unchanged one keeps its name.
#   cmake -DWEB_DIR=... -DSOURCE_DIR=... -P page_build.cmake
set(parts)
foreach(file ${WEB_DIR}/dodevoz.js ${WEB_DIR}/dodevoz.wasm ${WEB_DIR}/icon-192.png
        ${WEB_DIR}/icon-512.png ${SOURCE_DIR}/index.html ${SOURCE_DIR}/sw.js
        ${SOURCE_DIR}/manifest.webmanifest)
  file(SHA256 ${file} hash)
  string(APPEND parts "${hash}\n")
endforeach()
string(SHA256 build "${parts}")
string(SUBSTRING ${build} 0 16 DODEVOZ_BUILD)

configure_file(${SOURCE_DIR}/index.html ${WEB_DIR}/index.html @ONLY)
configure_file(${SOURCE_DIR}/sw.js ${WEB_DIR}/sw.js @ONLY)
configure_file(${SOURCE_DIR}/manifest.webmanifest ${WEB_DIR}/manifest.webmanifest COPYONLY)
