// man-page: a manual page from its template and the program's own --help text, so that the
// options of the page are always those the program gives.
//   man-page TEMPLATE HELP.txt OUT [SETTINGS.txt]
// The template is roff. Its line ".\" OPTIONS FROM --help" becomes one tagged paragraph (.TP) for
// every entry of the help text: a line indented by two spaces that holds a term (an option, or a
// command with its arguments), two or more spaces, and the term's description, which may go on
// over more deeply indented lines. An entry without a description is the term alone.
// With SETTINGS.txt, the comment header of a new settings file (settings-header), the line
// ".\" KEYS FROM SETTINGS" becomes a tagged paragraph for every key the header names: its comment
// lines, without their "# ", are entries as those of the help text are.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kMarker = ".\\\" OPTIONS FROM --help";
constexpr const char* kKeysMarker = ".\\\" KEYS FROM SETTINGS";

struct Entry {
  std::string term;
  std::string description;
};

bool readFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

size_t indentOf(const std::string& line) {
  const size_t first = line.find_first_not_of(' ');
  return first == std::string::npos ? line.size() : first;
}

// The comment lines of a settings file's header, each without its "# ".
std::vector<std::string> headerLines(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines)
    if (line.rfind("#", 0) == 0) out.push_back(line.size() > 1 ? line.substr(2) : "");
  return out;
}

std::vector<Entry> helpEntries(const std::vector<std::string>& lines) {
  std::vector<Entry> entries;
  bool inEntry = false;
  for (const std::string& line : lines) {
    const size_t indent = indentOf(line);
    if (indent == line.size()) {  // a blank line ends an entry
      inEntry = false;
      continue;
    }
    if (indent == 2) {
      const size_t gap = line.find("  ", 2);
      Entry e;
      e.term = line.substr(2, gap == std::string::npos ? std::string::npos : gap - 2);
      if (gap != std::string::npos) e.description = line.substr(line.find_first_not_of(' ', gap));
      entries.push_back(e);
      inEntry = true;
    } else if (indent > 2 && inEntry) {
      entries.back().description += ' ';
      entries.back().description += line.substr(indent);
    } else {
      inEntry = false;
    }
  }
  return entries;
}

// Text for roff: backslashes escaped, and every "-" of an option name a minus sign, so that the
// option can be typed as read and searched for.
std::string roffText(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool optionDash =
        c == '-' && (i + 1 < text.size() && (text[i + 1] == '-' || (i > 0 && text[i - 1] == '-')));
    if (c == '\\') out += "\\e";
    else if (optionDash) out += "\\-";
    else out += c;
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

// A term in roff: its option or command word bold, its arguments (words in capitals, or with
// brackets and bars) italic.
std::string roffTerm(const std::string& term) {
  std::string out;
  std::istringstream words(term);
  bool first = true;
  for (std::string word; words >> word; first = false) {
    if (!first) out += " ";
    std::string escaped;
    for (char c : word) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    out += (first ? "\\fB" : "\\fI") + escaped + "\\fR";
  }
  return out;
}

std::string optionsText(const std::vector<Entry>& entries) {
  std::string out;
  for (const Entry& e : entries) {
    out += ".TP\n" + roffTerm(e.term) + "\n";
    if (!e.description.empty()) out += roffText(e.description) + "\n";
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::cerr << "usage: man-page TEMPLATE HELP.txt OUT [SETTINGS.txt]\n";
    return 2;
  }
  std::string templateText, help, settings;
  if (!readFile(argv[1], templateText) || !readFile(argv[2], help)) {
    std::cerr << "man-page: cannot read " << argv[1] << " or " << argv[2] << "\n";
    return 1;
  }
  const std::vector<Entry> entries = helpEntries(splitLines(help));
  if (entries.empty()) {
    std::cerr << "man-page: " << argv[2] << " lists no options\n";
    return 1;
  }
  std::vector<Entry> keys;
  if (argc == 5) {
    if (!readFile(argv[4], settings)) {
      std::cerr << "man-page: cannot read " << argv[4] << "\n";
      return 1;
    }
    keys = helpEntries(headerLines(splitLines(settings)));
    if (keys.empty()) {
      std::cerr << "man-page: " << argv[4] << " names no keys\n";
      return 1;
    }
  }
  std::string page;
  bool placed = false, keysPlaced = false;
  for (const std::string& line : splitLines(templateText)) {
    if (line == kMarker) {
      page += optionsText(entries);
      placed = true;
    } else if (line == kKeysMarker) {
      if (keys.empty()) {
        std::cerr << "man-page: " << argv[1] << " has the line " << kKeysMarker
                  << ", but no settings header was given\n";
        return 1;
      }
      page += optionsText(keys);
      keysPlaced = true;
    } else {
      page += line + "\n";
    }
  }
  if (!placed) {
    std::cerr << "man-page: " << argv[1] << " has no line " << kMarker << "\n";
    return 1;
  }
  if (!keys.empty() && !keysPlaced) {
    std::cerr << "man-page: " << argv[1] << " has no line " << kKeysMarker << "\n";
    return 1;
  }
  std::ofstream out(argv[3], std::ios::binary);
  out << page;
  if (!out.flush()) {
    std::cerr << "man-page: cannot write " << argv[3] << "\n";
    return 1;
  }
  return 0;
}
