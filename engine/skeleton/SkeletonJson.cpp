/*
 * Turns skeleton JSON into SkeletonData. The sections are read in a fixed order, because slots
 * refer to bones, skins to slots, and animations to all of these by names that are resolved to
 * indices on the spot. Small typed readers give a fallback for an absent member and throw on a
 * wrong type; the entry point catches this, logs a line and returns null, so half-filled data does
 * not get out. Curves and rotations are stored differently before and from major version 4 and are
 * brought into one form once a timeline's keys are read.
 */
#include "skeleton/SkeletonJson.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/Log.h"

namespace engine {
namespace {

using Json = nlohmann::json;
using Kind = CurveTimeline::Kind;

// Carries the reason from any depth of the loader up to SkeletonJson::read. It does not derive
// from std::exception, so it needs a catch clause of its own.
struct LoadError {
  std::string reason;
};

[[noreturn]] void fail(const std::string& reason) { throw LoadError{reason}; }

// A static value, so that the lookups can return a reference that outlives the call.
const Json& nullJson() {
  static const Json value;
  return value;
}

// The member `key` of an object, or null when absent (or when `obj` is not an object).
const Json& member(const Json& obj, const char* key) {
  if (!obj.is_object()) return nullJson();
  const auto it = obj.find(key);
  return it == obj.end() ? nullJson() : *it;
}

float toFloat(const Json& v, const char* key) {
  if (!v.is_number()) fail(std::string("\"") + key + "\" is not a number");
  const double d = v.get<double>();
  // Checked as a double, before narrowing: 1e39 is a finite double but does not fit a float.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
    fail(std::string("\"") + key + "\" is out of range");
  }
  return float(d);
}

// An explicit null in the file counts as absent and gives the fallback; a value of another type
// fails the load.
float number(const Json& obj, const char* key, float fallback) {
  const Json& v = member(obj, key);
  return v.is_null() ? fallback : toFloat(v, key);
}

std::string text(const Json& obj, const char* key, const std::string& fallback) {
  const Json& v = member(obj, key);
  if (v.is_null()) return fallback;
  if (!v.is_string()) fail(std::string("\"") + key + "\" is not a string");
  return v.get<std::string>();
}

// The null result lets callers tell an absent section from an empty one.
const Json& objectOrNull(const Json& obj, const char* key) {
  const Json& v = member(obj, key);
  if (!v.is_null() && !v.is_object()) fail(std::string("\"") + key + "\" is not an object");
  return v;
}

const Json& arrayOrNull(const Json& obj, const char* key) {
  const Json& v = member(obj, key);
  if (!v.is_null() && !v.is_array()) fail(std::string("\"") + key + "\" is not an array");
  return v;
}

// RRGGBBAA or RRGGBB (alpha FF).
Color4F hexColor(const std::string& hex) {
  if (hex.size() != 8 && hex.size() != 6) fail("bad colour \"" + hex + "\"");
  // Alpha starts at 1 and stays so for six digits. "ff800040" gives about 1, 0.5, 0 and 0.25.
  float c[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < hex.size() / 2; ++i) {
    unsigned byte = 0;
    const char* first = hex.data() + 2 * i;
    const auto [end, ec] = std::from_chars(first, first + 2, byte, 16);
    // Checking the end as well catches pairs such as "1g", where from_chars stops after one digit
    // without an error.
    if (ec != std::errc() || end != first + 2) fail("bad colour \"" + hex + "\"");
    c[i] = float(byte) / 255.0f;
  }
  return {c[0], c[1], c[2], c[3]};
}

Color4F color(const Json& obj, const char* key, Color4F fallback) {
  const Json& v = member(obj, key);
  if (v.is_null()) return fallback;
  if (!v.is_string()) fail(std::string("\"") + key + "\" is not a colour");
  return hexColor(v.get<std::string>());
}

struct ModeName {
  const char* name;
  TransformMode mode;
};
constexpr ModeName kModes[] = {
    {"normal", TransformMode::Normal},
    {"onlyTranslation", TransformMode::OnlyTranslation},
    {"noRotationOrReflection", TransformMode::NoRotationOrReflection},
    {"noScale", TransformMode::NoScale},
    {"noScaleOrReflection", TransformMode::NoScaleOrReflection},
};

struct BlendName {
  const char* name;
  SlotBlend blend;
};
constexpr BlendName kBlends[] = {
    {"normal", SlotBlend::Normal},
    {"additive", SlotBlend::Additive},
    {"multiply", SlotBlend::Multiply},
    {"screen", SlotBlend::Screen},
};

// Timeline names under animations.X.bones.BONE and .slots.SLOT.
struct TimelineName {
  const char* name;
  Kind kind;
};
// Only these names are looked up, so other timelines of a bone are passed over without an error.
constexpr TimelineName kBoneTimelines[] = {
    {"rotate", Kind::Rotate},         {"translate", Kind::Translate},
    {"translatex", Kind::TranslateX}, {"translatey", Kind::TranslateY},
    {"scale", Kind::Scale},           {"scalex", Kind::ScaleX},
    {"scaley", Kind::ScaleY},         {"shear", Kind::Shear},
    {"shearx", Kind::ShearX},         {"sheary", Kind::ShearY},
};
struct SlotTimelineName {
  const char* name;
  Kind kind;
  // Null for the alpha timeline, whose number is in "value". Two-colour timelines are read through
  // their "light" member alone.
  const char* colorKey;  // member holding the hex colour
};
constexpr SlotTimelineName kSlotTimelines[] = {
    {"color", Kind::Color, "color"},    {"rgba", Kind::Color, "color"},
    {"rgb", Kind::Rgb, "color"},        {"alpha", Kind::Alpha, nullptr},
    {"twoColor", Kind::Color, "light"}, {"rgba2", Kind::Color, "light"},
    {"rgb2", Kind::Rgb, "light"},
};

// (−180, 180]: the shorter way round, as 3.x editors interpolate rotations.
float wrapDegrees(float d) { return d - 360.0f * std::ceil((d - 180.0f) / 360.0f); }

// Good for one file: the version, the counters and the notes for the warnings build up during
// load() and are not reset. The scale applies to lengths, not to angles or scale factors.
class Loader {
 public:
  Loader(SkeletonData& data, float scale) : data_(data), scale_(scale) {}

