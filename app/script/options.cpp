/*
 * Turns the command line into an Options value, or into one error message. Parser walks the
 * arguments once: run() hands each option name to option(), which fetches and checks the value
 * through value() and its helpers, and these move the shared index past what they used. The first
 * error ends the walk, so fields may be half filled when error is set. parseOptions() then tests
 * what can be judged only after the last argument.
 */
#include "app/script/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "app/script/excerpt.h"
#include "app/scenes/scenes.h"
#include "app/script/script.h"
#include "app/texts/texts.h"

namespace baucua::app {
namespace {

// The character test keeps out what strtod would also take: leading spaces, hex numbers, "inf" and
// "nan". A sign may pass, so callers test the range themselves.
bool number(const std::string& s, double& out) {
  if (s.empty() || s.size() > 64 || s.find_first_not_of("0123456789.+-eE") != std::string::npos) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtod(s.c_str(), &end);
  return errno == 0 && end == s.c_str() + s.size() && std::isfinite(out);
}

// Walks the arguments; each option takes its value through value().
class Parser {
 public:
  Parser(const std::vector<std::string>& args, Options& o) : args_(args), o_(o) {}

  void run() {
    // value() leaves i_ on the value it took, and ++i_ then steps to the next option: for "--scene
    // X --dump" i_ goes 0, 1, 2.
    for (i_ = 0; i_ < args_.size() && o_.error.empty(); ++i_) option(args_[i_]);
  }

 private:
  void fail(std::string message) {
    // Keeps the first message, as later ones may only follow from it.
    if (o_.error.empty()) o_.error = std::move(message);
  }
  // The option's value; null (and an error) when it is missing or empty.
  const std::string* value(const std::string& a) {
    // The next argument is taken whatever it looks like, so "--scene --dump" names a scene
    // "--dump". The pointer leads into args_, which outlives the parser's work.
    if (i_ + 1 >= args_.size()) {
      fail(a + " needs a value; see --help");
      return nullptr;
    }
    const std::string* v = &args_[++i_];
    if (v->empty()) {
      fail(a + " needs a value, not an empty one; see --help");
      return nullptr;
    }
    return v;
  }
  std::optional<double> seconds(const std::string& a, bool allowZero, double most) {
    const std::string* v = value(a);
    if (!v) return std::nullopt;
    double d;
    // number() must come first, because d has no value until it succeeds. The upper end is
    // included: --dt with most 1 takes 1 but not 1.5, and not 0.
    if (!number(*v, d) || d < 0 || (!allowZero && d == 0) || d > most) {
      fail(a + " takes a number of seconds" + (allowZero ? " from 0" : " above 0") + " to " + shortNumber(most) +
           ", not \"" + excerpt(*v) + "\"");
      return std::nullopt;
    }
    return d;
  }
  static std::string shortNumber(double v) {
    char text[32];
    // %g drops trailing zeros, so a limit of 1 reads as "1" and not "1.000000".
    std::snprintf(text, sizeof text, "%g", v);
    return text;
  }
  void size(const std::string& a);
  void benchFrames(const std::string& a);
  void language(const std::string& a);
  void option(const std::string& a);

