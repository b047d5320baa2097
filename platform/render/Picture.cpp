/*
 * Holds RGBA pixels that a picture from a file loads only when needed. fromFile reads just the
 * size; the pixels come later, either decoded on first access by ensurePixels or prepared by a
 * decoder job that ensurePixels then collects. While source_ names a file, the pixels can be
 * released and decoded again; setting or editing them clears source_, because memory then holds
 * the only copy. registerPictureKind ties this to the resource system, with optional settings from
 * a JSON file beside the picture.
 */
#include "platform/render/Picture.h"

#include <stb_image.h>

#include <atomic>
#include <stdexcept>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/render/PictureDecoder.h"
#include "platform/scene/Resources.h"

namespace plat {

namespace {
// Atomic so that pictures made on different threads get different ids.
std::atomic<std::uint64_t> nextPictureId{1};
bool decodeAheadOn = true;
}


Picture::Picture() : id_(nextPictureId++) {}

Picture::Picture(int width, int height, std::vector<std::uint8_t> rgba) : id_(nextPictureId++) {
  setPixels(width, height, std::move(rgba));
}

Picture::~Picture() {
  // Only flags the job and does not wait for it, so destroying a picture never blocks on a decode.
  if (job_) job_->cancelled = true;
}

void Picture::setDecodeAhead(bool on) { decodeAheadOn = on; }

std::vector<std::uint8_t>& Picture::editPixels() {
  // Must come before source_ is cleared, since decoding needs the path.
  if (!hasPixels_) ensurePixels();
  source_.clear();  // edited: the file no longer holds these pixels
  return rgba_;
}

// Const because it only fills in pixels the picture already stands for. A decoding error caught
// here ends as a log line and magenta pixels, not an exception, so callers can index rgba_ by
// width_ and height_ afterwards.
void Picture::ensurePixels() const {
  if (hasPixels_) return;
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  std::string error;
  // A dropped job is discarded first, so the file is decoded directly below.
  if (job_ && job_->dropped) job_.reset();
  if (job_) {
    // The job's fields are read only after finish returns; its buffers are then moved out, as the
    // job is let go.
    PictureDecoder::instance().finish(*job_);
    w = job_->width;
    h = job_->height;
    px = std::move(job_->rgba);
    error = std::move(job_->error);
    job_.reset();
  } else {
    try {
      px = PictureDecoder::decodeFile(source_, name_, w, h);
    } catch (const std::exception& e) {
      error = e.what();
    }
  }
  if (!error.empty() || w != width_ || h != height_) {
    // The file changed or broke since its size was read: magenta at the size
    // everything was laid out with.
    Log::error("cannot load picture \"" + name_ + "\": " + (error.empty() ? "its size changed" : error));
    // Starts from zeros, so setting red, blue and alpha is enough: green stays 0.
    px.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
    for (std::size_t i = 0; i < px.size(); i += 4) {
      px[i] = 255;
      px[i + 2] = 255;
      px[i + 3] = 255;
    }
    // With no source, releasePixels refuses to drop the magenta, so the bad file is not decoded
    // and logged again.
    const_cast<Picture*>(this)->source_.clear();
  }
  rgba_ = std::move(px);
  hasPixels_ = true;
  heldByTexture_ = false;
}

void Picture::decodeAhead() const {
  // A live job blocks a second one, but a dropped job does not, so the picture can be queued
  // again. Pixels released to a texture are not decoded ahead; only a direct access brings them
  // back.
  if (hasPixels_ || (job_ && !job_->dropped) || heldByTexture_ || !decodeAheadOn || source_.empty()) return;
  job_ = PictureDecoder::instance().submit(source_, name_);
}

// Returns whether memory was freed. Without a source the pixels could not be restored, so they
// stay.
bool Picture::releasePixels() const {
  if (!hasPixels_ || keepPixels_ || source_.empty()) return false;
  std::vector<std::uint8_t>().swap(rgba_);  // frees the buffer; assigning {} would keep its capacity
  hasPixels_ = false;
  heldByTexture_ = true;
  return true;
}

std::shared_ptr<Picture> Picture::fromFile(const std::filesystem::path& path, std::string nameForErrors) {
  int w = 0, h = 0, n = 0;
  // Reads only the header, so damage in the pixel data shows up later, in ensurePixels.
  if (!stbi_info(path.string().c_str(), &w, &h, &n)) {
    std::string why = stbi_failure_reason() ? stbi_failure_reason() : "unknown";
    throw std::runtime_error("not a valid picture (" + why + "): " + path.string());
  }
  // The product is taken in 64 bits: 50000 x 50000 is 2.5 billion, which would overflow a 32-bit
  // int.
  if (w <= 0 || h <= 0 || w > PictureDecoder::kMaxSide || h > PictureDecoder::kMaxSide || static_cast<std::int64_t>(w) * h > PictureDecoder::kMaxPixels)
    throw std::runtime_error("picture too large (" + std::to_string(w) + " x " + std::to_string(h) + "): " + path.string());
  auto pic = std::make_shared<Picture>();
  pic->width_ = w;
  pic->height_ = h;
  // No pixels but a source set: this state makes the first access decode the file.
  pic->hasPixels_ = false;
  pic->source_ = path.string();
  pic->name_ = nameForErrors.empty() ? path.string() : std::move(nameForErrors);
  return pic;
}

void Picture::setPixels(int width, int height, std::vector<std::uint8_t> rgba) {
  // Negative sides are tested first, because the cast to size_t would turn them into huge values.
  // A 2 x 3 picture needs exactly 24 bytes.
  if (width < 0 || height < 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4)
    throw std::invalid_argument("picture pixels do not match its size");
  // A pending job would deliver the old file's pixels, so it is cancelled and forgotten before the
  // new ones go in.
  if (job_) job_->cancelled = true;
  job_.reset();
  width_ = width;
  height_ = height;
  rgba_ = std::move(rgba);
  hasPixels_ = true;
  source_.clear();
  ++version_;
}

Color Picture::pixel(int x, int y) const {
  // Tested before ensurePixels, so a point outside the picture never triggers a decode.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  if (!hasPixels_) ensurePixels();
  // Rows are stored one after another, 4 bytes per pixel: at width 10, the pixel (3, 2) starts at
  // byte (2 * 10 + 3) * 4 = 92.
  const std::uint8_t* p = &rgba_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

std::shared_ptr<Picture> Picture::fromBytes(std::string_view bytes, std::string nameForErrors) {
  // stb takes the length as an int, so a larger size would not survive the cast below.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX))
    throw std::runtime_error("not a picture" + (nameForErrors.empty() ? "" : ": " + nameForErrors));
  int w = 0, h = 0, n = 0;
  // Refuse oversized pictures before decoding: a small download must not
  // become gigabytes of pixels.
  if (stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h, &n) &&
      (w > PictureDecoder::kMaxSide || h > PictureDecoder::kMaxSide || static_cast<std::int64_t>(w) * h > PictureDecoder::kMaxPixels))
    throw std::runtime_error("picture too large (" + std::to_string(w) + " x " + std::to_string(h) + ")" +
                             (nameForErrors.empty() ? "" : ": " + nameForErrors));
  // The final 4 asks for RGBA whatever the file holds, which is why the copy below counts 4 bytes
  // per pixel and ignores n.
  stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                        &w, &h, &n, 4);
  if (!data) {
    std::string why = stbi_failure_reason() ? stbi_failure_reason() : "unknown";
    throw std::runtime_error("not a valid picture (" + why + ")" + (nameForErrors.empty() ? "" : ": " + nameForErrors));
  }
  std::vector<std::uint8_t> px(data, data + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(data);
  return std::make_shared<Picture>(w, h, std::move(px));
}

std::shared_ptr<Picture> Picture::placeholder() {
  constexpr int kSide = 100;  // one world unit at the default pixels per unit
  std::vector<std::uint8_t> px(kSide * kSide * 4);
  for (std::size_t i = 0; i < px.size(); i += 4) {
    px[i] = 255;
    px[i + 1] = 0;
    px[i + 2] = 255;
    px[i + 3] = 255;
  }
  auto p = std::make_shared<Picture>(kSide, kSide, std::move(px));
  p->isPlaceholder = true;
  return p;
}

void registerPictureKind() {
  // Registering again would drop the cache (and repeat failure lines).
  if (Resources::hasKind(std::type_index(typeid(Picture)))) return;
  Resources::registerKind<Picture>(
      "picture", {".png"},
      [](const ResourceFile& f) {
        auto pic = Picture::fromFile(f.path, f.name);
        std::filesystem::path meta = f.path;
        // Swaps the extension, so hero.png is paired with hero.picture.json.
        meta.replace_extension(".picture.json");
        std::error_code ec;
        // The error code overload reports a file it cannot examine as false instead of throwing,
        // so the settings file stays optional.
        if (std::filesystem::is_regular_file(meta, ec)) {
          // With exceptions off, bad JSON comes back as a discarded value, and the error thrown
          // next can name the file.
          auto j = nlohmann::json::parse(Resources::readFile(meta), nullptr, false);
          if (j.is_discarded() || !j.is_object()) throw std::runtime_error("broken " + meta.string());
          if (auto it = j.find("pixelsPerUnit"); it != j.end()) {
            // The type is tested first, since get<float> throws its own error on a value such as a
            // string.
            if (!it->is_number() || it->get<float>() <= 0)
              throw std::runtime_error(meta.string() + ": pixelsPerUnit must be a positive number");
            pic->pixelsPerUnit = it->get<float>();
          }
          if (auto it = j.find("pivot"); it != j.end()) {
            if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
              throw std::runtime_error(meta.string() + ": pivot must be [x, y]");
            pic->pivot = {(*it)[0].get<float>(), (*it)[1].get<float>()};
          }
        }
        return pic;
      },
      [] { return Picture::placeholder(); });
  // The cast from void is valid because this warmer is registered under Picture's own type.
  // Warming only queues a decode and leaves ensurePixels to collect it.
  Resources::setWarmer(std::type_index(typeid(Picture)),
                       [](const std::shared_ptr<void>& p) { static_cast<const Picture*>(p.get())->decodeAhead(); });
}

}  // namespace plat