  void load(const Json& root) {
    if (!root.is_object()) fail("not a JSON object");
    data_.version = text(objectOrNull(root, "skeleton"), "spine", "");
    // Needed before the animations, whose curve format depends on the major version.
    readVersion();
    readBones(arrayOrNull(root, "bones"));
    readSlots(arrayOrNull(root, "slots"));
    readSkins(member(root, "skins"));
    // Comes after the skins because a setup attachment is stored as an index into the slot's list,
    // which is empty until then.
    resolveSetupAttachments(arrayOrNull(root, "slots"));
    readAnimations(objectOrNull(root, "animations"));
  }

  // Lines about skipped content, logged only when the file loaded.
  std::vector<std::string> warnings() const {
    std::vector<std::string> lines;
    if (otherModes_ > 0) {
      lines.push_back(std::to_string(otherModes_) +
                      " bones inherit with a mode other than normal (approximated)");
    }
    if (skipped_ > 0) {
      lines.push_back("skipped " + std::to_string(skipped_) +
                      " attachments of unsupported types (first: " + skippedType_ + ")");
    }
    if (missingRegions_ > 0) {
      lines.push_back(std::to_string(missingRegions_) +
                      " attachments have no atlas region (first: \"" + missingRegion_ + "\")");
    }
    return lines;
  }

 private:
  // Takes the leading number, so "4.1.20" gives major 4. An absent or non-numeric version is
  // treated as 3.8 and thus gets the older curve format.
  void readVersion() {
    const std::string& v = data_.version;
    const char* end = v.data() + v.size();
    auto [p, ec] = std::from_chars(v.data(), end, major_);
    if (ec != std::errc()) {
      major_ = 3;
      minor_ = 8;
      return;
    }
    if (p < end && *p == '.') std::from_chars(p + 1, end, minor_);
  }
  bool isV4() const { return major_ >= 4; }

