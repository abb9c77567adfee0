#pragma once

#include <ostream>
#include <string>
#include <vector>

// What a command found wrong, each with the file and (where known) the line, printed in
// the form editors and CI read: "file:line: error: message". A line of 0 is left out.
class Diagnostics {
 public:
  enum class Severity { Error, Warning, Note };
  struct Entry {
    Severity severity;
    std::string file;
    int line;
    std::string message;
  };

  void error(const std::string& file, int line, const std::string& message);
  void warning(const std::string& file, int line, const std::string& message);
  void note(const std::string& file, int line, const std::string& message);

  bool hasErrors() const { return errorCount_ > 0; }
  int errorCount() const { return errorCount_; }
  int warningCount() const { return warningCount_; }
  const std::vector<Entry>& entries() const { return entries_; }

  // One line per entry, in the order they were found.
  void print(std::ostream& out) const;
  static std::string format(const Entry& entry);

 private:
  std::vector<Entry> entries_;
  int errorCount_ = 0;
  int warningCount_ = 0;
};
