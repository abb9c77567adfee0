#include "host/web/web_player_store.h"

#include <emscripten.h>

namespace {

// Writes the page's file system through to IndexedDB; 0 when it is kept. A page without
// IndexedDB (some private windows) still plays, its saves lasting as long as the page.
// clang-format off
EM_ASYNC_JS(int, bqKeepPlayerFiles, (), {
  return await new Promise((resolve) => {
    FS.syncfs(false, (error) => resolve(error ? 1 : 0));
  });
});
// clang-format on

}  // namespace

PlayerStore::Result WebPlayerStore::replace(std::string_view name,
                                            std::span<const std::uint8_t> bytes) {
  const Result result = files_.replace(name, bytes);
  if (result != Result::Ok) return result;
  return bqKeepPlayerFiles() == 0 ? Result::Ok : Result::Failed;
}
