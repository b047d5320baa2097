/*
 * Measures how loud a sound is and looks up how loud it should be. The measurement runs the
 * samples through two filters, averages their squares over overlapping blocks, and then averages
 * the blocks that pass two gates. Separately, a text table is parsed into rows, and a resource
 * name is matched to one of them by prefix. The two halves share no state: the caller compares the
 * row's target with the measured value.
 */
#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace bramble::loudness {

namespace {

constexpr double kPi = 3.14159265358979323846;

// One second-order filter stage, with coefficients already divided by a0. z1 and z2 carry the
// signal's past between calls, so each stage needs its own object and must be fed the samples in
// order.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double z1 = 0, z2 = 0;
  double run(double x) {
    double y = b0 * x + z1;
    // Must come before the z2 update, as it needs the value z2 had after the previous sample.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The two K-weighting stages (a high shelf for the head, a high-pass for the
// low end), designed for any rate.
void kWeighting(int rate, Biquad& shelf, Biquad& highpass) {
  {
    const double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
    // The tangent makes up for the frequency warping of the bilinear transform, so the corner
    // stays at f0 whatever the rate.
    const double k = std::tan(kPi * f0 / rate);
    // The shelf's gain at the top end, about 1.585; at the low end its gain is 1.
    const double vh = std::pow(10.0, gain / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    shelf = {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
             2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
  }
  {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(kPi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    // The numerator sums to zero, so a constant offset in the sound dies away instead of counting
    // as loudness.
    highpass = {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
  }
}

// The -200 stands in for the logarithm of zero and lies below the gates, so silent blocks drop
// out.
double toLufs(double meanSquare) { return meanSquare > 0 ? -0.691 + 10.0 * std::log10(meanSquare) : -200.0; }

}  // namespace

double integrated(const std::vector<float>& samples, int rate) {
  if (samples.empty() || rate <= 0) return -200.0;
  Biquad shelf{}, highpass{};
  kWeighting(rate, shelf, highpass);
  std::vector<double> sq(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double y = highpass.run(shelf.run(samples[i]));
    sq[i] = y * y;
  }
  // At 48000 Hz a block is 19200 samples and the step 4800, so neighbours overlap by three
  // quarters. Two seconds of sound give 17 blocks.
  const std::size_t block = static_cast<std::size_t>(0.4 * rate);
  const std::size_t step = static_cast<std::size_t>(0.1 * rate);
  std::vector<double> blocks;
  if (sq.size() <= block) {
    double sum = 0;
    for (double v : sq) sum += v;
    blocks.push_back(sum / static_cast<double>(sq.size()));
  } else {
    // Running sums turn each block's total into one subtraction.
    std::vector<double> prefix(sq.size() + 1, 0.0);
    for (std::size_t i = 0; i < sq.size(); ++i) prefix[i + 1] = prefix[i] + sq[i];
    for (std::size_t s = 0; s + block <= sq.size(); s += step)
      blocks.push_back((prefix[s + block] - prefix[s]) / static_cast<double>(block));
  }
  auto gatedMean = [&](double gate) {
    double sum = 0;
    std::size_t n = 0;
    for (double z : blocks)
      if (toLufs(z) > gate) {
        sum += z;
        ++n;
      }
    return n ? sum / static_cast<double>(n) : 0.0;
  };
  // The first gate drops near-silence, the second whatever lies 10 below the mean of the rest.
  // With equal numbers of blocks at -20 and -50, the first mean is about -23, the gate falls at
  // -33, and the result is -20.
  const double absolute = gatedMean(-70.0);
  if (absolute <= 0) return -200.0;
  const double relative = toLufs(absolute) - 10.0;
  return toLufs(gatedMean(relative));
}

double peakDb(const std::vector<float>& samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak > 0 ? 20.0 * std::log10(peak) : -std::numeric_limits<double>::infinity();
}

Table Table::read(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  Table t;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    // A '#' starts a comment anywhere in the line, so no prefix can contain one.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream ls(line);
    Row row;
    if (!(ls >> row.category)) continue;
    std::string target;
    if (!(ls >> target)) throw std::runtime_error(path + ":" + std::to_string(lineNo) + ": no target");
    try {
      std::size_t used = 0;
      row.target = std::stod(target, &used);
      // stod stops quietly at the first character it cannot use; this turns away "-16dB", where it
      // used only 3 of 5. The catch below gives both kinds of failure the same message.
      if (used != target.size()) throw std::invalid_argument(target);
    } catch (const std::exception&) {
      throw std::runtime_error(path + ":" + std::to_string(lineNo) + ": bad target '" + target + "'");
    }
    for (std::string p; ls >> p;) row.prefixes.push_back(p);
    if (row.prefixes.empty()) throw std::runtime_error(path + ":" + std::to_string(lineNo) + ": no resources");
    t.rows.push_back(std::move(row));
  }
  return t;
}

// Prefixes are compared as plain text, and on equal length the earlier row wins. The pointer leads
// into rows, so it holds only while the table lives and its rows are unchanged.
const Table::Row* Table::find(const std::string& resource) const {
  const Row* best = nullptr;
  std::size_t bestLen = 0;
  for (const Row& r : rows)
    for (const std::string& p : r.prefixes)
      if (resource.compare(0, p.size(), p) == 0 && (best == nullptr || p.size() > bestLen)) {
        best = &r;
        bestLen = p.size();
      }
  return best;
}

}  // namespace bramble::loudness
