/*
 * Collects findings in the order they are reported and turns each into one line of text. The
 * counts behind the totals and the exit status are raised as entries are added, so they match the
 * list without a walk over it.
 */
#include "diagnostics.h"

void Diagnostics::error(const std::string& file, int line, const std::string& message) {
  entries_.push_back({Severity::Error, file, line, message});
  ++errorCount_;
}

void Diagnostics::warning(const std::string& file, int line, const std::string& message) {
  entries_.push_back({Severity::Warning, file, line, message});
  ++warningCount_;
}

// A note raises no count, so it cannot make a command fail.
void Diagnostics::note(const std::string& file, int line, const std::string& message) {
  entries_.push_back({Severity::Note, file, line, message});
}

std::string Diagnostics::format(const Entry& entry) {
  std::string text = entry.file;
  if (entry.line > 0) text += ":" + std::to_string(entry.line);
  switch (entry.severity) {
    case Severity::Error: text += ": error: "; break;
    case Severity::Warning: text += ": warning: "; break;
    case Severity::Note: text += ": note: "; break;
  }
  return text + entry.message;
}

void Diagnostics::print(std::ostream& out) const {
  for (const Entry& entry : entries_) out << format(entry) << "\n";
}
