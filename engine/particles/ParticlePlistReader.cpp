/*
 * Turns the bytes of an XML property list into a ParticleConfig. The top dictionary is walked as
 * alternating keys and values, each key is looked up in two tables that say how to convert and
 * where to store it, and the finished settings are then checked as a whole. Helpers report trouble
 * by returning a Failure, and an empty optional means success; the first failure travels up to the
 * single place that logs it and drops the half-filled config. Unknown blend factors are the
 * exception: they are logged and replaced.
 */
#include "particles/ParticlePlistReader.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <pugixml.hpp>

#include "core/Log.h"

namespace engine {
namespace {

using Config = ParticleConfig;

// Rounds halves away from zero, so 99.5 becomes 100.
int toInt(double v) {
  // Callers pass values already range-checked to kMaxInteger.
  return static_cast<int>(std::lround(v));
}

// One row per numeric key. The setters capture nothing, which lets them be plain function pointers
// in a constexpr table.
struct NumberKey {
  const char* name;
  bool integer;  // stored in an int field: range-checked before conversion
  void (*set)(Config&, double);
};

struct StringKey {
  const char* name;
  std::string& (*field)(Config&);
};

// Builds a row for a float field; the member may be a path such as gravity.x. Narrowing from
// double cannot overflow, because parseNumber refuses magnitudes above the float maximum.
#define REAL(key, member)                                                     \
  {                                                                           \
    key, false, [](Config& c, double v) { c.member = static_cast<float>(v); } \
  }

// Searched from the top by exact name, so the order of the rows carries no meaning. The casts for
// emitterType and the blend factors can produce values outside the known sets, for example -1
// becoming 4294967295 as a factor; validate must run afterwards to catch them.
constexpr NumberKey kNumberKeys[] = {
    {"maxParticles", true, [](Config& c, double v) { c.maxParticles = toInt(v); }},
    REAL("duration", duration),
    {"emitterType", true, [](Config& c, double v) { c.emitterType = Config::Mode(toInt(v)); }},
    REAL("particleLifespan", particleLifespan),
    REAL("particleLifespanVariance", particleLifespanVariance),
    REAL("angle", angle),
    REAL("angleVariance", angleVariance),
    REAL("sourcePositionx", sourcePosition.x),
    REAL("sourcePositiony", sourcePosition.y),
    REAL("sourcePositionVariancex", sourcePositionVariance.x),
    REAL("sourcePositionVariancey", sourcePositionVariance.y),
    REAL("startColorRed", startColor.r),
    REAL("startColorGreen", startColor.g),
    REAL("startColorBlue", startColor.b),
    REAL("startColorAlpha", startColor.a),
    REAL("startColorVarianceRed", startColorVariance.r),
    REAL("startColorVarianceGreen", startColorVariance.g),
    REAL("startColorVarianceBlue", startColorVariance.b),
    REAL("startColorVarianceAlpha", startColorVariance.a),
    REAL("finishColorRed", finishColor.r),
    REAL("finishColorGreen", finishColor.g),
    REAL("finishColorBlue", finishColor.b),
    REAL("finishColorAlpha", finishColor.a),
    REAL("finishColorVarianceRed", finishColorVariance.r),
    REAL("finishColorVarianceGreen", finishColorVariance.g),
    REAL("finishColorVarianceBlue", finishColorVariance.b),
    REAL("finishColorVarianceAlpha", finishColorVariance.a),
    REAL("startParticleSize", startParticleSize),
    REAL("startParticleSizeVariance", startParticleSizeVariance),
    REAL("finishParticleSize", finishParticleSize),
    REAL("finishParticleSizeVariance", finishParticleSizeVariance),
    REAL("rotationStart", rotationStart),
    REAL("rotationStartVariance", rotationStartVariance),
    REAL("rotationEnd", rotationEnd),
    REAL("rotationEndVariance", rotationEndVariance),
    {"blendFuncSource", true,
     [](Config& c, double v) { c.blendFuncSource = std::uint32_t(toInt(v)); }},
    {"blendFuncDestination", true,
     [](Config& c, double v) { c.blendFuncDestination = std::uint32_t(toInt(v)); }},
    REAL("gravityx", gravity.x),
    REAL("gravityy", gravity.y),
    REAL("speed", speed),
    REAL("speedVariance", speedVariance),
    REAL("radialAcceleration", radialAcceleration),
    REAL("radialAccelVariance", radialAccelVariance),
    REAL("tangentialAcceleration", tangentialAcceleration),
    REAL("tangentialAccelVariance", tangentialAccelVariance),
    {"rotationIsDir", false, [](Config& c, double v) { c.rotationIsDir = v != 0; }},
    REAL("maxRadius", maxRadius),
    REAL("maxRadiusVariance", maxRadiusVariance),
    REAL("minRadius", minRadius),
    REAL("minRadiusVariance", minRadiusVariance),
    REAL("rotatePerSecond", rotatePerSecond),
    REAL("rotatePerSecondVariance", rotatePerSecondVariance),
    {"yCoordFlipped", true, [](Config& c, double v) { c.yCoordFlipped = toInt(v); }},
    {"absolutePosition", false, [](Config& c, double v) { c.absolutePosition = v != 0; }},
    REAL("emissionRate", emissionRate),
    {"positionType", true, [](Config& c, double v) { c.positionType = toInt(v); }},
};

#undef REAL

constexpr StringKey kStringKeys[] = {
    {"textureFileName", [](Config& c) -> std::string& { return c.textureFileName; }},
    {"textureImageData", [](Config& c) -> std::string& { return c.textureImageData; }},
    {"configName", [](Config& c) -> std::string& { return c.configName; }},
};

// Integer fields are stored in an int; anything beyond this is not a plausible setting.
constexpr double kMaxInteger = 1e9;

constexpr std::uint32_t kBlendFactors[] = {
    gl::ZERO,      gl::ONE,
    gl::SRC_COLOR, gl::ONE_MINUS_SRC_COLOR,
    gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA,
    gl::DST_ALPHA, gl::ONE_MINUS_DST_ALPHA,
    gl::DST_COLOR, gl::ONE_MINUS_DST_COLOR,
};

struct Failure {
  std::string reason;
};

// Text split by a comment or CDATA section arrives as several child nodes, so they are joined;
// nested elements are left out.
std::string textOf(const pugi::xml_node& node) {
  std::string text;
  for (const pugi::xml_node& part : node.children()) {
    if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata) text += part.value();
  }
  return text;
}

// The result points into the caller's buffer and is valid no longer than that buffer.
std::string_view trimmed(std::string_view s) {
  const auto isSpace = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; };
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Parses a decimal number; an empty text is 0 (empty <integer/> in real files).
std::optional<double> parseNumber(std::string_view text) {
  text = trimmed(text);
  if (text.empty()) return 0.0;
  // from_chars accepts a minus sign but no plus sign.
  if (text.front() == '+') text.remove_prefix(1);
  double value = 0;
#if defined(__cpp_lib_to_chars)
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text left over after the number is an error, so 12px is refused, not read as 12.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
#else
  // The browser build's C++ library parses integers only; strtod reads the same decimal forms in
  // the "C" locale the game never leaves.
  const std::string copy(text);
  char* end = nullptr;
  value = std::strtod(copy.c_str(), &end);
  // strtod would also read hexadecimal such as 0x10, which the other branch refuses.
  if (end != copy.c_str() + copy.size() || copy.find_first_of("xX") != std::string::npos) {
    return std::nullopt;
  }
#endif
  // Both parsers accept the words inf and nan, and a finite double may still be too large for the
  // float fields.
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
    return std::nullopt;
  }
  return value;
}

