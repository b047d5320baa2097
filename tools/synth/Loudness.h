#pragma once
// Loudness of a mono sound as a listener hears it: K-weighted, gated mean
// power in 400 ms blocks (the broadcast loudness measure), in LUFS. Shared by
// the content build, which sets each sound to its category's level, and the
// content test, which checks the result.
#include <cstdint>
#include <string>
#include <vector>

namespace bramble::loudness {

// Integrated loudness of samples in [-1, 1] at the given rate. A sound
// shorter than one block is measured as a single block over its whole length.
// Silence reads as -70 or lower.
double integrated(const std::vector<float>& samples, int rate);

// Largest absolute sample, in dBFS (-inf for silence).
double peakDb(const std::vector<float>& samples);

// The loudness targets, read from the table of categories
// (content/Sound/loudness.txt): "<category> <LUFS> <resource prefix>...".
// A resource takes the category of its longest matching prefix.
struct Table {
  struct Row {
    std::string category;
    double target = 0;
    std::vector<std::string> prefixes;
  };
  std::vector<Row> rows;
  // Throws std::runtime_error naming the line on a malformed table.
  static Table read(const std::string& path);
  // The row for a resource name such as "Sound/Sfx/tap", or null.
  const Row* find(const std::string& resource) const;
};

}  // namespace bramble::loudness
