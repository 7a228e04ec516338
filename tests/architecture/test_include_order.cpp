// Every #include of the game's own folders against the order written in
// docs/architecture.md (its include-order block): a folder includes itself and
// what it may include, directly or through what it may include; a private/
// header only from its own folder; a library's backend headers only in the
// .cpp files and private/ headers of the folders listed for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Folders the last test walks, each taken relative to the repository root. One that does not exist
// makes the directory iterator throw, so the test fails rather than skipping it.
const char* const kCheckedRoots[] = {"engine", "packages", "game", "content", "autopilot", "app"};

// Patterns are stored without their angle brackets. Folders are matched with names(), so listing a
// parent folder admits every folder under it.
struct LibraryRule {
  std::vector<std::string> patterns;  // "SDL2/*", "bt*", "sqlite3.h"
  std::vector<std::string> folders;
};

struct Order {
  std::vector<std::string> folders;                      // in the order written
  // Every written folder gets a key, even when it may use nothing, so checkFile can call at() on
  // it.
  std::map<std::string, std::set<std::string>> mayUse;  // closed over what each may include
  std::vector<LibraryRule> libraries;
  std::vector<std::string> faults;  // of the block itself
};

std::vector<std::string> words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The first '*' stands for any run of characters, slashes included; without one the match is
// exact. The length test keeps head and tail from sharing characters: "ab*ba" must not match
// "aba".
bool globMatch(const std::string& pattern, const std::string& s) {
  const size_t star = pattern.find('*');
  if (star == std::string::npos) return pattern == s;
  const std::string head = pattern.substr(0, star), tail = pattern.substr(star + 1);
  return s.size() >= head.size() + tail.size() && s.compare(0, head.size(), head) == 0 &&
         s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// "engine" stands for every folder under engine/.
bool names(const std::string& word, const std::string& folder) {
  // The added slash ends the match at a folder boundary: "low" covers "low/a" but not "lower/a".
  return folder == word || folder.rfind(word + "/", 0) == 0;
}

// Reads all lines first and works out the permissions afterwards, so faults of single lines come
// before faults about names. Parsing goes on after a fault; callers check that `faults` is empty
// before relying on the rest.
Order parseOrder(const std::string& block) {
  Order o;
  std::map<std::string, std::vector<std::string>> direct;
  std::istringstream in(block);
  int lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    // The comment is cut before the colon is looked for, so a ':' inside a comment does not count.
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    const size_t colon = line.find(':');
    if (words(line).empty()) continue;
    if (colon == std::string::npos) {
      o.faults.push_back("include-order line " + std::to_string(lineNo) + ": no ':' in \"" + line + "\"");
      continue;
    }
    const std::vector<std::string> left = words(line.substr(0, colon)), right = words(line.substr(colon + 1));
    if (!left.empty() && left[0].front() == '<') {
      LibraryRule r;
      // Drops the first and last character of each word: "<bt*>" becomes "bt*".
      for (const std::string& w : left) r.patterns.push_back(w.substr(1, w.size() - 2));
      r.folders = right;
      o.libraries.push_back(std::move(r));
    } else if (left.size() == 1) {
      o.folders.push_back(left[0]);
      direct[left[0]] = right;
    } else {
      o.faults.push_back("include-order line " + std::to_string(lineNo) + ": one folder before ':'");
    }
  }
  // Each folder may use what it names and what those may use; a name must be
  // written before it is used, which also keeps the order free of cycles.
  for (const std::string& f : o.folders) {
    // Creates the entry even if the folder names nothing. The reference stays valid while other
    // keys are added, as std::map does not move its elements.
    std::set<std::string>& may = o.mayUse[f];
    for (const std::string& w : direct[f]) {
      bool known = false;
      // Looks only at folders written before f, so a folder that names itself is reported too. One
      // word can match several: "mid: low" admits both low/a and low/b.
      for (const std::string& g : o.folders) {
        if (g == f) break;
        if (!names(w, g)) continue;
        known = true;
        may.insert(g);
        // The set of g is already complete, since g was handled earlier, so one pass is enough:
        // "top: mid" gains mid and, through it, low/a and low/b.
        may.insert(o.mayUse[g].begin(), o.mayUse[g].end());
      }
      if (!known) o.faults.push_back("include-order: " + f + " names " + w + ", which is not written above it");
    }
  }
  return o;
}

