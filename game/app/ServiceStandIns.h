#pragma once
// Stand-ins for the ad and remote-configuration services this build does not have, shaped like
// the real ones as far as the game can tell:
// - the ad service reports itself initialised ADS_INIT_SECONDS after it was asked to start;
// - the remote configuration reports its first fetch complete REMOTE_FETCH_SECONDS into the
//   run, and every value reads its default unless the setting "remote.KEY" gives one (so a
//   test or a player's settings file can play the remote switches: --set
//   remote.force_update_version=true).
// Times are unscaled game time, so headless runs are repeatable.
void InstallServiceStandIns();

namespace ServiceStandIns {
inline constexpr float ADS_INIT_SECONDS = 0.5f;
inline constexpr float REMOTE_FETCH_SECONDS = 1.0f;
}  // namespace ServiceStandIns
