#include "host/web/web_player_store.h"

#include <emscripten.h>

#include <limits>

namespace {

// The store's half in the page: the database (opened at the first use, made with one
// object store "files", keys the files' paths, values their bytes), or a map in memory
// where the browser keeps nothing. A database made anew takes the files the page kept
// before each file had its own record (the whole folder in one shared database, "/player").
// clang-format off
EM_JS(void, bqFilesInstall, (), {
  if (Module.bqFiles) return;
  const files = {
    memory : new Map(),
    taken : null,
    db : undefined,
    name : Module.playerFilesName || 'brightquill',
  };
  const request = (make) => new Promise((resolve, reject) => {
    const asked = make();
    asked.onsuccess = () => resolve(asked.result);
    asked.onerror = () => reject(asked.error);
  });
  const keptBefore = async () => {
    const old = await new Promise((resolve) => {
      let asked;
      try {
        asked = indexedDB.open('/player');
      } catch (error) {
        resolve(null);
        return;
      }
      // Never made: nothing to take, and nothing is made by asking.
      asked.onupgradeneeded = () => asked.transaction.abort();
      asked.onsuccess = () => resolve(asked.result);
      asked.onerror = () => resolve(null);
    });
    if (!old) return [];
    try {
      if (!old.objectStoreNames.contains('FILE_DATA')) return [];
      const store = old.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA');
      const [keys, values] = await Promise.all([
        request(() => store.getAllKeys()), request(() => store.getAll())
      ]);
      const found = [];
      keys.forEach((key, i) => {
        const entry = values[i];
        if (typeof key === 'string' && key.startsWith('/player/') && entry &&
            (entry.mode & 0xF000) === 0x8000 && entry.contents instanceof Uint8Array) {
          found.push([ key, entry.contents ]);
        }
      });
      return found;
    } catch (error) {
      return [];
    } finally {
      old.close();
    }
  };
  files.open = async () => {
    if (files.db !== undefined) return files.db;
    let made = false;
    files.db = await new Promise((resolve) => {
      let asked;
      try {
        asked = indexedDB.open(files.name, 1);
      } catch (error) {
        resolve(null);
        return;
      }
      asked.onupgradeneeded = () => {
        made = true;
        asked.result.createObjectStore('files');
      };
      asked.onsuccess = () => resolve(asked.result);
      asked.onerror = () => resolve(null);
    });
    if (!files.db) {
      (Module.printErr || console.warn)(
          'Saves last only as long as this page: the browser keeps no storage here.');
      return null;
    }
    files.db.onversionchange = () => files.db.close();
    if (made) {
      const found = await keptBefore();
      if (found.length) {
        await new Promise((resolve) => {
          const moving = files.db.transaction('files', 'readwrite');
          const store = moving.objectStore('files');
          for (const entry of found) store.put(entry[1], entry[0]);
          moving.oncomplete = resolve;
          moving.onabort = resolve;
        });
      }
    }
    return files.db;
  };
  // The file's size, its bytes kept for bqFilesTake; -1 for no file, -2 when it cannot be read.
  files.read = async (key) => {
    const db = await files.open();
    let bytes;
    if (!db) {
      bytes = files.memory.get(key);
    } else {
      try {
        bytes = await request(() => db.transaction('files', 'readonly').objectStore('files').get(key));
      } catch (error) {
        return -2;
      }
    }
    if (bytes === undefined) return -1;
    if (!(bytes instanceof Uint8Array)) return -2;
    files.taken = bytes;
    return bytes.length;
  };
  // 0 written, 1 failed, 2 the browser's storage is full. The old bytes become "<key>.bak"
  // in the same transaction, so both change or neither does.
  files.replace = async (key, bytes) => {
    const db = await files.open();
    if (!db) {
      if (files.memory.has(key)) files.memory.set(key + '.bak', files.memory.get(key));
      files.memory.set(key, bytes);
      return 0;
    }
    return await new Promise((resolve) => {
      let writing;
      try {
        writing = db.transaction('files', 'readwrite', {durability : 'strict'});
      } catch (error) {
        resolve(1);
        return;
      }
      const store = writing.objectStore('files');
      const old = store.get(key);
      old.onsuccess = () => {
        if (old.result !== undefined) store.put(old.result, key + '.bak');
        store.put(bytes, key);
      };
      writing.oncomplete = () => resolve(0);
      writing.onabort = () => {
        resolve(writing.error && writing.error.name === 'QuotaExceededError' ? 2 : 1);
      };
    });
  };
  Module.bqFiles = files;
});
// clang-format on

// clang-format off
EM_ASYNC_JS(int, bqFilesRead, (const char* key), {
  return await Module.bqFiles.read(UTF8ToString(key));
});
// clang-format on

// clang-format off
EM_JS(void, bqFilesTake, (void* into), {
  if (into && Module.bqFiles.taken) HEAPU8.set(Module.bqFiles.taken, into);
  Module.bqFiles.taken = null;
});
// clang-format on

// clang-format off
EM_ASYNC_JS(int, bqFilesReplace, (const char* key, const void* bytes, int size), {
  return await Module.bqFiles.replace(UTF8ToString(key), HEAPU8.slice(bytes, bytes + size));
});
// clang-format on

}  // namespace

WebPlayerStore::WebPlayerStore(std::filesystem::path folder) : folder_(std::move(folder)) {
  bqFilesInstall();
}

std::string WebPlayerStore::key(std::string_view name) const {
  return (folder_ / std::string(name)).lexically_normal().generic_string();
}

PlayerStore::Result WebPlayerStore::read(std::string_view name, std::vector<std::uint8_t>& bytes,
                                         std::size_t maxBytes) {
  const int size = bqFilesRead(key(name).c_str());
  if (size == -1) return Result::Missing;
  if (size < 0) return Result::Failed;
  if (static_cast<std::size_t>(size) > maxBytes) {
    bqFilesTake(nullptr);
    return Result::TooLarge;
  }
  bytes.resize(static_cast<std::size_t>(size));
  bqFilesTake(bytes.data());
  return Result::Ok;
}

PlayerStore::Result WebPlayerStore::replace(std::string_view name,
                                            std::span<const std::uint8_t> bytes) {
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return Result::TooLarge;
  }
  switch (bqFilesReplace(key(name).c_str(), bytes.data(), static_cast<int>(bytes.size()))) {
    case 0: return Result::Ok;
    case 2: return Result::DiskFull;
    default: return Result::Failed;
  }
}
