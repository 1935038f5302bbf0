#pragma once
// The pause an advert puts over the game: time frozen and sound off while it shows, the game's own pause
// kept through it.

namespace nw::game {

/// Freezes the game and silences it; `wasPaused` records a game that was frozen already.
void adPauseOn(bool& wasPaused);
/// Unfreezes and unmutes the game, except that a game frozen before adPauseOn stays frozen; clears
/// `wasPaused`.
void adPauseOff(bool& wasPaused);

}  // namespace nw::game