  void readBones(const Json& bones) {
    if (bones.is_null() || bones.empty()) fail("no bones");
    if (bones.size() > SkeletonJson::kMaxBones) fail("too many bones");
    for (const Json& b : bones) {
      BoneData bone;
      bone.name = text(b, "name", "");
      if (bone.name.empty()) fail("a bone has no name");
      const std::string parent = text(b, "parent", "");
      if (!parent.empty()) {
        // Searches only the bones read so far, so a parent listed later, or the bone itself,
        // counts as unknown. Skeleton::updateWorldTransform depends on this: it computes bones in
        // index order and needs parents first.
        bone.parent = data_.findBone(parent);
        if (bone.parent < 0) fail("bone \"" + bone.name + "\" has an unknown parent");
      }
      bone.length = number(b, "length", 0) * scale_;
      bone.x = number(b, "x", 0) * scale_;
      bone.y = number(b, "y", 0) * scale_;
      bone.rotation = number(b, "rotation", 0);
      bone.scaleX = number(b, "scaleX", 1);
      bone.scaleY = number(b, "scaleY", 1);
      bone.shearX = number(b, "shearX", 0);
      bone.shearY = number(b, "shearY", 0);
      // "inherit" wins over "transform" when both are present. A name that is not in the table
      // leaves the default, Normal.
      const std::string mode = text(b, "inherit", text(b, "transform", "normal"));
      for (const ModeName& m : kModes) {
        if (mode == m.name) bone.mode = m.mode;
      }
      if (bone.mode != TransformMode::Normal) ++otherModes_;
      data_.bones.push_back(std::move(bone));
    }
  }

  void readSlots(const Json& slots) {
    if (slots.is_null()) return;
    if (slots.size() > SkeletonJson::kMaxSlots) fail("too many slots");
    for (const Json& s : slots) {
      SlotData slot;
      slot.name = text(s, "name", "");
      if (slot.name.empty()) fail("a slot has no name");
      // A missing "bone" looks up the empty name, which no bone has, so it fails like an unknown
      // one.
      slot.bone = data_.findBone(text(s, "bone", ""));
      if (slot.bone < 0) fail("slot \"" + slot.name + "\" has an unknown bone");
      slot.color = color(s, "color", {1, 1, 1, 1});
      const std::string blend = text(s, "blend", "normal");
      // An unknown blend name likewise keeps Normal.
      for (const BlendName& b : kBlends) {
        if (blend == b.name) slot.blend = b.blend;
      }
      data_.slots.push_back(std::move(slot));
    }
    // Gives each slot a list, even an empty one, so that attachments can be indexed by slot
    // without a further check.
    data_.attachments.resize(data_.slots.size());
  }

  // 3.8 and later: an array of skins; before: an object keyed by skin name.
  void readSkins(const Json& skins) {
    if (skins.is_array()) {
      for (const Json& skin : skins) {
        // Other skins are passed over, so attachments found only there cannot be resolved by name
        // later.
        if (text(skin, "name", "") == "default") readSkin(objectOrNull(skin, "attachments"));
      }
    } else if (skins.is_object()) {
      readSkin(objectOrNull(skins, "default"));
    } else if (!skins.is_null()) {
      fail("\"skins\" is neither an array nor an object");
    }
  }

  void readSkin(const Json& slots) {
    if (slots.is_null()) return;
    for (const auto& [slotName, entries] : slots.items()) {
      const int slot = data_.findSlot(slotName);
      if (slot < 0) fail("skin names an unknown slot \"" + slotName + "\"");
      if (!entries.is_object()) fail("attachments of slot \"" + slotName + "\" are not an object");
      for (const auto& [key, value] : entries.items()) readAttachment(slot, key, value);
    }
  }

