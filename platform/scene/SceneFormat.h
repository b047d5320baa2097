#pragma once
// The one layout of scene and template files, so that hand edits and tools
// produce the same text and diffs show only what changed.
#include <string>
#include <string_view>

namespace plat {

// The file's text laid out canonically: two-space indents; an object's keys in
// a fixed order (name, comment, template, pose, overrides, components,
// children; fields as written); a list or object on one line when it fits in
// 100 columns, except the object entries themselves. Throws SceneError (naming
// `file`) when the text is not JSON. Formatting formatted text changes nothing.
std::string formatSceneText(std::string_view text, const std::string& file);

}  // namespace plat
