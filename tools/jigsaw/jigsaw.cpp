// bramble-jigsaw: makes a jigsaw layout for a picture cut into a grid of
// square cells: one mask and one outline picture per piece (tabs and blanks
// on every inner edge), the drawing of all cut lines, and the layout asset
// that names them with every piece's offset from the picture's centre.
//
//   bramble-jigsaw LAYOUT_FILE OUT_ROOT RESOURCE_BASE
//
// LAYOUT_FILE holds "key value" lines: columns, rows, cell (pixels per cell
// side), seed; '#' starts a comment. Written under OUT_ROOT:
//   RESOURCE_BASE.jigsaw.json, RESOURCE_BASE/mask_<i>.png,
//   RESOURCE_BASE/border_<i>.png, RESOURCE_BASE/line.png
// Every piece picture is the cell plus a margin for the tabs on each side, so
// its centre is the cell's centre: a piece placed at its offset shows exactly
// its part of the picture.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace fs = std::filesystem;

namespace {

struct P {
  double x, y;
};
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator*(P a, double k) { return {a.x * k, a.y * k}; }

struct Layout {
  int columns = 0, rows = 0, cell = 0;
  unsigned seed = 1;
};

constexpr double kPi = 3.14159265358979323846;
// Tab shape in edge units: a neck from 0.4 to 0.6 and a round head; the
// highest point is HEAD_Y + HEAD_R above the edge. Symmetric about the middle, so
// the two pieces of an edge trace the same curve from either end.
constexpr double NECK_L = 0.40, NECK_R = 0.60, HEAD_R = 0.13, HEAD_Y = 0.16;
constexpr double MARGIN = 0.32;  // of a cell, each side of a piece picture

// Edge-local (t along, h across) points of a tab.
std::vector<P> TabShape() {
  std::vector<P> pts;
  pts.push_back({0, 0});
  pts.push_back({NECK_L, 0});
  const double neckY = HEAD_Y - std::sqrt(HEAD_R * HEAD_R - (0.5 - NECK_L) * (0.5 - NECK_L));
  pts.push_back({NECK_L, neckY});
  const double a0 = std::atan2(neckY - HEAD_Y, NECK_L - 0.5) + 2 * kPi;  // lower left, ~220°
  const double a1 = std::atan2(neckY - HEAD_Y, NECK_R - 0.5);           // lower right, ~-40°
  const int steps = 48;
  for (int i = 1; i < steps; ++i) {
    const double a = a0 + (a1 - a0) * i / steps;
    pts.push_back({0.5 + HEAD_R * std::cos(a), HEAD_Y + HEAD_R * std::sin(a)});
  }
  pts.push_back({NECK_R, neckY});
  pts.push_back({NECK_R, 0});
  pts.push_back({1, 0});
  return pts;
}

// Appends the edge from a to b (excluding b) bulging along `out` by k (+1 a tab, -1 a blank, 0 straight).
void AppendEdge(std::vector<P>& poly, P a, P b, P out, int k) {
  if (k == 0) {
    poly.push_back(a);
    return;
  }
  const double len = std::hypot(b.x - a.x, b.y - a.y);
  static const std::vector<P> tab = TabShape();
  for (std::size_t i = 0; i + 1 < tab.size(); ++i) poly.push_back(a + (b - a) * tab[i].x + out * (tab[i].y * len * k));
}

struct Grid {
  Layout l;
  // +1: the left (or upper) piece of the edge has the tab.
  std::vector<int> vertical;    // (columns-1) × rows
  std::vector<int> horizontal;  // columns × (rows-1)
  int V(int c, int r) const { return vertical[static_cast<std::size_t>(r * (l.columns - 1) + c)]; }
  int H(int c, int r) const { return horizontal[static_cast<std::size_t>(r * l.columns + c)]; }
};

Grid MakeGrid(const Layout& l) {
  Grid g{l, {}, {}};
  std::mt19937 rng(l.seed);
  for (int i = 0; i < (l.columns - 1) * l.rows; ++i) g.vertical.push_back((rng() & 1) ? 1 : -1);
  for (int i = 0; i < l.columns * (l.rows - 1); ++i) g.horizontal.push_back((rng() & 1) ? 1 : -1);
  return g;
}

// Outline of the piece in picture pixels (y down), clockwise on screen.
std::vector<P> PieceOutline(const Grid& g, int c, int r) {
  const double s = g.l.cell;
  const P tl{c * s, r * s}, tr{(c + 1) * s, r * s}, br{(c + 1) * s, (r + 1) * s}, bl{c * s, (r + 1) * s};
  std::vector<P> poly;
  AppendEdge(poly, tl, tr, {0, -1}, r > 0 ? -g.H(c, r - 1) : 0);
  AppendEdge(poly, tr, br, {1, 0}, c < g.l.columns - 1 ? g.V(c, r) : 0);
  AppendEdge(poly, br, bl, {0, 1}, r < g.l.rows - 1 ? g.H(c, r) : 0);
  AppendEdge(poly, bl, tl, {-1, 0}, c > 0 ? -g.V(c - 1, r) : 0);
  return poly;
}

struct Image {
  int w, h;
  std::vector<std::uint8_t> rgba;
  Image(int w_, int h_) : w(w_), h(h_), rgba(static_cast<std::size_t>(w_) * h_ * 4, 0) {}
  // Paints colour over what is there with coverage a (0..1).
  void blend(int x, int y, const std::uint8_t col[4], double a) {
    if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
    std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
    const double sa = col[3] / 255.0 * std::min(a, 1.0), da = p[3] / 255.0;
    const double oa = sa + da * (1 - sa);
    if (oa <= 0) return;
    for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>(std::lround((col[i] * sa + p[i] * da * (1 - sa)) / oa));
    p[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
  }
  void save(const fs::path& path) const {
    fs::create_directories(path.parent_path());
    if (!stbi_write_png(path.string().c_str(), w, h, 4, rgba.data(), w * 4))
      throw std::runtime_error("cannot write " + path.string());
  }
};

// Even-odd fill with 4 × 4 samples a pixel; `shift` moves the polygon into the image.
void Fill(Image& img, const std::vector<P>& poly, P shift, const std::uint8_t col[4]) {
  const int sub = 4;
  std::vector<double> xs;
  std::vector<double> cover(static_cast<std::size_t>(img.w), 0.0);
  for (int y = 0; y < img.h; ++y) {
    std::fill(cover.begin(), cover.end(), 0.0);
    for (int sy = 0; sy < sub; ++sy) {
      const double py = y + (sy + 0.5) / sub - shift.y;
      xs.clear();
      for (std::size_t i = 0; i < poly.size(); ++i) {
        const P a = poly[i], b = poly[(i + 1) % poly.size()];
        if ((a.y <= py) != (b.y <= py)) xs.push_back(a.x + (py - a.y) / (b.y - a.y) * (b.x - a.x) + shift.x);
      }
      std::sort(xs.begin(), xs.end());
      for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
        for (int sx = 0; sx < img.w * sub; ++sx) {
          const double px = (sx + 0.5) / sub;
          if (px >= xs[i] && px < xs[i + 1]) cover[static_cast<std::size_t>(sx / sub)] += 1.0 / (sub * sub);
        }
    }
    for (int x = 0; x < img.w; ++x) img.blend(x, y, col, cover[static_cast<std::size_t>(x)]);
  }
}

// Round-capped stroke of a polyline (closed when `closed`), antialiased.
void Stroke(Image& img, const std::vector<P>& line, bool closed, P shift, double width, const std::uint8_t col[4]) {
  std::vector<double> dist(static_cast<std::size_t>(img.w) * img.h, 1e9);
  const std::size_t n = closed ? line.size() : line.size() - 1;
  const double reach = width / 2 + 1.5;
  for (std::size_t i = 0; i < n; ++i) {
    const P a = line[i] + shift, b = line[(i + 1) % line.size()] + shift;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - reach)));
    const int x1 = std::min(img.w - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + reach)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - reach)));
    const int y1 = std::min(img.h - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + reach)));
    const P ab = b - a;
    const double ll = ab.x * ab.x + ab.y * ab.y;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const P p{x + 0.5, y + 0.5};
        double t = ll > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / ll : 0;
        t = std::clamp(t, 0.0, 1.0);
        const P q = a + ab * t;
        double& d = dist[static_cast<std::size_t>(y) * img.w + x];
        d = std::min(d, std::hypot(p.x - q.x, p.y - q.y));
      }
  }
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x)
      img.blend(x, y, col, std::clamp(width / 2 + 0.5 - dist[static_cast<std::size_t>(y) * img.w + x], 0.0, 1.0));
}

