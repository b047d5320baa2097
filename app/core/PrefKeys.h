#pragma once

namespace Nuvra::Module::Core {

// Keys of the persistent key-value store owned by the app shell.
struct PrefKeys {
  // Integer: the last chosen ELanguage value.
  static constexpr const char* languagePrefs = "language_prefs";
};

// Keys shared by the maker's modules; readers and writers live elsewhere.
struct NuvraPrefKeys {
  static constexpr const char* privacyPolicy = "privacyPolicy";
};

}  // namespace Nuvra::Module::Core
