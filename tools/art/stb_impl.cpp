// The generator's own copies of stb's PNG writer and font rasteriser (the engine links its own stb_image).
// stb is on a system include path, so its own warnings stay out of ours.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
