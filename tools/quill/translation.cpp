/*
 * Puts the texts of a game's scripts into another language from a PO catalog and checks that the
 * game can take them. load comes first, then apply once for each script, then report. apply finds
 * the texts, asks translate for each and splices the accepted ones into a copy of the script,
 * while refused or missing ones stay as written. Problems, notes and the sets of texts already
 * seen build up in the object across the scripts, so report speaks for the whole run.
 */
#include "translation.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "base/ascii_case.h"
#include "base/engine_word.h"
#include "frame/game_info.h"
#include "game_pen.h"
#include "game_text.h"
#include "player_texts.h"
#include "script/token_reader.h"
#include "text/engine_words.h"
#include "text/text_pen.h"
#include "token_spans.h"

namespace fs = std::filesystem;

namespace {

constexpr int kItemNameMax = 29;     // an item's field holds 30 bytes with its zero
constexpr int kPlayerFieldMax = 19;  // a player's name or class: 20
constexpr int kChoicePageLines = TextPen::pageLines;

int count(const std::string& text, char mark) {
  return static_cast<int>(std::count(text.begin(), text.end(), mark));
}

}  // namespace

// The game's own pen, to wrap a choice's page as the game will.
struct Translation::Measure : GamePen {
  Measure() : GamePen(true) {}

  // Takes text in the game's own bytes, not UTF-8. It is copied to a writable, zero-filled buffer
  // of twice its length plus two, so 10 characters get 22 bytes, and the caller's string stays
  // untouched by the wrapping.
  int lines(const std::string& gameText) {
    std::vector<char> text(gameText.begin(), gameText.end());
    text.resize(gameText.size() * 2 + 2, '\0');
    return pen.wrapText(text.data(), text.size());
  }
};

Translation::Translation() : measure_(std::make_unique<Measure>()) {}

// Defined here, where Measure is a complete type, because the unique_ptr has to be able to delete
// it.
Translation::~Translation() = default;

