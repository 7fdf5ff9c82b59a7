#pragma once

// The GUI's part of the players subsystem: the player finder as the chooser of the
// active player (Player::setChooser). Installed at start by the splash window's
// "Active player" load, which also creates Player.
namespace PlayerServices
{
void install();
}