  void readAttachment(int slot, const std::string& key, const Json& a) {
    if (!a.is_object()) fail("attachment \"" + key + "\" is not an object");
    const std::string type = text(a, "type", "region");
    if (type != "region") {
      // Counted instead of failing the load, with the first type kept for the warning. Later
      // references to such an attachment find no index and come out as -1, so the slot shows
      // nothing.
      if (skipped_++ == 0) skippedType_ = type;
      return;
    }
    if (++attachmentCount_ > SkeletonJson::kMaxAttachments) fail("too many attachments");
    RegionAttachment r;
    r.name = key;
    // The region name comes from "path", else from "name", else from the key under which the skin
    // lists the attachment.
    r.path = text(a, "path", text(a, "name", key));
    r.x = number(a, "x", 0) * scale_;
    r.y = number(a, "y", 0) * scale_;
    r.rotation = number(a, "rotation", 0);
    r.scaleX = number(a, "scaleX", 1);
    r.scaleY = number(a, "scaleY", 1);
    r.color = color(a, "color", {1, 1, 1, 1});
    // Also sets r.region. It has to precede the size, because the region's original size is the
    // default: 64 pixels at a load scale of 0.5 give a width of 32.
    const AtlasRegion* region = findRegion(r);
    const float ow = region ? float(region->originalWidth) : 0.0f;
    const float oh = region ? float(region->originalHeight) : 0.0f;
    r.width = number(a, "width", ow) * scale_;
    r.height = number(a, "height", oh) * scale_;
    // Mirroring is expressed by a negative scaleX or scaleY, not by a negative size.
    if (r.width < 0 || r.height < 0) fail("attachment \"" + key + "\" has a negative size");
    r.corners = corners(r, region);
    data_.attachments[std::size_t(slot)].push_back(std::move(r));
  }

  const AtlasRegion* findRegion(RegionAttachment& r) {
    if (!data_.atlas) return nullptr;
    r.region = data_.atlas->findRegion(r.path);
    // Not an error: the attachment is kept with region -1, so that its name still resolves to an
    // index.
    if (r.region < 0) {
      if (missingRegions_++ == 0) missingRegion_ = r.path;
      return nullptr;
    }
    return &data_.atlas->regions()[std::size_t(r.region)];
  }

  // The packed rectangle inside the original picture's frame, turned and moved into place.
  static std::array<Vec2, 4> corners(const RegionAttachment& r, const AtlasRegion* region) {
    // The frame is centred on the attachment's origin. A trimmed region then covers only part of
    // it: with width 100, original width 50, offset 5 and packed width 40, rsx is 2, left is -50 +
    // 10 = -40 and right is -40 + 80 = 40.
    float left = -r.width / 2 * r.scaleX, bottom = -r.height / 2 * r.scaleY;
    float right = -left, top = -bottom;
    if (region && region->originalWidth > 0 && region->originalHeight > 0) {
      const float rsx = r.width / float(region->originalWidth) * r.scaleX;
      const float rsy = r.height / float(region->originalHeight) * r.scaleY;
      left += float(region->offsetX) * rsx;
      bottom += float(region->offsetY) * rsy;
      right = left + float(region->width) * rsx;
      top = bottom + float(region->height) * rsy;
    }
    const float rad = degreesToRadians(r.rotation);
    const float cs = std::cos(rad), sn = std::sin(rad);
    // Rotates the already scaled corner about the attachment's centre, then moves it; moving first
    // would swing the attachment around the bone's origin.
    const auto place = [&](float px, float py) {
      return Vec2(px * cs - py * sn + r.x, px * sn + py * cs + r.y);
    };
    return {place(left, bottom), place(left, top), place(right, top), place(right, bottom)};
  }

  void resolveSetupAttachments(const Json& slots) {
    if (slots.is_null()) return;
    for (std::size_t i = 0; i < data_.slots.size(); ++i) {
      // The JSON entry and the slot share an index because readSlots adds exactly one slot per
      // entry or fails.
      const std::string name = text(slots[i], "attachment", "");
      if (!name.empty()) data_.slots[i].attachment = data_.findAttachment(int(i), name);
    }
  }

