/*
 * Turns the text of a PO file into entries and writes the template that translators start from.
 * read goes line by line and fills one entry at a time, while add builds entries from texts its
 * caller has found; both append to entries_ in order of first sight and note the position in
 * index_ under context and id. find and markValues go through that index, so entries_ may grow at
 * its end but must not be sorted or thinned without rebuilding index_. The header's text stays
 * apart in header_, for headerField.
 */
#include "po_catalog.h"

namespace {

// A PO string's text between its quotes: C's escapes. False when it is not one.
bool unquote(std::string_view line, std::string& out) {
  // Appends to `out` without clearing it, and may leave part of a text there on failure, so
  // callers pass an emptied string.
  if (line.size() < 2 || line.front() != '"' || line.back() != '"') return false;
  for (std::size_t i = 1; i + 1 < line.size(); ++i) {
    char c = line[i];
    if (c == '"') return false;
    if (c != '\\') {
      out += c;
      continue;
    }
    // In "a\" the backslash is at index 2 and the last quote at 3: that quote is escaped, so the
    // text has no closing one.
    if (++i >= line.size() - 1) return false;  // a backslash before the closing quote
    switch (line[i]) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case 'a': out += '\a'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'v': out += '\v'; break;
      // Octal and hexadecimal escapes end up here too and make the line invalid.
      default: return false;
    }
  }
  return true;
}

// The reverse of unquote. A newline in the text becomes the two characters \n, so a msgid of
// several lines still takes one line of the file.
std::string quote(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

// Gives a view into the same characters, without a copy. Dropping the '\r' at the end lets files
// with Windows line ends read like the others.
std::string_view trimmed(std::string_view line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
    line.remove_suffix(1);
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  return line;
}

}  // namespace

// A small state machine: haveId and haveText say how far the current entry has come. Once its
// msgstr is there, a blank line, a comment, a msgctxt or a msgid closes it. Earlier contents are
// dropped first, and after a failure the entries stored so far remain.
bool PoCatalog::read(std::string_view file, std::string& error) {
  entries_.clear();
  index_.clear();
  header_.clear();
  Entry entry;
  std::string* field = nullptr;  // the string the next continuation line adds to
  bool haveId = false, haveText = false;
  int lineNumber = 0;
  auto fail = [&](const std::string& why) {
    error = std::to_string(lineNumber) + ": " + why;
    return false;
  };
  // Stores the current entry, if it has a msgid, and starts an empty one. A context and id already
  // in index_ are not stored again, so the first of two equal entries wins without an error.
  auto finish = [&]() {
    if (haveId) {
      if (entry.id.empty() && entry.context.empty()) {
        header_ = entry.text;
      } else if (index_.emplace(std::make_pair(entry.context, entry.id), entries_.size()).second) {
        entries_.push_back(entry);
      }
    }
    entry = Entry();
    field = nullptr;
    haveId = haveText = false;
  };
  std::size_t at = 0;
  if (file.substr(0, 3) == "\xEF\xBB\xBF") at = 3;
  // With <=, a file that ends in a newline gives one more, empty line, which closes the last
  // entry.
  while (at <= file.size()) {
    std::size_t end = file.find('\n', at);
    if (end == std::string_view::npos) end = file.size();
    const std::string_view line = trimmed(file.substr(at, end - at));
    at = end + 1;
    ++lineNumber;
    if (line.empty()) {
      if (haveText) finish();
      continue;
    }
    if (line.substr(0, 2) == "#~") continue;  // obsolete
    if (line[0] == '#') {
      // A comment after a msgstr belongs to the next entry, so the finished one is stored before
      // references or flags are taken.
      if (haveText) finish();
      if (line.substr(0, 2) == "#:") {
        std::string_view rest = trimmed(line.substr(2));
        // "#: a.bqs:3 b.bqs:7" gives two references, split at the space.
        while (!rest.empty()) {
          const std::size_t space = rest.find(' ');
          entry.references.emplace_back(rest.substr(0, space));
          rest = space == std::string_view::npos ? std::string_view() : trimmed(rest.substr(space));
        }
      } else if (line.substr(0, 2) == "#," && line.find("fuzzy") != std::string_view::npos) {
        entry.fuzzy = true;
      }
      continue;
    }
    // Returns 1 when the line is the word and a quoted text, 0 when the word is not followed by a
    // blank, -1 when the text is badly quoted. On success `field` points at the target, so that
    // continuation lines add to it.
    auto keyword = [&](std::string_view word, std::string& target) -> int {
      if (line.substr(0, word.size()) != word || line.size() == word.size() ||
          (line[word.size()] != ' ' && line[word.size()] != '\t'))
        return 0;
      target.clear();
      if (!unquote(trimmed(line.substr(word.size())), target)) return -1;
      field = &target;
      return 1;
    };
    if (line.substr(0, 7) == "msgctxt") {
      if (haveText) finish();
      if (keyword("msgctxt", entry.context) != 1) return fail("msgctxt needs a quoted text");
      continue;
    }
    // Tested before msgid, as msgid_plural begins with the same letters.
    if (line.substr(0, 12) == "msgid_plural" || line.substr(0, 7) == "msgstr[")
      return fail("plural forms are not used by the game's texts");
    if (line.substr(0, 5) == "msgid") {
      if (haveText) finish();
      if (haveId) return fail("a second msgid before its msgstr");
      if (keyword("msgid", entry.id) != 1) return fail("msgid needs a quoted text");
      entry.line = lineNumber;
      haveId = true;
      continue;
    }
    if (line.substr(0, 6) == "msgstr") {
      if (!haveId || haveText) return fail("msgstr without its msgid");
      if (keyword("msgstr", entry.text) != 1) return fail("msgstr needs a quoted text");
      haveText = true;
      continue;
    }
    if (line[0] == '"') {
      // Read into a string of its own, so a faulty line adds nothing to the field. A msgid ""
      // followed by "Hello " and "there" becomes "Hello there".
      std::string more;
      if (field == nullptr || !unquote(line, more)) return fail("a text that continues nothing");
      *field += more;
      continue;
    }
    return fail("not a line of a PO file: " + std::string(line.substr(0, 40)));
  }
  if (haveId && !haveText) return fail("the last msgid has no msgstr");
  // Stores an entry that ends with the file without a newline; after a blank last line there is
  // nothing left to store.
  finish();
  return true;
}

