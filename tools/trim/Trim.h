#pragma once
// Crops a rendered picture to the pixels it shows, for the content build.
#include <filesystem>

namespace bramble_trim {

// Where the kept pixels sit in the whole picture (y counted from the top row).
struct Placement {
  int canvasW = 0, canvasH = 0;
  int x = 0, y = 0, w = 0, h = 0;
  bool cropped() const { return w != canvasW || h != canvasH; }
};

// Transparent pixels kept around what a picture shows, so filtering at the
// edge of the kept part samples the same neighbours as in the whole picture.
constexpr int kMargin = 2;

// Reads the PNG `whole` and writes `out`: its pixels inside the box of every
// pixel that is not fully transparent, grown by kMargin on every side, and
// beside it `out` with the extension ".picture.json" giving the whole
// picture's size ("canvas") and where the kept pixels go ("offset"). A
// picture that would lose nothing is copied as it is, with no such file (a
// stale one is removed). Throws std::runtime_error.
Placement cropPicture(const std::filesystem::path& whole, const std::filesystem::path& out);

}  // namespace bramble_trim
