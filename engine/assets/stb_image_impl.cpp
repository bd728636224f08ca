// The one translation unit that holds stb_image's code; everyone else includes <stb_image.h> plainly. stb is
// on a system include path, so its own warnings stay out of ours.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