// The folder of the order a path belongs to (the longest that holds it); empty if none.
std::string folderOf(const Order& o, const std::string& path) {
  std::string best;
  // The slash keeps low/a from claiming low/ab/x.h. A file directly in low/ has no folder unless
  // "low" itself is written.
  for (const std::string& f : o.folders)
    if (path.rfind(f + "/", 0) == 0 && f.size() > best.size()) best = f;
  return best;
}

// True when `include` starts at the repository root (as all of ours do), not
// beside the including file.
bool fromRoot(const Order& o, const std::string& include) {
  const size_t slash = include.find('/');
  if (slash == std::string::npos) return false;
  const std::string top = include.substr(0, slash);
  // These count as root paths without being in the order, so checkFile reports an include of them
  // instead of taking it for a path beside the file.
  if (top == "tests" || top == "bench") return true;
  // Only the first path segment is compared, so a mistyped subfolder such as "low/zzz/y.h" still
  // counts as a root path and is then reported as being in no folder.
  return std::any_of(o.folders.begin(), o.folders.end(), [&](const auto& f) { return f.substr(0, f.find('/')) == top; });
}

// Faults of one file, each "PATH:LINE: ...".
std::vector<std::string> checkFile(const Order& o, const std::string& path, std::istream& text) {
  std::vector<std::string> out;
  const std::string own = folderOf(o, path);
  // Without a folder there are no permissions to check against, so the file gets this single fault
  // and its lines are not read.
  if (own.empty()) {
    out.push_back(path + ": its folder is not in docs/architecture.md's include order");
    return out;
  }
  const bool mayHoldBackends = path.ends_with(".cpp") || path.find("/private/") != std::string::npos;
  // Group 1 is the opening bracket or quote, group 2 the path. Spaces around '#' are accepted; a
  // line starting with // does not match.
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  int lineNo = 0;
  for (std::string line; std::getline(text, line);) {
    ++lineNo;
    std::smatch m;
    if (!std::regex_search(line, m, kInclude)) continue;
    const std::string inc = m[2], at = path + ":" + std::to_string(lineNo) + ": ";
    if (m[1] == "<") {
      // A header that matches no rule, such as <vector>, passes without a check.
      for (const LibraryRule& r : o.libraries) {
        if (std::none_of(r.patterns.begin(), r.patterns.end(), [&](const auto& p) { return globMatch(p, inc); }))
          continue;
        const bool listed = std::any_of(r.folders.begin(), r.folders.end(), [&](const auto& f) { return names(f, own); });
        if (!listed)
          out.push_back(at + "<" + inc + "> belongs to the backends of " + r.folders.front() + "..., not " + own);
        else if (!mayHoldBackends)
          out.push_back(at + "<" + inc + "> in a public header; only .cpp files and private/ headers include it");
      }
      continue;
    }
    if (!fromRoot(o, inc)) continue;  // relative to the file: its own folder
    // The tests run from broad to narrow and give at most one fault per include. The private check
    // is reached only for a folder that may be used: mid may include low/a, yet not
    // low/a/private/y.h.
    const std::string target = folderOf(o, inc);
    if (target.empty()) {
      out.push_back(at + "\"" + inc + "\" is in no folder of the include order");
    } else if (target != own && !o.mayUse.at(own).count(target)) {
      out.push_back(at + own + " may not include " + target + " (\"" + inc + "\")");
    } else if (target != own && inc.find("/private/") != std::string::npos) {
      out.push_back(at + "\"" + inc + "\" is private to " + target);
    }
  }
  return out;
}

// Returns the text between the fences, or an empty string if the opening fence is absent. An
// unclosed block runs to the end of the document.
std::string orderBlock(const std::string& doc) {
  const std::string open = "```include-order\n";
  const size_t start = doc.find(open);
  if (start == std::string::npos) return {};
  const size_t end = doc.find("```", start + open.size());
  return doc.substr(start + open.size(), end == std::string::npos ? std::string::npos : end - start - open.size());
}