// A boolean is carried by the element's name, not its text. Numbers written as strings are
// accepted; dates, data and containers are not.
std::optional<double> numberValue(const pugi::xml_node& value) {
  const std::string_view type = value.name();
  if (type == "true") return 1.0;
  if (type == "false") return 0.0;
  if (type == "integer" || type == "real" || type == "string") return parseNumber(textOf(value));
  return std::nullopt;
}

// Stores one key/value pair; unknown keys are ignored.
std::optional<Failure> store(Config& config, std::string_view key, const pugi::xml_node& value) {
  for (const NumberKey& k : kNumberKeys) {
    if (key != k.name) continue;
    const std::optional<double> v = numberValue(value);
    if (!v) return Failure{"key \"" + std::string(key) + "\" is not a number"};
    // Checked before the setter runs, as an oversized double has no usable int value; the limit of
    // 1e9 lies below the 32-bit maximum of 2147483647.
    if (k.integer && std::fabs(*v) > kMaxInteger) {
      return Failure{"key \"" + std::string(key) + "\" is out of range"};
    }
    k.set(config, *v);
    return std::nullopt;
  }
  for (const StringKey& k : kStringKeys) {
    if (key != k.name) continue;
    const std::string_view type = value.name();
    if (type != "string" && type != "data") {
      return Failure{"key \"" + std::string(key) + "\" is not a string"};
    }
    // Assigned, not appended, so a repeated key replaces the earlier text. Surrounding whitespace
    // is not trimmed here.
    k.field(config) = textOf(value);
    return std::nullopt;
  }
  return std::nullopt;
}

