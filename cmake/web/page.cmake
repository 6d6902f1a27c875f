# The page: vorn.html (from tools/browser/shell.html), vorn.js, vorn.wasm and vorn.data (the
# assets, the build-time textures and sounds of a native build, the interface font) in the
# build folder itself. The same vorn.js runs headless under node.
set(font_dir /usr/share/fonts/truetype/dejavu)
foreach(f ${PROJECT_SOURCE_DIR}/assets ${VORN_HOST_ASSETS}/textures ${VORN_HOST_ASSETS}/sounds ${font_dir}/DejaVuSans.ttf)
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "${f} is missing: tools/web builds the native tree first, tools/setup installs the font")
  endif()
endforeach()
set_target_properties(vorn PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_compile_definitions(vorn PRIVATE VORN_SOURCE_ASSETS="/assets")
target_link_options(vorn PRIVATE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sMINIFY_HTML=0  # Debian's emscripten 3.1.6 calls its HTML minifier wrongly
  -sEXPORTED_RUNTIME_METHODS=[UTF8ToString]
  --shell-file ${PROJECT_SOURCE_DIR}/tools/browser/shell.html
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${VORN_HOST_ASSETS}/textures@/generated/textures"
  "SHELL:--preload-file ${VORN_HOST_ASSETS}/sounds@/generated/sounds"
  "SHELL:--preload-file ${font_dir}/DejaVuSans.ttf@${font_dir}/DejaVuSans.ttf")
if(EXISTS ${font_dir}/DejaVuSans-Bold.ttf)
  target_link_options(vorn PRIVATE "SHELL:--preload-file ${font_dir}/DejaVuSans-Bold.ttf@${font_dir}/DejaVuSans-Bold.ttf")
endif()
set_property(TARGET vorn APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/tools/browser/shell.html)