// Gives an empty string for no lines, so comparing with "" checks that there are no faults.
std::string join(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

// The raw string starts with an empty line, which the parser skips. top reaches low/a only through
// mid, so the closure is exercised.
const char* const kSmallOrder = R"(
low/a:
low/b: low/a
mid: low      # both low folders
top: mid
<bt*> <SDL2/*>: low/a
)";

TEST(IncludeOrder, ChecksAFileAgainstTheOrder) {
  const Order o = parseOrder(kSmallOrder);
  ASSERT_TRUE(o.faults.empty()) << join(o.faults);
  struct Case {
    const char* path;
    const char* include;
    const char* fault;  // empty: accepted
  } cases[] = {
      {"top/x.cpp", "#include \"low/a/y.h\"", ""},  // through mid
      {"top/x.cpp", "#include \"top/z.h\"", ""},
      {"mid/x.h", "#include \"helper.h\"", ""},  // relative: its own folder
      {"low/b/x.h", "#  include <vector>", ""},
      {"low/a/x.cpp", "#include <btBulletDynamicsCommon.h>", ""},
      {"low/a/private/x.h", "#include <SDL2/SDL.h>", ""},
      {"low/a/x.cpp", "#include \"low/a/private/y.h\"", ""},
      {"low/a/x.h", "#include \"low/b/y.h\"", "low/a/x.h:2: low/a may not include low/b (\"low/b/y.h\")"},
      {"mid/x.cpp", "#include \"top/y.h\"", "mid/x.cpp:2: mid may not include top (\"top/y.h\")"},
      {"mid/x.cpp", "#include \"low/a/private/y.h\"", "mid/x.cpp:2: \"low/a/private/y.h\" is private to low/a"},
      {"mid/x.cpp", "#include \"tests/y.h\"", "mid/x.cpp:2: \"tests/y.h\" is in no folder of the include order"},
      {"low/a/x.h", "#include <btVector3.h>",
       "low/a/x.h:2: <btVector3.h> in a public header; only .cpp files and private/ headers include it"},
      {"top/x.cpp", "#include <SDL2/SDL.h>", "top/x.cpp:2: <SDL2/SDL.h> belongs to the backends of low/a..., not top"},
      {"side/x.cpp", "#include <vector>", "side/x.cpp: its folder is not in docs/architecture.md's include order"},
  };
  for (const Case& c : cases) {
    std::istringstream text(std::string("#pragma once\n") + c.include + "\n");
    const std::vector<std::string> faults = checkFile(o, c.path, text);
    // Compares the whole list, so a second, unexpected fault fails the case as well.
    EXPECT_EQ(join(faults), *c.fault ? std::string(c.fault) + "\n" : "") << c.path << " " << c.include;
  }
}

TEST(IncludeOrder, RefusesAnOrderThatNamesAFolderNotAboveIt) {
  const Order o = parseOrder("a: b\nb:\nc d: a\n");
  EXPECT_EQ(join(o.faults),
            "include-order line 3: one folder before ':'\n"
            "include-order: a names b, which is not written above it\n");
}

TEST(IncludeOrder, TheTreeFollowsTheWrittenOrder) {
  const fs::path root = YW_SOURCE_DIR;
  std::ifstream docFile(root / "docs/architecture.md");
  ASSERT_TRUE(docFile) << "docs/architecture.md not found under " << root;
  const std::string block = orderBlock(std::string(std::istreambuf_iterator<char>(docFile), {}));
  // Stops here with the real cause; an empty order would otherwise give one fault for every source
  // file.
  ASSERT_FALSE(block.empty()) << "docs/architecture.md has no include-order block";
  const Order o = parseOrder(block);
  ASSERT_TRUE(o.faults.empty()) << join(o.faults);

  std::vector<std::string> faults;
  size_t files = 0;
  for (const char* top : kCheckedRoots) {
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      std::ifstream text(entry.path());
      // Paths are made relative to the root and given forward slashes on every platform, because
      // the order's folder names are compared as plain text.
      const std::vector<std::string> f = checkFile(o, fs::relative(entry.path(), root).generic_string(), text);
      faults.insert(faults.end(), f.begin(), f.end());
      ++files;
    }
  }
  // A walk that finds no files has no faults either and would pass, so a minimum count is
  // required.
  EXPECT_GT(files, 100u) << "the walk found almost no sources under " << root;
  // Directory iteration has no fixed order; sorting makes the failure text the same from run to
  // run.
  std::sort(faults.begin(), faults.end());
  EXPECT_TRUE(faults.empty()) << join(faults);
}

}  // namespace
