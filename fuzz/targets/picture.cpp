// Decoding downloaded picture bytes with the shipped size cap: a picture no
// larger than the cap, or a refusal with a reason.
#include <SDL.h>

#include "fuzz/FuzzSupport.h"
#include "modules/server/WebPicture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::quietLog();
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr int kMaxSide = 4096;  // the shipped setting
  std::string why;
  Nuvra::Module::Server::Texture t = Nuvra::Module::Server::DecodePicture(fuzzsupport::asText(data, size), kMaxSide, &why);
  if (t) {
    if (t->width() <= 0 || t->height() <= 0 || t->width() > kMaxSide || t->height() > kMaxSide) __builtin_trap();
    if (t->pixels().size() != static_cast<std::size_t>(t->width()) * t->height() * 4) __builtin_trap();
  } else if (why.empty()) {
    __builtin_trap();  // a refusal always says why
  }
  return 0;
}
