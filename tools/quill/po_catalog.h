#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A catalogue of texts and their translations in gettext's PO form (a .pot holds the
// texts alone), as translators' tools read and write it: entries of msgctxt, msgid and
// msgstr, each with the places its text stands ("#: file:line") and its flags.
class PoCatalog {
 public:
  struct Entry {
    std::string context;  // msgctxt; empty for none
    std::string id;       // msgid: the text as the game maker wrote it (UTF-8)
    std::string text;     // msgstr: its translation, empty while there is none
    std::vector<std::string> references;
    bool fuzzy = false;  // a guess of the tools, which a translator has not confirmed
    // Its %d and %s mark values the program puts in: gettext's tools check that a
    // translation keeps them ("#, c-format").
    bool valueMarks = false;
    int line = 0;  // where its msgid stands in the file read, from 1
  };

  // Reads a PO file; false, with `error` saying where and what, when it is not one. The
  // header entry (the empty msgid) is kept apart, obsolete entries ("#~") are left out.
  bool read(std::string_view file, std::string& error);

  // Adds a place where a text stands, making its entry when it is the first.
  void add(const std::string& context, const std::string& id, const std::string& reference);

  // Marks the entry of a text as holding %d or %s markers.
  void markValues(const std::string& context, const std::string& id);

  // The entry of a text, or null.
  const Entry* find(const std::string& context, const std::string& id) const;

  // A template of the catalogue for a game: every entry with an empty translation.
  std::string writeTemplate(const std::string& gameName) const;

  const std::vector<Entry>& entries() const { return entries_; }
  // The header's field, as "Language" in "Language: fr\n"; empty when absent.
  std::string headerField(const std::string& name) const;

 private:
  std::vector<Entry> entries_;
  std::map<std::pair<std::string, std::string>, std::size_t> index_;
  std::string header_;
};
