// sound: playback of named sound files from the folder "Sounds".
#pragma once

#include <string>

/// Plays the file `name` of the folder "Sounds" in the working directory to
/// its end, then returns, so sounds played one after another never overlap.
/// WAV, AIFF, FLAC and Ogg Vorbis files play, and whatever else the installed
/// GStreamer plugins decode. The environment variable NUVIK_AUDIO_SINK, when
/// set, names the GStreamer audio sink to play through (as gst-launch-1.0
/// would read it, e.g. "fakesink sync=true"); otherwise the desktop's default
/// output is used. Failures are reported through `error`.
void playNamedSound(std::string name);

/// Turns playback on or off for every later `playNamedSound`; a call made
/// while sound is off returns at once, without looking the file up.
void setSoundOn(bool on);