  void readAnimations(const Json& animations) {
    if (animations.is_null()) return;
    if (animations.size() > SkeletonJson::kMaxAnimations) fail("too many animations");
    for (const auto& [name, value] : animations.items()) {
      if (!value.is_object()) fail("animation \"" + name + "\" is not an object");
      SpineAnimation animation;
      animation.name = name;
      readBoneTimelines(animation, objectOrNull(value, "bones"));
      readSlotTimelines(animation, objectOrNull(value, "slots"));
      readDrawOrder(animation, value);
      // Computed last, as it looks at the timelines read above.
      animation.duration = duration(animation, value);
      data_.animations.push_back(std::move(animation));
    }
  }

  void readBoneTimelines(SpineAnimation& animation, const Json& bones) {
    if (bones.is_null()) return;
    for (const auto& [boneName, timelines] : bones.items()) {
      const int bone = data_.findBone(boneName);
      if (bone < 0) fail("animation \"" + animation.name + "\" names an unknown bone");
      if (!timelines.is_object()) fail("timelines of bone \"" + boneName + "\" are not an object");
      // Walks the table and not the file's members, so the curves of a bone come in the same order
      // whatever the order in the file.
      for (const TimelineName& t : kBoneTimelines) {
        const Json& keys = arrayOrNull(timelines, t.name);
        if (!keys.is_null()) animation.curves.push_back(readCurves(t.kind, bone, keys, nullptr));
      }
    }
  }

  void readSlotTimelines(SpineAnimation& animation, const Json& slots) {
    if (slots.is_null()) return;
    for (const auto& [slotName, timelines] : slots.items()) {
      const int slot = data_.findSlot(slotName);
      if (slot < 0) fail("animation \"" + animation.name + "\" names an unknown slot");
      if (!timelines.is_object()) fail("timelines of slot \"" + slotName + "\" are not an object");
      for (const SlotTimelineName& t : kSlotTimelines) {
        const Json& keys = arrayOrNull(timelines, t.name);
        if (!keys.is_null()) animation.curves.push_back(readCurves(t.kind, slot, keys, t.colorKey));
      }
      const Json& keys = arrayOrNull(timelines, "attachment");
      if (!keys.is_null()) animation.attachments.push_back(readAttachmentKeys(slot, keys));
    }
  }

  // The count runs over all animations of the file and is checked before the keys are read, so an
  // oversized file fails before they are stored.
  void countKeys(const Json& keys) {
    keyCount_ += keys.size();
    if (keyCount_ > SkeletonJson::kMaxKeys) fail("too many keys");
  }

  float keyTime(const Json& key, float previous) {
    if (!key.is_object()) fail("a key is not an object");
    const float time = number(key, "time", 0);
    // Equal times are allowed, which means a segment can have length zero; finishCurves guards its
    // division for that.
    if (time < 0 || time < previous) fail("key times are not in order");
    return time;
  }

  // The keys are collected first and finished afterwards, because the curve of a key also needs
  // the time and value of the next one.
  CurveTimeline readCurves(Kind kind, int target, const Json& keys, const char* colorKey) {
    countKeys(keys);
    CurveTimeline timeline(kind, target);
    float previous = 0;
    for (const Json& k : keys) {
      CurveTimeline::Key key;
      key.time = previous = keyTime(k, previous);
      key.value = values(kind, k, colorKey);
      readCurve(timeline.channels(), k, key);
      timeline.keys().push_back(key);
    }
    finishCurves(timeline);
    return timeline;
  }