Layout ReadLayout(const fs::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  Layout l;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream ss(line);
    std::string key;
    long value = 0;
    if (!(ss >> key)) continue;
    if (!(ss >> value)) throw std::runtime_error(file.string() + ":" + std::to_string(lineNo) + ": " + key + " needs a number");
    if (key == "columns") l.columns = static_cast<int>(value);
    else if (key == "rows") l.rows = static_cast<int>(value);
    else if (key == "cell") l.cell = static_cast<int>(value);
    else if (key == "seed") l.seed = static_cast<unsigned>(value);
    else throw std::runtime_error(file.string() + ":" + std::to_string(lineNo) + ": unknown key " + key);
  }
  if (l.columns < 1 || l.rows < 1 || l.columns > 16 || l.rows > 16)
    throw std::runtime_error(file.string() + ": columns and rows must be 1..16");
  if (l.cell < 16 || l.cell > 1024) throw std::runtime_error(file.string() + ": cell must be 16..1024 pixels");
  return l;
}

bool SafeBase(const std::string& base) {
  if (base.empty() || base.front() == '/' || base.find('\\') != std::string::npos) return false;
  for (const auto& part : fs::path(base)) {
    const std::string s = part.string();
    if (s.empty() || s == "." || s == "..") return false;
  }
  return true;
}

