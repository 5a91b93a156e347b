// sound-gstreamer: plays a file to its end through a GStreamer playbin.
//
// The file is first prerolled (paused) so that a file that is not media, or
// media without audio, is told apart before anything plays; then it plays
// while the calling thread blocks on the pipeline's bus.
#include "soundbackend.h"

#include "guithread.h"  // isGuiThread, sleepMilliseconds: keep the GUI alive while waiting

#include <gst/gst.h>

#include <cstdlib>
#include <string>

namespace {

// playbin's GstPlayFlags: audio only, so that video and subtitle streams of a
// file are left undecoded.
constexpr int kPlayFlagAudio = 1 << 1;
constexpr const char* kSinkVariable = "NUVIK_AUDIO_SINK";

// How long one wait on the bus lasts when the caller is the GUI thread, which
// must serve its events between waits.
constexpr GstClockTime kGuiThreadSlice = 10 * GST_MSECOND;

// A bus message that ends a phase of playback: the error or the phase's goal.
struct BusResult {
    bool failed = false;
    int code = 0;
    std::string text;
    GstObject* source = nullptr;  // owned: unreffed by the destructor
    BusResult() = default;
    BusResult(const BusResult&) = delete;
    BusResult& operator=(const BusResult&) = delete;
    ~BusResult() {
        if (source != nullptr) gst_object_unref(source);
    }
};

// Notes the error that `message` carries, if it is one, and releases it.
void takeMessage(GstMessage* message, BusResult* result) {
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        GError* gerror = nullptr;
        gst_message_parse_error(message, &gerror, nullptr);
        result->failed = true;
        result->code = gerror->code;
        result->text = gerror->message;
        result->source = GST_OBJECT(gst_object_ref(GST_MESSAGE_SRC(message)));
        g_error_free(gerror);
    }
    gst_message_unref(message);
}

// Blocks until the bus carries `goal` or an error. On the GUI thread (programs
// without a console) the wait is cut in slices that let Qt serve its events.
void awaitMessage(GstBus* bus, GstMessageType goal, BusResult* result) {
    auto wanted = static_cast<GstMessageType>(goal | GST_MESSAGE_ERROR);
    bool serveGui = nuvik::isGuiThread();
    GstMessage* message = nullptr;
    while (message == nullptr) {
        message = gst_bus_timed_pop_filtered(bus, serveGui ? kGuiThreadSlice : GST_CLOCK_TIME_NONE,
                                             wanted);
        if (message == nullptr) nuvik::sleepMilliseconds(0);
    }
    takeMessage(message, result);
}

// True when `source` lies inside the audio output (a sink or a bin marked as
// one, such as playbin's playsink), not in the part that reads and decodes.
bool isFromOutput(GstObject* source, GstElement* pipeline) {
    for (GstObject* object = source; object != nullptr && object != GST_OBJECT(pipeline);
         object = GST_OBJECT_PARENT(object)) {
        if (GST_IS_ELEMENT(object) && GST_OBJECT_FLAG_IS_SET(object, GST_ELEMENT_FLAG_SINK)) {
            return true;
        }
    }
    return false;
}

nuvik::PlayOutcome outcomeOfError(const BusResult& result, GstElement* pipeline) {
    nuvik::PlayOutcome outcome;
    if (isFromOutput(result.source, pipeline)) {
        outcome.kind = nuvik::PlayOutcome::OUTPUT_FAILED;
        outcome.detail = result.text;
    } else {
        outcome.kind = nuvik::PlayOutcome::NOT_MEDIA_FILE;
        outcome.code = result.code;
    }
    return outcome;
}

GstElement* makeFakeSink() {
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    if (sink != nullptr) g_object_set(sink, "sync", FALSE, nullptr);
    return sink;
}

