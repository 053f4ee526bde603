/*
 * Turns text recipes into the 8-bit mono WAV files the game plays: short sounds mixed from
 * synthesised or spoken layers, and music rendered from ABC scores. BuildAudio drives it: it
 * collects the files the world needs, builds a job for each with its full source text as cache
 * key, runs the jobs on a thread pool, then writes the results and prunes the cache. MakeSound and
 * MakeTrack do a job's work in floating point, and To8Bit and EncodeWav8 turn that into file
 * bytes. Noise and dither are seeded from names, so equal input gives equal bytes. External
 * programs do the speech, ABC and synthesis work in a scratch folder that must belong to one job
 * at a time.
 */
#include "audio.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "needed.h"
#include "util.h"

// POSIX leaves this declaration to the program; it is handed to child processes so that they
// inherit the environment, PATH included.
extern char** environ;

namespace content {

namespace {

// Raised whenever the way a sound or a track is made changes, so the cache makes it again.
constexpr const char* kAudioVersion = "audio-5";
constexpr const char* kSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
constexpr double kPi = 3.14159265358979323846;
// RenderTrack asks FluidSynth for this rate and MakeTrack writes it into the WAV header, so pitch
// and length are right only while both use it.
constexpr int kMusicRate = 44100;

using CSignal = std::vector<double>;

// ---- external programs

// Runs a program with its arguments (no shell), its output discarded; true on exit code 0.
bool Run(const std::vector<std::string>& args, std::string* why) {
    // The pointers refer into the strings of args, which must stay unchanged until the spawn
    // returns. The extra slot is for the null that ends an argv.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // These redirections apply to the child alone; this process keeps its own output.
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // The p variant looks the program up in PATH. An error comes back as the return value, and in
    // that case there is no child to wait for.
    int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) {
        if (why) *why = args[0] + " cannot be started (is its Debian package installed?)";
        return false;
    }
    int status = 0;
    // A signal can interrupt the wait before the child ends, so it is taken up again; leaving
    // early would read a status not yet filled in and leave a zombie.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal has no exit code and counts as failed.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    if (why) *why = args[0] + " failed";
    return false;
}

// ---- WAV

void PutLe(std::string& s, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// Reads from the highest byte down, undoing PutLe. The caller must make sure that at + bytes lies
// within the string. The unsigned cast keeps bytes of 0x80 and up from spreading their sign over
// the result.
std::uint32_t GetLe(const std::string& s, size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

// 16-bit (espeak-ng's) or 8-bit mono samples as -1..1.
CSignal SamplesOf(const CWavInfo& w) {
    // Dividing by 32768 maps the lowest 16-bit value to exactly -1; 8-bit samples are unsigned
    // with silence at 128. An odd last byte of 16-bit data is dropped, and any other bit depth
    // gives an empty signal.
    CSignal out;
    if (w.bits == 16)
        for (size_t i = 0; i + 1 < w.data.size(); i += 2)
            out.push_back(static_cast<std::int16_t>(GetLe(w.data, i, 2)) / 32768.0);
    else if (w.bits == 8)
        for (unsigned char c : w.data) out.push_back((c - 128) / 128.0);
    return out;
}

// A state-variable filter (trapezoidal), cutoff set per sample.
struct CFilter {
    // The filter's memory from one sample to the next. A signal needs a filter of its own, fed in
    // order; sharing one would mix the ringing of two signals.
    double ic1 = 0, ic2 = 0;
    // mode 0 low, 1 band, 2 high
    double Step(double x, double cutoff, double q, int mode, double rate) {
        // The tangent runs to infinity at half the rate, so the cutoff stops at 0.45 of it, where
        // g is about 6.3. The floor on q keeps k at 20 or less.
        double fc = std::clamp(cutoff, 10.0, rate * 0.45);
        double g = std::tan(kPi * fc / rate), k = 1.0 / std::max(0.05, q);
        double a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        // v1 is the band output and v2 the low one; the high output is what remains of the input
        // after both are taken away. One step thus serves the three modes.
        double v3 = x - ic2, v1 = a1 * ic1 + a2 * v3, v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        return mode == 0 ? v2 : mode == 1 ? v1 : x - k * v1 - v2;
    }
};

// Linear resampling (speech upsampled to the rate it plays at; the formant shaping after it
// keeps the images out of hearing range).
CSignal Resample(const CSignal& source, double ratio) {
    // The ratio is output rate over input rate, so 2 doubles the number of samples.
    if (source.empty() || ratio <= 0) return {};
    // Made slower (a death cry at 11025 Hz): what the lower rate cannot hold is filtered
    // out first, or it would fold back as hiss.
    CSignal in = source;
    if (ratio < 1)
        for (int pass = 0; pass < 2; ++pass) {
            // The cutoff is given against a nominal rate of 100000, which makes it 0.42 of the
            // output rate whatever the real rates are. From 22050 to 11025 Hz the ratio is 0.5 and
            // the cutoff 0.21 * 22050, about 4630 Hz, below the new limit of 5512. The second pass
            // starts with a fresh filter and doubles the steepness.
            CFilter f;
            for (double& v : in) v = f.Step(v, 42000 * ratio, 0.7, 0, 100000);
        }
    size_t n = static_cast<size_t>(static_cast<double>(in.size()) * ratio);
    CSignal out(n);
    // Each output sample lies between two input samples: at ratio 2, i = 3 gives p = 1.5, halfway
    // between in[1] and in[2]. Both indexes stop at the last sample, so the end holds its value
    // instead of reading past it.
    for (size_t i = 0; i < n; ++i) {
        double p = static_cast<double>(i) / ratio;
        auto k = static_cast<size_t>(p);
        double f = p - static_cast<double>(k);
        double a = in[std::min(k, in.size() - 1)], b = in[std::min(k + 1, in.size() - 1)];
        out[i] = a + (b - a) * f;
    }
    return out;
}

// Full scale -1..1 to unsigned 8 bits with a light triangular dither from a fixed seed.
std::vector<unsigned char> To8Bit(const CSignal& s, std::uint64_t seed) {
    CRng rng(seed);
    std::vector<unsigned char> out(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // The difference of two random draws gives the triangular shape, which turns rounding
        // error into faint even noise instead of distortion tied to the signal.
        double d = (rng.Uniform() - rng.Uniform()) * 0.5;
        long v = std::lround(128.0 + s[i] * 127.0 + d);
        // Clamped before the cast, because a value of 256 would otherwise wrap to 0 and be heard
        // as a click.
        out[i] = static_cast<unsigned char>(std::clamp(v, 0L, 255L));
    }
    return out;
}

// The largest distance from zero, on either side; 0 for an empty signal, so callers that divide by
// it must guard first.
double Peak(const CSignal& s) {
    double p = 0;
    for (double v : s) p = std::max(p, std::fabs(v));
    return p;
}

void Scale(CSignal& s, double g) {
    for (double& v : s) v *= g;
}

// ---- synthesis

struct CLayer {
    std::string type;
    std::string text, voice = "yue";
    // Times are in seconds. A negative f1 means no glide, a negative dur means to the end of the
    // sound (or of the words), and a negative release means whatever time attack and hold leave.
    double f0 = 220, f1 = -1, at = 0, dur = -1, attack = 0.005, hold = 0, release = -1, gain = 1;
    // A filter is off while its first cutoff is not positive; the second cutoff is where it glides
    // to. The three filters share q.
    double lp0 = -1, lp1 = -1, hp0 = -1, hp1 = -1, bp0 = -1, bp1 = -1, q = 0.7;
    // Rates are in cycles per second. vibDepth is in semitones, tremDepth the share of the level
    // taken away at the deepest point.
    double vibRate = 0, vibDepth = 0, tremRate = 0, tremDepth = 0;
    int repeat = 1;
    double every = 0.1, jitter = 0, density = 30, shift = 0;
    int pitch = 50, speed = 170;
};

// Reads "word value..." pairs; false with *why on an unknown word or a missing number.
bool ParseLayer(const std::string& layer, CLayer& l, std::string* why) {
    std::istringstream in(layer);
    std::vector<std::string> t;
    for (std::string w; in >> w;) t.push_back(w);
    if (t.empty()) {
        *why = "an empty layer";
        return false;
    }
    static const std::set<std::string> kTypes = {"sine",  "saw",   "square",  "tri",
                                                 "noise", "brown", "crackle", "speak"};
    l.type = t[0];
    if (!kTypes.count(l.type)) {
        *why = "unknown layer type '" + l.type + "'";
        return false;
    }
    size_t i = 1;
    if (l.type == "speak") {
        if (t.size() < 2) {
            *why = "speak needs its words";
            return false;
        }
        // The text is a single token, since the layer was split at white space; a second word
        // would be read as a parameter name.
        l.text = t[1];
        i = 2;
    }
    // Reads a required number. The position moves on only if the whole token is a number, so "12x"
    // is refused and stays where it is.
    auto num = [&](double& v) {
        if (i >= t.size()) return false;
        char* end = nullptr;
        v = std::strtod(t[i].c_str(), &end);
        if (!end || *end) return false;
        ++i;
        return true;
    };
    // Takes an optional number if the next token looks like one: "f 440 220" sets a glide, while
    // "f 440 at 0.1" leaves f1 alone. A malformed one such as "5x" is left in place and then
    // rejected as an unknown word by the loop below.
    auto opt = [&](double& v) {
        if (i < t.size() &&
            (std::isdigit(static_cast<unsigned char>(t[i][0])) || t[i][0] == '-' || t[i][0] == '.'))
            num(v);
    };
    while (i < t.size()) {
        std::string w = t[i++];
        bool ok = true;
        double x = 0;
        // In these branches the comma operator binds last, so ok holds the result of the required
        // numbers and the optional ones cannot fail the word. "rep 3 0.2" needs both its numbers
        // and gives three repetitions 0.2 s apart.
        if (w == "f")
            ok = num(l.f0), opt(l.f1);
        else if (w == "at")
            ok = num(l.at);
        else if (w == "dur")
            ok = num(l.dur);
        else if (w == "env")
            ok = num(l.attack), opt(l.hold), opt(l.release);
        else if (w == "gain")
            ok = num(l.gain);
        else if (w == "lp")
            ok = num(l.lp0), opt(l.lp1);
        else if (w == "hp")
            ok = num(l.hp0), opt(l.hp1);
        else if (w == "bp")
            ok = num(l.bp0), opt(l.bp1);
        else if (w == "q")
            ok = num(l.q);
        else if (w == "vib")
            ok = num(l.vibRate) && num(l.vibDepth);
        else if (w == "trem")
            ok = num(l.tremRate) && num(l.tremDepth);
        else if (w == "rep")
            ok = num(x) && num(l.every), l.repeat = static_cast<int>(x);
        else if (w == "jit")
            ok = num(l.jitter);
        else if (w == "density")
            ok = num(l.density);
        else if (w == "shift")
            ok = num(l.shift);
        else if (w == "pitch")
            ok = num(x), l.pitch = static_cast<int>(x);
        else if (w == "speed")
            ok = num(x), l.speed = static_cast<int>(x);
        else if (w == "voice" && i < t.size())
            l.voice = t[i++];
        else {
            *why = "unknown word '" + w + "' in a layer";
            return false;
        }
        if (!ok) {
            *why = "'" + w + "' needs a number";
            return false;
        }
    }
    return true;
}

// espeak-ng's voice for the words, as samples at `rate`.
bool Speak(const CLayer& l, int rate, const std::string& tmp, CSignal& out, std::string* why) {
    // The name is fixed, so a later spoken layer of the same sound overwrites it; that works
    // because layers are rendered one after another and the samples are read back at once.
    std::string file = tmp + "/speech.wav";
    if (!Run({"espeak-ng", "-v", l.voice, "-p", std::to_string(l.pitch), "-s",
              std::to_string(l.speed), "-a", "180", "-w", file, l.text},
             why))
        return false;
    std::string bytes;
    CWavInfo w;
    if (!ReadFile(file, bytes) || !DecodeWav(bytes, w, why)) return false;
    // A shift lowers or raises the voice (and slows or hastens it) by playing it at another
    // speed.
    double ratio = static_cast<double>(rate) / w.rate / std::pow(2.0, l.shift / 12.0);
    out = Resample(SamplesOf(w), ratio);
    return true;
}

// Moves by equal ratios, as the ear hears pitch: from 400 to 100 the halfway point is 200, not
// 250. An end that is not positive means no glide, which is how the -1 defaults of CLayer work.
double Glide(double a, double b, double t) {
    if (b <= 0 || a <= 0) return a;
    return a * std::pow(b / a, std::clamp(t, 0.0, 1.0));
}

// Adds one layer (every repetition of it) onto the sound.
bool RenderLayer(const CLayer& l, int rate, double tune, std::uint64_t seed, const std::string& tmp,
                 CSignal& mix, std::string* why) {
    CRng rng(seed);
    CSignal speech;
    // The words are synthesised once, before the loop, and the repetitions share the samples.
    if (l.type == "speak" && !Speak(l, rate, tmp, speech, why)) return false;
    // mix already includes the extra tail of a looping sound, so a layer without a duration also
    // fills the part that is crossfaded later.
    const double total = static_cast<double>(mix.size()) / rate;
    for (int r = 0; r < std::max(1, l.repeat); ++r) {
        double start = l.at + r * l.every;
        // One draw per repetition, so a repeat differs as a whole: with j at 0.1 its pitch is 10%
        // higher and, through gainJ, its level 5% higher.
        double j = l.jitter > 0 ? rng.Range(-l.jitter, l.jitter) : 0;
        double dur = l.dur > 0 ? l.dur : total - start;
        if (l.type == "speak" && l.dur <= 0) {
            dur = static_cast<double>(speech.size()) / rate;
            // Words cut off in the middle would be a recipe error, so they are reported with their
            // length; the tiny margin absorbs rounding when they fit exactly.
            if (start + dur > total + 1e-9) {
                char b[128];
                std::snprintf(b, sizeof b, "the words '%s' (%.2f s) run past the sound's end",
                              l.text.c_str(), dur);
                *why = b;
                return false;
            }
        }
        // With dur 1, attack 0.005 and hold 0.2, an unset release becomes 0.795 s.
        double release = l.release >= 0 ? l.release : std::max(0.0, dur - l.attack - l.hold);
        // A given release may end before dur: attack 0.01, hold 0.1 and release 0.2 stop the layer
        // at 0.31 s. The glides below then run over that shorter time.
        dur = std::min(dur, l.attack + l.hold + release);
        auto first = static_cast<long>(start * rate);
        auto count = static_cast<long>(dur * rate);
        // Filters, phase and brown noise start anew for each repetition, so none carries over the
        // ringing of the one before. The random phase keeps stacked tones from starting in step.
        CFilter lp, hp, bp;
        double phase = rng.Uniform(), brown = 0, gainJ = 1 + j * 0.5;
        for (long n = 0; n < count; ++n) {
            long at = first + n;
            // Parts before the start or past the end of the sound are dropped here; this check is
            // what keeps the write into mix within bounds.
            if (at < 0 || at >= static_cast<long>(mix.size())) continue;
            double t = static_cast<double>(n) / rate, u = dur > 0 ? t / dur : 0;
            // tune scales the pitch and, further down, the filter cutoffs too, so the whole colour
            // of the sound moves together.
            double f = Glide(l.f0, l.f1, u) * tune * (1 + j);
            if (l.vibDepth > 0)
                f *= std::pow(2.0, l.vibDepth / 12.0 * std::sin(2 * kPi * l.vibRate * t));
            double x = 0;
            if (l.type == "sine" || l.type == "saw" || l.type == "square" || l.type == "tri") {
                // The phase, a fraction of a cycle, is summed sample by sample. Working it out
                // from f * t would make the wave jump whenever a glide or vibrato changes f.
                phase += f / rate;
                phase -= std::floor(phase);
                if (l.type == "sine")
                    x = std::sin(2 * kPi * phase);
                else if (l.type == "saw")
                    x = 2 * phase - 1;
                else if (l.type == "square")
                    x = phase < 0.5 ? 1 : -1;
                else
                    x = 4 * std::fabs(phase - 0.5) - 1;
            } else if (l.type == "noise") {
                x = rng.Uniform() * 2 - 1;
            } else if (l.type == "brown") {
                // A running sum of noise that leaks a little at each step, so it favours low
                // frequencies without drifting away; the clamp bounds it before it is made louder.
                brown = std::clamp(brown * 0.998 + (rng.Uniform() * 2 - 1) * 0.06, -1.0, 1.0);
                x = brown * 3;
            } else if (l.type == "crackle") {
                // density is in clicks per second: 30 at 11025 Hz is about one sample in 368. The
                // samples between are zero.
                x = rng.Chance(l.density / rate) ? rng.Range(-1, 1) : 0;
            } else if (l.type == "speak") {
                // When dur is longer than the words, the rest is silence.
                x = static_cast<size_t>(n) < speech.size() ? speech[static_cast<size_t>(n)] : 0;
            }
            // The filters act in series on the same x, each with its own memory, and follow their
            // cutoff glides sample by sample.
            if (l.lp0 > 0) x = lp.Step(x, Glide(l.lp0, l.lp1, u) * tune, l.q, 0, rate);
            if (l.hp0 > 0) x = hp.Step(x, Glide(l.hp0, l.hp1, u) * tune, l.q, 2, rate);
            if (l.bp0 > 0) x = bp.Step(x, Glide(l.bp0, l.bp1, u) * tune, l.q, 1, rate);
            double env;
            if (t < l.attack)
                env = t / std::max(1e-6, l.attack);
            else if (t < l.attack + l.hold)
                env = 1;
            else {
                // The release is squared, so it drops fast and then trails off: halfway through,
                // the level is 0.25. A release of 0 goes silent straight after the hold.
                double v = release > 0 ? 1 - (t - l.attack - l.hold) / release : 0;
                env = v > 0 ? v * v : 0;
            }
            // The factor swings between 1 and 1 - tremDepth, so tremolo lowers the level and does
            // not raise it.
            if (l.tremDepth > 0)
                env *= 1 - l.tremDepth * 0.5 * (1 + std::sin(2 * kPi * l.tremRate * t));
            mix[static_cast<size_t>(at)] += x * env * l.gain * gainJ;
        }
    }
    return true;
}

// A recipe section with the sections it is like folded in: the base's keys first, its own
// after (a layer list of its own replaces the base's).
std::string Get(const CKeys& k, const std::string& key, const std::string& fallback = "") {
    // The last match wins. Resolve relies on this: it appends a section's own keys after those of
    // its base, and so they override them.
    std::string v = fallback;
    for (const auto& [a, b] : k)
        if (a == key) v = b;
    return v;
}

// Renders a sound recipe at `rate`; the sound's file name seeds its noise.
bool RenderSound(const CKeys& keys, const std::string& name, int rate, const std::string& tmp,
                 CSignal& out, std::string* why) {
    // Text that is not a number reads as 0, which the length check below then refuses.
    double length = std::atof(Get(keys, "length", "1").c_str());
    double loop = std::atof(Get(keys, "loop", "0").c_str());
    double tune = std::atof(Get(keys, "tune", "1").c_str());
    if (length <= 0 || length > 30) {
        *why = "length must be 0 to 30 s";
        return false;
    }
    // Adding or changing the seed key gives the same sound other noise without renaming its file.
    std::uint64_t seed = Hash64(name + "|" + Get(keys, "seed"));
    // A looping sound is rendered longer than it will play: length 2 and loop 0.5 give 2.5 s, and
    // the last 0.5 s are blended into the start.
    CSignal mix(static_cast<size_t>((length + loop) * rate), 0.0);
    int index = 0;
    for (const auto& [k, v] : keys) {
        if (k != "layer") continue;
        CLayer l;
        if (!ParseLayer(v, l, why)) return false;
        // The index moves the seed on, so two noise layers with the same words do not repeat the
        // same noise and merely double it.
        if (!RenderLayer(l, rate, tune, seed + static_cast<std::uint64_t>(index++) * 7919, tmp, mix,
                         why))
            return false;
    }
    if (index == 0) {
        *why = "no layer";
        return false;
    }
    // Echo: a delayed, fading copy (halls, caves, the field's far edge).
    auto e = ParseNumbers(Get(keys, "echo"));
    if (e.size() == 2 && e[0] > 0) {
        auto d = static_cast<size_t>(e[0] * rate);
        // Works in place and forwards, so the echo is itself echoed: "0.2 0.5" gives copies at
        // 0.2, 0.4 and 0.6 s with levels 0.5, 0.25 and 0.125. What falls past the end of mix is
        // lost.
        for (size_t i = d; i < mix.size(); ++i) mix[i] += mix[i - d] * e[1];
    }
    double drive = std::atof(Get(keys, "drive", "0").c_str());
    if (drive > 0) {
        // The signal is brought to a peak of 1 before the curve, so drive acts alike on quiet and
        // loud mixes, and dividing by tanh(drive) puts the peak back at 1. With drive 2 a
        // half-height sample becomes 0.76 / 0.96, about 0.79. The floor avoids dividing by zero on
        // silence.
        double p = std::max(1e-9, Peak(mix));
        for (double& v : mix) v = std::tanh(v / p * drive) / std::tanh(drive);
    }
    // A loop crossfades its end into its start so it plays on without a seam.
    if (loop > 0) {
        // At i = 0 the result is mix[n] alone, the sample that follows the last one kept, so the
        // jump back continues the wave. By the end of the x samples the real start has taken over.
        // Square-root weights keep the power level for unlike signals: 0.71 each in the middle.
        auto n = static_cast<size_t>(length * rate), x = mix.size() - n;
        for (size_t i = 0; i < x; ++i) {
            double w = static_cast<double>(i) / static_cast<double>(x);
            mix[i] = mix[i] * std::sqrt(w) + mix[n + i] * std::sqrt(1 - w);
        }
        mix.resize(n);
    } else {
        // One-shot sounds end in silence, never on a step.
        size_t fade = std::min(mix.size(), static_cast<size_t>(0.01 * rate));
        // Runs backwards from the last sample, which is multiplied by 0; at 11025 Hz the fade
        // covers 110 samples.
        for (size_t i = 0; i < fade; ++i)
            mix[mix.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
    }
    // Measured after echo, drive and fades, since these change it. The check for silence must come
    // before the division by it.
    double peak = Peak(mix);
    if (peak < 1e-6) {
        *why = "the sound is silent";
        return false;
    }
    // The final level comes from the peak key alone, so layer gains matter only against each
    // other.
    Scale(mix, std::atof(Get(keys, "peak", "0.9").c_str()) / peak);
    out = std::move(mix);
    return true;
}

// ---- music

struct CMidiTiming {
    // Ticks per quarter note.
    int division = 480;
    std::map<long, long> tempo;  // tick -> microseconds per quarter
    long barTicks = 0, endTick = 0;
    // Walks the tempo changes in tick order, adding the time of each stretch at the tempo in force
    // there. Until the first change it uses the MIDI default of 500000 us, 120 beats a minute.
    // With division 480 and a tempo of 600000 at tick 0, tick 960 is at 960 * 600000 / 480 / 1e6 =
    // 1.2 s.
    double Seconds(long tick) const {
        double s = 0;
        long at = 0, us = 500000;
        for (auto [t, v] : tempo) {
            if (t >= tick) break;
            s += static_cast<double>(t - at) * static_cast<double>(us) / division / 1e6;
            at = t, us = v;
        }
        return s + static_cast<double>(tick - at) * static_cast<double>(us) / division / 1e6;
    }
};

// The division, tempo map, bar length and the last tick of a standard MIDI file.
bool ReadMidiTiming(const std::string& m, CMidiTiming& out, std::string* why) {
    // MIDI numbers are stored highest byte first, the reverse of WAV. The caller checks that the
    // bytes exist.
    auto be = [&](size_t at, int n) {
        long v = 0;
        for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(m[at + i]);
        return v;
    };
    if (m.size() < 14 || m.compare(0, 4, "MThd") != 0) {
        *why = "abc2midi wrote no MIDI file";
        return false;
    }
    out.division = static_cast<int>(be(12, 2));
    // A set top bit means ticks divide film frames rather than quarter notes, and the tempo
    // arithmetic of Seconds would not hold.
    if (out.division <= 0 || out.division & 0x8000) {
        *why = "MIDI timing in frames is not supported";
        return false;
    }
    // The header's own length field is used, so a longer header is stepped over correctly.
    size_t pos = 8 + static_cast<size_t>(be(4, 4));
    while (pos + 8 <= m.size()) {
        size_t len = static_cast<size_t>(be(pos + 4, 4)), p = pos + 8, end = p + len;
        // A chunk cut short ends the scan, and what the earlier chunks gave is kept.
        if (end > m.size()) break;
        bool track = m.compare(pos, 4, "MTrk") == 0;
        // Time and running status start again with each track, while tempo changes and the last
        // tick are gathered over the tracks together.
        long tick = 0;
        unsigned char status = 0;
        while (track && p < end) {
            long delta = 0;
            // A variable-length number: seven bits a byte, the top bit meaning that more follow,
            // four bytes at most. 83 60 gives 3 * 128 + 96 = 480.
            for (int i = 0; i < 4 && p < end; ++i) {
                auto c = static_cast<unsigned char>(m[p++]);
                delta = (delta << 7) | (c & 0x7F);
                if (!(c & 0x80)) break;
            }
            tick += delta;
            if (p >= end) break;
            auto c = static_cast<unsigned char>(m[p]);
            if (c == 0xFF) {
                if (p + 2 > end) break;
                unsigned char type = static_cast<unsigned char>(m[p + 1]);
                p += 2;
                size_t l = 0;
                for (int i = 0; i < 4 && p < end; ++i) {
                    auto b = static_cast<unsigned char>(m[p++]);
                    l = (l << 7) | (b & 0x7F);
                    if (!(b & 0x80)) break;
                }
                // The data must lie inside the chunk before the tempo and time signature bytes are
                // read from it.
                if (l > end - p) break;
                if (type == 0x51 && l == 3) out.tempo[tick] = be(p, 3);
                // A time signature: beats, and the beat as a power of two (a whole note at most
                // a 64th).
                if (type == 0x58 && l >= 2 && !out.barTicks && m[p] != 0)
                    out.barTicks =
                        out.division * 4L * static_cast<unsigned char>(m[p]) /
                        (1L << std::min(6, static_cast<int>(static_cast<unsigned char>(m[p + 1]))));
                // Tracks may end at different ticks; the longest sets the length of the piece.
                if (type == 0x2F) out.endTick = std::max(out.endTick, tick);
                p += l;
            } else if (c == 0xF0 || c == 0xF7) {
                // System exclusive data has no bearing on timing and is skipped by its length. A
                // length past the chunk simply ends this loop, since the next chunk starts from
                // end and not from p.
                ++p;
                size_t l = 0;
                for (int i = 0; i < 4 && p < end; ++i) {
                    auto b = static_cast<unsigned char>(m[p++]);
                    l = (l << 7) | (b & 0x7F);
                    if (!(b & 0x80)) break;
                }
                p += l;
            } else {
                // Under running status an event may leave out its status byte. A byte without the
                // top bit is then already data, so the last status holds and p stays put.
                if (c & 0x80) status = c, ++p;
                int hi = status >> 4;
                // Program change and channel pressure carry one data byte, the other channel
                // messages two. A wrong count here would put every later delta time out of step.
                p += (hi == 0xC || hi == 0xD) ? 1 : 2;
            }
        }
        pos = end;
    }
    // With no time signature a bar is four quarters: 1920 ticks at division 480, where 3/4 would
    // have given 1440. If there are several, the first one found sets the bar length.
    if (!out.barTicks) out.barTicks = out.division * 4L;
    return true;
}

// Renders one track: its ABC through abc2midi and FluidSynth, then folded into a loop: the
// piece is exactly a whole number of bars, and what still sounds after its last bar (the
// release of the last notes, the reverb) is laid over its first bars, as it is heard when the
// piece starts again.
bool RenderTrack(const std::string& abc, const std::string& tmp, double gainDb, CSignal& out,
                 double& seconds, std::string* why) {
    // Fixed names, so two tracks rendered at once need different tmp folders.
    std::string abcFile = tmp + "/track.abc", midi = tmp + "/track.mid", raw = tmp + "/track.raw";
    if (!WriteFileIfChanged(abcFile, abc)) {
        *why = "cannot write " + abcFile;
        return false;
    }
    if (!Run({"abc2midi", abcFile, "-o", midi}, why)) return false;
    std::string m;
    CMidiTiming timing;
    if (!ReadFile(midi, m) || !ReadMidiTiming(m, timing, why)) return false;
    // Integer division drops an unfinished bar: 77000 ticks with bars of 1920 are 40 bars, 76800
    // ticks, or 80 s at 480 ticks a quarter and 120 beats a minute.
    long loopTicks = timing.endTick / timing.barTicks * timing.barTicks;
    seconds = timing.Seconds(loopTicks);
    // Checked before the slow synthesis. It also guarantees that n below is far from zero, which
    // the modulo needs.
    if (seconds < 60 || seconds > 120) {
        char b[96];
        std::snprintf(b, sizeof b, "the loop lasts %.1f s, not 60 to 120 s", seconds);
        *why = b;
        return false;
    }
    if (!FileExists(kSoundFont)) {
        *why = std::string("the sound font ") + kSoundFont +
               " is missing (Debian package fluid-soundfont-gm)";
        return false;
    }
    // Renders to a file instead of a sound device, as headerless 16-bit stereo, which is why the
    // samples are read in steps of four bytes below.
    if (!Run({"fluidsynth", "-n", "-i", "-q", "-F", raw, "-T", "raw", "-O", "s16", "-r",
              std::to_string(kMusicRate), "-g", "0.4", "-o", "synth.cpu-cores=1", kSoundFont, midi},
             why))
        return false;
    std::string pcm;
    if (!ReadFile(raw, pcm) || pcm.size() < 4) {
        *why = "FluidSynth wrote no sound";
        return false;
    }
    auto n = static_cast<size_t>(std::lround(seconds * kMusicRate));
    // At least n long, so a rendering that stops early is filled up with silence and the loop
    // keeps its exact length.
    CSignal s(std::max(n, pcm.size() / 4), 0.0);
    // The two channels are averaged: left and right both at 16384 give 32768 / 65536 = 0.5.
    for (size_t i = 0; i + 3 < pcm.size(); i += 4)
        s[i / 4] = (static_cast<std::int16_t>(GetLe(pcm, i, 2)) +
                    static_cast<std::int16_t>(GetLe(pcm, i + 2, 2))) /
                   65536.0;
    out.assign(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    // Sample n + 5 is added to sample 5. The modulo lets a tail longer than the loop wrap round
    // again.
    for (size_t i = n; i < s.size(); ++i) out[(i - n) % n] += s[i];
    double peak = Peak(out);
    if (peak < 1e-4) {
        *why = "the track is silent";
        return false;
    }
    // Every track about as loud as the others (8 bits leave little room below): brought to
    // one mean level, at most 4 dB past its peak, the drum hits that then stand out rounded
    // off by a soft knee above 0.7 (sample by sample, so the seam stays whole). The gain
    // lowers a track against the others.
    double sum = 0;
    for (double v : out) sum += v * v;
    double rms = std::sqrt(sum / static_cast<double>(out.size()));
    // The smaller of two limits, the peak one and the one for the mean level. With peak 0.5 and
    // rms 0.05 they are 2.91 and 3.8; 2.91 is used, and the peak of 1.45 is then bent down to
    // about 0.98.
    double gain = std::min(0.92 / peak * 1.58, 0.19 / std::max(rms, 1e-9));
    // gainDb can only lower: a positive value counts as 0, and -6 halves the level.
    Scale(out, gain * std::pow(10.0, std::min(0.0, gainDb) / 20.0));
    // At 0.7 the curve meets the straight part with the same slope, so no corner is heard, and it
    // levels off towards 0.98, below full scale.
    for (double& v : out)
        if (std::fabs(v) > 0.7)
            v = std::copysign(0.7 + 0.28 * std::tanh((std::fabs(v) - 0.7) / 0.28), v);
    return true;
}

// ---- jobs

struct CJob {
    std::string file;    // below the data folder ("05/01/03.dat", "03/002.dat")
    std::string source;  // everything the file is made from (its cache key)
    std::string where;   // the recipe's file and line
    int rate = 0;
    // Used only to order the jobs.
    int cost = 1;
    // Called later on a worker thread, so it must own copies of what it uses and keep its files in
    // tmp.
    std::function<bool(const std::string& tmp, std::string& bytes, std::string* why)> make;
};

// Catalogue paths may use backslashes; with slashes they serve as map keys and output paths, and
// match the "06/" and "02/" prefixes tested in BuildAudio.
std::string Normalise(std::string f) {
    std::replace(f.begin(), f.end(), '\\', '/');
    return f;
}

// Calls f once for each index below n and returns when the calls are done. The calls overlap, so f
// must lock what it shares, and an exception must not leave it, as that would end the program.
template <class F>
void Parallel(size_t n, int jobs, F&& f) {
    std::atomic<size_t> next{0};
    // The system may report 0 processors when it cannot tell; one thread is then used.
    int count =
        jobs > 0 ? jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    pool.reserve(static_cast<size_t>(count));
    for (int t = 0; t < count; ++t)
        pool.emplace_back([&] {
            // Threads draw the next index from the shared counter, so a long job holds up one
            // thread and the others go on with the rest.
            for (size_t i; (i = next++) < n;) f(i);
        });
    for (auto& th : pool) th.join();
}

// All recipe files of a folder, by section.
struct CRecipes {
    std::map<std::string, CKeys> sections;
    std::map<std::string, std::string> where;  // section -> "file:line"
};

// A file that cannot be read stops the loading. A section name used twice is noted as a problem
// and the first one kept, so that further duplicates are reported in the same run.
bool LoadRecipes(const std::string& dir, CRecipes& out, std::vector<std::string>& problems) {
    for (const auto& f : ListFiles(dir)) {
        if (f.size() < 5 || f.substr(f.size() - 4) != ".txt") continue;
        CRecipeFile r;
        std::string error;
        if (!ReadRecipe(dir + "/" + f, r, &error)) {
            problems.push_back(error);
            return false;
        }
        for (size_t i = 0; i < r.sections.size(); ++i) {
            const auto& [name, keys] = r.sections[i];
            std::string where = dir + "/" + f + ":" + std::to_string(r.sectionLine[i]);
            if (out.sections.count(name)) {
                problems.push_back(where + ": [" + name + "] is also at " + out.where[name]);
                continue;
            }
            out.sections[name] = keys;
            out.where[name] = where;
        }
    }
    return true;
}

// A sound section with what it is like: the base's keys, then its own; its own layers
// replace the base's.
CKeys Resolve(const CRecipes& r, const std::string& name, int depth = 0) {
    auto it = r.sections.find(name);
    // The depth limit ends a circle of sections that are like each other. An unknown name gives no
    // keys.
    if (it == r.sections.end() || depth > 8) return {};
    std::string like = Get(it->second, "like");
    CKeys keys = like.empty() ? CKeys{} : Resolve(r, like, depth + 1);
    bool ownLayers = false;
    for (const auto& [k, v] : it->second) ownLayers |= k == "layer";
    // Base layers are dropped before the own keys are added; otherwise the sound would play both
    // sets.
    if (ownLayers)
        keys.erase(std::remove_if(keys.begin(), keys.end(),
                                  [](const auto& kv) { return kv.first == "layer"; }),
                   keys.end());
    // Appended last so that Get finds them first in rank. "like" is left out, as its effect is
    // already folded in.
    for (const auto& kv : it->second)
        if (kv.first != "like") keys.push_back(kv);
    return keys;
}

// Built from resolved keys for the cache key, so a change in a base section also remakes the
// sounds that are like it.
std::string KeysText(const CKeys& k) {
    std::string s;
    for (const auto& [a, b] : k) s += a + "=" + b + "\n";
    return s;
}

}  // namespace

// The name seeds both the noise and the dither, so a renamed file sounds slightly different. On
// failure wav is left as it was.
bool MakeSound(const CKeys& keys, const std::string& name, int rate, const std::string& tmp,
               std::string& wav, std::string* why) {
    CSignal s;
    if (!RenderSound(keys, name, rate, tmp, s, why)) return false;
    wav = EncodeWav8(To8Bit(s, Hash64(name)), rate);
    return true;
}

bool MakeTrack(const std::string& abc, const std::string& name, double gainDb,
               const std::string& tmp, std::string& wav, std::string* why) {
    CSignal s;
    double secs = 0;
    if (!RenderTrack(abc, tmp, gainDb, s, secs, why)) return false;
    wav = EncodeWav8(To8Bit(s, Hash64(name)), kMusicRate);
    return true;
}

// The pad byte that keeps the chunk even counts in the RIFF size but not in the data size. Five
// samples give 36 + 5 + 1 = 42, in a file of 50 bytes.
std::string EncodeWav8(const std::vector<unsigned char>& samples, int rate) {
    std::string s = "RIFF";
    PutLe(s, static_cast<std::uint32_t>(36 + samples.size() + (samples.size() & 1)), 4);
    s += "WAVEfmt ";
    PutLe(s, 16, 4);
    PutLe(s, 1, 2);  // PCM
    PutLe(s, 1, 2);  // one channel
    PutLe(s, static_cast<std::uint32_t>(rate), 4);
    PutLe(s, static_cast<std::uint32_t>(rate), 4);  // bytes per second
    PutLe(s, 1, 2);                                 // block alignment
    PutLe(s, 8, 2);
    s += "data";
    PutLe(s, static_cast<std::uint32_t>(samples.size()), 4);
    s.append(samples.begin(), samples.end());
    // 128 is silence in unsigned 8-bit sound.
    if (samples.size() & 1) s.push_back(static_cast<char>(128));
    return s;
}

// Steps from chunk to chunk and stops at the first data chunk, which needs the format before it.
// Unknown chunks are skipped. After a failure out may be partly filled.
bool DecodeWav(const std::string& b, CWavInfo& out, std::string* why) {
    auto fail = [&](const char* w) {
        if (why) *why = w;
        return false;
    };
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        return fail("not a RIFF WAVE file");
    bool format = false;
    for (size_t pos = 12; pos + 8 <= b.size();) {
        size_t size = GetLe(b, pos + 4, 4), body = pos + 8;
        // espeak-ng writes its data chunk's size as "to the end" while it streams.
        if (b.compare(pos, 4, "data") == 0) {
            if (!format) return fail("the data chunk comes before the format");
            // Limited to the bytes present, so a declared size larger than the file yields the
            // rest of the file.
            size = std::min(size, b.size() - body);
            out.data = b.substr(body, size);
            return true;
        }
        // Compared by subtraction, which cannot go below zero because the loop condition puts body
        // inside the file.
        if (size > b.size() - body) return fail("a chunk runs past the end of the file");
        if (b.compare(pos, 4, "fmt ") == 0) {
            if (size < 16) return fail("the format chunk is short");
            out.format = static_cast<int>(GetLe(b, body, 2));
            out.channels = static_cast<int>(GetLe(b, body + 2, 2));
            out.rate = static_cast<int>(GetLe(b, body + 4, 4));
            out.bits = static_cast<int>(GetLe(b, body + 14, 2));
            format = true;
        }
        // Chunks start at even offsets, so an odd size is followed by a byte that belongs to
        // neither chunk.
        pos = body + size + (size & 1);
    }
    return fail("no data chunk");
}

// Returns an empty string if the file fits, otherwise the end of a sentence for the caller to put
// after the file's name. A rate of 0 accepts any rate.
std::string CheckSoundFile(const std::string& path, int rate, bool music) {
    std::string bytes;
    if (!ReadFile(path, bytes)) return "is missing";
    CWavInfo w;
    std::string why;
    if (!DecodeWav(bytes, w, &why)) return why;
    if (w.format != 1 || w.channels != 1 || w.bits != 8)
        return "is not 8-bit mono PCM (" + std::to_string(w.bits) + " bits, " +
               std::to_string(w.channels) + " channels, format " + std::to_string(w.format) + ")";
    if (rate && w.rate != rate)
        return "is made for " + std::to_string(w.rate) + " Hz, played at " + std::to_string(rate);
    if (w.data.empty()) return "holds no sound";
    // With one byte per sample, the data size over the rate is the length in seconds.
    double secs = static_cast<double>(w.data.size()) / std::max(1, w.rate);
    if (music && (secs < 60 || secs > 120))
        return "lasts " + std::to_string(static_cast<int>(secs)) + " s, not 60 to 120";
    return {};
}

// Problems are gathered rather than thrown. Those found while planning stop the build before
// anything is rendered; those from rendering or writing cost only the file concerned.
CAudioResult BuildAudio(const std::string& contentDir, const std::string& out,
                        const std::string& cacheDir, int jobs, const CWorld& world,
                        const std::vector<CCatalogueRow>& catalogue) {
    CAudioResult result;
    auto& problems = result.problems;
    CRecipes sounds, tracks;
    if (!LoadRecipes(contentDir + "/sounds", sounds, problems) ||
        !LoadRecipes(contentDir + "/music", tracks, problems))
        return result;

    // Every file the program opens, at its caller's rate: the catalogue's sounds and music,
    // and the files opened by path.
    std::map<std::string, int> soundFiles, musicFiles;  // file -> rate
    std::map<std::string, std::string> byName;
    for (const auto& r : catalogue) byName[r.name] = Normalise(r.file);
    for (const auto& n : NeededNames(world)) {
        if (n.kind == 2 || n.kind == 3) {
            // An entry already names its file; other names go through the catalogue, whose paths
            // lack the ".dat" ending.
            std::string file = n.entry                ? n.name
                               : byName.count(n.name) ? byName[n.name] + ".dat"
                                                      : "";
            if (file.empty()) continue;  // --verify reports the missing catalogue row
            (n.kind == 2 ? soundFiles : musicFiles)[file] = n.rate;
        }
    }

    std::vector<CJob> list;
    // The shouts and the calls of the new-game screen are spoken; everything else is a
    // recipe of its own.
    // [voices]: per voice type "variant pitch speed" of espeak-ng.
    auto speakLayer = [&](const std::string& words, int type) {
        // A missing [voices] section or type falls back to the default text, and a text with fewer
        // than three values keeps the defaults for the rest.
        std::string v = Get(sounds.sections["voices"], std::to_string(type), "yue 50 170");
        std::istringstream in(v);
        std::string variant = "yue", pitch = "50", speed = "170";
        in >> variant >> pitch >> speed;
        // The result is parsed again by ParseLayer, so the words must hold no spaces.
        return "speak " + words + " voice " + variant + " pitch " + pitch + " speed " + speed +
               " at 0.02";
    };
    // A key of [shouts] may list several numbers, and each of them gets the same words.
    std::map<int, std::string> shoutWords;
    if (auto it = sounds.sections.find("shouts"); it != sounds.sections.end())
        for (const auto& [numbers, words] : it->second)
            for (double n : ParseNumbers(numbers)) shoutWords[static_cast<int>(n)] = words;
    // Columns are read from 4 down to 0, so within one technique the lowest column that names a
    // shout wins; a later technique overrides an earlier one.
    std::map<int, int> shoutType;  // the voice type of the column that names a shout
    for (const auto& t : world.techniques)
        for (int v = 4; v >= 0; --v)
            if (t.voices[v] > 0) shoutType[t.voices[v]] = v;
    // Shared by the spoken files: each copies these keys and adds its own words. If the section is
    // absent the copy is empty and the speech plays with default settings.
    const CKeys shape = Resolve(sounds, "shout");
    const CKeys call = Resolve(sounds, "call");

    for (const auto& [file, rate] : soundFiles) {
        std::string stem = file.substr(0, file.size() - 4);
        CKeys keys;
        if (stem.rfind("06/", 0) == 0) {
            // Reads the number after the folder: "06/012" is shout 12.
            int n = std::atoi(stem.c_str() + 3);
            if (!shoutWords.count(n)) {
                problems.push_back(contentDir + "/sounds: no words for shout " + std::to_string(n) +
                                   " in [shouts]");
                continue;
            }
            keys = shape;
            // Added to the layers of the shared section, not in place of them, so those sound
            // together with the voice.
            keys.push_back(
                {"layer", speakLayer(shoutWords[n], shoutType.count(n) ? shoutType[n] : 0)});
        } else if (stem.rfind("02/", 0) == 0) {
            int id = std::atoi(stem.c_str() + 3);
            std::string name = "?";
            // Stays 1 unless the country has an owner whose ruler has a voice from 0 to 4.
            int type = 1;
            for (const auto& c : world.countries)
                if (c.id == id) {
                    name = c.name;
                    const CFactionInfo* f = world.Faction(c.owner);
                    const CWarriorInfo* w = f ? world.Warrior(f->ruler) : nullptr;
                    if (w && w->voice >= 0 && w->voice <= 4) type = w->voice;
                }
            std::string words = Get(call, "words", "%s");
            // Only the first %s is replaced; words without one are spoken as they stand.
            if (size_t p = words.find("%s"); p != std::string::npos) words.replace(p, 2, name);
            keys = call;
            keys.push_back({"layer", speakLayer(words, type)});
        } else {
            if (!sounds.sections.count(stem)) {
                problems.push_back(contentDir + "/sounds: no recipe [" + stem + "] for " + file);
                continue;
            }
            keys = Resolve(sounds, stem);
        }
        CJob j;
        j.file = "05/" + file;
        // Spoken files have no section of their own, so their errors point to the shared one.
        j.where = stem.rfind("06/", 0) == 0 || stem.rfind("02/", 0) == 0
                      ? sounds.where[stem.rfind("06/", 0) == 0 ? "shouts" : "call"]
                      : sounds.where[stem];
        j.rate = rate;
        // Whatever can change the bytes has to be in this text, the file name included since it
        // seeds the noise. Anything left out would let an old cached file be used.
        j.source = std::string(kAudioVersion) + "|sound|" + file + "|" + std::to_string(rate) +
                   "|" + KeysText(keys);
        // Captured by value, because the job runs after this loop's variables are gone.
        j.make = [keys, file = file, rate = rate](const std::string& tmp, std::string& bytes,
                                                  std::string* why) {
            return MakeSound(keys, file, rate, tmp, bytes, why);
        };
        list.push_back(std::move(j));
    }
    for (const auto& [file, rate] : musicFiles) {
        std::string stem = file.substr(0, file.size() - 4);
        auto it = tracks.sections.find(stem);
        if (it == tracks.sections.end()) {
            problems.push_back(contentDir + "/music: no track [" + stem + "] for " + file);
            continue;
        }
        std::string source = Get(it->second, "source"), abc;
        if (source.empty() || !ReadFile(contentDir + "/music/" + source, abc)) {
            problems.push_back(tracks.where[stem] + ": the source '" + source + "' cannot be read");
            continue;
        }
        // A track may play its composition at another tempo.
        if (std::string q = Get(it->second, "tempo"); !q.empty()) {
            // Searches with the line break in front, so "Q:" inside another line does not match.
            size_t p = abc.find("\nQ:");
            if (p == std::string::npos) {
                problems.push_back(tracks.where[stem] + ": " + source + " has no Q: line");
                continue;
            }
            // Replaces the line's text and leaves the line breaks on both sides. If it is the last
            // line and has none, npos makes the replacement run to the end of the text.
            size_t e = abc.find('\n', p + 1);
            abc.replace(p + 1, e - p - 1, "Q:1/4=" + q);
        }
        double gain = std::atof(Get(it->second, "gain", "0").c_str());
        CJob j;
        j.file = "03/" + file;
        j.where = tracks.where[stem];
        j.rate = rate;
        j.cost = 1000;
        // abc is the text after the tempo change, so a new tempo makes a new cache entry.
        j.source = std::string(kAudioVersion) + "|music|" + file + "|" + std::to_string(rate) +
                   "|" + std::to_string(gain) + "|" + abc;
        j.make = [abc, file = file, gain](const std::string& tmp, std::string& bytes,
                                          std::string* why) {
            return MakeTrack(abc, file, gain, tmp, bytes, why);
        };
        list.push_back(std::move(j));
    }
    // Leaving here also skips the clean-up at the end, which would take the cached files of the
    // missing jobs for stale ones.
    if (!problems.empty()) return result;

    // The slow tracks start first.
    std::stable_sort(list.begin(), list.end(),
                     [](const CJob& a, const CJob& b) { return a.cost > b.cost; });
    const std::string cache = cacheDir + "/audio";
    MakeDirs(cache + "/tmp");
    // One slot per job, sized beforehand, so workers can fill their own without the lock.
    std::vector<std::string> bytes(list.size());
    std::mutex lock;
    std::atomic<int> made{0};
    Parallel(list.size(), jobs, [&](size_t i) {
        const CJob& j = list[i];
        std::string key = Hex64(Hash64(j.source));
        std::string cached = cache + "/" + key + ".wav";
        // A cached file is used as it is and does not count as made.
        if (ReadFile(cached, bytes[i])) return;
        // The key in the path gives concurrent jobs separate folders, which the fixed file names
        // inside them rely on.
        std::string tmp = cache + "/tmp/" + key, why;
        MakeDirs(tmp);
        bool ok = j.make(tmp, bytes[i], &why);
        std::filesystem::remove_all(tmp);
        // Taken after the slow work, so rendering runs in parallel and only the shared problem
        // list and the cache write wait for each other.
        std::lock_guard<std::mutex> g(lock);
        if (!ok) {
            problems.push_back(j.where + ": " + j.file + ": " + why);
            // An empty slot tells the loop below to write nothing, so an existing output file
            // stays as it was.
            bytes[i].clear();
            return;
        }
        ++made;
        // Failing to store the cache copy is reported, but the bytes are still written to the
        // output.
        if (!WriteFileIfChanged(cached, bytes[i])) problems.push_back("cannot write " + cached);
    });
    std::set<std::string> live;
    for (size_t i = 0; i < list.size(); ++i) {
        // Entered even for jobs that failed, so live names the whole current plan.
        live.insert(Hex64(Hash64(list[i].source)) + ".wav");
        if (bytes[i].empty()) continue;
        std::string path = out + "/" + list[i].file;
        MakeDirs(std::filesystem::path(path).parent_path().string());
        if (!WriteFileIfChanged(path, bytes[i])) problems.push_back("cannot write " + path);
        (list[i].file.rfind("03/", 0) == 0 ? result.tracks : result.sounds)++;
    }
    // Cached files that no current job names, from changed or removed recipes, are deleted, so the
    // cache does not grow with each edit.
    for (const auto& f : ListFiles(cache))
        if (!live.count(f)) std::filesystem::remove(cache + "/" + f);
    result.made = made.load();
    // Workers report in whatever order they finish; sorting makes the list the same from run to
    // run.
    std::sort(problems.begin(), problems.end());
    return result;
}

}  // namespace content
