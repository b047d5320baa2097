// Linked into the tests and the standalone server only: they read the
// scenarios from the source tree, which the installed app never sees.
#include "modules/standin/StandinServer.h"

namespace {
const bool kFixturesSet = (standin::setDefaultFixturesDir(BRAMBLE_STANDIN_FIXTURES), true);
}  // namespace
