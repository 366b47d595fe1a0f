/*
 * Matches the save's collection type names whatever library their arguments come from: one matcher
 * walks the bracketed arguments, and thin predicates supply the expected names.
 */
#include "save/GameSaveDataNames.h"

namespace suds::savenames {

bool IsGenericOf(std::string_view name, std::string_view generic, std::initializer_list<std::string_view> args) {
  // Two extra characters guarantee room for both outer brackets, so the indexing stays in range.
  if (name.size() < generic.size() + 2 || name.substr(0, generic.size()) != generic || name[generic.size()] != '[' ||
      name.back() != ']') {
    return false;
  }
  size_t pos = generic.size() + 1;
  bool first = true;
  for (std::string_view arg : args) {
    if (!first && (pos >= name.size() || name[pos++] != ',')) return false;
    first = false;
    // "[" arg ", "
    if (name.size() - pos < arg.size() + 3 || name[pos] != '[' || name.substr(pos + 1, arg.size()) != arg ||
        name.substr(pos + 1 + arg.size(), 2) != ", ") {
      return false;
    }
    // The library text is skipped unread up to the first ']', so an argument with brackets of its
    // own would end early.
    size_t close = name.find(']', pos);
    if (close == std::string_view::npos) return false;
    pos = close + 1;
  }
  // Only the outer ']' may remain; a surplus argument fails here.
  return pos + 1 == name.size();
}

bool IsIntDictionary(std::string_view name) {
  return IsGenericOf(name, kGeneric + "Dictionary`2", {"System.Int32", "System.Int32"});
}
bool IsIntPair(std::string_view name) {
  return IsGenericOf(name, kGeneric + "KeyValuePair`2", {"System.Int32", "System.Int32"});
}
bool IsIntList(std::string_view name) { return IsGenericOf(name, kGeneric + "List`1", {"System.Int32"}); }
bool IsGroupList(std::string_view name) { return IsGenericOf(name, kGeneric + "List`1", {kGroupName}); }
// Looser than the others: any prefix passes, as in "GenericEqualityComparer`1".
bool IsIntComparer(std::string_view name) { return name.find("EqualityComparer`1[[System.Int32,") != std::string_view::npos; }

}  // namespace suds::savenames