void PoCatalog::add(const std::string& context, const std::string& id,
                    const std::string& reference) {
  // The index gets the position the new entry is about to have, so the push_back must follow
  // directly when the pair is new.
  auto [found, made] = index_.emplace(std::make_pair(context, id), entries_.size());
  if (made) entries_.push_back({context, id, "", {}, false, false, 0});
  entries_[found->second].references.push_back(reference);
}

// Does nothing for a text without an entry, so add has to come first.
void PoCatalog::markValues(const std::string& context, const std::string& id) {
  auto found = index_.find({context, id});
  if (found != index_.end()) entries_[found->second].valueMarks = true;
}

// The pointer leads into entries_: a later add may move the entries, and read clears them.
const PoCatalog::Entry* PoCatalog::find(const std::string& context, const std::string& id) const {
  auto found = index_.find({context, id});
  return found == index_.end() ? nullptr : &entries_[found->second];
}

std::string PoCatalog::headerField(const std::string& name) const {
  const std::string key = name + ":";
  std::size_t at = 0;
  while (at < header_.size()) {
    std::size_t end = header_.find('\n', at);
    if (end == std::string::npos) end = header_.size();
    // The colon in the key keeps "Language" from matching "Language-Team". For "Language: fr" the
    // rest of the line is trimmed to "fr".
    if (header_.compare(at, key.size(), key) == 0)
      return std::string(
          trimmed(std::string_view(header_).substr(at + key.size(), end - at - key.size())));
    at = end + 1;
  }
  return "";
}

std::string PoCatalog::writeTemplate(const std::string& gameName) const {
  std::string out =
      "# The texts of " + gameName +
      " that a player reads, for translation.\n"
      "# Made by quill strings; translate into lang/<language>.po (msginit, msgmerge),\n"
      "# then build with quill build --lang <language>.\n"
      "#, fuzzy\n"
      "msgid \"\"\n"
      "msgstr \"\"\n" +
      quote("Project-Id-Version: " + gameName + "\n") + "\n" +
      "\"PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\\n\"\n"
      "\"Last-Translator: FULL NAME <EMAIL@ADDRESS>\\n\"\n"
      "\"Language-Team: LANGUAGE <LL@li.org>\\n\"\n"
      "\"Language: \\n\"\n"
      "\"MIME-Version: 1.0\\n\"\n"
      "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
      "\"Content-Transfer-Encoding: 8bit\\n\"\n";
  for (const Entry& entry : entries_) {
    out += "\n";
    // One reference a line keeps the file's lines short however often a text stands.
    for (const std::string& reference : entry.references) out += "#: " + reference + "\n";
    if (entry.valueMarks) out += "#, c-format\n";
    // gettext tells an empty msgctxt from a missing one, so an entry without a context gets no
    // such line.
    if (!entry.context.empty()) out += "msgctxt " + quote(entry.context) + "\n";
    out += "msgid " + quote(entry.id) + "\n";
    out += "msgstr \"\"\n";
  }
  return out;
}
