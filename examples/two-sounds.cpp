// two-sounds: plays two sounds of the folder "Sounds" one after the other.
//
// Each call returns when its sound has ended, so the second never overlaps
// the first. Set NUVIK_AUDIO_SINK to play through another GStreamer sink.
#include "sound.h"

#include <iostream>

int Main() {
    std::cout << "Playing a beep..." << std::endl;
    playNamedSound("beep.wav");
    std::cout << "...and then a hum." << std::endl;
    playNamedSound("hum.ogg");
    std::cout << "Both sounds have played." << std::endl;
    return 0;
}
