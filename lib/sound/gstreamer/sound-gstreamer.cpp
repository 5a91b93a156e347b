// sound-gstreamer: plays a file to its end through a GStreamer playbin3.
//
// The file is first prerolled (paused), so that a file that is not media, or
// media without audio, is told apart before anything plays; then it plays
// while the calling thread blocks on the pipeline's bus.
//
// Under load, GStreamer 1.22 now and then never finishes a preroll: a parser
// pushes before its pad is linked and the error is lost (playbin's decodebin
// with AIFF in about one pipeline in ten, playbin3 rarely, with any format).
// So playbin3 it is, and a stalled preroll is abandoned and tried afresh.
#include "soundbackend.h"

#include "guithread.h"  // isGuiThread, sleepMilliseconds: keep the GUI alive while waiting

#include <gst/gst.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// playbin3's GstPlayFlags: audio only, so that video and subtitle streams of
// a file are not even decoded.
constexpr int kPlayFlagAudio = 1 << 1;
constexpr const char* kSinkVariable = "NUVIK_AUDIO_SINK";

// How long one wait on the bus lasts when the caller is the GUI thread, which
// must serve its events between waits.
constexpr GstClockTime kGuiThreadSlice = 10 * GST_MSECOND;

// A preroll takes under 100 ms even on a loaded machine; one still pending
// after this has stalled, and waiting on would never return.
constexpr GstClockTime kPrerollTimeout = 1 * GST_SECOND;
constexpr int kPrerollAttempts = 3;

constexpr GstClockTime kNoDeadline = GST_CLOCK_TIME_NONE;

GstClockTime monotonicNow() {
    return static_cast<GstClockTime>(g_get_monotonic_time()) * GST_USECOND;
}

// Pops the next message of the `wanted` types, or nullptr once `deadline`
// (monotonic) has passed. On the GUI thread (programs without a console) the
// wait is cut in slices that let Qt serve its events.
GstMessage* nextMessage(GstBus* bus, GstMessageType wanted, GstClockTime deadline) {
    bool serveGui = nuvik::isGuiThread();
    while (true) {
        GstClockTime wait = kNoDeadline;
        if (deadline != kNoDeadline) {
            GstClockTime now = monotonicNow();
            if (now >= deadline) return nullptr;
            wait = deadline - now;
        }
        if (serveGui && (wait == kNoDeadline || wait > kGuiThreadSlice)) wait = kGuiThreadSlice;
        GstMessage* message = gst_bus_timed_pop_filtered(bus, wait, wanted);
        if (message != nullptr) return message;
        if (serveGui) nuvik::sleepMilliseconds(0);
    }
}

// True when `source` lies inside the audio output (a sink or a bin marked as
// one, such as playbin3's playsink), not in the part that reads and decodes.
bool isFromOutput(GstObject* source, GstElement* pipeline) {
    for (GstObject* object = source; object != nullptr && object != GST_OBJECT(pipeline);
         object = GST_OBJECT_PARENT(object)) {
        if (GST_IS_ELEMENT(object) && GST_OBJECT_FLAG_IS_SET(object, GST_ELEMENT_FLAG_SINK)) {
            return true;
        }
    }
    return false;
}

nuvik::PlayOutcome failedPlayback(std::string detail) {
    nuvik::PlayOutcome outcome;
    outcome.kind = nuvik::PlayOutcome::PLAYBACK_FAILED;
    outcome.detail = std::move(detail);
    return outcome;
}

// What the error `message` means: a fault of the output, or of the file.
nuvik::PlayOutcome outcomeOfError(GstMessage* message, GstElement* pipeline) {
    GError* gerror = nullptr;
    gst_message_parse_error(message, &gerror, nullptr);
    nuvik::PlayOutcome outcome;
    if (isFromOutput(GST_MESSAGE_SRC(message), pipeline)) {
        outcome = failedPlayback(std::string("the audio output failed: ") + gerror->message);
    } else {
        outcome.kind = nuvik::PlayOutcome::NOT_MEDIA_FILE;
        outcome.code = gerror->code;
    }
    g_error_free(gerror);
    return outcome;
}

