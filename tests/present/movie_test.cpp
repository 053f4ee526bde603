// The movie player on a movie the test writes itself (raw pictures and 8-bit sound in a
// NUT file): open, size, duration, playing into a rectangle until it ends, stopping.
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <chrono>
#include <thread>

#include "present/movie_player.h"
#include "present_fixtures.h"
#include "window_fixtures.h"

namespace valdane {
namespace {

// Ten 32 x 24 pictures at 10 a second (red, then blue from the sixth) with a second of sound.
bool WriteMovie(const std::string& path) {
    // The order of the steps is fixed: the encoders are opened before their parameters are copied
    // to the streams, the streams exist before the header is written, and both encoders are
    // emptied before the trailer.
    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, "nut", path.c_str()) < 0) return false;
    const AVCodec* vc = avcodec_find_encoder(AV_CODEC_ID_RAWVIDEO);
    const AVCodec* ac = avcodec_find_encoder(AV_CODEC_ID_PCM_U8);
    AVCodecContext* v = avcodec_alloc_context3(vc);
    v->width = 32;
    v->height = 24;
    v->pix_fmt = AV_PIX_FMT_RGB24;
    v->time_base = {1, 10};
    AVCodecContext* a = avcodec_alloc_context3(ac);
    a->sample_rate = 8000;
    a->sample_fmt = AV_SAMPLE_FMT_U8;
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    av_channel_layout_copy(&a->ch_layout, &mono);
    a->time_base = {1, 8000};
    // Some containers keep the codec's setup data in the file header; the flag asks the encoder
    // for it in that form and must be set before avcodec_open2.
    if (out->oformat->flags & AVFMT_GLOBALHEADER) v->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(v, vc, nullptr) < 0 || avcodec_open2(a, ac, nullptr) < 0) return false;
    AVStream* vs = avformat_new_stream(out, nullptr);
    AVStream* as = avformat_new_stream(out, nullptr);
    avcodec_parameters_from_context(vs->codecpar, v);
    avcodec_parameters_from_context(as->codecpar, a);
    vs->time_base = v->time_base;
    as->time_base = a->time_base;
    if (avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 ||
        avformat_write_header(out, nullptr) < 0)
        return false;
    AVPacket* pkt = av_packet_alloc();
    // Writes out all packets the encoder has ready. Timestamps are converted because
    // avformat_write_header may replace the time base asked for a stream. The interleaving write
    // takes over the packet's data and leaves pkt blank for the next turn.
    auto drain = [&](AVCodecContext* c, AVStream* s) {
        while (avcodec_receive_packet(c, pkt) == 0) {
            av_packet_rescale_ts(pkt, c->time_base, s->time_base);
            pkt->stream_index = s->index;
            av_interleaved_write_frame(out, pkt);
        }
    };
    AVFrame* f = av_frame_alloc();
    for (int i = 0; i < 10; ++i) {
        // 800 samples of sound per picture.
        AVFrame* s = av_frame_alloc();
        s->format = AV_SAMPLE_FMT_U8;
        s->sample_rate = 8000;
        av_channel_layout_copy(&s->ch_layout, &mono);
        s->nb_samples = 800;
        av_frame_get_buffer(s, 0);
        // A sawtooth from 128, the silent level of unsigned 8-bit sound, up to 188. It repeats
        // every 16 samples, which is 500 Hz at 8000 samples a second.
        for (int k = 0; k < 800; ++k) s->data[0][k] = static_cast<uint8_t>(128 + (k % 16) * 4);
        // Sound counts in samples and pictures in tenths of a second: for i = 9, 7200 / 8000 and 9
        // / 10 are both 0.9 s, so the streams stay together.
        s->pts = i * 800;
        avcodec_send_frame(a, s);
        drain(a, as);
        av_frame_free(&s);

        // The unref at the end of each pass clears these fields along with the buffer, so they are
        // set again for every picture.
        f->format = AV_PIX_FMT_RGB24;
        f->width = 32;
        f->height = 24;
        av_frame_get_buffer(f, 0);
        av_frame_make_writable(f);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x) {
                // Rows are stepped by linesize, since alignment may make them longer than the 96
                // bytes of 32 pixels.
                uint8_t* p = f->data[0] + y * f->linesize[0] + 3 * x;
                p[0] = i < 5 ? 255 : 0;
                p[1] = 0;
                p[2] = i < 5 ? 0 : 255;
            }
        f->pts = i;
        avcodec_send_frame(v, f);
        drain(v, vs);
        av_frame_unref(f);
    }
    // A null frame tells the encoder that no more input follows, so the drain after it also gets
    // packets held back until then.
    avcodec_send_frame(v, nullptr);
    drain(v, vs);
    avcodec_send_frame(a, nullptr);
    drain(a, as);
    av_write_trailer(out);
    av_frame_free(&f);
    av_packet_free(&pkt);
    avcodec_free_context(&v);
    avcodec_free_context(&a);
    avio_closep(&out->pb);
    avformat_free_context(out);
    return true;
}

