// sound-gstreamer: plays a local file to its end through a GStreamer pipeline
// of its own: filesrc ! decodebin ! audioconvert ! audioresample ! sink.
//
// The file is first prerolled (paused), so that a file that is not media, or
// media without audio, is told apart before anything plays; then it plays
// while the calling thread blocks on the pipeline's bus.
//
// A file already played has pipelines made ready ahead for it on a thread of
// their own (see ReadyPipelines), so starting it again only sets one playing.
//
// Why not playbin: only a pipeline of our own lets us refuse the elements
// that would reach the network (playlists, manifests, RTP sessions) before
// they exist, and read AIFF files in push mode. In pull mode aiffparse
// pushes before decodebin has linked its pad, under load about one preroll in
// ten (with playbin, playbin3 and decodebin alike), and the error is
// swallowed, so the preroll never ends; a queue in front of decodebin puts it
// in push mode, where data flows only once the chain is built. Other files
// stay in pull mode, where Ogg's demuxer finds the end of the stream and the
// decoder's padding is cut off.
#include "soundbackend-gstreamer.h"
#include "soundbackend.h"

#include "audiooutput.h"
#include "guithread.h"  // isGuiThread, sleepMilliseconds: keep the GUI alive while waiting
#include "openfile.h"   // openWithoutWaiting: a FIFO is refused, not waited on
#include "soundheader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gst/gst.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// How long one wait on the bus lasts when the caller is the GUI thread, which
// must serve its events between waits.
constexpr GstClockTime kGuiThreadSlice = 10 * GST_MSECOND;

// A preroll takes a few milliseconds; one still pending after this has
// stalled, and waiting on would never return. A stall is either a sink that
// never takes data, which stalls every time, or, under heavy load, a race in
// sfdec's pull mode (VOC, 8SVX: up to one run in seven on a loaded machine), which a fresh
// pipeline gets past.
// A sanitizer's build runs the decoders' callbacks into this library several
// times slower: under load a preroll there may take longer than a stall's bound.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr GstClockTime kPrerollTimeout = 8 * GST_SECOND;
#else
constexpr GstClockTime kPrerollTimeout = 2 * GST_SECOND;
#endif
constexpr int kPrerollAttempts = 3;
constexpr const char* kNotReady = "GStreamer did not get ready to play it";

constexpr GstClockTime kNoDeadline = GST_CLOCK_TIME_NONE;

// decodebin's GstAutoplugSelectResult, whose header is not installed.
constexpr int kAutoplugTry = 0;
constexpr int kAutoplugSkip = 2;

// The start of a file that holds the format chunk of any WAV file in practice.
constexpr size_t kHeaderBytes = 4096;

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

bool hasAncestor(GstObject* object, GstObject* ancestor) {
    for (GstObject* o = object; o != nullptr; o = GST_OBJECT_PARENT(o)) {
        if (o == ancestor) return true;
    }
    return false;
}

// True when `source` lies inside the audio output (a sink or a bin marked as
// one), not in the part that reads and decodes.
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

// What an error of GStreamer's about the file means for the one who made it.
std::string plainWords(GQuark domain, int code) {
    if (domain == GST_STREAM_ERROR) {
        switch (code) {
            case GST_STREAM_ERROR_TYPE_NOT_FOUND:
                return "its contents are in no format GStreamer recognises";
            case GST_STREAM_ERROR_WRONG_TYPE:
                return "its contents are not sound: no audio could be found in them";
            case GST_STREAM_ERROR_CODEC_NOT_FOUND:
                return "no decoder is installed for its audio format";
            case GST_STREAM_ERROR_DECODE:
            case GST_STREAM_ERROR_DEMUX:
            case GST_STREAM_ERROR_FORMAT:
                return "its data is damaged or cut short";
            default:
                break;
        }
    }
    if (domain == GST_RESOURCE_ERROR &&
        (code == GST_RESOURCE_ERROR_OPEN_READ || code == GST_RESOURCE_ERROR_READ)) {
        return "it cannot be read";
    }
    return "";
}