  // Absent members take the value that changes nothing: 0 for angles, moves and shear, 1 for
  // scales and alpha. Channels that a kind does not fill are zero.
  std::array<float, 4> values(Kind kind, const Json& k, const char* colorKey) const {
    const float s = scale_;
    switch (kind) {
      case Kind::Rotate:
        // The angle may be stored as "value" or as "angle"; "value" wins.
        return {number(k, "value", number(k, "angle", 0))};
      case Kind::Translate:
        return {number(k, "x", 0) * s, number(k, "y", 0) * s};
      case Kind::TranslateX:
      case Kind::TranslateY:
        return {number(k, "value", 0) * s};
      case Kind::Scale:
        return {number(k, "x", 1), number(k, "y", 1)};
      case Kind::ScaleX:
      case Kind::ScaleY:
        return {number(k, "value", 1)};
      case Kind::Shear:
        return {number(k, "x", 0), number(k, "y", 0)};
      case Kind::ShearX:
      case Kind::ShearY:
        return {number(k, "value", 0)};
      case Kind::Alpha:
        return {number(k, "value", 1)};
      case Kind::Color:
      case Kind::Rgb: {
        const Color4F c = color(k, colorKey, {1, 1, 1, 1});
        return {c.r, c.g, c.b, c.a};
      }
    }
    return {};
  }

  // Curve of the segment after this key, in the file's own form (finished later).
  void readCurve(int channels, const Json& k, CurveTimeline::Key& key) const {
    const Json& curve = member(k, "curve");
    using Curve = CurveTimeline::Curve;
    if (curve.is_string()) {
      // Any name other than "stepped" is taken as linear.
      key.curve = curve.get<std::string>() == "stepped" ? Curve::Stepped : Curve::Linear;
    } else if (curve.is_number()) {
      key.curve = Curve::Bezier;
      // In this form "curve" itself is the first of the four control numbers and the rest sit
      // beside it. They default to 0, 1 and 1, and the one curve serves every channel.
      const CurveTimeline::Bezier b{toFloat(curve, "curve"), number(k, "c2", 0), number(k, "c3", 1),
                                    number(k, "c4", 1)};
      key.bezier.fill(b);
    } else if (curve.is_array()) {
      key.curve = Curve::Bezier;
      // From version 4 on, the array holds four numbers per channel, one channel after another:
      // two channels need eight, and the second starts at index 4. Older arrays hold one set of
      // four that the channels share.
      const std::size_t needed = isV4() ? 4u * std::size_t(channels) : 4u;
      if (curve.size() < needed) fail("a curve has too few numbers");
      for (int i = 0; i < channels; ++i) {
        const std::size_t at = isV4() ? 4u * std::size_t(i) : 0u;
        key.bezier[std::size_t(i)] = {toFloat(curve[at], "curve"), toFloat(curve[at + 1], "curve"),
                                      toFloat(curve[at + 2], "curve"),
                                      toFloat(curve[at + 3], "curve")};
      }
    } else if (!curve.is_null()) {
      fail("a curve is neither a name, a number nor an array");
    }
  }

