package com.zupria.ads;

/** The advertising SDK's reward call-backs into the game. */
public final class ZupriaRewardedAdmob {
  private ZupriaRewardedAdmob() {}

  public static native void ZupriaOnRewardADLoaded();

  public static native void ZupriaOnRewardAdFailedToLoad();

  public static native void ZupriaOnUserEarnedReward();
}