  const std::vector<std::string>& args_;
  Options& o_;
  size_t i_ = 0;
};

void Parser::size(const std::string& a) {
  const std::string* v = value(a);
  if (!v) return;
  int w = 0, h = 0;
  char x = 0, extra = 0;
  // The fourth field is there to fail: "800x600" fills three, while "800x600px" also fills extra
  // and is refused.
  if (std::sscanf(v->c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 90 || h < 160 || w > 16384 ||
      h > 16384)
    fail("--size takes WIDTHxHEIGHT in pixels, at least 90x160, not \"" + excerpt(*v) + "\"");
  o_.width = w;
  o_.height = h;
}

void Parser::benchFrames(const std::string& a) {
  const std::string* v = value(a);
  if (!v) return;
  double d;
  // The upper limit also makes the cast to int below fit. "1e3" is a whole number and gives 1000;
  // "2.5" is refused.
  if (!number(*v, d) || d < 1 || d != std::floor(d) || d > 1e7)
    fail("--bench-frames takes a whole number of frames, 1 or more, not \"" + excerpt(*v) + "\"");
  else
    o_.benchFrames = int(d);
}

void Parser::language(const std::string& a) {
  const std::string* v = value(a);
  if (!v) return;
  // The word is only tested here and kept as text; the language itself is looked up again later.
  if (!texts::findLanguage(*v))
    fail(a + " takes " + texts::languageCodes() + " (Vietnamese or English), not \"" + excerpt(*v) + "\"");
  else
    o_.run.language = *v;
}

void Parser::option(const std::string& a) {
  // Leaves the field as it was when the value is missing or empty. An option given twice keeps its
  // last value.
  auto text = [&](std::string& into) {
    if (const std::string* v = value(a)) into = *v;
  };
  if (a == "--headless") {
    o_.headless = true;
  } else if (a == "--help" || a == "-h") {
    o_.help = true;
  } else if (a == "--scene") {
    text(o_.run.scene);
  } else if (a == "--script") {
    text(o_.run.script);
  } else if (a == "--seconds") {
    if (auto s = seconds(a, true, kMaxRunSeconds)) o_.run.seconds = *s;
  } else if (a == "--dt") {
    if (auto s = seconds(a, false, 1)) o_.run.dt = *s;
  } else if (a == "--dump") {
    o_.run.dump = true;
  } else if (a == "--dump-every") {
    if (auto s = seconds(a, false, kMaxRunSeconds)) o_.run.dumpEvery = *s;
  } else if (a == "--state-dir") {
    text(o_.run.stateDir);
  } else if (a == "--journal") {
    text(o_.run.journal);
  } else if (a == "--lang") {
    language(a);
  } else if (a == "--assets") {
    text(o_.assets);
  } else if (a == "--screenshot") {
    text(o_.screenshot);
  } else if (a == "--size") {
    size(a);
  } else if (a == "--bench-frames") {
    benchFrames(a);
  } else {
    fail("unknown option \"" + excerpt(a) + "\"; see --help");
  }
}

}  // namespace

// Scene names come from the code, but the limits and the language codes are typed into the text,
// so a change to either has to be repeated here.
std::string usage() {
  return "usage: baucua [--scene NAME] [--script FILE] [--screenshot PNG] [--size WxH] [--assets DIR]\n"
         "              [--state-dir DIR] [--journal FILE] [--lang vi|en]\n"
         "       baucua --headless --scene NAME [--script FILE] [--seconds S] [--dt D] [--dump] [--dump-every S]\n"
         "              [--state-dir DIR] [--journal FILE] [--lang vi|en]\n"
         "       baucua --bench-frames N [--scene NAME] [--size WxH]\n"
         "       baucua verify JOURNAL...  checks every round of a journal of fair rounds (files oldest first)\n"
         "       baucua verify TABLE_QR_TEXT ROUND_QR_TEXT...\n"
         "                                 checks rounds' QR texts against the table's, as a watching phone does\n"
         "scenes: " + quotedSceneNames() + "\n"
         "--lang: the language the players read (default: the one chosen in the menu, else the system's)\n"
         "limits: a run lasts at most 86400 s of world time (script times and --seconds) and\n"
         "        at most 10000000 frames; --dt is at most 1 s; a --dump-every shorter than\n"
         "        --dt dumps every frame\n";
}

Options parseOptions(const std::vector<std::string>& args) {
  Options o;
  Parser(args, o).run();
  // Tested after the walk, so --scene may stand before or after --headless. An earlier error is
  // kept.
  if (o.error.empty() && o.headless && o.run.scene.empty())
    o.error = "--headless needs --scene NAME (one of " + quotedSceneNames() + ")";
  return o;
}

}  // namespace baucua::app
