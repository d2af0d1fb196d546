# Gathers the web site: cmake -DSITE_DIR=... -DWEB_DIR=... -DGAME_JS=... -DASSETS_DIR=...
#   -DCONTENT_DIR=... -DICONS_DIR=... -P make_site.cmake
foreach(var SITE_DIR WEB_DIR GAME_JS ASSETS_DIR CONTENT_DIR ICONS_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "make_site.cmake needs -D${var}=...")
  endif()
endforeach()
get_filename_component(game_dir ${GAME_JS} DIRECTORY)
get_filename_component(game_name ${GAME_JS} NAME_WE)
set(icons ${ICONS_DIR}/icon-192.png ${ICONS_DIR}/icon-512.png ${ICONS_DIR}/icon-maskable-192.png
    ${ICONS_DIR}/icon-maskable-512.png)
foreach(needed ${GAME_JS} ${game_dir}/${game_name}.wasm ${ASSETS_DIR}/UI/sprites.png ${icons})
  if(NOT EXISTS ${needed})
    message(FATAL_ERROR "the site cannot be gathered: ${needed} is missing")
  endif()
endforeach()

set(theme_colour "#0b2a45")

file(REMOVE_RECURSE ${SITE_DIR})
file(MAKE_DIRECTORY ${SITE_DIR})
file(COPY ${WEB_DIR}/index.html ${WEB_DIR}/style.css ${WEB_DIR}/page.js ${GAME_JS} ${game_dir}/${game_name}.wasm
     DESTINATION ${SITE_DIR})
file(COPY ${icons} DESTINATION ${SITE_DIR}/icons)
file(COPY ${ASSETS_DIR}/ DESTINATION ${SITE_DIR}/assets)
file(COPY ${CONTENT_DIR}/ DESTINATION ${SITE_DIR}/content PATTERN "*.md" EXCLUDE)
set(THEME_COLOUR ${theme_colour})
configure_file(${WEB_DIR}/manifest.webmanifest.in ${SITE_DIR}/manifest.webmanifest @ONLY)

# Every file of the site but the two written below, and their contents' hash as its version.
file(GLOB_RECURSE site_files RELATIVE ${SITE_DIR} ${SITE_DIR}/*)
list(SORT site_files)
set(hashes "")
foreach(file ${site_files})
  file(SHA256 ${SITE_DIR}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 SITE_VERSION)

# What the game reads from its file system, the content and the assets in a fixed order, with
# their sizes (the page's progress bar) and the version (the offline copy's name).
file(GLOB_RECURSE game_files RELATIVE ${SITE_DIR} ${SITE_DIR}/assets/* ${SITE_DIR}/content/*)
list(SORT game_files)
set(json "")
foreach(file ${game_files})
  file(SIZE ${SITE_DIR}/${file} size)
  string(APPEND json "[\"${file}\",${size}],")
endforeach()
string(REGEX REPLACE ",$" "" json "${json}")
file(SIZE ${game_dir}/${game_name}.wasm wasm_size)
file(WRITE ${SITE_DIR}/files.json "{\"version\":\"${SITE_VERSION}\",\"wasm\":${wasm_size},\"files\":[${json}]}\n")

# Every file of the site for the service worker.
set(json "\"./\"")
foreach(file ${site_files} files.json)
  string(APPEND json ",\"${file}\"")
endforeach()
set(SITE_FILES "[${json}]")
configure_file(${WEB_DIR}/sw.js.in ${SITE_DIR}/sw.js @ONLY)
list(LENGTH site_files count)
message(STATUS "Web site: ${count} files, files.json and sw.js, version ${SITE_VERSION}")
