// Synthesiser for the app's music and sound effects. Reads a small text
// description (a song of note lists, or an effect of layered tones) and writes a
// 48 kHz mono float WAV file at the levels the description gives (the content
// build brings it to its loudness afterwards). Deterministic: the same input
// gives the same bytes.
//
//   bramble-synth song  <in.song> <out.wav>
//   bramble-synth sfx   <in.sfx>  <out.wav>
//   bramble-synth notes <in.song> <track>      (prints "beat<TAB>note" of a track)
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 48000;
constexpr double kPi = 3.14159265358979323846;

struct Rng {
  std::uint32_t s = 0x1234567u;
  double next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return (s / 4294967295.0) * 2.0 - 1.0;
  }
};

enum class Wave { Sine, Square, Triangle, Saw, Noise, Bell, Kick, Snare, Hat };

bool parseWave(const std::string& w, Wave& out) {
  static const std::map<std::string, Wave> names = {
      {"sine", Wave::Sine},   {"square", Wave::Square}, {"triangle", Wave::Triangle},
      {"saw", Wave::Saw},     {"noise", Wave::Noise},   {"bell", Wave::Bell},
      {"kick", Wave::Kick},   {"snare", Wave::Snare},   {"hat", Wave::Hat}};
  auto it = names.find(w);
  if (it == names.end()) return false;
  out = it->second;
  return true;
}

// Smooths a unit step at phase 0 over one sample on each side (dt = cycles
// per sample), so square and saw waves do not alias into a hiss of mirrored
// harmonics.
double polyBlep(double p, double dt) {
  if (dt <= 0) return 0;
  if (p < dt) {
    p /= dt;
    return p + p - p * p - 1;
  }
  if (p > 1 - dt) {
    p = (p - 1) / dt;
    return p * p + p + p + 1;
  }
  return 0;
}

double osc(Wave w, double phase, Rng& rng, double dt = 0) {
  double p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine: return std::sin(2 * kPi * p);
    case Wave::Square: {
      double q = p + 0.5 - std::floor(p + 0.5);
      return 0.6 * ((p < 0.5 ? 1.0 : -1.0) + polyBlep(p, dt) - polyBlep(q, dt));
    }
    case Wave::Triangle: return 4 * std::fabs(p - 0.5) - 1;
    case Wave::Saw: return 0.6 * ((2 * p - 1) - polyBlep(p, dt));
    case Wave::Noise: return rng.next();
    case Wave::Bell:
      return 0.6 * std::sin(2 * kPi * p) + 0.25 * std::sin(2 * kPi * 2.76 * phase) + 0.15 * std::sin(2 * kPi * 5.4 * phase);
    default: return 0;
  }
}

struct Envelope {
  double attack = 0.01, decay = 0.08, sustain = 0.7, release = 0.08;
  double at(double t, double length) const {
    double v;
    if (t < attack) v = t / attack;
    else if (t < attack + decay) v = 1 - (1 - sustain) * (t - attack) / decay;
    else v = sustain;
    if (t > length) v *= std::max(0.0, 1 - (t - length) / release);
    return v;
  }
};

// Colour of an effect layer: vibrato, and two vowel resonances swept from
// their start to their end over the layer (a cartoon cry is a buzzy tone
// through a moving vowel).
struct Colour {
  double vibratoHz = 0, vibratoSemis = 0;
  double f1 = 0, f1to = 0, f2 = 0, f2to = 0;
};

