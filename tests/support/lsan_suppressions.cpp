// Linked into every test program: the system's graphics stack keeps some memory until the process ends (the
// window tests open real windows); that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libGLX_mesa.so\nleak:swrast_dri.so\nleak:libLLVM\nleak:libX11.so\nleak:libxcb.so\nleak:libSDL2\n"
         "leak:libdbus\nleak:libglapi.so\n";
}
