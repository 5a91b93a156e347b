// audiooutput: the sink that sounds play through, chosen once per run, and
// the audio libraries' own messages kept out of standard error meanwhile.
#pragma once

#include <gst/gst.h>

#include <string>

namespace nuvik {

/// A new sink for one sound: the one NUVIK_AUDIO_SINK describes, else one of
/// the kind chosen for the run, else one that plays silently in real time.
/// nullptr with `*problem` set when NUVIK_AUDIO_SINK is unusable. The caller
/// owns the returned reference.
GstElement* makeOutputSink(std::string* problem);

/// True unless the run plays silently for want of an audio device. Chooses
/// the sink kind at the first call.
bool outputReachesDevice();

/// While one exists, GStreamer's debug log, GLib's messages and ALSA's
/// errors go to the sound log (soundlog.h) instead of standard error. For the
/// time a sink is chosen or opened; nested and concurrent ones share it.
class QuietAudioLibraries {
  public:
    QuietAudioLibraries();
    ~QuietAudioLibraries();
    QuietAudioLibraries(const QuietAudioLibraries&) = delete;
    QuietAudioLibraries& operator=(const QuietAudioLibraries&) = delete;
};

}  // namespace nuvik