// Two-pole resonator; its gain near the centre is about one.
struct Resonator {
  double y1 = 0, y2 = 0;
  double run(double x, double hz, double bandwidth) {
    const double r = std::exp(-kPi * bandwidth / kRate);
    const double c = 2 * r * std::cos(2 * kPi * hz / kRate);
    const double y = (1 - r) * x + c * y1 - r * r * y2;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// Renders one voice into buf starting at sample `start`.
void renderTone(std::vector<float>& buf, double startSec, double lengthSec, Wave wave, double f0, double f1,
                double volume, const Envelope& env, Rng& rng, bool expCurve = true, const Colour& colour = {}) {
  Resonator r1, r2;
  const bool vowel = colour.f1 > 0 && colour.f2 > 0;
  double total = lengthSec + env.release;
  std::size_t start = static_cast<std::size_t>(startSec * kRate);
  std::size_t n = static_cast<std::size_t>(total * kRate);
  if (buf.size() < start + n + 1) buf.resize(start + n + 1, 0.0f);
  double phase = 0;
  double lowpass = 0;
  for (std::size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    double k = lengthSec > 0 ? std::min(1.0, t / lengthSec) : 1.0;
    double f = expCurve && f0 > 0 && f1 > 0 ? f0 * std::pow(f1 / f0, k) : f0 + (f1 - f0) * k;
    double s = 0;
    switch (wave) {
      case Wave::Kick: {
        double kf = 150 * std::exp(-t * 18) + 45;
        phase += kf / kRate;
        s = std::sin(2 * kPi * phase) * std::exp(-t * 9);
        break;
      }
      case Wave::Snare:
        s = (0.7 * rng.next() + 0.3 * std::sin(2 * kPi * 190 * t)) * std::exp(-t * 22);
        break;
      case Wave::Hat: {
        double noise = rng.next();
        s = (noise - lowpass) * std::exp(-t * 60);  // crude high-pass
        lowpass = lowpass * 0.6 + noise * 0.4;
        break;
      }
      default:
        if (colour.vibratoSemis > 0)
          f *= std::pow(2.0, colour.vibratoSemis / 12.0 * std::sin(2 * kPi * colour.vibratoHz * t));
        phase += f / kRate;
        s = osc(wave, phase, rng, f / kRate);
        if (vowel) {
          const double a = r1.run(s, colour.f1 + (colour.f1to - colour.f1) * k, 90);
          const double b = r2.run(s, colour.f2 + (colour.f2to - colour.f2) * k, 130);
          s = 4.0 * (a + 0.6 * b);
        }
        s *= env.at(t, lengthSec);
        if (wave == Wave::Bell) s *= std::exp(-t * 3.5);
        break;
    }
    buf[start + i] += static_cast<float>(s * volume);
  }
}

bool writeWav(const std::string& path, const std::vector<float>& samples) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 4);
  out.write("RIFF", 4);
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(3);  // IEEE float: nothing clips before the content build sets the level
  u16(1);
  u32(kRate);
  u32(kRate * 4);
  u16(4);
  u16(32);
  out.write("data", 4);
  u32(dataBytes);
  out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(dataBytes));
  return static_cast<bool>(out);
}

std::map<std::string, std::string> keyValues(std::istringstream& in) {
  std::map<std::string, std::string> kv;
  std::string tok;
  while (in >> tok) {
    auto eq = tok.find('=');
    if (eq != std::string::npos) kv[tok.substr(0, eq)] = tok.substr(eq + 1);
  }
  return kv;
}

double num(const std::map<std::string, std::string>& kv, const std::string& k, double def) {
  auto it = kv.find(k);
  return it == kv.end() ? def : std::stod(it->second);
}

