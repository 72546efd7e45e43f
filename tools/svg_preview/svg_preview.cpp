// svg_preview: rasterise one SVG with SDL2_image and save it as PNG.
// Usage: svg_preview IN.svg OUT.png [WIDTH]
// With WIDTH the picture is rendered at that width, keeping its proportions;
// without it, at the size given in the SVG file.
#include <SDL.h>
#include <SDL_image.h>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s IN.svg OUT.png [WIDTH]\n", argv[0]);
        return 2;
    }
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "IMG_Init: %s\n", IMG_GetError());
    }
    SDL_RWops* rw = SDL_RWFromFile(argv[1], "rb");
    if (!rw) {
        std::fprintf(stderr, "cannot open %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    SDL_Surface* surf = nullptr;
    if (argc == 4) {
        int width = std::atoi(argv[3]);
        if (width <= 0) {
            std::fprintf(stderr, "bad WIDTH %s\n", argv[3]);
            SDL_RWclose(rw);
            return 2;
        }
        // Height 0 lets SDL_image keep the proportions of the SVG.
        surf = IMG_LoadSizedSVG_RW(rw, width, 0);
        SDL_RWclose(rw);
    } else {
        surf = IMG_Load_RW(rw, 1);
    }
    if (!surf) {
        std::fprintf(stderr, "cannot load %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    if (IMG_SavePNG(surf, argv[2]) != 0) {
        std::fprintf(stderr, "cannot save %s: %s\n", argv[2], IMG_GetError());
        SDL_FreeSurface(surf);
        return 1;
    }
    std::printf("%s -> %s (%dx%d)\n", argv[1], argv[2], surf->w, surf->h);
    SDL_FreeSurface(surf);
    IMG_Quit();
    SDL_Quit();
    return 0;
}