nuvik::PlayOutcome notMedia(GQuark domain, int code, const char* said = nullptr) {
    nuvik::PlayOutcome outcome;
    outcome.kind = nuvik::PlayOutcome::NOT_MEDIA_FILE;
    outcome.code = code;
    outcome.detail = plainWords(domain, code);
    if (outcome.detail.empty() && said != nullptr)
        outcome.detail = std::string("GStreamer: ") + said;
    return outcome;
}

// The decoder's general error for streams that all ended before any data:
// what its parser would have reported had it got to the file first, a race
// between GStreamer's threads (an unknown codec in a WAV file gives either).
bool isStreamsWithoutData(const GError* gerror, const gchar* debug) {
    return gerror->domain == GST_STREAM_ERROR && gerror->code == GST_STREAM_ERROR_FAILED &&
           debug != nullptr && std::strstr(debug, "all streams without buffers") != nullptr;
}

// What the error `message` means: a fault of the output, or of the file.
nuvik::PlayOutcome outcomeOfError(GstMessage* message, GstElement* pipeline) {
    GError* gerror = nullptr;
    gchar* debug = nullptr;
    gst_message_parse_error(message, &gerror, &debug);
    nuvik::PlayOutcome outcome;
    if (isFromOutput(GST_MESSAGE_SRC(message), pipeline)) {
        outcome = failedPlayback(std::string("the audio output failed: ") + gerror->message);
    } else if (isStreamsWithoutData(gerror, debug)) {
        outcome = notMedia(GST_STREAM_ERROR, GST_STREAM_ERROR_TYPE_NOT_FOUND);
    } else {
        outcome = notMedia(gerror->domain, gerror->code, gerror->message);
    }
    g_free(debug);
    g_error_free(gerror);
    return outcome;
}

// The outcome of a state change that failed: its error, which elements post
// before they fail, so that it is on the bus already when there is one.
nuvik::PlayOutcome outcomeOfFailedChange(GstBus* bus, GstElement* pipeline) {
    GstMessage* message = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
    if (message == nullptr) return notMedia(GST_CORE_ERROR, GST_CORE_ERROR_STATE_CHANGE);
    nuvik::PlayOutcome outcome = outcomeOfError(message, pipeline);
    gst_message_unref(message);
    return outcome;
}

// Elements that fetch from the network or open sources of their own:
// adaptive streaming demuxers (HLS, DASH, Smooth Streaming), RTP sessions
// from SDP files, and any source.
bool reachesOut(GstElementFactory* factory) {
    const char* klass = gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS);
    if (klass == nullptr) return false;
    return std::strstr(klass, "Network") != nullptr || std::strstr(klass, "Adaptive") != nullptr ||
           std::strstr(klass, "Source") != nullptr;
}

/// One file played through a pipeline of its own; callbacks on GStreamer's
/// streaming threads reach it through its address.
class Playback {
  public:
    Playback() = default;
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;
    ~Playback() {
        if (pipeline != nullptr) {
            gst_element_set_state(pipeline, GST_STATE_NULL);
            gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
            // Messages left on the bus hold their sources, and so the
            // pipeline that holds the bus: a cycle that would keep both.
            gst_bus_set_flushing(bus, TRUE);
            gst_object_unref(bus);
            gst_object_unref(pipeline);
        }
        if (audioChain != nullptr) gst_object_unref(audioChain);
    }

    // Builds the pipeline for the file at `path`, or says in `*problem` why it cannot.
    bool build(const std::string& path, std::string_view head, std::string* problem);

    // Pauses the pipeline so that it opens the file and finds its streams.
    nuvik::PlayOutcome preroll();

    // Takes the pipeline to the ready state, where the sink has opened its
    // device and no streaming thread runs yet: for a file prerolled before.
    bool getReady();

    // Plays the prerolled pipeline to its end.
    nuvik::PlayOutcome playToEnd();