bool Translation::load(const fs::path& poFile, const std::string& language, std::ostream& err) {
  poFile_ = poFile;
  language_ = language;
  std::ifstream in(poFile, std::ios::binary);
  if (!in) {
    err << poFile.string() << ": error: there is no translation into '" << language
        << "' (make it from the texts quill strings lists, with msginit)\n";
    return false;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  if (!catalog_.read(text, error)) {
    err << poFile.string() << ":" << error << "\n";
    return false;
  }
  const std::string type = catalog_.headerField("Content-Type");
  // A catalog that names no content type is accepted; one that names another character set is
  // refused before its texts are used.
  if (!type.empty() && type.find("charset=UTF-8") == std::string::npos &&
      type.find("charset=utf-8") == std::string::npos) {
    err << poFile.string() << ": error: the translation is not in UTF-8 (" << type
        << "); convert it with msgconv --to-code=UTF-8\n";
    return false;
  }
  return true;
}

void Translation::problem(bool error, int line, std::string message) {
  problems_.push_back({error, line, std::move(message)});
}

// Gives the text to use, or null to keep the source. The pointer leads into the catalog, so it
// holds only as long as the catalog is left unchanged. `where` serves the messages alone.
const std::string* Translation::translate(const std::string& context, const std::string& id,
                                          const std::string& where) {
  const PoCatalog::Entry* entry = catalog_.find(context, id);
  // Counted as quill strings lists them: each text once, however often it stands.
  const bool first = seen_.insert({context, id}).second;
  if (entry == nullptr || entry->text.empty() || entry->fuzzy) {
    if (first) ++untranslatedTexts_;
    // One note is kept for each place, while the counter goes up once for each text: a text
    // standing in three scripts gives three notes and counts once.
    untranslated_.push_back(where + ": note: not translated" +
                            (entry != nullptr && entry->fuzzy ? " (the entry is fuzzy)" : "") +
                            ": \"" + id + "\"");
    return nullptr;
  }
  // Each entry is judged once, however often its text stands.
  if (!checked_.insert(entry).second) return rejected_.count(entry) ? nullptr : &entry->text;
  const std::string& text = entry->text;
  const std::string shown = "the translation of \"" + id + "\" (" + where + ")";
  // Its null result lets a check refuse and return in one statement. Remembering the entry makes
  // later uses of the same text come out null without a second message.
  auto reject = [&](std::string why) {
    problem(true, entry->line, shown + " " + why);
    rejected_.insert(entry);
    return nullptr;
  };
  std::vector<gametext::Refusal> refusals;
  // The lengths below are measured on these converted bytes, since in UTF-8 one letter may take
  // several.
  const std::string bytes = gametext::fromUtf8(text, refusals);
  if (!refusals.empty()) return reject("cannot be shown: " + refusals.front().message);
  // apply relies on this check: it writes the accepted texts with quoteToken and does not look at
  // the result.
  if (text.find_first_of("]\"") != std::string::npos)
    return reject("holds ] or a double quote, which would end the script's text there");
  if (bytes.size() > static_cast<std::size_t>(Token::kMaxLength))
    return reject("has " + std::to_string(bytes.size()) + " characters; a text holds at most 255");
  // 0 means that the context has no field of its own and only the general limit holds. A player's
  // name of 19 passes, one of 20 is refused.
  const int field = context == playertexts::kItem ? kItemNameMax
                    : context == playertexts::kPlayer || context == playertexts::kClass
                        ? kPlayerFieldMax
                        : 0;
  if (field != 0 && bytes.size() > static_cast<std::size_t>(field))
    return reject("has " + std::to_string(bytes.size()) + " characters; its field holds " +
                  std::to_string(field));
  if (count(id, '*') != count(text, '*'))
    return reject("has " + std::to_string(count(text, '*')) +
                  " hand marks (*) where the text has " + std::to_string(count(id, '*')));
  if (text.find('\n') != std::string::npos && id.find('\n') == std::string::npos) {
    problem(false, entry->line,
            shown + " holds a line end, which the game draws as a space: break a line with `");
  }
  // A differing number of breaks can be intended, as translations run longer or shorter, so it
  // only warns and the text is still used.
  for (char mark : {'`', '+', '^'}) {
    if (count(id, mark) != count(text, mark)) {
      problem(false, entry->line,
              shown + " has " + std::to_string(count(text, mark)) + " line break" +
                  (count(text, mark) == 1 ? "" : "s") + " " + mark + " where the text has " +
                  std::to_string(count(id, mark)));
    }
  }
  return &entry->text;
}

// With language de, a Name of Foo becomes [Foo (de)], and a WindowTitle [Foo] is added after the
// header if the file sets none.
void Translation::nameWithLanguage(std::string& utf8) const {
  const std::vector<TokenSpan> tokens = tokenSpans(utf8);
  auto valueOf = [&tokens](const char* keyword) -> const TokenSpan* {
    // Starts at 1 to pass over the header, and stops one short of the end so that a value always
    // follows the keyword. The first match counts.
    for (std::size_t i = 1; i + 1 < tokens.size(); ++i) {
      if (equalsNoCase(tokens[i].text, keyword)) return &tokens[i + 1];
    }
    return nullptr;
  };
  const TokenSpan* name = valueOf("Name");
  const TokenSpan* title = valueOf("TitleMessage");
  // The name the game would take: its Name, else the title message's first line.
  const std::string base = name    ? name->text
                           : title ? title->text.substr(0, title->text.find('`'))
                                   : GameInfo().name;
  std::string named, windowTitle;
  quoteToken(base + " (" + language_ + ")", named);
  const bool addTitle = valueOf("WindowTitle") == nullptr && quoteToken(base, windowTitle);
  const std::size_t afterHeader = tokens.empty() ? 0 : tokens[0].end;
  // The Name stands after the header: replaced first, both places still hold.
  if (name != nullptr) utf8.replace(name->begin, name->end - name->begin, named);
  utf8.insert(afterHeader, (name != nullptr ? "" : "\nName " + named) +
                               (addTitle ? "\nWindowTitle " + windowTitle : ""));
}

std::string Translation::apply(const fs::path& relative, const std::string& utf8) {
  const playertexts::FileKind kind = playertexts::kindOf(relative);
  std::vector<TokenSpan> tokens = tokenSpans(utf8);
  const std::vector<playertexts::Found> found = playertexts::find(kind, tokens);
  // Runs parallel to tokens; null means that the token stays as it is.
  std::vector<const std::string*> replaced(tokens.size(), nullptr);
  const std::string file = "scripts/" + relative.generic_string();
  for (const playertexts::Found& text : found) {
    const TokenSpan& token = tokens[text.token];
    replaced[text.token] =
        translate(text.context, token.text, file + ":" + std::to_string(token.line));
  }
  // A choice's question and answers share one page of the window.
  for (const playertexts::Found& text : found) {
    // text.choice is the token index of the question the text belongs to, negative outside a
    // choice. Only the question's own index equals it, so each choice is measured once.
    if (text.choice < 0 || static_cast<std::size_t>(text.choice) != text.token) continue;
    std::string before, after;
    int answers = 0, entryLine = 0;
    for (const playertexts::Found& part : found) {
      if (part.choice != text.choice) continue;
      const std::string& source = tokens[part.token].text;
      const std::string* translated = replaced[part.token];
      // The first part that has a translation gives the catalog line under which a page too long
      // is reported.
      if (translated != nullptr && entryLine == 0) {
        const PoCatalog::Entry* entry = catalog_.find(part.context, source);
        entryLine = entry ? entry->line : 0;
      }
      // Builds the page as one text: a question Q with answers A and B becomes Q^*A^B, so the
      // first answer is joined by a break and a hand mark and later ones by a break.
      const std::string join = part.token == text.token ? "" : answers++ == 0 ? "^*" : "^";
      std::vector<gametext::Refusal> ignored;
      before += join + gametext::fromUtf8(source, ignored);
      after += join + gametext::fromUtf8(translated ? *translated : source, ignored);
    }
    const int was = measure_->lines(before), is = measure_->lines(after);
    // A page that was already too long in the source is not held against the translation.
    if (is > kChoicePageLines && was <= kChoicePageLines) {
      problem(true, entryLine,
              "the choice at " + file + ":" + std::to_string(tokens[text.token].line) + " takes " +
                  std::to_string(is) + " lines in translation; its page holds " +
                  std::to_string(kChoicePageLines));
    }
  }
  std::string out;
  std::size_t at = 0;
  // Goes through the tokens in file order, copying the bytes between replaced ones unchanged. The
  // offsets belong to utf8, which is why the result grows in a string of its own.
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (replaced[i] == nullptr) continue;
    std::string written;
    quoteToken(*replaced[i], written);
    out.append(utf8, at, tokens[i].begin - at);
    out += written;
    at = tokens[i].end;
  }
  out.append(utf8, at, std::string::npos);
  if (kind == playertexts::FileKind::GameFile) {
    // Works on the finished text and splits it into tokens again, as the replacements have shifted
    // the offsets.
    nameWithLanguage(out);
    // Last, so that it stands after what the game maker wrote.
    out += engineWords();
  }
  return out;
}

