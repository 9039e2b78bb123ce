#include "e2e_support.h"

#include "pc/render.h"

#include <png.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace e2e {

namespace fs = std::filesystem;

namespace {

const Json kNull{};

struct JsonParser {
  const std::string& s;
  size_t i = 0;
  std::string error;

  void skipSpace() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t')) ++i;
  }
  bool fail(const std::string& what) {
    error = what + " at " + std::to_string(i);
    return false;
  }
  bool literal(const char* word) {
    const std::string w(word);
    if (s.compare(i, w.size(), w) != 0) return false;
    i += w.size();
    return true;
  }
  static void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  bool string(std::string& out) {
    ++i;  // the opening quote
    while (i < s.size() && s[i] != '"') {
      if (s[i] == '\\') {
        ++i;
        if (i >= s.size()) return fail("unfinished escape");
        const char e = s[i++];
        switch (e) {
          case 'n': out += '\n'; break;
          case 't': out += '\t'; break;
          case 'r': out += '\r'; break;
          case 'b': out += '\b'; break;
          case 'f': out += '\f'; break;
          case 'u': {
            if (i + 4 > s.size()) return fail("short \\u escape");
            uint32_t cp = static_cast<uint32_t>(std::stoul(s.substr(i, 4), nullptr, 16));
            i += 4;
            if (cp >= 0xD800 && cp < 0xDC00 && s.compare(i, 2, "\\u") == 0) {
              const uint32_t low = static_cast<uint32_t>(std::stoul(s.substr(i + 2, 4), nullptr, 16));
              i += 6;
              cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            }
            appendUtf8(out, cp);
            break;
          }
          default: out += e; break;
        }
      } else {
        out += s[i++];
      }
    }
    if (i >= s.size()) return fail("unfinished string");
    ++i;
    return true;
  }
  bool value(Json& v) {
    skipSpace();
    if (i >= s.size()) return fail("value expected");
    const char c = s[i];
    if (c == '{') {
      v.kind = Json::Kind::object;
      ++i;
      skipSpace();
      if (i < s.size() && s[i] == '}') {
        ++i;
        return true;
      }
      for (;;) {
        skipSpace();
        if (i >= s.size() || s[i] != '"') return fail("field name expected");
        std::string name;
        if (!string(name)) return false;
        skipSpace();
        if (i >= s.size() || s[i] != ':') return fail("':' expected");
        ++i;
        if (!value(v.fields[name])) return false;
        skipSpace();
        if (i < s.size() && s[i] == ',') {
          ++i;
          continue;
        }
        if (i < s.size() && s[i] == '}') {
          ++i;
          return true;
        }
        return fail("',' or '}' expected");
      }
    }
    if (c == '[') {
      v.kind = Json::Kind::array;
      ++i;
      skipSpace();
      if (i < s.size() && s[i] == ']') {
        ++i;
        return true;
      }
      for (;;) {
        v.items.emplace_back();
        if (!value(v.items.back())) return false;
        skipSpace();
        if (i < s.size() && s[i] == ',') {
          ++i;
          continue;
        }
        if (i < s.size() && s[i] == ']') {
          ++i;
          return true;
        }
        return fail("',' or ']' expected");
      }
    }
    if (c == '"') {
      v.kind = Json::Kind::string;
      return string(v.text);
    }
    if (literal("true")) {
      v.kind = Json::Kind::boolean;
      v.number = 1;
      return true;
    }
    if (literal("false")) {
      v.kind = Json::Kind::boolean;
      return true;
    }
    if (literal("null")) return true;
    size_t end = i;
    if (end < s.size() && s[end] == '-') ++end;
    while (end < s.size() && ((s[end] >= '0' && s[end] <= '9') || s[end] == '.' || s[end] == 'e' ||
                              s[end] == 'E' || s[end] == '+' || s[end] == '-'))
      ++end;
    if (end == i) return fail("unexpected character");
    v.kind = Json::Kind::number;
    v.number = static_cast<int64_t>(std::stod(s.substr(i, end - i)));
    i = end;
    return true;
  }
};

std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string shellQuoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') {
      q += "'\\''";
    } else {
      q += c;
    }
  }
  return q + "'";
}

// A UTF-8 string as code points, so text columns can be counted.
std::u32string codePoints(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= extra && i + k < s.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out += cp;
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

}  // namespace

const Json& Json::operator[](const std::string& name) const {
  const auto it = fields.find(name);
  return it == fields.end() ? kNull : it->second;
}

bool parseJson(const std::string& text, Json& out, std::string& error) {
  JsonParser p{text, 0, {}};
  out = Json{};
  if (!p.value(out)) {
    error = p.error;
    return false;
  }
  return true;
}

bool readPng(const std::string& path, Image& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  png.format = PNG_FORMAT_BGRA;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.assign(static_cast<size_t>(png.width) * png.height, 0);
  if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) return false;
  for (uint32_t& p : image.rgb) p &= 0x00FFFFFF;
  return true;
}

std::string Run::textRow(int row) const {
  const Json& text = state["text"];
  if (row < 1 || static_cast<size_t>(row) > text.items.size()) return {};
  return text[static_cast<size_t>(row - 1)].asString();
}

std::string Run::textAt(int col, int row, int length) const {
  const std::u32string line = codePoints(textRow(row));
  std::string out;
  for (int k = 0; k < length; ++k) {
    const size_t at = static_cast<size_t>(col - 1 + k);
    const char32_t cp = at < line.size() ? line[at] : U' ';
    out += cp < 0x80 ? static_cast<char>(cp) : '?';
  }
  return out;
}

int16_t Run::cell(int col, int row) const {
  return static_cast<int16_t>(state["board"][static_cast<size_t>(row * 40 + col)].asInt());
}

Json Run::savedState(const std::string& name) const {
  Json j;
  std::string error;
  parseJson(readWhole(folder + "/" + name), j, error);
  return j;
}

Image Run::savedShot(const std::string& name) const {
  Image image;
  readPng(folder + "/" + name, image);
  return image;
}

Run runScript(const std::string& name, const std::string& script,
              const std::vector<std::string>& extraArgs) {
  Run run;
  run.folder = (fs::temp_directory_path() / ("dodevoz-e2e-" + name)).string();
  fs::remove_all(run.folder);
  fs::create_directories(run.folder);
  const std::string scriptPath = run.folder + "/script.txt";
  const std::string statePath = run.folder + "/state.json";
  const std::string shotPath = run.folder + "/screen.png";
  const std::string outPath = run.folder + "/output.txt";
  std::ofstream(scriptPath) << script;
  std::string command = "cd ";
  command += shellQuoted(run.folder);
  command += " && ";
  command += shellQuoted(DODEVOZ_BINARY);
  command += " --headless --script script.txt --state state.json --screenshot screen.png";
  for (const std::string& a : extraArgs) {
    command += ' ';
    command += shellQuoted(a);
  }
  command += " > ";
  command += shellQuoted(outPath);
  command += " 2>&1";
  const int status = std::system(command.c_str());
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.output = readWhole(outPath);
  std::string error;
  if (!parseJson(readWhole(statePath), run.state, error)) run.output += "\n(state file: " + error + ")";
  readPng(shotPath, run.screenshot);
  return run;
}

uint32_t paletteColour(int index) { return pc::paletteRgb(index & 15); }

std::string mazesFolder() { return std::string(DODEVOZ_SOURCE_DIR) + "/mazes"; }

}  // namespace e2e
