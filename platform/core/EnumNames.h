#pragma once
// An enumeration's member names in one list: files, tables, logs and the
// field registry read and write its members through the same names.
#include <array>
#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace plat {

template <class E>
struct EnumMember {
  std::string_view name;
  E value;
};

template <class E, std::size_t N>
struct EnumNames {
  static_assert(std::is_enum_v<E>);
  std::string_view typeName;  // as files name the type: "EGameType"
  std::array<EnumMember<E>, N> members;

  // A member by its exact name, or by the decimal value of a member.
  std::optional<E> parse(std::string_view text) const {
    for (const auto& m : members)
      if (m.name == text) return m.value;
    long long n = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, n);
    if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
    for (const auto& m : members)
      if (static_cast<long long>(m.value) == n) return m.value;
    return std::nullopt;
  }
  // "" for a value without a name.
  constexpr std::string_view nameOf(E v) const {
    for (const auto& m : members)
      if (m.value == v) return m.name;
    return {};
  }
  // The name, or the decimal value for a value without one.
  std::string toString(E v) const {
    std::string_view n = nameOf(v);
    return n.empty() ? std::to_string(static_cast<long long>(v)) : std::string(n);
  }
};

// constexpr auto kMoodNames = plat::enumNames<EMood>("EMood", {{"Calm", EMood::Calm}, {"Happy", EMood::Happy}});
template <class E, std::size_t N>
constexpr EnumNames<E, N> enumNames(std::string_view typeName, const EnumMember<E> (&members)[N]) {
  EnumNames<E, N> out{typeName, {}};
  for (std::size_t i = 0; i < N; ++i) out.members[i] = members[i];
  return out;
}

}  // namespace plat
