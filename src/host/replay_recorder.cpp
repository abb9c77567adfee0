/*
 * Appends replay lines to one open file and gives up at the first failed write. An event that
 * writes a line first calls start() without values, which ends the chance to write the seed and
 * mode, so the caller's own start() must come before it. A null `file_` means not recording: after
 * a failure writeLine closes the file, and later calls return at once while `failure_` keeps the
 * reason until the next open().
 */
#include "host/replay_recorder.h"

#include "host/open_file.h"
#include "host/path_text.h"
#include "host/replay.h"

ReplayRecorder::~ReplayRecorder() { close(); }

bool ReplayRecorder::open(const std::filesystem::path& file) {
  close();
  name_ = utf8Of(file);
  file_ = openFile(name_, "wb");
  started_ = false;
  down_.fill(false);
  failure_.clear();
  return file_ != nullptr;
}

void ReplayRecorder::start(std::optional<std::uint32_t> seed, std::optional<int> mode) {
  if (file_ == nullptr || started_) return;
  started_ = true;
  if (seed) writeLine("#! seed " + std::to_string(*seed));
  if (mode) writeLine("#! mode " + std::to_string(*mode));
}

void ReplayRecorder::key(std::int64_t ms, int key, bool down) {
  // The range test comes before `down_` is indexed; a release of a key not seen pressed writes
  // nothing.
  if (file_ == nullptr || key < 1 || key > 255 || down_[key] == down) return;
  down_[key] = down;
  start(std::nullopt, std::nullopt);
  writeLine(std::to_string(ms) + (down ? " press " : " release ") + replayKeyName(key));
}

void ReplayRecorder::button(std::int64_t ms, int button) {
  if (file_ == nullptr || button < 0) return;
  start(std::nullopt, std::nullopt);
  writeLine(std::to_string(ms) + " button " + std::to_string(button));
}

void ReplayRecorder::end(std::int64_t ms) {
  if (file_ == nullptr) return;
  start(std::nullopt, std::nullopt);
  writeLine(std::to_string(ms) + " end");
}

void ReplayRecorder::close() {
  if (file_ == nullptr) return;
  if (std::fclose(file_) != 0 && failure_.empty()) failure_ = "cannot finish " + name_;
  file_ = nullptr;
}

void ReplayRecorder::writeLine(const std::string& line) {
  if (file_ == nullptr) return;
  bool ok = std::fputs(line.c_str(), file_) >= 0 && std::fputc('\n', file_) != EOF &&
            std::fflush(file_) == 0;
  if (!ok) {
    failure_ = "cannot write " + name_;
    std::fclose(file_);
    file_ = nullptr;
  }
}
