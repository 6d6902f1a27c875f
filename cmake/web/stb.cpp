// The stb implementations the engine uses, compiled into the web build.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG  // content images are PNG only
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>