// These words go through translate as script texts do, so they share its checks and count in the
// totals. Without any accepted word the result is empty and no Words block is written.
std::string Translation::engineWords() {
  std::string list;
  for (int i = 0; i < kEngineWordCount; ++i) {
    const auto word = static_cast<EngineWord>(i);
    const EngineWordInfo& info = engineWordInfo(word);
    const std::string where = std::string("engine:") + info.name;
    const std::string context = playertexts::kEngine + std::string(engineWordPlace(word));
    const std::string* text = translate(context, info.english, where);
    if (text == nullptr) continue;
    // Measured in its place with the game's own font, as the game would cut it.
    std::vector<gametext::Refusal> ignored;
    const EngineWords::Verdict verdict =
        EngineWords::check(word, gametext::fromUtf8(*text, ignored), measure_->pen, false);
    // Fitting in its place on the screen is a check translate cannot make, so a word it accepted
    // may still be left out here.
    if (verdict.refused) {
      const PoCatalog::Entry* entry = catalog_.find(context, info.english);
      problem(true, entry != nullptr ? entry->line : 0,
              "the translation of \"" + std::string(info.english) + "\" (" + where + ") " +
                  verdict.why);
      continue;
    }
    std::string quoted;
    if (!quoteToken(*text, quoted)) continue;
    list += "  " + std::string(info.name) + " " + quoted + "\n";
  }
  return list.empty() ? "" : "\nWords\n" + list + "end\n";
}

// Errors alone make the result false; warnings and untranslated texts do not.
bool Translation::report(std::ostream& out, std::ostream& err) const {
  bool clean = true;
  for (const Problem& p : problems_) {
    err << poFile_.string();
    if (p.line > 0) err << ":" << p.line;
    err << (p.error ? ": error: " : ": warning: ") << p.message << "\n";
    clean = clean && !p.error;
  }
  for (const std::string& line : untranslated_) err << line << "\n";
  const int texts = static_cast<int>(seen_.size());
  // Counts distinct texts, not places: with 10 seen and 3 of them untranslated it says 7 of 10.
  out << poFile_.string() << ": " << texts - untranslatedTexts_ << " of " << texts
      << " texts translated into '" << language_ << "'";
  if (!untranslated_.empty()) out << "; the others stay as written";
  out << "\n";
  return clean;
}