    // Plays the prerolled pipeline beside the caller; `onEnd` is called once,
    // on a streaming thread, when the end or an error reaches the bus.
    nuvik::PlayOutcome playBeside(std::function<void()> onEnd);

    // True when the output writes to a file (a recording), which a pipeline
    // made ready ahead would open before its turn.
    bool writesFile() const;

  private:
    static GstBusSyncReply watchForEnd(GstBus*, GstMessage* message, gpointer self);
    GstElement* makeAudioChain(std::string* problem);
    void linkDecodedPad(GstPad* pad);
    void refuse(GstElement* element);

    static int selectFactory(GstElement*, GstPad*, GstCaps*, GstElementFactory* factory, gpointer);
    static void padAdded(GstElement*, GstPad* pad, gpointer self);
    static void elementAdded(GstBin*, GstBin*, GstElement* element, gpointer self);
    static GstPadProbeReturn fixWavTag(GstPad*, GstPadProbeInfo* info, gpointer self);
    static GstPadProbeReturn fixChannelMask(GstPad*, GstPadProbeInfo* info, gpointer);

    GstElement* pipeline = nullptr;
    GstBus* bus = nullptr;
    GstElement* decoder = nullptr;
    GstElement* audioChain = nullptr;
    std::optional<nuvik::WavTagFix> wavTagFix;
    std::atomic<bool> audioLinked{false};
    std::function<void()> endCallback;
    /// Taken around the callback's setting and its reading on the streaming
    /// thread: GStreamer's own locks order the two, but ThreadSanitizer,
    /// which cannot see inside GStreamer, would take them for a race.
    std::mutex endCallbackLock;
    std::atomic<bool> endReported{false};
};

GstElement* Playback::makeAudioChain(std::string* problem) {
    GstElement* sink = nuvik::makeOutputSink(problem);
    if (sink == nullptr) return nullptr;
    GstElement* convert = gst_element_factory_make("audioconvert", nullptr);
    GstElement* resample = gst_element_factory_make("audioresample", nullptr);
    GstElement* chain = gst_bin_new("audio");
    if (convert == nullptr || resample == nullptr) {
        *problem = "GStreamer lacks audioconvert or audioresample";
        for (GstElement* e : {convert, resample, chain})
            if (e != nullptr) gst_object_unref(gst_object_ref_sink(e));
        gst_object_unref(sink);
        return nullptr;
    }
    gst_bin_add_many(GST_BIN(chain), convert, resample, sink, nullptr);
    gst_object_unref(sink);  // the chain holds it now
    gst_element_link_many(convert, resample, sink, nullptr);
    GstPad* input = gst_element_get_static_pad(convert, "sink");
    gst_pad_add_probe(input, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, fixChannelMask, nullptr, nullptr);
    gst_element_add_pad(chain, gst_ghost_pad_new("sink", input));
    gst_object_unref(input);
    // Ours until a decoded audio stream needs it: only then does it join the
    // pipeline, so that a file without audio prerolls without it.
    return GST_ELEMENT(gst_object_ref_sink(chain));
}

