#pragma once

// Connects the hand views to the parts below them that cannot call them directly: the
// HUD program's hand copies (request 14) reach vnHandFormatter::copy. Once, at start.
namespace HandViewsServices
{
void install();
}