// The outcome of a state change that failed: its error, which elements post
// before they fail, so that it is on the bus already when there is one.
nuvik::PlayOutcome outcomeOfFailedChange(GstBus* bus, GstElement* pipeline) {
    GstMessage* message = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
    if (message == nullptr) {
        nuvik::PlayOutcome outcome;
        outcome.kind = nuvik::PlayOutcome::NOT_MEDIA_FILE;
        outcome.code = GST_CORE_ERROR_STATE_CHANGE;
        return outcome;
    }
    nuvik::PlayOutcome outcome = outcomeOfError(message, pipeline);
    gst_message_unref(message);
    return outcome;
}

int audioStreamsIn(GstMessage* collectionMessage) {
    GstStreamCollection* collection = nullptr;
    gst_message_parse_stream_collection(collectionMessage, &collection);
    int count = 0;
    for (guint i = 0; i < gst_stream_collection_get_size(collection); i++) {
        GstStream* stream = gst_stream_collection_get_stream(collection, i);
        if ((gst_stream_get_stream_type(stream) & GST_STREAM_TYPE_AUDIO) != 0) count++;
    }
    gst_object_unref(collection);
    return count;
}

GstElement* makeFakeSink() {
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    if (sink != nullptr) g_object_set(sink, "sync", FALSE, nullptr);
    return sink;
}

// The sink NUVIK_AUDIO_SINK describes, nullptr for the desktop's default, or
// nullptr with `*problem` set when the description is unusable.
GstElement* makeChosenSink(std::string* problem) {
    const char* description = std::getenv(kSinkVariable);
    if (description == nullptr || *description == '\0') return nullptr;
    GError* gerror = nullptr;
    GstElement* sink = gst_parse_bin_from_description(description, TRUE, &gerror);
    if (sink == nullptr || gerror != nullptr) {
        *problem = std::string("the sink in ") + kSinkVariable +
                   " cannot be made: " + (gerror != nullptr ? gerror->message : "no element") +
                   " (" + description + ")";
    } else if (!GST_OBJECT_FLAG_IS_SET(sink, GST_ELEMENT_FLAG_SINK)) {
        // Without a sink nothing would ever end the sound: the wait would not return.
        *problem =
            std::string("the pipeline in ") + kSinkVariable + " has no sink (" + description + ")";
    }
    if (gerror != nullptr) g_error_free(gerror);
    if (problem->empty()) return sink;
    if (sink != nullptr) gst_object_unref(gst_object_ref_sink(sink));
    return nullptr;
}

// Builds the playbin3 for `path`, or explains in `*problem` why it cannot.
GstElement* makePipeline(const std::string& path, std::string* problem) {
    GstElement* sink = makeChosenSink(problem);
    if (!problem->empty()) return nullptr;
    GstElement* playbin = gst_element_factory_make("playbin3", nullptr);
    GError* gerror = nullptr;
    gchar* uri = playbin != nullptr ? gst_filename_to_uri(path.c_str(), &gerror) : nullptr;
    if (uri == nullptr) {
        *problem = playbin == nullptr
                       ? "GStreamer has no playbin3 element"
                       : std::string("cannot make a URI of ") + path + ": " + gerror->message;
        if (gerror != nullptr) g_error_free(gerror);
        if (playbin != nullptr) gst_object_unref(playbin);
        if (sink != nullptr) gst_object_unref(gst_object_ref_sink(sink));
        return nullptr;
    }
    // Sinks of its own for video and text keep playbin3 from trying display
    // sinks, some of which crash on a headless machine.
    g_object_set(playbin, "uri", uri, "flags", kPlayFlagAudio, "video-sink", makeFakeSink(),
                 "text-sink", makeFakeSink(), nullptr);
    if (sink != nullptr) g_object_set(playbin, "audio-sink", sink, nullptr);
    g_free(uri);
    return playbin;
}