  // Brings every Bézier into one form: control times as fractions of the segment, control
  // values in the channel's units. 3.x rotations are unwrapped to the shorter way first.
  void finishCurves(CurveTimeline& timeline) const {
    auto& keys = timeline.keys();
    // Must run before the loop below, which computes control values from the key values. File
    // angles 170 and -170 differ by -340, which wraps to 20, so the second key becomes 190 and the
    // bone turns 20° instead of 340°.
    if (timeline.kind() == Kind::Rotate && !isV4()) {
      float previousFile = keys.empty() ? 0 : keys[0].value[0];
      for (std::size_t i = 1; i < keys.size(); ++i) {
        const float file = keys[i].value[0];
        keys[i].value[0] = keys[i - 1].value[0] + wrapDegrees(file - previousFile);
        previousFile = file;
      }
    }
    const bool translate = timeline.kind() == Kind::Translate ||
                           timeline.kind() == Kind::TranslateX ||
                           timeline.kind() == Kind::TranslateY;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      CurveTimeline::Key& a = keys[i];
      if (a.curve != CurveTimeline::Curve::Bezier) continue;
      // The last key has no segment after it, so there is no next key to finish its curve against.
      if (i + 1 == keys.size()) {
        a.curve = CurveTimeline::Curve::Linear;
        continue;
      }
      const CurveTimeline::Key& b = keys[i + 1];
      const float span = b.time - a.time;
      for (int c = 0; c < timeline.channels(); ++c) {
        CurveTimeline::Bezier& z = a.bezier[std::size_t(c)];
        const float v0 = a.value[std::size_t(c)], v1 = b.value[std::size_t(c)];
        if (isV4()) {
          // Control times are absolute here: with keys at 1 and 3, a control time of 1.5 becomes
          // 0.5 / 2 = 0.25. A zero-length segment takes 0 and 1 instead of dividing by zero.
          z.cx1 = span > 0 ? (z.cx1 - a.time) / span : 0;
          z.cx2 = span > 0 ? (z.cx2 - a.time) / span : 1;
          // The key values were scaled in values(); the control values have to match, or the curve
          // would bend towards unscaled positions.
          if (translate) {
            z.cy1 *= scale_;
            z.cy2 *= scale_;
          }
        } else {
          // Older files give control values as fractions of the change: from 10 to 30, a fraction
          // of 0.25 gives 15. Their control times are fractions already.
          z.cy1 = v0 + z.cy1 * (v1 - v0);
          z.cy2 = v0 + z.cy2 * (v1 - v0);
        }
        // Control times outside the segment would make time run backwards.
        z.cx1 = std::clamp(z.cx1, 0.0f, 1.0f);
        // Only the times are limited. Control values may lie outside the two key values, which
        // lets a curve overshoot.
        z.cx2 = std::clamp(z.cx2, 0.0f, 1.0f);
      }
    }
  }

  AttachmentTimeline readAttachmentKeys(int slot, const Json& keys) {
    countKeys(keys);
    AttachmentTimeline timeline;
    timeline.slot = slot;
    float previous = 0;
    for (const Json& k : keys) {
      AttachmentTimeline::Key key;
      key.time = previous = keyTime(k, previous);
      const std::string name = text(k, "name", "");
      // An empty or null name clears the slot. A name that is not in the slot's list also ends up
      // as -1.
      key.attachment = name.empty() ? -1 : data_.findAttachment(slot, name);
      timeline.keys.push_back(key);
    }
    return timeline;
  }

  // "drawOrder" (older files: "draworder"): keys moving listed slots from their setup places.
  void readDrawOrder(SpineAnimation& animation, const Json& value) {
    const Json* keys = &arrayOrNull(value, "drawOrder");
    if (keys->is_null()) keys = &arrayOrNull(value, "draworder");
    if (keys->is_null()) return;
    countKeys(*keys);
    float previous = 0;
    for (const Json& k : *keys) {
      DrawOrderTimeline::Key key;
      key.time = previous = keyTime(k, previous);
      const Json& offsets = arrayOrNull(k, "offsets");
      // A key without offsets keeps an empty order and adds nothing to the total checked here.
      if (!offsets.is_null()) {
        // Each such key holds a whole order: bounded like the keys of the file.
        drawOrderEntries_ += data_.slots.size();
        if (drawOrderEntries_ > SkeletonJson::kMaxKeys) fail("too many draw-order keys");
        key.order = drawOrder(animation.name, offsets);
      }
      animation.drawOrder.keys.push_back(std::move(key));
    }
  }

