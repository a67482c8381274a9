/*
 * Builds property-list text for particle tests. One part wraps dictionary entries in the XML
 * header, the doctype and a root dict; the other is a ready set of entries for one emitter. The
 * entries are not a document by themselves and must go through the wrapper before a property-list
 * parser can read them, which also lets a test join or change entries first. Both definitions are
 * inline, so several test sources can include the header without clashing at link time.
 */
#pragma once

#include <string>

// Wraps dictionary entries in a complete property-list document.
inline std::string plist(const std::string& entries) {
  // The raw string must open directly with the XML declaration, because XML allows nothing before
  // it, not even a line break. The entries are pasted in as they are, without checks or escaping,
  // so the caller supplies matched key and value elements and writes & and < as entities. An empty
  // argument gives a document with an empty dict.
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
)" + entries +
         R"(
</dict>
</plist>
)";
}

// The "sparkle" emitter: every key, gravity mode.
inline const std::string kSparkleEntries = R"(
    <key>configName</key><string>sparkle</string>
    <key>emitterType</key><integer>0</integer>
    <key>maxParticles</key><integer>64</integer>
    <key>duration</key><real>-1</real>
    <key>particleLifespan</key><real>2</real>
    <key>particleLifespanVariance</key><real>0.5</real>
    <key>angle</key><real>90</real>
    <key>angleVariance</key><real>20</real>
    <key>sourcePositionx</key><real>512</real>
    <key>sourcePositiony</key><real>384</real>
    <key>sourcePositionVariancex</key><real>10</real>
    <key>sourcePositionVariancey</key><real>0</real>
    <key>speed</key><real>100</real>
    <key>speedVariance</key><real>20</real>
    <key>gravityx</key><real>0</real>
    <key>gravityy</key><real>-200</real>
    <key>radialAcceleration</key><real>0</real>
    <key>radialAccelVariance</key><real>0</real>
    <key>tangentialAcceleration</key><real>10</real>
    <key>tangentialAccelVariance</key><real>5</real>
    <key>rotationIsDir</key><false/>
    <key>maxRadius</key><real>0</real>
    <key>maxRadiusVariance</key><real>0</real>
    <key>minRadius</key><real>0</real>
    <key>minRadiusVariance</key><real>0</real>
    <key>rotatePerSecond</key><real>0</real>
    <key>rotatePerSecondVariance</key><real>0</real>
    <key>startParticleSize</key><real>24</real>
    <key>startParticleSizeVariance</key><real>6</real>
    <key>finishParticleSize</key><real>4</real>
    <key>finishParticleSizeVariance</key><real>2</real>
    <key>rotationStart</key><real>0</real>
    <key>rotationStartVariance</key><real>180</real>
    <key>rotationEnd</key><real>90</real>
    <key>rotationEndVariance</key><real>45</real>
    <key>startColorRed</key><real>1</real>
    <key>startColorGreen</key><real>0.85</real>
    <key>startColorBlue</key><real>0.3</real>
    <key>startColorAlpha</key><real>1</real>
    <key>startColorVarianceRed</key><real>0</real>
    <key>startColorVarianceGreen</key><real>0.1</real>
    <key>startColorVarianceBlue</key><real>0.1</real>
    <key>startColorVarianceAlpha</key><real>0</real>
    <key>finishColorRed</key><real>1</real>
    <key>finishColorGreen</key><real>0.4</real>
    <key>finishColorBlue</key><real>0.8</real>
    <key>finishColorAlpha</key><real>0</real>
    <key>finishColorVarianceRed</key><real>0</real>
    <key>finishColorVarianceGreen</key><real>0</real>
    <key>finishColorVarianceBlue</key><real>0</real>
    <key>finishColorVarianceAlpha</key><real>0</real>
    <key>blendFuncSource</key><integer>770</integer>
    <key>blendFuncDestination</key><integer>1</integer>
    <key>textureFileName</key><string>spark.png</string>
    <key>textureImageData</key><string></string>
)";
