# NuvikWeb: the build for the web browser, with Emscripten (emcmake cmake).
# Main runs on a pthread beside the page's event loop (PROXY_TO_PTHREAD), so
# blocking calls stay blocking; every object is built with threads and with
# exceptions, which Emscripten leaves out unless asked.
set(NUVIK_WEB ON)
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
add_compile_options(-pthread -fexceptions)
add_link_options(-pthread -fexceptions)

# Cached, as the other settings the page function reads, so that a program's
# own project that adds Nuvik's as a subfolder (the template) sees them too.
set(NUVIK_WEB_PAGE_DIR ${PROJECT_SOURCE_DIR}/lib/shell/web CACHE INTERNAL "")
# The fonts the page packs: the families the desktop draws with and its aliases
# map to (DejaVu, Liberation), upright and bold.
set(NUVIK_WEB_FONT_DIRS /usr/share/fonts/truetype/dejavu /usr/share/fonts/truetype/liberation
  CACHE STRING "Folders whose TrueType fonts web pages pack")
set(NUVIK_WEB_FONTS
  DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSans-Oblique.ttf DejaVuSans-BoldOblique.ttf
  DejaVuSansMono.ttf DejaVuSansMono-Bold.ttf DejaVuSerif.ttf DejaVuSerif-Bold.ttf
  LiberationSans-Regular.ttf LiberationSans-Bold.ttf LiberationSans-Italic.ttf
  LiberationSans-BoldItalic.ttf LiberationSerif-Regular.ttf LiberationSerif-Bold.ttf
  LiberationMono-Regular.ttf LiberationMono-Bold.ttf CACHE INTERNAL "")

# The functions the page's script calls on the browser's main thread.
set(NUVIK_WEB_EXPORTS _main _malloc _free _nuvik_web_mouse _nuvik_web_key _nuvik_web_focus_lost
  _nuvik_web_timer_ticked _nuvik_web_console_line _nuvik_web_console_end
  _nuvik_web_sound_ended)
list(JOIN NUVIK_WEB_EXPORTS "," exports)
set(NUVIK_WEB_EXPORT_LIST ${exports} CACHE INTERNAL "")

# A web back end's target: its calls into the page's script (EM_ASM) name
# their arguments $0, $1, ...
function(nuvik_web_backend target)
  target_compile_options(${target} PRIVATE -Wno-dollar-in-identifier-extension
    -Wno-gnu-zero-variadic-macro-arguments)
endfunction()

# nuvik_web_page(target [FILES file...] [FOLDERS folder...] [FONTS file...]):
# makes the program `target` a page, target.html beside its .js, .wasm and
# .data, packing the FILES at the top of its file system (the program's
# working directory), each of the FOLDERS that exists (images/, Sounds/)
# under its own name, and the FONTS (by default NUVIK_WEB_FONTS) in /fonts.
function(nuvik_web_page target)
  cmake_parse_arguments(ARG "" "" "FILES;FOLDERS;FONTS" ${ARGN})
  if(NOT ARG_FONTS)
    set(ARG_FONTS ${NUVIK_WEB_FONTS})
  endif()
  set_target_properties(${target} PROPERTIES SUFFIX .html)
  # The program's own objects too, when its project is not Nuvik's.
  target_compile_options(${target} PRIVATE -pthread -fexceptions)
  target_link_options(${target} PRIVATE -pthread -fexceptions)
  set(packed "")
  # A changed, added or removed file packs the page again.
  set(packed_files ${ARG_FILES})
  foreach(file ${ARG_FILES})
    get_filename_component(name ${file} NAME)
    list(APPEND packed "SHELL:--preload-file ${file}@/${name}")
  endforeach()
  foreach(folder ${ARG_FOLDERS})
    if(IS_DIRECTORY ${folder})
      get_filename_component(name ${folder} NAME)
      list(APPEND packed "SHELL:--preload-file ${folder}@/${name}")
      file(GLOB_RECURSE folder_files CONFIGURE_DEPENDS ${folder}/*)
      list(APPEND packed_files ${folder_files})
    endif()
  endforeach()
  foreach(font ${ARG_FONTS})
    foreach(dir ${NUVIK_WEB_FONT_DIRS})
      if(EXISTS ${dir}/${font})
        list(APPEND packed "SHELL:--preload-file ${dir}/${font}@/fonts/${font}")
        break()
      endif()
    endforeach()
  endforeach()
  target_link_options(${target} PRIVATE
    -sPROXY_TO_PTHREAD -sEXIT_RUNTIME -sMINIFY_HTML=0
    # Fixed: growing memory shared with threads slows every access from the script.
    -sINITIAL_MEMORY=128MB -sPTHREAD_POOL_SIZE=2 -sEXPORTED_FUNCTIONS=${NUVIK_WEB_EXPORT_LIST}
    # Function names in the stacks the browser reports for a trap.
    --profiling-funcs
    "SHELL:--shell-file ${NUVIK_WEB_PAGE_DIR}/nuvik-page.html"
    "SHELL:--pre-js ${NUVIK_WEB_PAGE_DIR}/nuvik-page.js"
    ${packed})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${NUVIK_WEB_PAGE_DIR}/nuvik-page.html ${NUVIK_WEB_PAGE_DIR}/nuvik-page.js ${packed_files})
endfunction()