class Movie : public ::testing::Test {
  protected:
    // Runs even when an ASSERT ends a test early. The player is reached through free functions, so
    // a movie left open would carry over to the next test, and the release comes before the window
    // in f is destroyed.
    void TearDown() override { ReleaseMovie(); }
    testing::CTempFolder tmp;
    testing::CWindowFixture f;
};

TEST_F(Movie, PlaysIntoItsRectangleUntilItEnds) {
    std::string path = tmp / "01.DAT";
    ASSERT_TRUE(WriteMovie(path));
    OpenMovie(tmp / "01.dat");  // found whatever the case
    ASSERT_TRUE(MovieOpened());
    int w = 0, h = 0;
    ASSERT_TRUE(GetMovieSize(&w, &h));
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 24);
    double duration = 0;
    GetMovieDuration(&duration);
    EXPECT_NEAR(duration, 1.0, 0.15);

    // For 32 x 24 this is 288, 216 to 352, 264, or 64 x 48 pixels.
    CRect rect{320 - w, 240 - h, 320 + w, 240 + h};  // twice the size, centred
    PlayMovie(&f.wnd, rect);
    ShowMovie(-1);
    EXPECT_TRUE(MovieRunning());
    EXPECT_TRUE(MovieActive());
    bool sawRed = false;
    auto start = std::chrono::steady_clock::now();
    double position = 0;
    // Two clocks are at work: real time only bounds the loop at five seconds, while f.clock moves
    // the movie on. At 5 ms a pass, one second of movie takes about 200 passes.
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        f.queue.Pump();
        GetMoviePosition(&position);
        if (!MovieRunning() || position >= duration) break;
        if (f.display.OverlayVisible() && f.display.Overlay()[0] == Rgb565(255, 0, 0))
            sawRed = true;
        f.clock.Set(f.clock.Millis() + 5);  // the movie keeps to the game's clock
    }
    EXPECT_TRUE(sawRed);
    EXPECT_GE(position, duration - 0.15);
    ASSERT_TRUE(f.display.OverlayVisible());
    EXPECT_EQ(f.display.OverlayDest(), rect);
    ASSERT_EQ(f.display.Overlay().size(),
              static_cast<size_t>(4 * w * h));                 // scaled to the rectangle
    EXPECT_EQ(f.display.Overlay().back(), Rgb565(0, 0, 255));  // the last picture
    // The loop may have ended by position with the movie still active, or because it had stopped
    // by itself.
    if (MovieActive()) StopMovie();
    ReleaseMovie();
    EXPECT_EQ(MovieState(), 0);
    EXPECT_FALSE(f.display.OverlayVisible());
}

TEST_F(Movie, StoppingKeepsItOpenedUntilReleased) {
    std::string path = tmp / "m.dat";
    ASSERT_TRUE(WriteMovie(path));
    OpenMovie(path);
    PlayMovie(&f.wnd, CRect{0, 0, 640, 480});
    StopMovie();
    // State 1 is a movie opened but not running, and 0 is no movie.
    EXPECT_EQ(MovieState(), 1);
    EXPECT_FALSE(MovieRunning());
    ReleaseMovie();
    EXPECT_EQ(MovieState(), 0);
}

TEST_F(Movie, AMissingOrUnplayableFileIsNoMovie) {
    OpenMovie(tmp / "missing.dat");
    EXPECT_EQ(MovieState(), 0);
    testing::WriteFile(tmp / "junk.dat", testing::Bytes(4096, 0x5A));
    OpenMovie(tmp / "junk.dat");
    EXPECT_EQ(MovieState(), 0);
    // Starting from -1 shows that the call writes 0 when there is no movie, instead of leaving the
    // variable alone.
    double d = -1;
    GetMovieDuration(&d);
    EXPECT_EQ(d, 0.0);
    int w, h;
    EXPECT_FALSE(GetMovieSize(&w, &h));
    PlayMovie(&f.wnd, CRect{0, 0, 10, 10});  // nothing to play
    EXPECT_FALSE(MovieRunning());
}

}  // namespace
}  // namespace valdane
