// Makes the frames of a clip from one SVG picture and a motion: each frame is
// the picture under a transform (squash, hop, sway...), rasterised with
// rsvg-convert. Writes <out>/<i>.png and <out>.clip.json listing them.
//
//   bramble-clipgen <in.motion> <content root> <gen root> <rel path without extension>
//
// Motion file, one statement a line:
//   source <svg path relative to the content root>
//   frames <N>        fps <F>        loop true|false
//   motion idle|hop|dance|wave|walk|wobble|spin|pulse|still <amount>
//   part <id> <how> ...  moves one group of the picture (<g id="id">, written
//                        without a transform of its own) on every frame:
//     part <id> rotate <deg> <px> <py>            held turned by deg about (px, py)
//     part <id> swing <deg> <px> <py> [phase]     to and fro by deg, once a loop
//                                                  (phase in loops, 0..1)
//     part <id> turn <turns> <px> <py>            round and round, turns a loop
//     part <id> bump <deg> <px> <py>              turned by deg and back, over the
//                                                  frames (first and last at rest)
//     part <id> shift <dx> <dy> [phase]           to and fro by (dx, dy), once a loop
//     part <id> scale <sx> <sy> <px> <py>         held scaled about (px, py)
//     part <id> show <first> <last>               drawn only on frames first..last
//                                                  (several lines: on any of them)
//     part <id> hide <first> <last>               not drawn on frames first..last
//   Points are in the picture's own units (its viewBox).
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {
constexpr double kPi = 3.14159265358979323846;

struct Part {
  std::string id, how;
  double a = 0, b = 0, c = 0, d = 0, phase = 0;
};

struct Motion {
  std::string source, kind = "idle";
  int frames = 12;
  double fps = 12, amount = 0.05;
  bool loop = true;
  std::vector<Part> parts;
};

Part readPart(std::istringstream& ls) {
  Part p;
  if (!(ls >> p.id >> p.how)) throw std::runtime_error("part needs an id and a movement");
  auto need = [&ls, &p](double& v) {
    if (!(ls >> v)) throw std::runtime_error("part " + p.id + ": " + p.how + " lacks a number");
  };
  if (p.how == "rotate" || p.how == "turn" || p.how == "bump") {
    need(p.a), need(p.b), need(p.c);
  } else if (p.how == "swing") {
    need(p.a), need(p.b), need(p.c);
    ls >> p.phase;
  } else if (p.how == "shift") {
    need(p.a), need(p.b);
    ls >> p.phase;
  } else if (p.how == "scale") {
    need(p.a), need(p.b), need(p.c), need(p.d);
  } else if (p.how == "show" || p.how == "hide") {
    need(p.a), need(p.b);
  } else {
    throw std::runtime_error("part " + p.id + ": unknown movement " + p.how);
  }
  return p;
}

// Where the opening tag of <g id="id"> ends its name, so attributes can follow.
std::size_t partTag(const std::string& body, const std::string& id) {
  const std::string key = "<g id=\"" + id + "\"";
  const auto at = body.find(key);
  if (at == std::string::npos) throw std::runtime_error("no <g id=\"" + id + "\"> in the picture");
  const auto end = body.find('>', at);
  if (body.substr(at, end - at).find("transform=") != std::string::npos)
    throw std::runtime_error("part " + id + " has a transform of its own");
  return at + key.size();
}

// The picture with each part moved (or hidden) as it stands on frame i.
std::string posedBody(const std::string& body, const Motion& m, int i) {
  if (m.parts.empty()) return body;
  const double t = m.frames > 0 ? static_cast<double>(i) / m.frames : 0;
  std::string out = body;
  for (const Part& p : m.parts) {
    char attr[200] = "";
    const double wave = std::sin(2 * kPi * (t + p.phase));
    if (p.how == "rotate") std::snprintf(attr, sizeof attr, " transform=\"rotate(%.3f %.2f %.2f)\"", p.a, p.b, p.c);
    else if (p.how == "swing") std::snprintf(attr, sizeof attr, " transform=\"rotate(%.3f %.2f %.2f)\"", p.a * wave, p.b, p.c);
    else if (p.how == "bump") {
      const double u = m.frames > 1 ? static_cast<double>(i) / (m.frames - 1) : 0;
      std::snprintf(attr, sizeof attr, " transform=\"rotate(%.3f %.2f %.2f)\"", p.a * std::sin(kPi * u), p.b, p.c);
    } else if (p.how == "turn") std::snprintf(attr, sizeof attr, " transform=\"rotate(%.3f %.2f %.2f)\"", 360 * p.a * t, p.b, p.c);
    else if (p.how == "shift") std::snprintf(attr, sizeof attr, " transform=\"translate(%.3f %.3f)\"", p.a * wave, p.b * wave);
    else if (p.how == "scale")
      std::snprintf(attr, sizeof attr, " transform=\"translate(%.2f %.2f) scale(%.4f %.4f) translate(%.2f %.2f)\"", p.c, p.d, p.a,
                    p.b, -p.c, -p.d);
    else {
      // Drawn on the frames of any of its "show" lines (else as the picture has
      // it: a part may be hidden in the picture itself), never on those of a "hide".
      bool any = false, shown = false, hiddenHere = false, seen = false;
      for (const Part& q : m.parts) {
        if (q.id != p.id || (q.how != "show" && q.how != "hide")) continue;
        if (&q < &p) seen = true;  // settled by an earlier line of this part
        const bool inside = i >= q.a && i <= q.b;
        if (q.how == "show") any = true, shown = shown || inside;
        else hiddenHere = hiddenHere || inside;
      }
      if (seen) continue;
      const auto at = partTag(out, p.id);
      const auto hidden = out.substr(at, out.find('>', at) - at).find(" display=\"none\"");
      const bool drawn = (any ? shown : hidden == std::string::npos) && !hiddenHere;
      if (drawn && hidden != std::string::npos) out.erase(at + hidden, 15);
      if (drawn || hidden != std::string::npos) continue;
      std::snprintf(attr, sizeof attr, " display=\"none\"");
    }
    out.insert(partTag(out, p.id), attr);
  }
  return out;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

double attr(const std::string& tag, const std::string& name) {
  auto p = tag.find(" " + name + "=\"");
  if (p == std::string::npos) throw std::runtime_error("svg without " + name);
  return std::stod(tag.substr(p + name.size() + 3));
}

// The picture's own coordinates mapped onto its width and height: a body
// drawn in a viewBox that starts elsewhere or has another size lands where
// the picture shows it.
std::string viewBoxTransform(const std::string& tag, double w, double h) {
  auto p = tag.find(" viewBox=\"");
  if (p == std::string::npos) return "";
  std::istringstream in(tag.substr(p + 10));
  double x = 0, y = 0, vw = 0, vh = 0;
  char sep = 0;
  if (!(in >> x)) return "";
  if (in.peek() == ',') in >> sep;
  in >> y;
  if (in.peek() == ',') in >> sep;
  in >> vw;
  if (in.peek() == ',') in >> sep;
  in >> vh;
  if (!in || vw <= 0 || vh <= 0) throw std::runtime_error("svg with an unreadable viewBox");
  if (x == 0 && y == 0 && vw == w && vh == h) return "";
  char t[160];
  std::snprintf(t, sizeof t, "scale(%.6f %.6f) translate(%.4f %.4f)", w / vw, h / vh, -x, -y);
  return t;
}

// Runs a program by argument vector, never through a shell.
int run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Pose {
  double dx = 0, dy = 0, rot = 0, sx = 1, sy = 1;
};

Pose poseAt(const Motion& m, int i, double w, double h) {
  double t = m.frames > 0 ? static_cast<double>(i) / m.frames : 0;  // 0..1 over the loop
  double s = std::sin(2 * kPi * t);
  double a = m.amount;
  Pose p;
  if (m.kind == "idle") {
    p.sy = 1 + a * s;
    p.sx = 1 - a * 0.5 * s;
  } else if (m.kind == "hop") {
    double up = std::sin(kPi * t);  // one hop per loop
    p.dy = -a * h * up;
    double squash = t < 0.12 || t > 0.88 ? 0.08 : 0;
    p.sy = 1 - squash + 0.04 * up;
    p.sx = 1 + squash - 0.03 * up;
  } else if (m.kind == "dance") {
    p.rot = a * 100 * s;
    p.dx = a * w * s;
    p.dy = -std::fabs(std::sin(2 * kPi * t * 2)) * a * h * 0.6;
  } else if (m.kind == "wave") {
    p.rot = a * 60 * s;
  } else if (m.kind == "walk") {
    p.dy = -std::fabs(std::sin(2 * kPi * t)) * a * h;
    p.rot = a * 40 * std::sin(2 * kPi * t);
  } else if (m.kind == "wobble") {
    p.rot = a * 100 * std::sin(2 * kPi * t * 2) * (1 - t);
  } else if (m.kind == "spin") {
    p.rot = 360 * t;
  } else if (m.kind == "pulse") {
    p.sx = p.sy = 1 + a * s;
  } else if (m.kind != "still") {
    throw std::runtime_error("unknown motion " + m.kind);
  }
  return p;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: bramble-clipgen <in.motion> <content root> <gen root> <rel path>\n";
    return 2;
  }
  try {
    Motion m;
    {
      std::ifstream in(argv[1]);
      if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
      std::string line;
      while (std::getline(in, line)) {
        auto hash = line.find('#');
        if (hash != std::string::npos) line = line.substr(0, hash);
        std::istringstream ls(line);
        std::string k;
        if (!(ls >> k)) continue;
        if (k == "source") ls >> m.source;
        else if (k == "frames") ls >> m.frames;
        else if (k == "fps") ls >> m.fps;
        else if (k == "loop") { std::string v; ls >> v; m.loop = v == "true"; }
        else if (k == "motion") ls >> m.kind >> m.amount;
        else if (k == "part") m.parts.push_back(readPart(ls));
        else throw std::runtime_error("unknown statement " + k);
      }
    }
    if (m.frames < 1 || m.frames > 240) throw std::runtime_error("frames must be 1..240");
    std::string root = argv[2], gen = argv[3], rel = argv[4];
    std::string svg = readFile(root + "/" + m.source);
    auto open = svg.find("<svg");
    auto openEnd = svg.find('>', open);
    auto close = svg.rfind("</svg>");
    if (open == std::string::npos || openEnd == std::string::npos || close == std::string::npos)
      throw std::runtime_error(m.source + ": not an svg");
    std::string tag = svg.substr(open, openEnd - open);
    std::string body = svg.substr(openEnd + 1, close - openEnd - 1);
    double w = attr(tag, "width"), h = attr(tag, "height");
    for (const Part& p : m.parts) partTag(body, p.id);  // every part named is there
    const std::string fit = viewBoxTransform(tag, w, h);
    // A spin turns about the picture's middle; every other motion about its feet.
    const bool aboutMiddle = m.kind == "spin";
    const double anchorY = aboutMiddle ? h / 2 : h;
    // Room around the picture for hops, sways and turns: as much as the
    // farthest frame reaches (so no frame is cut), the same on every frame and
    // on both sides so the clip's middle stays the picture's middle.
    double reachX = w / 2, reachY = h / 2;
    for (int i = 0; i < m.frames; ++i) {
      const Pose p = poseAt(m, i, w, h);
      const double c = std::cos(p.rot * kPi / 180), sn = std::sin(p.rot * kPi / 180);
      for (double cx : {0.0, w})
        for (double cy : {0.0, h}) {
          const double lx = (cx - w / 2) * p.sx, ly = (cy - anchorY) * p.sy;
          const double x = p.dx + c * lx - sn * ly, y = p.dy + (anchorY - h / 2) + sn * lx + c * ly;
          reachX = std::max(reachX, std::fabs(x));
          reachY = std::max(reachY, std::fabs(y));
        }
    }
    constexpr double kOutline = 6;  // the outline's half width and its soft edge
    double padX = std::max(w * 0.25, reachX - w / 2 + kOutline), padY = std::max(h * 0.3, reachY - h / 2 + kOutline);
    double W = std::ceil(w + 2 * padX), H = std::ceil(h + 2 * padY);
    padX = (W - w) / 2;
    padY = (H - h) / 2;
    std::string outDir = gen + "/" + rel;
    run({"mkdir", "-p", outDir});
    std::string json = "{\n  \"frameRate\": " + std::to_string(m.fps) + ",\n  \"loop\": " + (m.loop ? "true" : "false") +
                       ",\n  \"frames\": [";
    for (int i = 0; i < m.frames; ++i) {
      Pose p = poseAt(m, i, w, h);
      double px = padX + w / 2, py = padY + anchorY;  // the turning point
      char transform[256];
      std::snprintf(transform, sizeof transform, "translate(%.2f %.2f) rotate(%.2f) scale(%.4f %.4f) translate(%.2f %.2f)",
                    px + p.dx, py + p.dy, p.rot, p.sx, p.sy, -w / 2, -anchorY);
      std::string frameSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(static_cast<int>(W)) +
                             "\" height=\"" + std::to_string(static_cast<int>(H)) + "\"><g transform=\"" + transform +
                             "\">" + (fit.empty() ? "" : "<g transform=\"" + fit + "\">") + posedBody(body, m, i) +
                             (fit.empty() ? "" : "</g>") + "</g></svg>";
      std::string base = outDir + "/" + std::to_string(i);
      {
        std::ofstream out(base + ".svg");
        out << frameSvg;
      }
      if (run({"rsvg-convert", "--format=png", "--output=" + base + ".png", base + ".svg"}) != 0)
        throw std::runtime_error("rsvg-convert failed on frame " + std::to_string(i));
      std::remove((base + ".svg").c_str());
      json += std::string(i ? ", " : "") + "\"" + rel + "/" + std::to_string(i) + "\"";
    }
    json += "]\n}\n";
    std::ofstream out(gen + "/" + rel + ".clip.json");
    out << json;
    return out ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << "bramble-clipgen: " << argv[1] << ": " << e.what() << '\n';
    return 1;
  }
}
