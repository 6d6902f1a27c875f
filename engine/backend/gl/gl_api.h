#pragma once
// The one GL header of the renderer: epoxy on the desktop, the OpenGL ES 3 header on the web
// (WebGL2). The renderer keeps to the calls both have.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
