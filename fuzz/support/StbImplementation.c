// The stb code the engine uses, compiled with the fuzz build's instrumentation so
// that the sanitizers and the coverage reach into the decoders too.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>
