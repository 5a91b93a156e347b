// sound: playback of named sound files from the folder "Sounds".
#pragma once

#include <string>

/**
 * Plays the file `name` of the folder "Sounds" in the working directory (or,
 * when that folder has none, the path `name` from the working directory, so
 * "Sounds/boing.wav" works too) to its end, blocking the calling thread, so sounds played one after
 * another never overlap. WAV (µ-law and A-law too), AIFF, FLAC, Ogg, MP3, VOC and 8SVX files play,
 * and whatever else the installed GStreamer plugins decode. Only local files play: a playlist or
 * streaming manifest, or anything else that would open the network, is refused as not a sound file,
 * and so is a FIFO or a device. The environment variable NUVIK_AUDIO_SINK, when set, names the
 * GStreamer audio sink to play through (as gst-launch-1.0 would read it, e.g. "fakesink
 * sync=true"); otherwise the desktop's sound server (PulseAudio or PipeWire) is used, or else
 * ALSA's default device. When none of them can be opened, sounds play silently, each for its
 * length, and the first call says once on standard error "Sounds are silent: no audio device"; what
 * the audio libraries say meanwhile goes to the file NUVIK_SOUND_LOG names, if any, never to
 * standard error.
 *
 * Failures are reported through `error`:
 * - "Cannot find sound named " + `name` + ".  Make sure that it exists and is
 *   in the Sounds folder. Looked in " and the two folders searched, when
 *   there is no such file;
 * - "Not a sound file: " + `name` + " (" + what is wrong with it + ")" when
 *   it cannot be read as media ("the file is empty", "it is a folder, not a
 *   file", "no decoder is installed for its audio format", ...),
 *   "Not a wave file: " + `name` when it holds no audio, and
 *   "playNamedSound: Cannot play " + `name` + ": " + detail when playback fails;
 * - "Unable to initialize GStreamer. error: " + code (and GStreamer's own
 *   words in parentheses, when it gives any), or "You must have
 *   GStreamer to play sounds", when audio cannot start. A later call tries
 *   again.
 */
void playNamedSound(std::string name);

/**
 * Starts the file `name` of the folder "Sounds" and returns as soon as it
 * plays, within a few milliseconds, while the sound goes on beside the
 * program: a bounce in a game does not stop the ball. Several sounds play at
 * once, mixed; at most 32 do, and a further start stops the oldest.
 *
 * The file is found and opened as by `playNamedSound`, with the same
 * formats, and the same failures are reported by this call (a failed
 * playback as "startNamedSound: Cannot play " + `name` + ": " + detail). A
 * sound that fails after it has started stops without a word. With sound off
 * (`setSoundOn(false)`) the call returns at once, without looking the file up.
 */
void startNamedSound(std::string name);

/// Stops every sound that `startNamedSound` started; does nothing when none plays.
void stopNamedSounds();

/// Turns playback on or off for every later `playNamedSound` and
/// `startNamedSound`; a call made while sound is off returns at once, without
/// looking the file up. Turning it off also stops the started sounds.
void setSoundOn(bool on);
