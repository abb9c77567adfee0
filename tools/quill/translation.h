#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "po_catalog.h"

// A game's sources built in another language: every text a player reads replaced by its
// translation from the translators' PO file (SRC/lang/<language>.po). A text without one
// stays as written and is listed; a translation that would not show as its text does (a
// mark of the text window dropped or added, a name past its field, a choice past its
// page, a character the font cannot draw) is reported at its entry.
class Translation {
 public:
  Translation();
  ~Translation();

  // Reads the PO file. False, told on `err`, when it cannot be read or is not one.
  bool load(const std::filesystem::path& poFile, const std::string& language, std::ostream& err);

  // The UTF-8 text of the script `relative` (under scripts/) with its texts translated.
  // The game's own file also has the language put to its Name, so that the game's saves
  // are its own, and keeps the title bar's words without it.
  std::string apply(const std::filesystem::path& relative, const std::string& utf8);

  // Tells what went wrong (errors and warnings) and what stays untranslated. False when
  // there were errors.
  bool report(std::ostream& out, std::ostream& err) const;

 private:
  struct Problem {
    bool error;
    int line;  // in the PO file; 0 for none
    std::string message;
  };
  // The translation of a text for the game, or null to keep it.
  const std::string* translate(const std::string& context, const std::string& id,
                               const std::string& where);
  void problem(bool error, int line, std::string message);
  void nameWithLanguage(std::string& utf8) const;
  // The engine's words that have a sound translation, as the game file's Words list
  // (UTF-8), or empty when none has.
  std::string engineWords();

  std::filesystem::path poFile_;
  std::string language_;
  PoCatalog catalog_;
  std::vector<Problem> problems_;
  std::set<const PoCatalog::Entry*> checked_, rejected_;
  std::vector<std::string> untranslated_;
  std::set<std::pair<std::string, std::string>> seen_;  // each text (context, id) once
  int untranslatedTexts_ = 0;
  // Measures a choice's page as the game wraps it.
  struct Measure;
  std::unique_ptr<Measure> measure_;
};