  // Listed slots (in setup order) go `offset` places from their setup index; the others fill
  // the free places keeping their setup order.
  std::vector<int> drawOrder(const std::string& animation, const Json& offsets) const {
    const int count = int(data_.slots.size());
    const auto bad = [&] { fail("animation \"" + animation + "\" has a bad draw order"); };
    // With four slots and slot 0 moved by 2, place 2 is taken by slot 0 and slots 1, 2 and 3 are
    // left over; filling from the back gives 1, 2, 0, 3.
    std::vector<int> order(std::size_t(count), -1);
    std::vector<int> unchanged;
    int next = 0;
    for (const Json& entry : offsets) {
      const int slot = data_.findSlot(text(entry, "slot", ""));
      // Catches an unknown slot, which is -1, as well as a repeated one or one listed out of setup
      // order.
      if (slot < next) bad();
      while (next < slot) unchanged.push_back(next++);
      const float offset = number(entry, "offset", 0);
      const float place = float(slot) + offset;
      // The range is tested while the place is still a float, so the cast to an index below cannot
      // go out of bounds.
      if (offset != std::floor(offset) || place < 0 || place >= float(count)) bad();
      int& target = order[std::size_t(place)];
      // Two listed slots may not land on the same place.
      if (target >= 0) bad();
      target = next++;
    }
    while (next < count) unchanged.push_back(next++);
    // Going backwards matches pop_back, so the slots that are not listed keep their relative
    // order.
    for (int i = count - 1; i >= 0; --i) {
      if (order[std::size_t(i)] >= 0) continue;
      if (unchanged.empty()) bad();
      order[std::size_t(i)] = unchanged.back();
      unchanged.pop_back();
    }
    return order;
  }

  // The last key time of any timeline, draw-order and event keys included.
  static float duration(const SpineAnimation& animation, const Json& value) {
    float d = 0;
    for (const CurveTimeline& t : animation.curves) d = std::max(d, t.duration());
    for (const AttachmentTimeline& t : animation.attachments) {
      if (!t.keys.empty()) d = std::max(d, t.keys.back().time);
    }
    // Events are not stored, but their times still count: an event at 2.0 after a last curve key
    // at 1.5 makes the animation last 2.0. All keys are compared, since event times have not been
    // checked for order.
    for (const char* section : {"drawOrder", "draworder", "events"}) {
      const Json& keys = member(value, section);
      if (!keys.is_array()) continue;
      for (const Json& k : keys) d = std::max(d, number(k, "time", 0));
    }
    return d;
  }

  // A reference, so the data must outlive the loader.
  SkeletonData& data_;
  float scale_;
  int major_ = 3, minor_ = 8;
  int otherModes_ = 0;
  int skipped_ = 0;
  std::string skippedType_;
  int missingRegions_ = 0;
  std::string missingRegion_;
  // These totals cover the whole file and exist to be checked against the limits.
  std::size_t attachmentCount_ = 0;
  std::size_t keyCount_ = 0;
  std::size_t drawOrderEntries_ = 0;
};

}  // namespace

std::shared_ptr<SkeletonData> SkeletonJson::read(std::string_view json,
                                                 std::shared_ptr<const Atlas> atlas, float scale,
                                                 const std::string& fileName) {
  auto data = std::make_shared<SkeletonData>();
  data->fileName = fileName;
  // Set before loading, because the attachments look up their regions through it.
  data->atlas = std::move(atlas);
  std::vector<std::string> warnings;
  try {
    // Tested before parsing, so that oversized text does not cost the time and memory of a parse.
    if (json.size() > kMaxBytes) fail("file is too large");
    // A scale of zero would collapse the skeleton to a point, and NaN would spread into each
    // length.
    if (!std::isfinite(scale) || scale <= 0) fail("bad load scale");
    const Json root = Json::parse(json.begin(), json.end());
    Loader loader(*data, scale);
    loader.load(root);
    // Taken out of the loader here because it goes out of scope with the try block, and the lines
    // are logged only after success.
    warnings = loader.warnings();
  } catch (const LoadError& e) {
    engine::log("Skeleton: cannot read \"%s\": %s", fileName.c_str(), e.reason.c_str());
    return nullptr;
  } catch (const std::exception& e) {
    // nlohmann's parse and type errors, and allocation failures.
    engine::log("Skeleton: cannot read \"%s\": %s", fileName.c_str(), e.what());
    return nullptr;
  }
  for (const std::string& line : warnings) {
    engine::log("Skeleton: \"%s\": %s", fileName.c_str(), line.c_str());
  }
  return data;
}

}  // namespace engine
