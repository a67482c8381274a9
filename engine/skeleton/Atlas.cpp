/*
 * Turns the text of an atlas file into pages and regions, and maps a region to texture
 * coordinates. Atlas::parse() feeds the text line by line to AtlasParser, which fills the atlas it
 * was given and remembers only whether a page is open and which region is being read. A region is
 * checked and stored when the next region name, a blank line or the end of the text closes it.
 * Errors are thrown as ParseError and caught in parse(), which drops the half-filled atlas, so a
 * caller gets a complete one or null.
 */
#include "skeleton/Atlas.h"

#include <charconv>
#include <optional>

#include "core/Log.h"

namespace engine {
namespace {

// Geometry beyond this is not a plausible atlas (and keeps sums far from int overflow).
constexpr int kMaxCoordinate = 1 << 20;

struct ParseError {
  std::string reason;
};

std::string_view trim(std::string_view s) {
  // parse() has already cut the text at the newlines; '\r' is here for files with CRLF line ends.
  const auto isSpace = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; };
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> splitValues(std::string_view value) {
  std::vector<std::string_view> parts;
  while (true) {
    const std::size_t comma = value.find(',');
    // Without a comma substr() takes all that is left, so even an empty value gives one (empty)
    // part.
    parts.push_back(trim(value.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  return parts;
}

struct Property {
  std::string_view key;
  std::vector<std::string_view> values;
};

// Reads `count` integers of a property (extra values are ignored).
std::array<int, 4> integers(const Property& p, std::size_t count) {
  if (p.values.size() < count) {
    throw ParseError{"\"" + std::string(p.key) + "\" needs " + std::to_string(count) + " values"};
  }
  std::array<int, 4> out{};
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view v = p.values[i];
    int n = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // from_chars stops at the first character it cannot use, so the end check is what rejects
    // "12px".
    if (ec != std::errc() || end != v.data() + v.size() || n < -kMaxCoordinate ||
        n > kMaxCoordinate) {
      throw ParseError{"\"" + std::string(p.key) + "\" has a bad number \"" + std::string(v) +
                       "\""};
    }
    out[i] = n;
  }
  return out;
}

// A region whose properties are still being read.
struct PendingRegion {
  AtlasRegion region;
  bool hasPosition = false, hasSize = false, hasOriginal = false;
};

bool boolean(const Property& p) {
  if (p.values.empty()) return false;
  return p.values[0] == "true";
}

}  // namespace

// Line-by-line reader; the state is the page and region being filled.
class AtlasParser {
 public:
  explicit AtlasParser(Atlas& atlas) : atlas_(atlas) {}

  void line(std::string_view text) {
    text = trim(text);
    // A blank line closes the page, and the next text line is read as a new page name. Within a
    // page a colon marks a property and its absence a region name; properties before the first
    // region belong to the page.
    if (text.empty()) {
      finishRegion();
      inPage_ = false;
      return;
    }
    const std::size_t colon = text.find(':');
    if (!inPage_) {
      if (colon != std::string_view::npos) throw ParseError{"property before any page name"};
      startPage(text);
    } else if (colon == std::string_view::npos) {
      startRegion(text);
    } else {
      const Property p{trim(text.substr(0, colon)), splitValues(text.substr(colon + 1))};
      if (region_) {
        regionProperty(p);
      } else {
        pageProperty(p);
      }
    }
  }

  void finish() { finishRegion(); }

 private:
  void startPage(std::string_view name) {
    if (atlas_.pages_.size() >= Atlas::kMaxPages) throw ParseError{"too many pages"};
    atlas_.pages_.push_back({std::string(name)});
    inPage_ = true;
  }

  void pageProperty(const Property& p) {
    AtlasPage& page = atlas_.pages_.back();
    if (p.key == "size") {
      const auto v = integers(p, 2);
      if (v[0] < 0 || v[1] < 0) throw ParseError{"page \"" + page.name + "\" has a negative size"};
      page.width = v[0];
      page.height = v[1];
    } else if (p.key == "pma") {
      page.premultiplied = boolean(p);
    }
    // format, filter, repeat and unknown keys do not change how we draw.
  }

  void startRegion(std::string_view name) {
    finishRegion();
    if (atlas_.regions_.size() >= Atlas::kMaxRegions) throw ParseError{"too many regions"};
    region_.emplace();
    region_->region.name = std::string(name);
    region_->region.page = int(atlas_.pages_.size()) - 1;
  }

  void regionProperty(const Property& p) {
    AtlasRegion& r = region_->region;
    // Position and size come either as "xy" and "size" or together as "bounds", and "offsets"
    // likewise joins "offset" and "orig". The lines may come in any order, and a repeated one
    // overwrites the earlier values.
    if (p.key == "xy") {
      const auto v = integers(p, 2);
      r.x = v[0];
      r.y = v[1];
      region_->hasPosition = true;
    } else if (p.key == "size") {
      const auto v = integers(p, 2);
      r.width = v[0];
      r.height = v[1];
      region_->hasSize = true;
    } else if (p.key == "bounds") {
      const auto v = integers(p, 4);
      r.x = v[0];
      r.y = v[1];
      r.width = v[2];
      r.height = v[3];
      region_->hasPosition = region_->hasSize = true;
    } else if (p.key == "orig") {
      const auto v = integers(p, 2);
      r.originalWidth = v[0];
      r.originalHeight = v[1];
      region_->hasOriginal = true;
    } else if (p.key == "offset") {
      const auto v = integers(p, 2);
      r.offsetX = v[0];
      r.offsetY = v[1];
    } else if (p.key == "offsets") {
      const auto v = integers(p, 4);
      r.offsetX = v[0];
      r.offsetY = v[1];
      r.originalWidth = v[2];
      r.originalHeight = v[3];
      region_->hasOriginal = true;
    } else if (p.key == "rotate") {
      rotation(p);
    } else if (p.key == "index") {
      r.index = integers(p, 1)[0];
    }
    // split, pad and unknown keys are not needed for skeletons.
  }

  // Takes true, false, 0 or 90, with true meaning 90. Other angles are an error, since the region
  // has just one flag to record the turn.
  void rotation(const Property& p) {
    AtlasRegion& r = region_->region;
    const std::string_view v = p.values.empty() ? std::string_view() : p.values[0];
    if (v == "true" || v == "false") {
      r.rotated = v == "true";
      return;
    }
    const int degrees = integers(p, 1)[0];
    if (degrees != 0 && degrees != 90) {
      throw ParseError{"region \"" + r.name + "\" has an unsupported rotation " + std::string(v)};
    }
    r.rotated = degrees == 90;
  }

  void finishRegion() {
    if (!region_) return;
    PendingRegion pending = std::move(*region_);
    region_.reset();
    AtlasRegion& r = pending.region;
    const std::string name = "region \"" + r.name + "\"";
    if (!pending.hasPosition || !pending.hasSize) throw ParseError{name + " has no bounds"};
    // Without an original size the picture counts as untrimmed: a packed 30 by 10 region is also
    // 30 by 10 originally.
    if (!pending.hasOriginal) {
      r.originalWidth = r.width;
      r.originalHeight = r.height;
    }
    if (r.width < 0 || r.height < 0 || r.originalWidth < 0 || r.originalHeight < 0) {
      throw ParseError{name + " has a negative size"};
    }
    if (r.x < 0 || r.y < 0) throw ParseError{name + " lies outside its page"};
    const AtlasPage& page = atlas_.pages_[std::size_t(r.page)];
    const Rect rect = r.pageRect();
    // A page that gave no size has 0 here, and the far edges then go unchecked. The page's size is
    // settled by now, because its properties are read before its first region. pageRect() swaps
    // the sides of a rotated region, so one of 30 by 10 is tested as 10 wide and 30 high.
    if (page.width > 0 && page.height > 0 &&
        (rect.maxX() > float(page.width) || rect.maxY() > float(page.height))) {
      throw ParseError{name + " lies outside its page"};
    }
    atlas_.regions_.push_back(std::move(r));
  }

  Atlas& atlas_;
  bool inPage_ = false;
  std::optional<PendingRegion> region_;
};

Rect AtlasRegion::pageRect() const {
  return rotated ? Rect(float(x), float(y), float(height), float(width))
                 : Rect(float(x), float(y), float(width), float(height));
}

// Both page sizes must be non-zero, since they are divisors here.
std::array<Vec2, 4> AtlasRegion::cornerUVs(float pageWidth, float pageHeight) const {
  const Rect r = pageRect();
  const float u = r.minX() / pageWidth, v = r.minY() / pageHeight;
  const float u2 = r.maxX() / pageWidth, v2 = r.maxY() / pageHeight;
  // The stored picture is turned, so its top edge lies along the rectangle's left side and its
  // left edge along the bottom. A 30 by 10 region at (0, 0) of a 100 by 100 page has u2 = 0.1 and
  // v2 = 0.3, so its top-left corner reads (0, 0.3).
  if (rotated) return {Vec2(u2, v2), Vec2(u, v2), Vec2(u, v), Vec2(u2, v)};
  return {Vec2(u, v2), Vec2(u, v), Vec2(u2, v), Vec2(u2, v2)};
}

std::shared_ptr<const Atlas> Atlas::parse(std::string_view text, const std::string& fileName) {
  auto atlas = std::make_shared<Atlas>();
  try {
    AtlasParser parser(*atlas);
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      parser.line(text.substr(0, end));
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    // The last region is still open when no blank line follows it, and would be lost without this
    // call.
    parser.finish();
    if (atlas->pages_.empty()) throw ParseError{"no pages"};
  } catch (const ParseError& e) {
    engine::log("Skeleton: cannot read atlas \"%s\": %s", fileName.c_str(), e.reason.c_str());
    return nullptr;
  } catch (const std::exception& e) {
    engine::log("Skeleton: cannot read atlas \"%s\": %s", fileName.c_str(), e.what());
    return nullptr;
  }
  return atlas;
}

int Atlas::findRegion(std::string_view name) const {
  // Names are compared one by one and must match exactly, including case, so the cost grows with
  // the number of regions.
  for (std::size_t i = 0; i < regions_.size(); ++i) {
    if (regions_[i].name == name) return int(i);
  }
  return -1;
}

}  // namespace engine