void Write(const Layout& l, const fs::path& root, const std::string& base) {
  const Grid g = MakeGrid(l);
  const int W = l.columns * l.cell, Hh = l.rows * l.cell;
  const int margin = static_cast<int>(std::ceil(l.cell * MARGIN));
  const int side = l.cell + 2 * margin;
  const std::uint8_t white[4] = {255, 255, 255, 255};
  const std::uint8_t plum[4] = {0x4A, 0x3B, 0x52, 235};
  const std::uint8_t veil[4] = {255, 255, 255, 150};
  const std::uint8_t cut[4] = {0x4A, 0x3B, 0x52, 150};
  const double lineWidth = std::max(3.0, l.cell / 50.0);

  nlohmann::json doc;
  doc["puzzleImgPixelSize"] = {W, Hh};
  doc["piecesCount"] = {l.columns, l.rows};
  doc["puzzleLine"] = base + "/line";
  doc["piecesMask"] = nlohmann::json::array();
  doc["piecesBorder"] = nlohmann::json::array();
  doc["piecesOffset"] = nlohmann::json::array();

  Image lineImg(W, Hh);
  std::vector<P> whole{{0, 0}, {double(W), 0}, {double(W), double(Hh)}, {0, double(Hh)}};
  Fill(lineImg, whole, {0, 0}, veil);
  for (int i = 0; i < l.columns * l.rows; ++i) {
    const int c = i % l.columns, r = i / l.columns;
    const std::vector<P> poly = PieceOutline(g, c, r);
    const P shift{double(margin - c * l.cell), double(margin - r * l.cell)};
    Image mask(side, side);
    Fill(mask, poly, shift, white);
    const std::string maskName = base + "/mask_" + std::to_string(i);
    mask.save(root / (maskName + ".png"));
    Image border(side, side);
    Stroke(border, poly, true, shift, lineWidth, plum);
    const std::string borderName = base + "/border_" + std::to_string(i);
    border.save(root / (borderName + ".png"));
    Stroke(lineImg, poly, true, {0, 0}, lineWidth * 0.75, cut);
    doc["piecesMask"].push_back(maskName);
    doc["piecesBorder"].push_back(borderName);
    // Picture units (pixels ÷ 100), y up, from the picture's centre.
    doc["piecesOffset"].push_back({((c + 0.5) * l.cell - W / 2.0) / 100.0, (Hh / 2.0 - (r + 0.5) * l.cell) / 100.0});
  }
  lineImg.save(root / (base + "/line.png"));
  const fs::path json = root / (base + ".jigsaw.json");
  fs::create_directories(json.parent_path());
  const fs::path tmp = json.string() + ".tmp";
  {
    std::ofstream out(tmp);
    out << doc.dump(2) << "\n";
    if (!out) throw std::runtime_error("cannot write " + tmp.string());
  }
  fs::rename(tmp, json);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: bramble-jigsaw LAYOUT_FILE OUT_ROOT RESOURCE_BASE\n";
    return 2;
  }
  const std::string base = argv[3];
  if (!SafeBase(base)) {
    std::cerr << "bramble-jigsaw: resource base must be a relative path without '.' or '..': " << base << "\n";
    return 2;
  }
  try {
    Write(ReadLayout(argv[1]), argv[2], base);
  } catch (const std::exception& e) {
    std::cerr << "bramble-jigsaw: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
