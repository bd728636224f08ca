// The engine's copies of stb's PNG writer (screenshots) and font rasteriser (the UI font atlas); stb_image
// lives in engine/assets/stb_image_impl.cpp. stb is on a system include path, so its own warnings stay out
// of ours.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