// "C4", "F#5", "Bb3" -> Hz; "r" (rest) -> 0.
double noteHz(const std::string& n) {
  if (n.empty() || n == "r") return 0;
  static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  char letter = static_cast<char>(std::toupper(n[0]));
  if (letter < 'A' || letter > 'G') throw std::runtime_error("bad note: " + n);
  int semi = semis[letter - 'A'];
  std::size_t i = 1;
  if (i < n.size() && n[i] == '#') { ++semi; ++i; }
  else if (i < n.size() && n[i] == 'b') { --semi; ++i; }
  int octave = std::stoi(n.substr(i));
  int midi = (octave + 1) * 12 + semi;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

struct Instrument {
  Wave wave = Wave::Square;
  Envelope env;
  double volume = 0.3;
};

struct NoteEvent {
  double beat;
  double beats;
  std::string note;
};

// A '#' begins a comment only at the start of the line or after a space:
// inside a word it is a sharp.
std::string withoutComment(const std::string& line) {
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
  return line;
}

// Song format, one statement a line ('#' at the start of a word starts a
// comment, so a sharp such as F#5 is a note):
//   tempo 140
//   loop                                   (the file loops: tails fold back to the start)
//   instrument <name> wave=square attack=0.01 decay=0.1 sustain=0.6 release=0.1 volume=0.3
//   track <name> <instrument> <note>:<beats> <note>:<beats> ...   (appends; r = rest)
//   repeat <track> <times>                                         (repeats what the track has so far)
//   drums <instrument> <beats per step> <pattern of x and .>
struct Song {
  double tempo = 120;
  bool loop = false;
  std::map<std::string, Instrument> instruments;
  std::map<std::string, std::pair<std::string, std::vector<NoteEvent>>> tracks;
  std::map<std::string, double> trackEnd;
};

Song parseSong(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  Song song;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    line = withoutComment(line);
    std::istringstream ls(line);
    std::string cmd;
    if (!(ls >> cmd)) continue;
    try {
      if (cmd == "tempo") {
        ls >> song.tempo;
      } else if (cmd == "loop") {
        song.loop = true;
      } else if (cmd == "instrument") {
        std::string name;
        ls >> name;
        auto kv = keyValues(ls);
        Instrument ins;
        if (kv.count("wave") && !parseWave(kv["wave"], ins.wave)) throw std::runtime_error("bad wave");
        ins.env.attack = num(kv, "attack", ins.env.attack);
        ins.env.decay = num(kv, "decay", ins.env.decay);
        ins.env.sustain = num(kv, "sustain", ins.env.sustain);
        ins.env.release = num(kv, "release", ins.env.release);
        ins.volume = num(kv, "volume", ins.volume);
        song.instruments[name] = ins;
      } else if (cmd == "track") {
        std::string name, ins, tok;
        ls >> name >> ins;
        auto& tr = song.tracks[name];
        tr.first = ins;
        double& beat = song.trackEnd[name];
        while (ls >> tok) {
          auto colon = tok.find(':');
          if (colon == std::string::npos) throw std::runtime_error("note without length: " + tok);
          double beats = std::stod(tok.substr(colon + 1));
          std::string note = tok.substr(0, colon);
          noteHz(note);  // validate
          if (note != "r") tr.second.push_back({beat, beats, note});
          beat += beats;
        }
      } else if (cmd == "repeat") {
        std::string name;
        int times = 1;
        ls >> name >> times;
        auto& tr = song.tracks.at(name);
        double len = song.trackEnd[name];
        std::vector<NoteEvent> base = tr.second;
        for (int r = 1; r < times; ++r)
          for (auto e : base) tr.second.push_back({e.beat + len * r, e.beats, e.note});
        song.trackEnd[name] = len * times;
      } else if (cmd == "drums") {
        std::string ins, pattern;
        double step;
        ls >> ins >> step >> pattern;
        std::string name = "drums_" + ins;
        auto& tr = song.tracks[name];
        tr.first = ins;
        double& beat = song.trackEnd[name];
        for (char c : pattern) {
          if (c == 'x') tr.second.push_back({beat, step, "C4"});
          if (c == 'x' || c == '.') beat += step;
        }
      } else {
        throw std::runtime_error("unknown statement: " + cmd);
      }
    } catch (const std::exception& e) {
      throw std::runtime_error(path + ":" + std::to_string(lineNo) + ": " + e.what());
    }
  }
  return song;
}