bool Playback::build(const std::string& path, std::string_view head, std::string* problem) {
    wavTagFix = nuvik::compandedExtensibleTag(head);
    audioChain = makeAudioChain(problem);
    if (audioChain == nullptr) return false;
    pipeline = gst_pipeline_new(nullptr);
    bus = gst_element_get_bus(pipeline);
    GstElement* source = gst_element_factory_make("filesrc", nullptr);
    GstElement* queue = nuvik::isAiff(head) ? gst_element_factory_make("queue", nullptr) : nullptr;
    decoder = gst_element_factory_make("decodebin", nullptr);
    if (source == nullptr || decoder == nullptr || (queue == nullptr && nuvik::isAiff(head))) {
        *problem = "GStreamer lacks filesrc, queue or decodebin";
        for (GstElement* e : {source, queue, decoder})
            if (e != nullptr) gst_object_unref(gst_object_ref_sink(e));
        decoder = nullptr;
        return false;
    }
    g_object_set(source, "location", path.c_str(), nullptr);
    gst_bin_add_many(GST_BIN(pipeline), source, decoder, nullptr);
    if (queue != nullptr) {
        gst_bin_add(GST_BIN(pipeline), queue);
        gst_element_link_many(source, queue, decoder, nullptr);
    } else {
        gst_element_link(source, decoder);
    }
    g_signal_connect(decoder, "autoplug-select", G_CALLBACK(selectFactory), this);
    g_signal_connect(decoder, "pad-added", G_CALLBACK(padAdded), this);
    g_signal_connect(pipeline, "deep-element-added", G_CALLBACK(elementAdded), this);
    if (wavTagFix) {
        GstPad* output = gst_element_get_static_pad(source, "src");
        gst_pad_add_probe(output, GST_PAD_PROBE_TYPE_BUFFER, fixWavTag, this, nullptr);
        gst_object_unref(output);
    }
    return true;
}

int Playback::selectFactory(GstElement*, GstPad*, GstCaps*, GstElementFactory* factory, gpointer) {
    return reachesOut(factory) ? kAutoplugSkip : kAutoplugTry;
}

// A second guard behind selectFactory, for a way in that it does not see: a
// source or network element that appears inside the decoder fails the
// playback at once (the error is posted as the element joins, before its
// parent starts it, and the wait on the bus then stops the pipeline).
void Playback::elementAdded(GstBin*, GstBin*, GstElement* element, gpointer self) {
    auto* playback = static_cast<Playback*>(self);
    if (!hasAncestor(GST_OBJECT(element), GST_OBJECT(playback->decoder))) return;
    GstElementFactory* factory = gst_element_get_factory(element);
    if (GST_OBJECT_FLAG_IS_SET(element, GST_ELEMENT_FLAG_SOURCE) ||
        (factory != nullptr && reachesOut(factory))) {
        playback->refuse(element);
    }
}

void Playback::refuse(GstElement* element) {
    GError* gerror = g_error_new(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_NOT_AUTHORIZED,
                                 "only local files are played");
    gst_element_post_message(pipeline, gst_message_new_error(GST_OBJECT(element), gerror, nullptr));
    g_error_free(gerror);
}

void Playback::padAdded(GstElement*, GstPad* pad, gpointer self) {
    static_cast<Playback*>(self)->linkDecodedPad(pad);
}

// The first audio stream plays; any other stream goes to a sink that drops it,
// so that it neither holds up the preroll nor stops the stream as unlinked.
void Playback::linkDecodedPad(GstPad* pad) {
    GstCaps* caps = gst_pad_get_current_caps(pad);
    if (caps == nullptr) caps = gst_pad_query_caps(pad, nullptr);
    bool audio = gst_caps_get_size(caps) > 0 &&
                 gst_structure_has_name(gst_caps_get_structure(caps, 0), "audio/x-raw");
    gst_caps_unref(caps);
    GstElement* target = nullptr;
    if (audio && !audioLinked.exchange(true)) {
        target = audioChain;
    } else {
        target = gst_element_factory_make("fakesink", nullptr);
        g_object_set(target, "sync", FALSE, "async", FALSE, nullptr);
    }
    gst_bin_add(GST_BIN(pipeline), target);
    gst_element_sync_state_with_parent(target);
    GstPad* input = gst_element_get_static_pad(target, "sink");
    gst_pad_link(pad, input);
    gst_object_unref(input);
}

