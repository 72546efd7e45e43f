/* Writes the pixels nanosvg draws for each SVG file named, at each size
 * asked for (the picture fitted into it, as the game asks SDL_image for
 * it), one after another on standard output. tools/web/build-deps.sh
 * builds it from SDL_image's nanosvg as it comes and as patched, and
 * refuses the patches when any pixel differs.
 *   nanosvg-same-pixels WxH[,WxH...] FILE.svg... > pixels */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#define SDLCALL
#define NANOSVG_IMPLEMENTATION
#include "nanosvg.h"
#define NANOSVGRAST_IMPLEMENTATION
#include "nanosvgrast.h"

static char* readAll(const char* path) {
  FILE* f = fopen(path, "rb");
  if (!f) return NULL;
  fseek(f, 0, SEEK_END);
  long n = ftell(f);
  rewind(f);
  char* s = malloc(n + 1);
  if (s && fread(s, 1, n, f) != (size_t)n) n = 0;
  if (s) s[n] = 0;
  fclose(f);
  return s;
}

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  NSVGrasterizer* r = nsvgCreateRasterizer();
  if (!r) return 2;
  for (int i = 2; i < argc; i++) {
    char* text = readAll(argv[i]);
    NSVGimage* image = text ? nsvgParse(text, "px", 96.0f) : NULL;  // parsing takes the text apart
    if (!image) {
      fprintf(stderr, "nanosvg-same-pixels: cannot read %s\n", argv[i]);
      return 1;
    }
    for (const char* size = argv[1]; size; size = strchr(size, ',') ? strchr(size, ',') + 1 : NULL) {
      int w = 0, h = 0;
      if (sscanf(size, "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) return 2;
      unsigned char* pixels = calloc((size_t)w * h, 4);
      if (!pixels) return 1;
      if (image->width > 0 && image->height > 0) {
        const float scale = fminf(w / image->width, h / image->height);
        nsvgRasterize(r, image, 0, 0, scale, pixels, w, h, w * 4);
      }
      fwrite(pixels, 4, (size_t)w * h, stdout);
      free(pixels);
    }
    nsvgDelete(image);
    free(text);
  }
  nsvgDeleteRasterizer(r);
  return fflush(stdout) == 0 ? 0 : 1;
}
