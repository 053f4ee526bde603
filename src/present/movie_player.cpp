/*
 * Plays a movie file over the window's picture, decoding with FFmpeg as the clock advances, behind
 * free functions that share one CMoviePlayer. Open finds the streams and their decoders, and Play
 * registers the player with the window's message queue and makes the first call of Service.
 * Service reads packets until enough is buffered: pictures wait in m_Frames until their time,
 * while sound goes straight to a mixer stream. Pictures follow the tick clock, not the sound. Open
 * has to come before Play, and Release frees everything from any state.
 */
#include "present/movie_player.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/random.h"
#include "platform/audio_mixer.h"
#include "platform/file_system.h"
#include "present/main_wnd.h"
#include "present/sound_player.h"

namespace valdane {

namespace {

// A movie that says nothing about its length ends when its last frame has been shown.
constexpr double kUnknownDuration = 1.0e9;

// The state is above 0 only while m_Format is open and at least one decoder is ready.
class CMoviePlayer final : public IPumpClient {
  public:
    ~CMoviePlayer() override { Release(); }

    void Reset() {
        Release();
        m_State = 0;
    }

    void Open(std::string_view pathIn) {
        if (pathIn.empty()) return;
        auto path = FindPathNoCase(pathIn);
        if (!path || !FileExists(*path)) return;
        // Afterwards every FFmpeg pointer is null and both stream indexes are -1, which the early
        // returns below rely on.
        Release();
        av_log_set_level(AV_LOG_ERROR);
        if (avformat_open_input(&m_Format, path->c_str(), nullptr, nullptr) < 0) {
            m_Format = nullptr;
            return;
        }
        if (avformat_find_stream_info(m_Format, nullptr) < 0) return Release();
        m_VideoStream = av_find_best_stream(m_Format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        m_AudioStream = av_find_best_stream(m_Format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (m_VideoStream < 0 && m_AudioStream < 0) return Release();
        // A stream whose decoder does not open is switched off with index -1, so a movie with
        // unusable sound still shows its pictures, and the reverse. Only the loss of both gives
        // the file up.
        if (m_VideoStream >= 0 && !OpenCodec(m_VideoStream, &m_Video)) m_VideoStream = -1;
        if (m_AudioStream >= 0 && !OpenCodec(m_AudioStream, &m_Audio)) m_AudioStream = -1;
        if (m_VideoStream < 0 && m_AudioStream < 0) return Release();
        m_Packet = av_packet_alloc();
        m_Frame = av_frame_alloc();
        if (!m_Packet || !m_Frame) return Release();
        // FFmpeg gives the length in units of 1/AV_TIME_BASE second: 2500000 becomes 2.5 seconds.
        m_Duration = m_Format->duration != AV_NOPTS_VALUE && m_Format->duration > 0
                         ? static_cast<double>(m_Format->duration) / AV_TIME_BASE
                         : kUnknownDuration;
        m_Path = *path;
        m_State = 1;
    }

    int State() const { return m_State; }
    double Duration() const { return m_Format ? m_Duration : 0.0; }

    // While running, this is the clock time since Play, held at the duration; otherwise it is the
    // value stored by Stop or by the end of play.
    double Position() const {
        if (!m_Format) return 0.0;
        if (m_State != 3) return m_StoppedAt;
        return std::min(Elapsed(), m_Duration);
    }

    bool Size(int* w, int* h) const {
        if (!m_Video) return false;
        *w = m_Video->width;
        *h = m_Video->height;
        return *w > 0 && *h > 0;
    }

    void Play(CMainWnd* wnd, CRect rect) {
        if ((m_State != 1 && m_State != 2) || !wnd) return;
        m_Wnd = wnd;
        // Needed before the first decode, because TakeVideo scales each frame to this rectangle.
        m_Rect = rect;
        m_Visible = true;
        if (m_AudioStream >= 0 && AudioMixer()) {
            m_Mixer = AudioMixer();
            m_Stream = m_Mixer->AddStream();
            m_Mixer->SetStreamGain(m_Stream, VolumeGain(SoundVolume()));
        }
        m_StartMs = TickCount();
        // Service does nothing in any other state, so this precedes the call. The client is added
        // before it too: a movie that ends within that first call is then taken off the queue by
        // Detach, not added after its end.
        m_State = 3;
        m_Wnd->Queue().AddClient(this);
        Service();
    }

    // Hiding does not pause. Service goes on replacing m_Shown, so showing again puts up the
    // latest picture without waiting for the next frame.
    void Show(bool visible) {
        m_Visible = visible;
        if (!m_Wnd) return;
        if (!visible)
            m_Wnd->Display().HideOverlay();
        else if (!m_Shown.empty())
            m_Wnd->Display().ShowOverlay(m_Shown.data(), m_Rect.Width(), m_Rect.Height(), m_Rect);
    }

    // Keeps the file and decoders open and leaves the last picture on the overlay; Release takes
    // both away.
    void Stop() {
        if (m_State != 2 && m_State != 3) return;
        // Read while the state is still 3; after the change Position would only return the old
        // m_StoppedAt.
        m_StoppedAt = Position();
        m_State = 1;
        Detach();
    }

    // Also cleans up after an Open that failed half way: the FFmpeg free functions accept null,
    // and each pointer is null again afterwards.
    void Release() {
        // Detach uses m_Wnd, m_Stream and m_Mixer, so it runs before they are cleared.
        Detach();
        if (m_Wnd) m_Wnd->Display().HideOverlay();
        m_Wnd = nullptr;
        if (m_Stream && m_Mixer) m_Mixer->RemoveStream(m_Stream);
        m_Stream = 0;
        m_Mixer = nullptr;
        sws_freeContext(m_Scaler);
        m_Scaler = nullptr;
        swr_free(&m_Resampler);
        avcodec_free_context(&m_Video);
        avcodec_free_context(&m_Audio);
        av_frame_free(&m_Frame);
        av_packet_free(&m_Packet);
        if (m_Format) avformat_close_input(&m_Format);
        m_Format = nullptr;
        m_VideoStream = m_AudioStream = -1;
        m_Frames.clear();
        m_Shown.clear();
        m_Eof = false;
        m_StoppedAt = 0.0;
        m_LastPts = 0.0;
        m_State = 0;
    }

    // Decodes what is due, shows the frame of the moment, and says when to come back.
    std::uint32_t Service() override {
        if (m_State != 3) return UINT32_MAX;
        double now = Elapsed();
        while (!m_Eof && NeedMore(now)) ReadPacket();
        bool showed = false;
        // Late frames are skipped, and only the newest one due is shown. With now at 0.10 and
        // frames at 0.04, 0.08 and 0.12, the one at 0.08 is shown, 0.12 stays queued and the wait
        // below is about 20 ms.
        while (!m_Frames.empty() && m_Frames.front().pts <= now) {
            m_Shown = std::move(m_Frames.front().pixels);
            m_Frames.pop_front();
            showed = true;
        }
        if (showed && m_Visible && m_Wnd && !m_Shown.empty())
            m_Wnd->Display().ShowOverlay(m_Shown.data(), m_Rect.Width(), m_Rect.Height(), m_Rect);
        // The end of the file is not the end of play: the last picture's time must have come and
        // the mixer must have used up its queue, or Detach would cut off the remaining sound.
        if (m_Eof && m_Frames.empty() && now >= m_LastPts &&
            (!m_Mixer || !m_Mixer->StreamQueued(m_Stream))) {
            // Played to the end.
            m_StoppedAt = std::min(m_Duration, std::max(now, m_LastPts));
            // An unknown length becomes the time play really took. With a known one the position
            // is moved onto it, so a 10 second movie that finishes at 9.96 reports 10 and a caller
            // comparing the two sees the end.
            if (m_Duration >= kUnknownDuration) m_Duration = m_StoppedAt;
            m_StoppedAt = m_Duration;
            m_State = 1;
            Detach();
            return UINT32_MAX;
        }
        if (!m_Frames.empty()) {
            // The lower bound avoids a wait of 0 for a frame less than 1 ms away; the upper one
            // keeps a distant frame from holding up the refilling of the sound queue.
            double wait = (m_Frames.front().pts - now) * 1000.0;
            return static_cast<std::uint32_t>(std::clamp(wait, 1.0, 100.0));
        }
        return 10;
    }

  private:
    // One picture ready to show: RGB565, already scaled to m_Rect, with its time in seconds from
    // the start of the stream.
    struct CFrame {
        double pts;
        std::vector<std::uint16_t> pixels;
    };

    double Elapsed() const {
        // The game's clock: under a fixed clock a replay shows the same frames at the same
        // moments.
        return static_cast<double>(TickCount() - m_StartMs) / 1000.0;
    }

    bool OpenCodec(int index, AVCodecContext** ctx) {
        AVStream* st = m_Format->streams[index];
        const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
        if (!codec) return false;
        *ctx = avcodec_alloc_context3(codec);
        if (!*ctx || avcodec_parameters_to_context(*ctx, st->codecpar) < 0 ||
            avcodec_open2(*ctx, codec, nullptr) < 0) {
            // This also sets the pointer to null, so a non-null decoder is an open one.
            avcodec_free_context(ctx);
            return false;
        }
        return true;
    }

    bool NeedMore(double now) const {
        // Tested first, so that a full sound queue stops the reading even when pictures are short.
        // At an output rate of 44100 the limits here and below are 132300 and 22050.
        if (m_Mixer &&
            m_Mixer->StreamQueued(m_Stream) > static_cast<size_t>(3 * m_Mixer->OutputRate()))
            return false;
        if (m_VideoStream >= 0) {
            if (m_Frames.size() < 3) return true;
            // Three frames that are all due already would leave nothing for the next moment, so
            // reading goes on until one lies ahead of the clock.
            if (m_Frames.back().pts <= now) return true;
        }
        if (m_Mixer &&
            m_Mixer->StreamQueued(m_Stream) < static_cast<size_t>(m_Mixer->OutputRate() / 2))
            return true;
        return false;
    }

    void ReadPacket() {
        int r = av_read_frame(m_Format, m_Packet);
        // A read error counts as the end of the file. The null packets then make the decoders hand
        // out the frames they still hold back.
        if (r < 0) {
            m_Eof = true;
            if (m_Video) Decode(m_Video, nullptr, true);
            if (m_Audio) Decode(m_Audio, nullptr, false);
            return;
        }
        // A stream that is switched off has index -1, which no packet carries, so its null decoder
        // is not used here.
        if (m_Packet->stream_index == m_VideoStream)
            Decode(m_Video, m_Packet, true);
        else if (m_Packet->stream_index == m_AudioStream)
            Decode(m_Audio, m_Packet, false);
        av_packet_unref(m_Packet);
    }

    void Decode(AVCodecContext* ctx, AVPacket* packet, bool video) {
        // A packet the decoder refuses is skipped and play goes on. One packet may give no frame
        // or several; taking them all here leaves the decoder ready for the next packet.
        if (avcodec_send_packet(ctx, packet) < 0 && packet) return;
        while (avcodec_receive_frame(ctx, m_Frame) == 0) {
            if (video)
                TakeVideo();
            else
                TakeAudio();
            av_frame_unref(m_Frame);
        }
    }

    double FrameTime(int streamIndex) const {
        AVStream* st = m_Format->streams[streamIndex];
        std::int64_t ts = m_Frame->best_effort_timestamp;
        // A frame without a time takes the latest time known so far.
        if (ts == AV_NOPTS_VALUE) return m_LastPts;
        // Streams need not start at 0: with a time base of 1/90000, a start of 90000 and a
        // timestamp of 135000, the result is 0.5 seconds.
        std::int64_t start = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
        return static_cast<double>(ts - start) * av_q2d(st->time_base);
    }

    void TakeVideo() {
        int w = m_Rect.Width(), h = m_Rect.Height();
        if (w <= 0 || h <= 0) return;
        // The scaler is reused while the sizes and format stay the same, and rebuilt if the movie
        // changes them on the way.
        m_Scaler = sws_getCachedContext(
            m_Scaler, m_Frame->width, m_Frame->height, static_cast<AVPixelFormat>(m_Frame->format),
            w, h, AV_PIX_FMT_RGB565LE, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!m_Scaler) return;
        CFrame f;
        f.pts = FrameTime(m_VideoStream);
        m_LastPts = std::max(m_LastPts, f.pts);
        f.pixels.resize(static_cast<size_t>(w) * h);
        std::uint8_t* dst[4] = {reinterpret_cast<std::uint8_t*>(f.pixels.data()), nullptr, nullptr,
                                nullptr};
        // Bytes per row, at two bytes a pixel: 640 for a width of 320.
        int stride[4] = {w * 2, 0, 0, 0};
        sws_scale(m_Scaler, m_Frame->data, m_Frame->linesize, 0, m_Frame->height, dst, stride);
        m_Frames.push_back(std::move(f));
    }

    void TakeAudio() {
        if (!m_Mixer) return;
        // Built from the first decoded frame, which supplies the input layout, format and rate.
        if (!m_Resampler) {
            AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
            if (swr_alloc_set_opts2(&m_Resampler, &stereo, AV_SAMPLE_FMT_S16, m_Mixer->OutputRate(),
                                    &m_Frame->ch_layout,
                                    static_cast<AVSampleFormat>(m_Frame->format),
                                    m_Frame->sample_rate, 0, nullptr) < 0 ||
                swr_init(m_Resampler) < 0) {
                swr_free(&m_Resampler);
                m_Mixer = nullptr;
                return;
            }
        }
        // This is an upper bound that includes samples held inside the resampler; swr_convert
        // returns the count really written. The buffer has two values per sample, left and right.
        int out = swr_get_out_samples(m_Resampler, m_Frame->nb_samples);
        if (out <= 0) return;
        std::vector<std::int16_t> buffer(static_cast<size_t>(out) * 2);
        std::uint8_t* dst[1] = {reinterpret_cast<std::uint8_t*>(buffer.data())};
        int n = swr_convert(m_Resampler, dst, out,
                            const_cast<const std::uint8_t**>(m_Frame->extended_data),
                            m_Frame->nb_samples);
        if (n > 0) m_Mixer->QueueStream(m_Stream, buffer.data(), static_cast<size_t>(n));
        double end = FrameTime(m_AudioStream) +
                     static_cast<double>(m_Frame->nb_samples) / m_Frame->sample_rate;
        // Sound sets the end time only when there are no pictures. If its frames carry no times
        // either, each one then starts where the one before ended.
        if (m_VideoStream < 0) m_LastPts = std::max(m_LastPts, end);
    }

    // Ends the servicing and drops the queued sound, but keeps the mixer stream itself, which
    // Release removes.
    void Detach() {
        if (m_Wnd) m_Wnd->Queue().RemoveClient(this);
        if (m_Stream && m_Mixer) m_Mixer->ClearStream(m_Stream);
    }

    int m_State = 0;
    std::string m_Path;
    AVFormatContext* m_Format = nullptr;
    AVCodecContext* m_Video = nullptr;
    AVCodecContext* m_Audio = nullptr;
    int m_VideoStream = -1;
    int m_AudioStream = -1;
    AVPacket* m_Packet = nullptr;
    AVFrame* m_Frame = nullptr;
    SwsContext* m_Scaler = nullptr;
    SwrContext* m_Resampler = nullptr;
    double m_Duration = 0.0;
    // The position reported while the movie is not running.
    double m_StoppedAt = 0.0;
    double m_LastPts = 0.0;
    bool m_Eof = false;
    CMainWnd* m_Wnd = nullptr;
    CRect m_Rect;
    bool m_Visible = false;
    CAudioMixer* m_Mixer = nullptr;
    int m_Stream = 0;
    std::uint32_t m_StartMs = 0;
    std::deque<CFrame> m_Frames;
    // The picture now due, kept after it is shown so that Show can put it up again.
    std::vector<std::uint16_t> m_Shown;
};

// Constructed at the first call of any function below.
CMoviePlayer& Player() {
    static CMoviePlayer player;
    return player;
}

}  // namespace

void ResetMovie() { Player().Reset(); }
void OpenMovie(std::string_view path) { Player().Open(path); }
bool MovieOpened() { return Player().State() == 1 || Player().State() == 2; }
bool MovieRunning() { return Player().State() == 3; }
bool MovieActive() { return Player().State() == 2 || Player().State() == 3; }
int MovieState() { return Player().State(); }
void GetMovieDuration(double* seconds) { *seconds = Player().Duration(); }
void GetMoviePosition(double* seconds) { *seconds = Player().Position(); }
bool GetMovieSize(int* width, int* height) { return Player().Size(width, height); }
void PlayMovie(CMainWnd* wnd, CRect rect) { Player().Play(wnd, rect); }
void ShowMovie(int visible) { Player().Show(visible != 0); }
void StopMovie() { Player().Stop(); }
void ReleaseMovie() { Player().Release(); }

}  // namespace valdane