// wavparse gives extensible µ-law and A-law no rate and no channel count, so
// no decoder takes them; read with the plain tag, the same bytes parse fully.
GstPadProbeReturn Playback::fixWavTag(GstPad*, GstPadProbeInfo* info, gpointer self) {
    const nuvik::WavTagFix& fix = *static_cast<Playback*>(self)->wavTagFix;
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    guint64 start = GST_BUFFER_OFFSET(buffer);
    gsize size = gst_buffer_get_size(buffer);
    if (start == GST_BUFFER_OFFSET_NONE || fix.offset < start || fix.offset + 2 > start + size) {
        return GST_PAD_PROBE_OK;
    }
    buffer = gst_buffer_make_writable(buffer);
    guint8 tag[2] = {static_cast<guint8>(fix.tag & 0xFF), static_cast<guint8>(fix.tag >> 8)};
    gst_buffer_fill(buffer, fix.offset - start, tag, 2);
    GST_PAD_PROBE_INFO_DATA(info) = buffer;
    return GST_PAD_PROBE_OK;
}

// Raw audio of more than two channels must say where they go; a WAV file
// without a channel mask means the first of its standard speaker positions
// (front left, front right, centre, LFE, rear left, rear right, ...), which
// are GStreamer's first positions in the same order.
GstPadProbeReturn Playback::fixChannelMask(GstPad*, GstPadProbeInfo* info, gpointer) {
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (GST_EVENT_TYPE(event) != GST_EVENT_CAPS) return GST_PAD_PROBE_OK;
    GstCaps* caps = nullptr;
    gst_event_parse_caps(event, &caps);
    const GstStructure* format = gst_caps_get_structure(caps, 0);
    int channels = 0;
    if (!gst_structure_get_int(format, "channels", &channels) || channels <= 2 || channels > 8 ||
        gst_structure_has_field(format, "channel-mask")) {
        return GST_PAD_PROBE_OK;
    }
    GstCaps* fixed = gst_caps_copy(caps);
    gst_caps_set_simple(fixed, "channel-mask", GST_TYPE_BITMASK,
                        static_cast<guint64>((1u << channels) - 1), nullptr);
    GST_PAD_PROBE_INFO_DATA(info) = gst_event_new_caps(fixed);
    gst_caps_unref(fixed);
    gst_event_unref(event);
    return GST_PAD_PROBE_OK;
}

// The sink opens its device here: its libraries' messages go to the log.
nuvik::PlayOutcome Playback::preroll() {
    nuvik::QuietAudioLibraries quiet;
    GstStateChangeReturn change = gst_element_set_state(pipeline, GST_STATE_PAUSED);
    if (change == GST_STATE_CHANGE_FAILURE) return outcomeOfFailedChange(bus, pipeline);
    auto wanted = static_cast<GstMessageType>(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR);
    GstClockTime deadline = monotonicNow() + kPrerollTimeout;
    if (change == GST_STATE_CHANGE_ASYNC) {
        GstMessage* message = nextMessage(bus, wanted, deadline);
        if (message == nullptr) return failedPlayback(kNotReady);
        bool failed = GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR;
        nuvik::PlayOutcome outcome =
            failed ? outcomeOfError(message, pipeline) : nuvik::PlayOutcome{};
        gst_message_unref(message);
        if (failed) return outcome;
    }
    // A pipeline without audio would never end: nothing in it plays.
    nuvik::PlayOutcome outcome;
    if (!audioLinked) outcome.kind = nuvik::PlayOutcome::NO_AUDIO;
    return outcome;
}

bool Playback::getReady() {
    nuvik::QuietAudioLibraries quiet;
    return gst_element_set_state(pipeline, GST_STATE_READY) == GST_STATE_CHANGE_SUCCESS;
}

