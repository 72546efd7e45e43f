/*
 * Turns the command line into an Options value without printing or exiting. One loop walks the
 * arguments, with small lambdas that fetch and check an option's value; the first problem lands in
 * o.error and ends the walk. Callers must look at error before using the other fields, since a
 * refused value may already be stored in them.
 */
#include "app/options.h"

#include "app/scenes.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace baucua::app {
namespace {

// The character filter keeps out forms strtod would take: leading spaces, "inf", "nan" and hex
// such as "0x10". The end check then refuses leftovers, as in "1.5.2".
bool number(const std::string& s, double& out) {
  if (s.empty() || s.find_first_not_of("0123456789.+-eE") != std::string::npos) return false;
  char* end = nullptr;
  // strtod sets errno on overflow but never clears it, so an old value would look like a failure.
  errno = 0;
  out = std::strtod(s.c_str(), &end);
  return errno == 0 && end == s.c_str() + s.size() && std::isfinite(out);
}

}  // namespace

std::string usage() {
  return "usage: baucua [--scene NAME] [--script FILE] [--screenshot PNG] [--size WxH] [--assets DIR] [--state-dir DIR]\n"
         "       baucua --headless --scene NAME [--script FILE] [--seconds S] [--dt D] [--dump] [--dump-every S]\n"
         "              [--state-dir DIR]\n"
         "       baucua --bench-frames N [--scene NAME] [--size WxH]\n"
         "scenes: " + quotedSceneNames() + "\n";
}

Options parseOptions(const std::vector<std::string>& args) {
  Options o;
  auto fail = [&](std::string message) {
    // Keeps the first message; later ones are dropped.
    if (o.error.empty()) o.error = std::move(message);
  };
  for (size_t i = 0; i < args.size() && o.error.empty(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) {
        fail(a + " needs a value; see --help");
        return nullptr;
      }
      // Moves the loop's index past the value. The next argument is taken whatever it looks like:
      // "--scene --dump" names a scene "--dump".
      return &args[++i];
    };
    auto seconds = [&](const char* what, bool allowZero) -> std::optional<double> {
      const std::string* v = value();
      // value() has already recorded the error, so nothing is added here.
      if (!v) return std::nullopt;
      double d;
      if (!number(*v, d) || d < 0 || (!allowZero && d == 0)) {
        fail(std::string(what) + " takes a number of seconds" + (allowZero ? " of 0 or more" : " above 0") +
             ", not \"" + *v + "\"");
        return std::nullopt;
      }
      return d;
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--scene") {
      if (auto* v = value()) o.run.scene = *v;
    } else if (a == "--script") {
      if (auto* v = value()) o.run.script = *v;
    } else if (a == "--seconds") {
      if (auto s = seconds("--seconds", true)) o.run.seconds = *s;
    } else if (a == "--dt") {
      if (auto s = seconds("--dt", false)) {
        if (*s > 1) fail("--dt takes at most 1 second a frame");
        o.run.dt = *s;
      }
    } else if (a == "--dump") {
      o.run.dump = true;
    } else if (a == "--dump-every") {
      if (auto s = seconds("--dump-every", false)) o.run.dumpEvery = *s;
    } else if (a == "--state-dir") {
      if (auto* v = value()) {
        if (v->empty()) fail("--state-dir takes a folder, not an empty name");
        o.run.stateDir = *v;
      }
    } else if (a == "--assets") {
      if (auto* v = value()) o.assets = *v;
    } else if (a == "--screenshot") {
      if (auto* v = value()) o.screenshot = *v;
    } else if (a == "--size") {
      if (auto* v = value()) {
        int w = 0, h = 0;
        char x = 0, extra = 0;
        // The last %c catches trailing text: "1080x1920" converts 3 fields and passes,
        // "1080x1920p" converts 4 and is refused.
        if (std::sscanf(v->c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 90 || h < 160 ||
            w > 16384 || h > 16384)
          fail("--size takes WIDTHxHEIGHT in pixels, at least 90x160, not \"" + *v + "\"");
        o.width = w;
        o.height = h;
      }
    } else if (a == "--bench-frames") {
      if (auto* v = value()) {
        double d;
        // Comparing with floor demands a whole number: "1e3" passes as 1000, "2.5" does not. The
        // upper bound keeps the conversion to int in range.
        if (!number(*v, d) || d < 1 || d != std::floor(d) || d > 1e7)
          fail("--bench-frames takes a whole number of frames, 1 or more, not \"" + *v + "\"");
        else
          o.benchFrames = int(d);
      }
    } else {
      fail("unknown option \"" + a + "\"; see --help");
    }
  }
  // Checked after the loop because --scene may come after --headless.
  if (o.error.empty() && o.headless && o.run.scene.empty())
    fail("--headless needs --scene NAME (one of " + quotedSceneNames() + ")");
  return o;
}

}  // namespace baucua::app