// Keys and values are siblings, so each pass consumes two elements. The first bad pair ends the
// walk, with earlier pairs already stored in config.
std::optional<Failure> readDict(Config& config, const pugi::xml_node& dict) {
  pugi::xml_node node = dict.first_child();
  // Returns its argument when that is already an element, so callers step to the next sibling
  // first to make progress.
  const auto nextElement = [](pugi::xml_node n) {
    while (n && n.type() != pugi::node_element) n = n.next_sibling();
    return n;
  };
  for (node = nextElement(node); node; node = nextElement(node.next_sibling())) {
    if (std::string_view(node.name()) != "key") {
      return Failure{"expected <key>, found <" + std::string(node.name()) + ">"};
    }
    const std::string key = textOf(node);
    const pugi::xml_node value = nextElement(node.next_sibling());
    // Key a followed directly by key b fails here; otherwise b would be taken as the value of a.
    if (!value || std::string_view(value.name()) == "key") {
      return Failure{"key \"" + key + "\" has no value"};
    }
    if (auto failure = store(config, key, value)) return failure;
    node = value;
  }
  return std::nullopt;
}

bool isBlendFactor(std::uint32_t v, bool source) {
  for (std::uint32_t f : kBlendFactors) {
    if (f == v) return true;
  }
  return source && v == gl::SRC_ALPHA_SATURATE;
}

// Runs after the whole dictionary is read, because a repeated key may still change a value. A
// count out of range or an unknown mode rejects the file; 0 particles is allowed.
std::optional<Failure> validate(Config& config, const std::string& fileName) {
  if (config.maxParticles < 0 || config.maxParticles > ParticlePlistReader::kMaxParticles) {
    return Failure{"maxParticles " + std::to_string(config.maxParticles) + " is out of range"};
  }
  if (config.emitterType != Config::Mode::Gravity && config.emitterType != Config::Mode::Radius) {
    return Failure{"unknown emitterType " + std::to_string(int(config.emitterType))};
  }
  // One unknown factor replaces both, so the result is a complete normal blend and not a mix of
  // file and default.
  if (!isBlendFactor(config.blendFuncSource, true) ||
      !isBlendFactor(config.blendFuncDestination, false)) {
    engine::log("Particles: \"%s\": unknown blend factors %u/%u, using 770/771", fileName.c_str(),
                config.blendFuncSource, config.blendFuncDestination);
    config.blendFuncSource = gl::SRC_ALPHA;
    config.blendFuncDestination = gl::ONE_MINUS_SRC_ALPHA;
  }
  return std::nullopt;
}

std::optional<Failure> parse(Config& config, std::string_view bytes, const std::string& fileName) {
  // Tested first so that such a file gets a clear message instead of an XML syntax error.
  if (bytes.substr(0, 8) == "bplist00") return Failure{"binary property lists are not supported"};
  pugi::xml_document doc;
  // The extra flag keeps text made only of whitespace when it is an element's sole child; the
  // default would discard it, and a blank string would read as empty.
  const pugi::xml_parse_result result = doc.load_buffer(
      bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
  if (!result) {
    return Failure{std::string("XML error: ") + result.description() + " at offset " +
                   std::to_string(result.offset)};
  }
  const pugi::xml_node plist = doc.child("plist");
  if (!plist) return Failure{"no <plist> root"};
  // Only the first dictionary directly under the root is read.
  const pugi::xml_node dict = plist.child("dict");
  if (!dict) return Failure{"no <dict> in the property list"};
  if (auto failure = readDict(config, dict)) return failure;
  return validate(config, fileName);
}

}  // namespace

std::optional<ParticleConfig> ParticlePlistReader::read(std::string_view bytes,
                                                        const std::string& fileName) {
  ParticleConfig config;
  if (const std::optional<Failure> failure = parse(config, bytes, fileName)) {
    engine::log("Particles: cannot read \"%s\": %s", fileName.c_str(), failure->reason.c_str());
    return std::nullopt;
  }
  return config;
}

}  // namespace engine
