// Every text a parent reads (the consent screen, the settings panel, the parent
// gate, the keyed and server popups) stands out from what it is drawn on by at
// least 4.5 : 1, the ratio of the common readability guideline for body text.
// What a text is drawn on is the nearest image at or above it: the picture's
// middle pixel (a button's or panel's face) tinted by the image's colour.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Picture.h"
#include "platform/scene/Resources.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

fs::path contentDir() {
  return fs::path(BRAMBLE_SOURCE_ROOT) / "content";
}

std::optional<plat::Color> colourOf(const json& v) {
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    if (s.size() != 7 || s[0] != '#') return std::nullopt;
    const unsigned long n = std::strtoul(s.c_str() + 1, nullptr, 16);
    return plat::Color{((n >> 16) & 255) / 255.0f, ((n >> 8) & 255) / 255.0f, (n & 255) / 255.0f, 1};
  }
  if (v.is_array() && v.size() >= 3)
    return plat::Color{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() > 3 ? v[3].get<float>() : 1};
  return std::nullopt;
}

double luminance(plat::Color c) {
  auto lin = [](double x) { return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double contrast(plat::Color a, plat::Color b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

const json* component(const json& obj, const std::string& type) {
  if (!obj.contains("components")) return nullptr;
  for (const json& c : obj["components"])
    if (c.value("type", "") == type) return &c;
  return nullptr;
}

// The colour an image shows in its middle, or none when it shows nothing solid there.
std::optional<plat::Color> faceOf(const json& image) {
  const json fields = image.value("fields", json::object());
  plat::Color tint = plat::Color::white();
  if (fields.contains("color"))
    if (auto c = colourOf(fields["color"])) tint = *c;
  if (!fields.contains("sprite")) return tint.a >= 0.99f ? std::optional<plat::Color>(tint) : std::nullopt;
  auto pic = plat::Resources::load<plat::Picture>(fields["sprite"].get<std::string>());
  if (!pic) return std::nullopt;
  const plat::Color mid = pic->pixel(pic->width() / 2, pic->height() / 2);
  if (mid.a < 0.99f) return std::nullopt;
  return mid * tint;
}

struct Finding {
  std::string where;
  double ratio;
};

void walk(const json& obj, const std::string& path, std::optional<plat::Color> under, std::vector<Finding>& out) {
  const std::string here = path + "/" + obj.value("name", "?");
  if (const json* img = component(obj, "Image"))
    if (auto face = faceOf(*img)) under = face;
  if (const json* text = component(obj, "Text")) {
    const json fields = text->value("fields", json::object());
    const auto ink = fields.contains("color") ? colourOf(fields["color"]) : std::optional<plat::Color>(plat::Color::black());
    if (ink && under) out.push_back({here, contrast(*ink, *under)});
  }
  if (obj.contains("children"))
    for (const json& c : obj["children"]) walk(c, here, under, out);
}

TEST(ParentScreens, EveryTextStandsOutFromWhatItIsDrawnOn) {
  plat::registerPictureKind();
  plat::Resources::resetForTests();
  const std::vector<std::string> files = {
      "scenes/Policy.scene.json",
      "templates/Settings.template.json",
      "templates/ParentGate.template.json",
      "templates/ParentsCorner.template.json",
      "templates/Bedtime.template.json",
      "templates/OneButtonPopup.template.json",
      "templates/TwoButtonPopup.template.json",
      "templates/InternetPopup.template.json",
      "PopupResources/Prefabs/Advertisement.template.json",
      "PopupResources/Prefabs/Affiliate.template.json",
  };
  std::size_t checked = 0;
  for (const std::string& f : files) {
    SCOPED_TRACE(f);
    std::ifstream in(contentDir() / f);
    ASSERT_TRUE(in) << "cannot read " << f;
    const json doc = json::parse(in);
    std::vector<Finding> found;
    for (const json& o : doc.value("objects", json::array())) walk(o, "", std::nullopt, found);
    for (const Finding& x : found) EXPECT_GE(x.ratio, 4.5) << x.where;
    checked += found.size();
  }
  EXPECT_GT(checked, 10u) << "the texts were found on their panels and buttons";
}

}  // namespace
