#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

// A fresh directory under the system temp dir, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Path with a trailing '/'.
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + name; }
  void write(const std::string& name, const std::string& bytes) const;
  void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  // Names of the entries in the directory, sorted.
  std::vector<std::string> entries() const;

 private:
  std::string path_;
};

// A PNG written chunk by chunk, so tests can make any colour type, depth or header.
struct RawPng {
  std::uint32_t width = 1;
  std::uint32_t height = 1;
  std::uint8_t bitDepth = 8;
  std::uint8_t colorType = 6;         // 0 gray, 2 RGB, 3 palette, 4 gray+alpha, 6 RGBA
  std::vector<std::uint8_t> palette;  // PLTE: RGB triples
  std::vector<std::uint8_t> trns;     // tRNS contents
  // Packed rows without filter bytes, height × ceil(width × channels × depth / 8).
  std::vector<std::uint8_t> rows;

  std::vector<std::uint8_t> bytes() const;
};

}  // namespace fixtures
