package org.vellamoor.engine;

import org.vellamoor.host.Host;

/** The engine's base activity, extended with the interstitial advertisement. */
public class EngineActivity {
  public static void showInterstitialAd() {
    Host.call("EngineActivity", "showInterstitialAd", null);
  }
}
