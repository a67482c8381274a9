#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

// The command line of `vellamoor`.
struct Options {
  int width = 1024;  // pixel size reported to the game's launch (--size WxH)
  int height = 768;
  std::string language;       // two-letter device language (--lang); empty: from $LANG
  std::string dataDirectory;  // writable directory (--data-dir); empty: the default
  std::optional<std::uint64_t> seed;
  bool headless = false;
  std::string scriptFile;
  std::string outputDirectory;
  bool help = false;

  // The options of argv[1..]; nullopt with *error on a bad command line.
  static std::optional<Options> parse(const std::vector<std::string>& arguments,
                                      std::string* error);
  static std::string helpText();

  // The device language from a locale such as "de_DE.UTF-8" ("en" when there is none).
  static std::string languageFromLocale(const char* locale);
};

}  // namespace desktop
