// audiooutput: the run's sink kind, found by opening each candidate in turn,
// and the hand-over of the audio libraries' messages to the sound log while a
// sink is chosen or opened.
//
// GStreamer's own automatic sink tries every sink it has, among them OpenAL's,
// whose ALSA back end prints nine lines into the program's standard error on
// a machine without a card. Only the sinks of sound servers and ALSA's are
// tried here, and a sink counts only once it has opened its device.
#include "audiooutput.h"

#include "soundlog.h"

#include <dlfcn.h>  // dlopen, dlsym: ALSA's error handler, when ALSA is loaded

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace nuvik {

namespace {

constexpr const char* kSinkVariable = "NUVIK_AUDIO_SINK";

// In order of preference: a sound server mixes and follows the desktop's
// choice of device; ALSA's default device is the last resort.
constexpr const char* kCandidateSinks[] = {"pulsesink", "pipewiresink", "alsasink"};

// ALSA's handler type, as alsa/error.h declares it; the library is reached
// through the dynamic loader, as only its sink plugin links it.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void logAlsaError(const char* file, int line, const char* function, int err, const char* format,
                  ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    char where[256];
    std::snprintf(where, sizeof where, "ALSA %s:%d:(%s)", file, line, function);
    logSoundMessage(where, err != 0 ? std::string(text) + ": error " + std::to_string(err) : text);
}

// Sets ALSA's error handler, nullptr for its own, when ALSA is loaded.
void setAlsaErrorHandler(AlsaErrorHandler handler) {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (alsa == nullptr) return;
    auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set != nullptr) set(handler);
    dlclose(alsa);
}

void logGstDebug(GstDebugCategory* category, GstDebugLevel level, const gchar*, const gchar*, gint,
                 GObject*, GstDebugMessage* message, gpointer) {
    std::string source = std::string("GStreamer ") + gst_debug_level_get_name(level) + " " +
                         gst_debug_category_get_name(category);
    logSoundMessage(source, gst_debug_message_get(message));
}

void logGlibMessage(const gchar* domain, GLogLevelFlags, const gchar* message, gpointer) {
    logSoundMessage(domain != nullptr ? domain : "GLib", message);
}

struct QuietState {
    std::mutex lock;
    int holders = 0;
    bool gstDefaultRemoved = false;
    GLogFunc previousGlibHandler = nullptr;
};

// The GStreamer back end's state, made on first use and never destroyed as
// the module's own state is: streaming threads use it until the very end.
struct GstState {
    QuietState quiet;
    /// The factory of the run's sinks, chosen once; null when none opens a device.
    std::once_flag sinkChosen;
    const char* chosenFactory = nullptr;
};

GstState& gstState() {
    static GstState& s = *new GstState;
    return s;
}

QuietState& quietState() {
    return gstState().quiet;
}

GstElement* silentSink() {
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    if (sink != nullptr) g_object_set(sink, "sync", TRUE, nullptr);
    return sink;
}

// The sink NUVIK_AUDIO_SINK describes; `*problem` says why it is unusable.
GstElement* makeDescribedSink(const char* description, std::string* problem) {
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

// True when a sink made by `factory` opens its device: an audio sink opens it
// on its way to the ready state.
bool opensDevice(const char* factory) {
    GstElement* sink = gst_element_factory_make(factory, nullptr);
    if (sink == nullptr) return false;  // not installed
    gst_object_ref_sink(sink);
    bool opened = false;
    {
        QuietAudioLibraries quiet;
        opened = gst_element_set_state(sink, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE;
        gst_element_set_state(sink, GST_STATE_NULL);
    }
    gst_object_unref(sink);
    logSoundMessage("Nuvik",
                    std::string(factory) + (opened ? " opened its device" : " cannot play"));
    return opened;
}

// The factory of the run's sinks, or nullptr when none opens a device.
const char* chosenFactory() {
    GstState& s = gstState();
    std::call_once(s.sinkChosen, [&s] {
        for (const char* factory : kCandidateSinks) {
            if (opensDevice(factory)) {
                s.chosenFactory = factory;
                return;
            }
        }
    });
    return s.chosenFactory;
}

}  // namespace

GstElement* makeOutputSink(std::string* problem) {
    const char* description = std::getenv(kSinkVariable);
    GstElement* sink = nullptr;
    if (description != nullptr && *description != '\0') {
        sink = makeDescribedSink(description, problem);
    } else if (const char* factory = chosenFactory()) {
        sink = gst_element_factory_make(factory, nullptr);
    } else {
        sink = silentSink();
    }
    if (sink == nullptr && problem->empty()) *problem = "GStreamer cannot make an audio sink";
    return sink != nullptr ? GST_ELEMENT(gst_object_ref_sink(sink)) : nullptr;
}

bool outputReachesDevice() {
    const char* description = std::getenv(kSinkVariable);
    if (description != nullptr && *description != '\0') return true;  // the user's choice
    return chosenFactory() != nullptr;
}

QuietAudioLibraries::QuietAudioLibraries() {
    QuietState& state = quietState();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.holders++ > 0) return;
    // The parentheses call the functions, not GStreamer's macros of the same
    // names (which compare function and object pointers); a null function
    // stands for the default log function, as in those macros.
    state.gstDefaultRemoved = (gst_debug_remove_log_function)(nullptr) > 0;
    (gst_debug_add_log_function)(logGstDebug, nullptr, nullptr);
    state.previousGlibHandler = g_log_set_default_handler(logGlibMessage, nullptr);
    setAlsaErrorHandler(logAlsaError);
}

QuietAudioLibraries::~QuietAudioLibraries() {
    QuietState& state = quietState();
    std::lock_guard<std::mutex> guard(state.lock);
    if (--state.holders > 0) return;
    setAlsaErrorHandler(nullptr);
    g_log_set_default_handler(state.previousGlibHandler, nullptr);
    (gst_debug_remove_log_function)(logGstDebug);
    if (state.gstDefaultRemoved) (gst_debug_add_log_function)(nullptr, nullptr, nullptr);
}

}  // namespace nuvik