// Pauses the pipeline so that it opens the file and finds its streams; no
// outcome when that stalled.
std::optional<nuvik::PlayOutcome> preroll(GstElement* pipeline, GstBus* bus) {
    GstStateChangeReturn change = gst_element_set_state(pipeline, GST_STATE_PAUSED);
    if (change == GST_STATE_CHANGE_FAILURE) return outcomeOfFailedChange(bus, pipeline);
    auto wanted = static_cast<GstMessageType>(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR |
                                              GST_MESSAGE_STREAM_COLLECTION);
    GstClockTime deadline = monotonicNow() + kPrerollTimeout;
    int audioStreams = -1;  // unknown until the streams are announced
    while (change == GST_STATE_CHANGE_ASYNC) {
        GstMessage* message = nextMessage(bus, wanted, deadline);
        if (message == nullptr) return std::nullopt;
        GstMessageType type = GST_MESSAGE_TYPE(message);
        nuvik::PlayOutcome outcome;
        if (type == GST_MESSAGE_ERROR) outcome = outcomeOfError(message, pipeline);
        if (type == GST_MESSAGE_STREAM_COLLECTION) audioStreams = audioStreamsIn(message);
        gst_message_unref(message);
        if (type == GST_MESSAGE_ERROR) return outcome;
        if (type == GST_MESSAGE_ASYNC_DONE) break;
    }
    // A pipeline without audio would never end: nothing in it plays.
    nuvik::PlayOutcome outcome;
    if (audioStreams <= 0) outcome.kind = nuvik::PlayOutcome::NO_AUDIO;
    return outcome;
}

nuvik::PlayOutcome playToEnd(GstElement* pipeline, GstBus* bus) {
    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        return outcomeOfFailedChange(bus, pipeline);
    }
    auto wanted = static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR);
    GstMessage* message = nextMessage(bus, wanted, kNoDeadline);
    nuvik::PlayOutcome outcome;
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) outcome = outcomeOfError(message, pipeline);
    gst_message_unref(message);
    return outcome;
}

class GStreamerSoundBackend final : public nuvik::SoundBackend {
  public:
    bool start(int* code) override {
        GError* gerror = nullptr;
        if (gst_init_check(nullptr, nullptr, &gerror)) return true;
        *code = gerror != nullptr ? gerror->code : -1;
        if (gerror != nullptr) g_error_free(gerror);
        return false;
    }

    bool canPlay() override {
        GstElementFactory* factory = gst_element_factory_find("playbin3");
        if (factory == nullptr) return false;
        gst_object_unref(factory);
        return true;
    }

    nuvik::PlayOutcome play(const std::string& path) override {
        for (int attempt = 0; attempt < kPrerollAttempts; attempt++) {
            std::optional<nuvik::PlayOutcome> outcome = playOnce(path);
            if (outcome) return *outcome;
        }
        return failedPlayback("GStreamer did not get ready to play it");
    }

  private:
    // Plays the file through a pipeline of its own; no outcome when the
    // preroll stalled, before anything was heard.
    static std::optional<nuvik::PlayOutcome> playOnce(const std::string& path) {
        std::string problem;
        GstElement* pipeline = makePipeline(path, &problem);
        if (pipeline == nullptr) return failedPlayback(problem);
        GstBus* bus = gst_element_get_bus(pipeline);
        std::optional<nuvik::PlayOutcome> outcome = preroll(pipeline, bus);
        if (outcome && outcome->kind == nuvik::PlayOutcome::PLAYED) {
            outcome = playToEnd(pipeline, bus);
        }
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(bus);
        gst_object_unref(pipeline);
        return outcome;
    }
};

}  // namespace

namespace nuvik {

SoundBackend& gstreamerSoundBackend() {
    static GStreamerSoundBackend backend;
    return backend;
}

}  // namespace nuvik
