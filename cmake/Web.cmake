# Web.cmake -- the browser build's outside libraries (the sysroot scripts/build-web makes) and the page target:
# quillbox.js/.wasm with the resources preloaded and the sounds' package (scripts/build-web then writes our
# own page beside them). Included by the top CMakeLists.
#
# The game library is linked statically into the one module rather than loaded as a side module: a main module
# that can load side modules must export every libc and C++ symbol, which makes the download several times
# larger and keeps the linker from dropping unused code, while the four entry points stay the only calls
# the shell makes into the games either way.

set(QB_WEB_SYSROOT "" CACHE PATH "the web sysroot (scripts/build-web makes it)")
set(QB_WEB_RESOURCES "" CACHE PATH "the resources folder of a desktop build, preloaded into the page")
if(NOT IS_DIRECTORY "${QB_WEB_SYSROOT}/lib" OR NOT IS_DIRECTORY "${QB_WEB_RESOURCES}")
  message(FATAL_ERROR "the web build needs -DQB_WEB_SYSROOT=DIR and -DQB_WEB_RESOURCES=DIR (scripts/build-web sets both)")
endif()

# qb_web_import(name libraries...): an imported target of sysroot archives, in link order.
function(qb_web_import name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(archives)
  foreach(lib ${ARGN})
    list(APPEND archives ${QB_WEB_SYSROOT}/lib/lib${lib}.a)
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${QB_WEB_SYSROOT}/include;${QB_WEB_SYSROOT}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${archives}")
endfunction()

qb_web_import(qb_web_sdl2 SDL2_ttf SDL2_image SDL2 freetype png16 z)
qb_web_import(qb_web_sqlite sqlite3)
set(QB_PLATFORM_LIBS qb_web_sdl2 qb_web_sqlite)
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/src/platform/web/include)
# The shim above is what makes the compiler's deprecation note about std::experimental moot.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# qb_web_page(target): the target's .js and .wasm with the preloaded resources; scripts/web-hash-names writes the
# page beside them.
function(qb_web_page target)
  # SDL's audio calls these helpers of emscripten's library, which only its own port asks for; a file, as the
  # names start with "$", which the makefile's shell would take.
  file(WRITE ${CMAKE_BINARY_DIR}/web-library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  # Whole: each game registers itself from a static initialiser, which nothing else refers to.
  target_link_libraries(${target} PRIVATE -Wl,--whole-archive $<TARGET_FILE:dozadud> -Wl,--no-whole-archive)
  add_dependencies(${target} dozadud)
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sFETCH=1 -sENVIRONMENT=web -lidbfs.js
    -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,UTF8ToString,ccall -sMAX_WEBGL_VERSION=2
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.json
    --preload-file ${QB_WEB_RESOURCES}@/resources
    # The resources folder is also the desktop build's CMake folder for resources/: its files stay out. So do
    # the sounds (their own package, below) and the monospaced font, which only the desktop asset tool reads.
    "--exclude-file=*/CMakeFiles" "--exclude-file=*/Makefile" "--exclude-file=*.cmake" "--exclude-file=*.files"
    "--exclude-file=*/Sounds" "--exclude-file=*/DejaVuSansMono.ttf")
  # The sounds are more than half of the resources and no first frame needs them: the page fetches this second
  # package once the first frame is up, and the app takes the clips from then on.
  file(GLOB sounds CONFIGURE_DEPENDS ${QB_WEB_RESOURCES}/Sounds/*)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/quillbox-sounds.data ${CMAKE_BINARY_DIR}/quillbox-sounds.js
    COMMAND ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager quillbox-sounds.data
      --preload ${QB_WEB_RESOURCES}/Sounds@/resources/Sounds --js-output=quillbox-sounds.js
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR} DEPENDS ${sounds} VERBATIM)
  add_custom_target(${target}_sounds DEPENDS ${CMAKE_BINARY_DIR}/quillbox-sounds.data)
  add_dependencies(${target} ${target}_sounds)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
endfunction()

# The browser bench's floor page (bench/web), built with the same toolchain, sysroot and options as the app but
# only when asked for (bench/web/beside_floor.sh does), into floor/ beside the app's files.
add_executable(qb_web_floor EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/web/floor.cpp)
target_link_libraries(qb_web_floor PRIVATE qb_web_sdl2)
target_link_options(qb_web_floor PRIVATE -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sMAX_WEBGL_VERSION=2)
set_target_properties(qb_web_floor PROPERTIES OUTPUT_NAME floor SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/floor)
add_custom_command(TARGET qb_web_floor POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/bench/web/floor.html ${CMAKE_SOURCE_DIR}/bench/web/floor-page.js
    ${CMAKE_BINARY_DIR}/floor/ VERBATIM)