std::vector<float> renderSong(const Song& song) {
  std::vector<float> buf;
  Rng rng;
  double secPerBeat = 60.0 / song.tempo;
  double endBeat = 0;
  for (const auto& [name, end] : song.trackEnd) endBeat = std::max(endBeat, end);
  buf.resize(static_cast<std::size_t>(endBeat * secPerBeat * kRate) + 1, 0.0f);
  for (const auto& [name, tr] : song.tracks) {
    auto it = song.instruments.find(tr.first);
    if (it == song.instruments.end()) throw std::runtime_error("track " + name + ": unknown instrument " + tr.first);
    const Instrument& ins = it->second;
    for (const auto& e : tr.second) {
      double hz = noteHz(e.note);
      renderTone(buf, e.beat * secPerBeat, e.beats * secPerBeat * 0.92, ins.wave, hz, hz, ins.volume, ins.env, rng,
                 false);
    }
  }
  if (song.loop) {
    // A looping song is exactly its beats long: fold the release tails back to the start.
    std::size_t loopLen = static_cast<std::size_t>(endBeat * secPerBeat * kRate);
    for (std::size_t i = loopLen; i < buf.size(); ++i) buf[i - loopLen] += buf[i];
    buf.resize(loopLen);
  }
  return buf;
}

// Effect format: one layer a line:
//   at=<s> wave=<w> from=<Hz> to=<Hz> dur=<s> vol=<v> attack=<s> release=<s> curve=exp|lin
//   and, for cries: vib=<Hz> depth=<semitones> f1=<Hz> f1to=<Hz> f2=<Hz> f2to=<Hz>
std::vector<float> renderSfx(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<float> buf;
  Rng rng;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    line = withoutComment(line);
    std::istringstream ls(line);
    auto kv = keyValues(ls);
    if (kv.empty()) continue;
    Wave w = Wave::Sine;
    if (kv.count("wave") && !parseWave(kv["wave"], w))
      throw std::runtime_error(path + ":" + std::to_string(lineNo) + ": bad wave");
    Envelope env;
    env.attack = num(kv, "attack", 0.005);
    env.decay = num(kv, "decay", 0.05);
    env.sustain = num(kv, "sustain", 0.8);
    env.release = num(kv, "release", 0.05);
    double from = num(kv, "from", 440);
    Colour colour;
    colour.vibratoHz = num(kv, "vib", 0);
    colour.vibratoSemis = num(kv, "depth", 0);
    colour.f1 = num(kv, "f1", 0);
    colour.f1to = num(kv, "f1to", colour.f1);
    colour.f2 = num(kv, "f2", 0);
    colour.f2to = num(kv, "f2to", colour.f2);
    renderTone(buf, num(kv, "at", 0), num(kv, "dur", 0.1), w, from, num(kv, "to", from), num(kv, "vol", 0.5), env,
               rng, kv.count("curve") == 0 || kv["curve"] == "exp", colour);
  }
  if (buf.empty()) throw std::runtime_error(path + ": no layers");
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: bramble-synth song|sfx <in> <out.wav> | notes <in.song> <track>\n";
    return 2;
  }
  std::string mode = argv[1];
  try {
    if (mode == "song") {
      return writeWav(argv[3], renderSong(parseSong(argv[2]))) ? 0 : 1;
    }
    if (mode == "sfx") {
      return writeWav(argv[3], renderSfx(argv[2])) ? 0 : 1;
    }
    if (mode == "notes") {
      Song s = parseSong(argv[2]);
      auto it = s.tracks.find(argv[3]);
      if (it == s.tracks.end()) throw std::runtime_error(std::string("no track ") + argv[3]);
      for (const auto& e : it->second.second) std::cout << e.beat << '\t' << e.note << '\n';
      return 0;
    }
  } catch (const std::exception& e) {
    std::cerr << "bramble-synth: " << e.what() << '\n';
    return 1;
  }
  std::cerr << "bramble-synth: unknown mode " << mode << '\n';
  return 2;
}
