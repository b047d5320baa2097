/*
 * Turns the JSON text of clips and skeletal figures into ClipAsset and SkeletonData objects and
 * registers both as resource kinds whose loaders run these parsers. A wrong field throws through
 * bad() with the file name in front, so a caller gets a finished object or an exception. Picture
 * names are resolved through Resources during parsing, which is why the picture kind is registered
 * before any frame list is read. At playback, find() picks an animation by name and frameAt()
 * turns a time into a frame index.
 */
#include "platform/clip/ClipAsset.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace plat {

namespace {
using Json = nlohmann::json;

// Because this cannot return, callers may use an iterator or value right after the check that
// guards it.
[[noreturn]] void bad(const std::string& file, const std::string& why) { throw std::runtime_error(file + ": " + why); }

std::vector<Asset<Picture>> readFrames(const Json& j, const std::string& file, const std::string& where) {
  if (!j.is_array()) bad(file, where + " must be a list of picture names");
  std::vector<Asset<Picture>> frames;
  frames.reserve(j.size());
  for (const auto& f : j) {
    if (!f.is_string()) bad(file, where + " must be a list of picture names");
    std::string name = f.get<std::string>();
    if (!Resources::isSafeName(name)) bad(file, "\"" + name + "\" is not a valid resource name");
    frames.push_back(Resources::load<Picture>(name));
  }
  return frames;
}

// The type test comes first because get<double>() on a string would throw the JSON library's own
// error, without the file name. Writing !(x > 0) instead of x <= 0 turns away NaN too.
float positive(const Json& j, const std::string& file, const char* what) {
  if (!j.is_number() || !(j.get<double>() > 0) || !std::isfinite(j.get<double>())) bad(file, std::string(what) + " must be a positive number");
  return j.get<float>();
}
}  // namespace

int SkeletonAnimation::frameAt(float t) const {
  const int n = static_cast<int>(frames.size());
  if (n == 0) return 0;
  if (!(duration > 0) || t <= 0) return 0;
  // With 4 frames over 1.2 s, t = 0.7 gives 2.33 and so frame 2. At t = 1.2 the result is 4, one
  // past the end, and the clamp below holds it at frame 3.
  int i = floorToInt(t / duration * static_cast<float>(n));
  return i < 0 ? 0 : (i >= n ? n - 1 : i);
}

// The first match wins. The pointer leads into the animations vector, so it is good only while
// that vector is unchanged and alive.
const SkeletonAnimation* SkeletonData::find(std::string_view name) const {
  for (const auto& a : animations)
    if (a.name == name) return &a;
  return nullptr;
}

std::shared_ptr<ClipAsset> parseClip(const std::string& text, const std::string& file) {
  // The false turns off the parser's exceptions: a syntax error comes back as a discarded value
  // and is reported with the file name below.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) bad(file, "not a JSON object");
  registerPictureKind();
  auto clip = std::make_shared<ClipAsset>();
  if (auto it = j.find("frameRate"); it != j.end()) clip->frameRate = positive(*it, file, "frameRate");
  if (auto it = j.find("loop"); it != j.end()) {
    if (!it->is_boolean()) bad(file, "loop must be true or false");
    clip->loop = it->get<bool>();
  }
  auto frames = j.find("frames");
  // The key is required but its list may be empty, which gives a clip with a frame count of 0.
  if (frames == j.end()) bad(file, "no frames");
  clip->frames = readFrames(*frames, file, "frames");
  return clip;
}

std::shared_ptr<SkeletonData> parseSkeleton(const std::string& text, const std::string& file) {
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) bad(file, "not a JSON object");
  registerPictureKind();
  auto data = std::make_shared<SkeletonData>();
  // An explicit null counts the same as a missing key: the figure has no set-up pose.
  if (auto it = j.find("setupPose"); it != j.end() && !it->is_null()) {
    if (!it->is_string() || !Resources::isSafeName(it->get<std::string>())) bad(file, "setupPose must be a picture name");
    data->setupPose = Resources::load<Picture>(it->get<std::string>());
  }
  auto anims = j.find("animations");
  if (anims != j.end()) {
    if (!anims->is_object()) bad(file, "animations must be an object of named animations");
    for (auto it = anims->begin(); it != anims->end(); ++it) {
      if (!it.value().is_object()) bad(file, "animation \"" + it.key() + "\" must be an object");
      SkeletonAnimation a;
      a.name = it.key();
      auto d = it.value().find("duration");
      if (d == it.value().end()) bad(file, "animation \"" + it.key() + "\" has no duration");
      a.duration = positive(*d, file, ("duration of \"" + it.key() + "\"").c_str());
      // Frames are optional: an animation without them still has a duration and completes, while
      // the figure shows its set-up pose.
      if (auto f = it.value().find("frames"); f != it.value().end()) a.frames = readFrames(*f, file, "frames of \"" + it.key() + "\"");
      data->animations.push_back(std::move(a));
    }
  }
  return data;
}

void registerClipKinds() {
  // Each kind has its own check, so repeated calls add nothing twice. The first function given
  // parses a file; the second makes the empty object.
  if (!Resources::hasKind(std::type_index(typeid(ClipAsset))))
    Resources::registerKind<ClipAsset>(
        "clip", {".clip.json"},
        [](const ResourceFile& f) { return parseClip(Resources::readFile(f.path), f.path.string()); },
        [] { return std::make_shared<ClipAsset>(); });
  if (!Resources::hasKind(std::type_index(typeid(SkeletonData))))
    Resources::registerKind<SkeletonData>(
        "skeleton", {".skeleton.json"},
        [](const ResourceFile& f) { return parseSkeleton(Resources::readFile(f.path), f.path.string()); },
        [] { return std::make_shared<SkeletonData>(); });
}

}  // namespace plat