// Builds the playbin for `path`, or explains in `*problem` why it cannot.
GstElement* makePipeline(const std::string& path, std::string* problem) {
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    if (playbin == nullptr) {
        *problem = "GStreamer has no playbin element";
        return nullptr;
    }
    GError* gerror = nullptr;
    gchar* uri = gst_filename_to_uri(path.c_str(), &gerror);
    if (uri == nullptr) {
        *problem = std::string("cannot make a URI of ") + path + ": " + gerror->message;
        g_error_free(gerror);
        gst_object_unref(playbin);
        return nullptr;
    }
    // Given sinks for video and text keep playbin from trying display sinks
    // on a file that holds pictures, which some platform plugins crash on.
    g_object_set(playbin, "uri", uri, "flags", kPlayFlagAudio, "video-sink", makeFakeSink(),
                 "text-sink", makeFakeSink(), nullptr);
    g_free(uri);

    const char* description = std::getenv(kSinkVariable);
    if (description != nullptr && *description != '\0') {
        GstElement* sink = gst_parse_bin_from_description(description, TRUE, &gerror);
        if (sink == nullptr || gerror != nullptr) {
            *problem = std::string("the sink in ") + kSinkVariable +
                       " cannot be made: " + (gerror != nullptr ? gerror->message : "no element") +
                       " (" + description + ")";
            if (gerror != nullptr) g_error_free(gerror);
            if (sink != nullptr) gst_object_unref(gst_object_ref_sink(sink));
            gst_object_unref(playbin);
            return nullptr;
        }
        // Without a sink nothing would ever end the sound: the wait would not return.
        if (!GST_OBJECT_FLAG_IS_SET(sink, GST_ELEMENT_FLAG_SINK)) {
            *problem = std::string("the pipeline in ") + kSinkVariable + " has no sink (" +
                       description + ")";
            gst_object_unref(gst_object_ref_sink(sink));
            gst_object_unref(playbin);
            return nullptr;
        }
        g_object_set(playbin, "audio-sink", sink, nullptr);
    }
    return playbin;
}

// Takes the error a failed state change posted; elements post it before they
// fail, so it is on the bus already when there is one.
void takeFailure(GstBus* bus, BusResult* result) {
    GstMessage* message = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
    if (message != nullptr) takeMessage(message, result);
    result->failed = true;
    if (message == nullptr) result->code = GST_CORE_ERROR_STATE_CHANGE;
}

// Moves the pipeline to `state` and waits for it to get there (`goal`).
void changeState(GstElement* pipeline, GstBus* bus, GstState state, GstMessageType goal,
                 BusResult* result) {
    GstStateChangeReturn change = gst_element_set_state(pipeline, state);
    if (change == GST_STATE_CHANGE_FAILURE) {
        takeFailure(bus, result);
    } else if (change == GST_STATE_CHANGE_ASYNC || goal != GST_MESSAGE_ASYNC_DONE) {
        awaitMessage(bus, goal, result);
    }
}

// Pauses the pipeline so that it opens the file and finds its streams.
nuvik::PlayOutcome preroll(GstElement* pipeline, GstBus* bus) {
    BusResult result;
    changeState(pipeline, bus, GST_STATE_PAUSED, GST_MESSAGE_ASYNC_DONE, &result);
    if (result.failed) return outcomeOfError(result, pipeline);
    int audioStreams = 0;
    g_object_get(pipeline, "n-audio", &audioStreams, nullptr);
    nuvik::PlayOutcome outcome;
    if (audioStreams == 0) outcome.kind = nuvik::PlayOutcome::NO_AUDIO;
    return outcome;
}

nuvik::PlayOutcome playToEnd(GstElement* pipeline, GstBus* bus) {
    BusResult result;
    changeState(pipeline, bus, GST_STATE_PLAYING, GST_MESSAGE_EOS, &result);
    if (result.failed) return outcomeOfError(result, pipeline);
    return {};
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
        GstElementFactory* factory = gst_element_factory_find("playbin");
        if (factory == nullptr) return false;
        gst_object_unref(factory);
        return true;
    }

    nuvik::PlayOutcome play(const std::string& path) override {
        std::string problem;
        GstElement* pipeline = makePipeline(path, &problem);
        if (pipeline == nullptr) {
            nuvik::PlayOutcome outcome;
            outcome.kind = nuvik::PlayOutcome::OUTPUT_FAILED;
            outcome.detail = problem;
            return outcome;
        }
        GstBus* bus = gst_element_get_bus(pipeline);
        nuvik::PlayOutcome outcome = preroll(pipeline, bus);
        if (outcome.kind == nuvik::PlayOutcome::PLAYED) outcome = playToEnd(pipeline, bus);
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
