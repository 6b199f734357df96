#include "BattleTune.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "Rng.h"
#include "SvFilter.h"

namespace varnel::artgen {
namespace {

constexpr double kTau = 6.283185307179586;
constexpr int kRate = BattleTune::kRate;
constexpr int kStep = BattleTune::kStep;
constexpr int kTail = kRate * 2;  // longest ring past the end of the score

// The mix: stereo float frames, a little longer than the loop for the tails.
struct Mix {
  std::vector<double> l, r;
  Mix() : l(BattleTune::kFrames + kTail), r(BattleTune::kFrames + kTail) {}
  void Add(size_t i, double v, double pan) {
    if (i >= l.size()) return;
    l[i] += v * std::cos((pan + 1) * 0.25 * 3.14159265);
    r[i] += v * std::sin((pan + 1) * 0.25 * 3.14159265);
  }
};

double Midi(double note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// A band-limited saw and pulse (polyBLEP) keep the synth from aliasing.
double Blep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

double Saw(double phase, double dt) {
  return 2 * phase - 1 - Blep(phase, dt);
}

double Pulse(double phase, double dt, double duty) {
  double p2 = phase + (1 - duty);
  p2 -= std::floor(p2);
  return (phase < duty ? 1 : -1) + Blep(phase, dt) - Blep(p2, dt);
}

// One chord per bar: the root's pitch class and whether it is minor.
struct Chord {
  int root;  // MIDI note of the root in the third octave
  bool minor;
};

const Chord kAm{57, true}, kF{53, false}, kG{55, false}, kE{52, false}, kDm{50, true}, kBb{58, false};

// The form: intro, A, B, A again with a doubled lead, turnaround.
const Chord kProgression[BattleTune::kBars] = {
    kAm, kAm, kF,  kG,                     // intro
    kAm, kF,  kG,  kE, kAm, kF,  kG,  kE,  // A
    kDm, kAm, kF,  kE, kDm, kAm, kBb, kE,  // B
    kAm, kF,  kG,  kE, kAm, kF,  kG,  kE,  // A'
    kF,  kG,  kAm, kE,                     // turnaround into the intro
};

// Melodies as note:length tokens, lengths in sixteenths, "-" a rest.
const char* kIntroLead = "-:16 -:16 -:8 A4:2 C5:2 F5:2 A5:2 G5:2 -:2 G5:2 -:2 B5:2 D6:2 B5:2 G5:2";
const char* kLeadA =
    "E5:3 A4:1 -:1 A4:1 C5:2 E5:2 D5:2 C5:2 B4:2 "
    "C5:3 F4:1 -:1 F4:1 A4:2 C5:2 F5:4 E5:2 "
    "D5:3 G4:1 -:1 G4:1 B4:2 D5:2 G5:2 F5:2 D5:2 "
    "E5:6 G#4:2 B4:2 E5:2 G#5:4 "
    "A5:3 E5:1 -:1 E5:1 C5:2 A4:2 C5:2 E5:2 A5:2 "
    "G5:2 F5:2 E5:2 F5:2 A5:4 C6:4 "
    "B5:3 G5:1 -:1 G5:1 D5:2 G5:2 F5:2 E5:2 D5:2 "
    "E5:2 F5:2 E5:2 D5:2 B4:4 G#4:4";
const char* kLeadB =
    "F5:4 E5:2 D5:2 A5:6 F5:2 "
    "E5:4 D5:2 C5:2 E5:6 C5:2 "
    "A4:2 C5:2 F5:4 E5:2 F5:2 G5:4 "
    "G#5:8 B5:4 G#5:2 E5:2 "
    "D6:4 C6:2 A5:2 F5:4 A5:4 "
    "C6:4 B5:2 A5:2 E5:4 A5:4 "
    "D6:3 C6:3 A#5:2 F5:4 D5:4 "
    "E5:2 G#5:2 B5:2 E6:6 -:4";
const char* kTurnLead = "A5:4 G5:4 F5:4 E5:4 D5:4 E5:4 F5:4 G5:4 A5:8 E5:4 C5:4 B4:4 E5:4 G#5:4 B5:2 -:2";

struct Note {
  int step, length;
  int midi;  // -1 for a rest
};

std::vector<Note> Parse(const char* score, int firstStep) {
  static const int kPitch[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  std::vector<Note> notes;
  std::istringstream in(score);
  std::string token;
  int step = firstStep;
  while (in >> token) {
    size_t colon = token.find(':');
    int length = std::stoi(token.substr(colon + 1));
    std::string name = token.substr(0, colon);
    if (name != "-") {
      int pitch = kPitch[name[0] - 'A'];
      size_t i = 1;
      if (name[i] == '#') pitch++, i++;
      int octave = std::stoi(name.substr(i));
      notes.push_back({step, length, 12 * (octave + 1) + pitch});
    }
    step += length;
  }
  return notes;
}

// Lead: a pulse and a slightly detuned saw through a low-pass, with a
// delayed vibrato; it glides in from the previous note.
void Lead(Mix& mix, const Note& n, double prevMidi, double gain, double pan, double cutoff, bool saw) {
  const size_t start = static_cast<size_t>(n.step) * kStep;
  const int hold = n.length * kStep, release = kStep;
  SvFilter filter;
  double p1 = 0, p2 = 0;
  for (int i = 0; i < hold + release; ++i) {
    double t = static_cast<double>(i) / kRate;
    double glide = prevMidi > 0 ? (prevMidi - n.midi) * std::exp(-t / 0.012) : 0;
    double vib = t > 0.12 ? 0.22 * std::sin(kTau * 5.6 * (t - 0.12)) * std::min(1.0, (t - 0.12) / 0.15) : 0;
    double f = Midi(n.midi + glide + vib);
    double dt = f / kRate;
    p1 += dt, p1 -= std::floor(p1);
    p2 += dt * 1.004, p2 -= std::floor(p2);
    double osc = saw ? 0.6 * Saw(p1, dt) + 0.5 * Saw(p2, dt * 1.004)
                     : 0.7 * Pulse(p1, dt, 0.3) + 0.35 * Saw(p2, dt * 1.004);
    double env = std::min(1.0, t / 0.006) * (0.75 + 0.25 * std::exp(-t / 0.15));
    if (i >= hold) env *= 1.0 - static_cast<double>(i - hold) / release;
    filter.Set(cutoff * (0.7 + 0.6 * std::exp(-t / 0.2)), kRate, 1.2);
    filter.Run(osc);
    mix.Add(start + i, gain * env * filter.Low(), pan);
  }
}

// Bass: saw plus square an octave down, with a plucky filter envelope.
void Bass(Mix& mix, int step, int length, int midi, double gain) {
  const size_t start = static_cast<size_t>(step) * kStep;
  const int hold = length * kStep - kStep / 4, release = kStep / 3;
  SvFilter filter;
  double p = 0, q = 0;
  double f = Midi(midi);
  for (int i = 0; i < hold + release; ++i) {
    double t = static_cast<double>(i) / kRate;
    double dt = f / kRate;
    p += dt, p -= std::floor(p);
    q += dt / 2, q -= std::floor(q);
    double osc = 0.7 * Saw(p, dt) + 0.45 * Pulse(q, dt / 2, 0.5);
    double env = std::min(1.0, t / 0.003);
    if (i >= hold) env *= 1.0 - static_cast<double>(i - hold) / release;
    filter.Set(260 + 1700 * std::exp(-t / 0.05), kRate, 1.6);
    filter.Run(osc);
    mix.Add(start + i, gain * env * filter.Low(), 0.0);
  }
}

// Arpeggio: a soft, short square blip.
void Blip(Mix& mix, int step, int midi, double gain, double pan) {
  const size_t start = static_cast<size_t>(step) * kStep;
  double p = 0, f = Midi(midi);
  const int length = kStep * 2;
  for (int i = 0; i < length; ++i) {
    double t = static_cast<double>(i) / kRate;
    double dt = f / kRate;
    p += dt, p -= std::floor(p);
    double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.05) * (1.0 - static_cast<double>(i) / length);
    mix.Add(start + i, gain * env * Pulse(p, dt, 0.5), pan);
  }
}

void Kick(Mix& mix, int step, double gain) {
  const size_t start = static_cast<size_t>(step) * kStep;
  double phase = 0;
  for (int i = 0; i < kRate / 4; ++i) {
    double t = static_cast<double>(i) / kRate;
    double f = 48 + 110 * std::exp(-t / 0.025);
    phase += kTau * f / kRate;
    double env = std::exp(-t / 0.11) * std::min(1.0, t / 0.001) * (1 - t * 4);
    double click = std::exp(-t / 0.002) * 0.4;
    mix.Add(start + i, gain * (env * std::sin(phase) + click * std::sin(kTau * 1800 * t)), 0.0);
  }
}

void Snare(Mix& mix, int step, double gain, Rng& rng) {
  const size_t start = static_cast<size_t>(step) * kStep;
  SvFilter filter;
  filter.Set(3800, kRate, 0.8);
  for (int i = 0; i < kRate / 5; ++i) {
    double t = static_cast<double>(i) / kRate;
    filter.Run(rng.Signed());
    double noise = filter.Band() * std::exp(-t / 0.06);
    double tone = std::sin(kTau * (210 - 300 * t) * t) * std::exp(-t / 0.035);
    double env = std::min(1.0, t / 0.0008) * (1 - t * 5);
    mix.Add(start + i, gain * env * (1.3 * noise + 0.7 * tone), 0.1);
  }
}

void Hat(Mix& mix, int step, double gain, double decay, Rng& rng) {
  const size_t start = static_cast<size_t>(step) * kStep;
  SvFilter filter;
  filter.Set(8500, kRate, 0.9);
  const int length = static_cast<int>(kRate * decay * 5);
  for (int i = 0; i < length; ++i) {
    double t = static_cast<double>(i) / kRate;
    filter.Run(rng.Signed());
    double env = std::exp(-t / decay) * (1.0 - static_cast<double>(i) / length);
    mix.Add(start + i, gain * env * filter.High(), 0.35);
  }
}

void Crash(Mix& mix, int step, double gain, Rng& rng) {
  const size_t start = static_cast<size_t>(step) * kStep;
  SvFilter filter;
  filter.Set(6000, kRate, 0.7);
  const int length = kRate * 3 / 2;
  for (int i = 0; i < length; ++i) {
    double t = static_cast<double>(i) / kRate;
    filter.Run(rng.Signed());
    double env = std::exp(-t / 0.45) * std::min(1.0, t / 0.002) * (1.0 - static_cast<double>(i) / length);
    mix.Add(start + i, gain * env * filter.High(), -0.4);
  }
}

// Echo on the lead bus: a ping-pong delay run round the loop until the
// part that wraps past the end has settled, so the echo of the last bar
// sounds at the start of the next pass.
void LoopedEcho(std::vector<double>& l, std::vector<double>& r, size_t n, size_t delay, double feedback) {
  std::vector<double> dryL(l.begin(), l.begin() + n), dryR(r.begin(), r.begin() + n);
  std::vector<double> wetL(n, 0), wetR(n, 0);
  for (int pass = 0; pass < 4; ++pass) {
    for (size_t i = 0; i < n; ++i) {
      size_t j = (i + n - delay) % n;
      // Ping-pong: each repeat crosses to the other side.
      double newL = feedback * (dryR[j] + wetR[j]);
      double newR = feedback * (dryL[j] + wetL[j]);
      wetL[i] = newL;
      wetR[i] = newR;
    }
  }
  for (size_t i = 0; i < n; ++i) l[i] += wetL[i] * 0.6, r[i] += wetR[i] * 0.6;
}

}  // namespace

void BattleTune::Render(std::vector<float>& left, std::vector<float>& right) {
  Mix drums, bass, lead;
  Rng rng(0xBA77E);

  for (int bar = 0; bar < kBars; ++bar) {
    const int s0 = bar * 16;
    const Chord chord = kProgression[bar];
    const bool intro = bar < 4, sectionStart = bar == 4 || bar == 12 || bar == 20 || bar == 28;
    const bool fill = bar == 3 || bar == 11 || bar == 19 || bar == 27 || bar == 31;
    const bool doubleTime = bar >= 20 && bar < 28;

    // Drums: four-on-the-floor with a syncopated kick, backbeat snare,
    // sixteenth hats with accents, fills into each section.
    static const int kKicks[] = {0, 3, 6, 8, 10, 14};
    for (int k : kKicks)
      if (!(intro && bar < 2 && k % 4 != 0)) Kick(drums, s0 + k, k % 4 == 0 ? 1.0 : 0.75);
    if (!(bar < 2)) {
      Snare(drums, s0 + 4, 0.8, rng);
      if (!fill) Snare(drums, s0 + 12, 0.8, rng);
    }
    if (fill) {
      for (int k = 12; k < 16; ++k) Snare(drums, s0 + k, 0.45 + 0.12 * (k - 12), rng);
    }
    for (int k = 0; k < 16; ++k) {
      if (bar < 2 && k % 2) continue;
      bool open = k % 4 == 2;
      Hat(drums, s0 + k, (k % 2 == 0 ? 0.32 : 0.2) * (doubleTime ? 1.15 : 1.0), open ? 0.05 : 0.012, rng);
    }
    if (sectionStart || bar == 0) Crash(drums, s0, 0.5, rng);

    // Bass: driving eighths with octave pops on the chord's root.
    int root = 28 + ((chord.root - 28) % 12);
    static const int kBassStep[] = {0, 2, 3, 4, 6, 7, 8, 10, 11, 12, 14};
    static const int kBassLen[] = {2, 1, 1, 2, 1, 1, 2, 1, 1, 2, 2};
    static const int kBassOff[] = {0, 0, 12, 0, 0, 12, 0, 0, 12, 7, 12};
    for (int k = 0; k < 11; ++k) Bass(bass, s0 + kBassStep[k], kBassLen[k], root + kBassOff[k], 0.42);

    // Arpeggio over the chord, up and down, outside the doubled A.
    if (!doubleTime) {
      int third = chord.minor ? 3 : 4;
      const int tones[] = {0, third, 7, 12, 7 + 12, 12, 7, third};
      for (int k = 0; k < 16; ++k)
        Blip(lead, s0 + k, chord.root + 12 + tones[k % 8], bar < 4 ? 0.07 : 0.055, k % 2 ? 0.5 : -0.2);
    }
  }

  // Lead lines of every section.
  struct Part {
    const char* score;
    int firstBar;
    bool doubled;
  };
  const Part parts[] = {{kIntroLead, 0, false},
                        {kLeadA, 4, false},
                        {kLeadB, 12, false},
                        {kLeadA, 20, true},
                        {kTurnLead, 28, false}};
  for (const Part& part : parts) {
    std::vector<Note> notes = Parse(part.score, part.firstBar * 16);
    double prev = -1;
    for (size_t i = 0; i < notes.size(); ++i) {
      const Note& n = notes[i];
      bool joined = i > 0 && notes[i - 1].step + notes[i - 1].length == n.step;
      Lead(lead, n, joined ? prev : -1, 0.2, -0.1, 3200, false);
      if (part.doubled)
        Lead(lead, Note{n.step, n.length, n.midi - 12}, joined ? prev - 12 : -1, 0.13, 0.3, 2200, true);
      prev = n.midi;
    }
  }

  // Fold everything that rang past the last bar back onto the start.
  const size_t n = kFrames;
  for (Mix* m : {&drums, &bass, &lead})
    for (size_t i = 0; i < static_cast<size_t>(kTail); ++i) {
      m->l[i] += m->l[n + i];
      m->r[i] += m->r[n + i];
    }
  LoopedEcho(lead.l, lead.r, n, 3 * kStep, 0.32);

  left.assign(n, 0);
  right.assign(n, 0);
  double peak = 1e-9;
  std::vector<double> l(n), r(n);
  for (size_t i = 0; i < n; ++i) {
    l[i] = 0.9 * drums.l[i] + 0.85 * bass.l[i] + lead.l[i];
    r[i] = 0.9 * drums.r[i] + 0.85 * bass.r[i] + lead.r[i];
    peak = std::max({peak, std::fabs(l[i]), std::fabs(r[i])});
  }
  // Head-room for the encoder, which can overshoot a little.
  const double gain = 0.85 / peak;
  for (size_t i = 0; i < n; ++i) {
    left[i] = static_cast<float>(l[i] * gain);
    right[i] = static_cast<float>(r[i] * gain);
  }
}

}  // namespace varnel::artgen
