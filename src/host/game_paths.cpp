#include "host/game_paths.h"

#include <string>

#include "host/game_path_rules.h"
#include "host/path_text.h"
#include "host/system_folder.h"

namespace fs = std::filesystem;

std::optional<fs::path> resolveGamePath(const fs::path& root, std::string_view gamePath,
                                        bool forWriting) {
  if (!gamepath::staysInside(gamePath)) return std::nullopt;
  std::string current = utf8Of(root);
  std::size_t at = 0;
  std::string_view part = gamepath::nextComponent(gamePath, at);
  while (!part.empty()) {
    const std::string_view next = gamepath::nextComponent(gamePath, at);
    const bool last = next.empty();
    if (!systemAllowsName(part)) return std::nullopt;
    // The entry of exactly that name, else the first whose name matches without regard
    // to case, as the folder lists them (the system's own answer to a name may ignore
    // case and keep the name as asked).
    std::string exact, other;
    EntryKind exactKind = EntryKind::Other, otherKind = EntryKind::Other;
    listFolder(current, [&](std::string_view name, EntryKind kind) {
      if (name == part) {
        exact = name;
        exactKind = kind;
      } else if (other.empty() && gamepath::sameName(name, part)) {
        other = name;
        otherKind = kind;
      }
    });
    const bool found = !exact.empty() || !other.empty();
    if (found) {
      const EntryKind kind = exact.empty() ? otherKind : exactKind;
      // A link could lead out of the folder: links are not followed.
      if (kind == EntryKind::Link) return std::nullopt;
      if (!last && kind != EntryKind::Folder) return std::nullopt;
      current += '/';
      current += exact.empty() ? other : exact;
    } else {
      if (!last || !forWriting) return std::nullopt;
      current += '/';
      current += part;
    }
    part = next;
  }
  return pathFromUtf8(current);
}
