// Lookups in a plug-in's table of export kinds (brevoid_export_kinds.h,
// tunok_export_kinds.h): an array of structs, each with the `name` of an
// export, held against the plug-in's .def file at compile time. Each test
// is of names alone, since GCC's sanitizer builds do not take a pointer's
// comparison as a constant.
#ifndef JUDGE_EXPORT_KINDS_H_
#define JUDGE_EXPORT_KINDS_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace judge {

// True iff one of `kinds` is named `name`.
template <typename Kind, std::size_t N>
constexpr bool HasKindNamed(const Kind (&kinds)[N], std::string_view name) {
  for (const Kind& kind : kinds) {
    if (kind.name == name) return true;
  }
  return false;
}

// True iff each of `kinds` is named in `exports`.
template <typename Kind, std::size_t N, std::size_t M>
constexpr bool EveryKindNamedIn(const Kind (&kinds)[N], const std::string_view (&exports)[M]) {
  for (const Kind& kind : kinds) {
    bool named = false;
    for (std::string_view name : exports) named = named || name == kind.name;
    if (!named) return false;
  }
  return true;
}

// The names of `exports`, in their order, whose kind `selected` takes.
// REQUIRES: every export has a kind.
template <typename Kind, std::size_t N, std::size_t M, typename Select>
std::vector<std::string> ExportsWhere(const Kind (&kinds)[N], const std::string_view (&exports)[M],
                                      Select selected) {
  std::vector<std::string> names;
  for (std::string_view name : exports) {
    for (const Kind& kind : kinds) {
      if (kind.name == name && selected(kind)) names.emplace_back(name);
    }
  }
  return names;
}

}  // namespace judge

#endif  // JUDGE_EXPORT_KINDS_H_