nuvik::PlayOutcome Playback::playToEnd() {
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

// Messages are dropped (a handler that drops one unrefs it), but for the end
// and errors, which stay on the bus for a failed start to find.
GstBusSyncReply Playback::watchForEnd(GstBus*, GstMessage* message, gpointer self) {
    auto* playback = static_cast<Playback*>(self);
    if (GST_MESSAGE_TYPE(message) != GST_MESSAGE_EOS &&
        GST_MESSAGE_TYPE(message) != GST_MESSAGE_ERROR) {
        gst_message_unref(message);
        return GST_BUS_DROP;
    }
    if (!playback->endReported.exchange(true)) {
        std::function<void()> onEnd;
        {
            std::lock_guard<std::mutex> lock(playback->endCallbackLock);
            onEnd = playback->endCallback;
        }
        onEnd();
    }
    return GST_BUS_PASS;
}

nuvik::PlayOutcome Playback::playBeside(std::function<void()> onEnd) {
    {
        std::lock_guard<std::mutex> lock(endCallbackLock);
        endCallback = std::move(onEnd);
    }
    gst_bus_set_flushing(bus, TRUE);  // the preroll's messages go
    gst_bus_set_flushing(bus, FALSE);
    gst_bus_set_sync_handler(bus, watchForEnd, this, nullptr);
    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        return outcomeOfFailedChange(bus, pipeline);
    }
    return {};
}

