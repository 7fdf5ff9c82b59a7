#pragma once
// The choices of the video export, in the settings group "Video".
class VideoOptions
{
public:
    static bool showChipsInBB();
    static void showChipsInBB(bool value);
    static bool showKnownHands();
    static void showKnownHands(bool value);
    static bool showHeroHoleCards();
    static void showHeroHoleCards(bool value);
    static bool maskHero();
    static void maskHero(bool value);
    static bool maskVillains();
    static void maskVillains(bool value);
    // Delay per action in tenths of a second.
    static int speed();
    static void speed(int value);
};
