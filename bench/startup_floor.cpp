// The start-up floor: a bare SDL2 program that makes the app's headless
// drawing target (a 1280 x 720 off-screen surface with the software
// renderer), loads the given pictures as textures, draws each once, presents
// one frame and prints the wall clock, as `bramblecove --quit-in-lobby` does.
// usage: bench_startup_floor PICTURE.png...
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <ctime>
#include <vector>

int main(int argc, char** argv) {
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
  if (!r) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return 1;
  }
  std::vector<SDL_Texture*> textures;
  for (int i = 1; i < argc; ++i) {
    SDL_Surface* loaded = IMG_Load(argv[i]);
    if (!loaded) continue;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) continue;
    if (SDL_Texture* t = SDL_CreateTextureFromSurface(r, rgba)) textures.push_back(t);
    SDL_FreeSurface(rgba);
  }
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  for (SDL_Texture* t : textures) SDL_RenderCopy(r, t, nullptr, nullptr);
  SDL_RenderPresent(r);
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::printf("startup: floor frame drawn at unix_ns %lld (%zu pictures)\n",
              static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, textures.size());
  return 0;
}