bool Playback::writesFile() const {
    GstIterator* elements = gst_bin_iterate_recurse(GST_BIN(pipeline));
    GValue item = G_VALUE_INIT;
    bool found = false;
    while (!found && gst_iterator_next(elements, &item) == GST_ITERATOR_OK) {
        auto* element = GST_ELEMENT(g_value_get_object(&item));
        found = GST_OBJECT_FLAG_IS_SET(element, GST_ELEMENT_FLAG_SINK) &&
                g_object_class_find_property(G_OBJECT_GET_CLASS(element), "location") != nullptr;
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(elements);
    return found;
}

// Opens the file without blocking (a FIFO would wait for a writer) and reads
// its first bytes; false when it is not a regular file or folder.
bool readHead(const std::string& path, std::string* head) {
    struct stat info {};
    const int fd = nuvik::openWithoutWaiting(path, &info);
    if (fd < 0) return true;  // filesrc reports why it cannot be read
    bool playable = S_ISREG(info.st_mode) || S_ISDIR(info.st_mode);
    if (playable && S_ISREG(info.st_mode)) {
        head->resize(kHeaderBytes);
        ssize_t got = ::read(fd, head->data(), head->size());
        head->resize(got > 0 ? static_cast<size_t>(got) : 0);
    }
    ::close(fd);
    return playable;
}

// What tells a file's version apart: a file changed or replaced since its
// pipelines were prerolled is prerolled afresh. With the output's setting,
// as a pipeline holds the sink of its time.
struct FileVersion {
    std::string path;
    std::string sink;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    static std::optional<FileVersion> of(const std::string& path) {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
        const char* sink = std::getenv("NUVIK_AUDIO_SINK");
        return FileVersion{path,         sink != nullptr ? sink : "",
                           info.st_dev,  info.st_ino,
                           info.st_size, info.st_mtim};
    }

    bool operator==(const FileVersion& other) const {
        return path == other.path && sink == other.sink && device == other.device &&
               inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

/// Pipelines made ready ahead (built, their sink open, no thread of their own
/// running) for the files played lately: as many for each as were started at
/// once of it, up to a bound, made again on a thread of their own as they are
/// taken, and let go on that thread too, so that a start neither builds nor
/// frees a pipeline. Such a file was prerolled once, which told what is wrong
/// with it, so a ready pipeline is set playing without waiting for its preroll.
class ReadyPipelines {
  public:
    using Make = std::function<std::unique_ptr<Playback>(const std::string& path)>;

    explicit ReadyPipelines(Make make) : makeReady(std::move(make)) {}

    // A pipeline ready to play `version`, or nullptr when there is none; the
    // one taken is made again for the next start.
    std::unique_ptr<Playback> take(const FileVersion& version) {
        std::unique_ptr<Playback> taken;
        {
            std::lock_guard<std::mutex> hold(lock);
            Entry& entry = entryFor(version);
            if (entry.ready.empty()) {
                // All taken: more of it play at once than were made ready.
                if (entry.played) entry.wanted = std::min(kMostPerFile, entry.wanted + 1);
            } else {
                taken = std::move(entry.ready.back());
                entry.ready.pop_back();
            }
            if (entry.played) ensureWorker();
        }
        wake.notify_one();
        return taken;
    }

    // Notes that `version` was just played from a pipeline of its own, which
    // ready ones now follow, unless its output writes a file.
    void played(const FileVersion& version, bool writesFile) {
        {
            std::lock_guard<std::mutex> hold(lock);
            Entry& entry = entryFor(version);
            entry.played = true;
            entry.recording = writesFile;
            ensureWorker();
        }
        wake.notify_one();
    }

  private:
    static constexpr int kMostPerFile = 8;
    static constexpr std::size_t kMostFiles = 16;

    struct Entry {
        FileVersion version;
        std::vector<std::unique_ptr<Playback>> ready;
        int wanted = 1;
        bool played = false;
        bool recording = false;
    };

    // The entry of `version`, moved to the front as the latest; one of
    // another version of the file, or beyond the bound, is let go.
    Entry& entryFor(const FileVersion& version) {
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->version.path != version.path) continue;
            if (it->version == version) {
                entries.splice(entries.begin(), entries, it);
                return entries.front();
            }
            dropEntry(it);
            break;
        }
        entries.push_front(Entry{version, {}, 1, false, false});
        while (entries.size() > kMostFiles)
            dropEntry(std::prev(entries.end()));
        return entries.front();
    }

    void dropEntry(std::list<Entry>::iterator it) {
        for (auto& playback : it->ready)
            unwanted.push_back(std::move(playback));
        entries.erase(it);
    }

    void ensureWorker() {
        if (workerStarted) return;
        workerStarted = true;
        // Never joined: the pipelines it holds may be in use until the process ends.
        std::thread([this] { work(); }).detach();
    }

    // Frees what was let go, then tops up the latest file that lacks pipelines.
    void work() {
        std::unique_lock<std::mutex> hold(lock);
        for (;;) {
            wake.wait(hold, [&] { return !unwanted.empty() || findShort() != nullptr; });
            if (!unwanted.empty()) {
                std::vector<std::unique_ptr<Playback>> freeing;
                freeing.swap(unwanted);
                hold.unlock();
                freeing.clear();
                hold.lock();
                continue;
            }
            const FileVersion version = findShort()->version;
            hold.unlock();
            std::unique_ptr<Playback> playback;
            if (FileVersion::of(version.path) == version) playback = makeReady(version.path);
            hold.lock();
            Entry* entry = findShort();
            if (entry == nullptr || !(entry->version == version) || playback == nullptr) {
                // Gone, changed, or not to be made ready now: tried at its next start.
                if (entry != nullptr && entry->version == version) entry->played = false;
                if (playback != nullptr) unwanted.push_back(std::move(playback));
                continue;
            }
            entry->ready.push_back(std::move(playback));
        }
    }

    Entry* findShort() {
        for (Entry& entry : entries) {
            if (entry.played && !entry.recording &&
                static_cast<int>(entry.ready.size()) < entry.wanted) {
                return &entry;
            }
        }
        return nullptr;
    }

    Make makeReady;
    std::mutex lock;
    std::condition_variable wake;
    std::list<Entry> entries;  // the latest first
    std::vector<std::unique_ptr<Playback>> unwanted;
    bool workerStarted = false;
};

class GStreamerSoundBackend final : public nuvik::SoundBackend {
  public:
    bool start(int* code, std::string* detail) override {
        GError* gerror = nullptr;
        if (gst_init_check(nullptr, nullptr, &gerror)) return true;
        *code = gerror != nullptr ? gerror->code : -1;
        if (gerror != nullptr) *detail = gerror->message;
        if (gerror != nullptr) g_error_free(gerror);
        return false;
    }

    bool canPlay() override {
        for (const char* name : {"filesrc", "decodebin", "audioconvert", "audioresample"}) {
            GstElementFactory* factory = gst_element_factory_find(name);
            if (factory == nullptr) return false;
            gst_object_unref(factory);
        }
        return true;
    }

    nuvik::PlayOutcome play(const std::string& path) override {
        nuvik::PlayOutcome outcome;
        std::unique_ptr<Playback> playback = readyOrPrerolled(path, &outcome);
        return playback != nullptr ? playback->playToEnd() : outcome;
    }

    nuvik::PlayOutcome startPlaying(const std::string& path, std::function<void()> onEnd,
                                    std::unique_ptr<nuvik::PlayingSound>* sound) override {
        nuvik::PlayOutcome outcome;
        std::unique_ptr<Playback> playback = readyOrPrerolled(path, &outcome);
        if (playback == nullptr) return outcome;
        outcome = playback->playBeside(std::move(onEnd));
        if (outcome.kind == nuvik::PlayOutcome::PLAYED)
            *sound = std::make_unique<StartedPlayback>(std::move(playback));
        return outcome;
    }

    bool hasAudioDevice() override { return nuvik::outputReachesDevice(); }

  private:
    // A started sound: stopping it ends its pipeline.
    class StartedPlayback final : public nuvik::PlayingSound {
      public:
        explicit StartedPlayback(std::unique_ptr<Playback> started)
            : playback(std::move(started)) {}

      private:
        std::unique_ptr<Playback> playback;
    };

    // A file played before plays from a pipeline made ready ahead; one not
    // played before, or whose ready pipelines are all playing, from one made
    // here, which tells what is wrong with the file.
    static std::unique_ptr<Playback> readyOrPrerolled(const std::string& path,
                                                      nuvik::PlayOutcome* outcome) {
        const std::optional<FileVersion> version = FileVersion::of(path);
        if (version) {
            if (std::unique_ptr<Playback> ready = readyPipelines().take(*version)) return ready;
        }
        std::unique_ptr<Playback> playback = prerolled(path, outcome);
        if (playback != nullptr && version)
            readyPipelines().played(*version, playback->writesFile());
        return playback;
    }

    // A pipeline for `path`, built and made ready, or null.
    static std::unique_ptr<Playback> readyPipeline(const std::string& path) {
        std::string head;
        std::string problem;
        auto playback = std::make_unique<Playback>();
        if (!readHead(path, &head) || !playback->build(path, head, &problem) ||
            !playback->getReady()) {
            return std::unique_ptr<Playback>();
        }
        return playback;
    }

    // The playback side's state, beside the output's in audiooutput.cpp:
    // made on first use and never freed, as its thread may be prerolling
    // until the process ends.
    struct GstState {
        ReadyPipelines ready{readyPipeline};
    };
    static GstState& gstState() {
        static GstState& s = *new GstState;
        return s;
    }
    static ReadyPipelines& readyPipelines() { return gstState().ready; }

    // The file's pipeline, ready to play; nullptr with `*outcome` saying why
    // not. A preroll that stalls is tried again with a fresh pipeline.
    static std::unique_ptr<Playback> prerolled(const std::string& path,
                                               nuvik::PlayOutcome* outcome) {
        std::string head;
        if (!readHead(path, &head)) {
            *outcome = notMedia(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_OPEN_READ);
            return nullptr;
        }
        for (int attempt = 1;; ++attempt) {
            auto playback = std::make_unique<Playback>();
            std::string problem;
            if (!playback->build(path, head, &problem)) {
                *outcome = failedPlayback(problem);
                return nullptr;
            }
            *outcome = playback->preroll();
            if (outcome->kind == nuvik::PlayOutcome::PLAYED) return playback;
            bool stalled = outcome->kind == nuvik::PlayOutcome::PLAYBACK_FAILED &&
                           outcome->detail == kNotReady;
            if (!stalled || attempt == kPrerollAttempts) return nullptr;
        }
    }
};

}  // namespace

namespace nuvik {

SoundBackend& gstreamerSoundBackend() {
    static auto& backend = *new GStreamerSoundBackend;  // used until the process ends
    return backend;
}

}  // namespace nuvik
