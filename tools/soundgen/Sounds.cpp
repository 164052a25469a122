#include "Sounds.h"

#include <array>
#include <cmath>
#include <numbers>

namespace parlovox::soundgen {
namespace {

/// The frequency of a note, in semitones from A4.
double Note(int semitones) {
    return 440.0 * std::pow(2.0, semitones / 12.0);
}

/// A short sine note with a soft attack and a ringing tail.
Signal Chime(double seconds, double hertz, double decay) {
    Signal s = Tone(seconds, Line(hertz, hertz));
    Signal octave = Tone(seconds, Line(2 * hertz, 2 * hertz));
    Mix(s, octave, 0, 0.25);
    Strike(s, 0.004, decay);
    return s;
}

/// A burst of filtered noise: clicks, thumps, hisses.
Signal Burst(double seconds, double hertz, double q, double decay, std::uint32_t seed) {
    Rng rng(seed);
    Signal s = Noise(seconds, rng);
    BandPass(s, Line(hertz, hertz), q);
    Strike(s, 0.001, decay);
    return s;
}

/// A short syllable: an aspirated onset then a vowel.
Signal Syllable(double seconds, double pitch, double fall, Vowel vowel, std::uint32_t seed) {
    Signal s;
    Rng rng(seed);
    Signal h = Noise(0.05, rng);
    BandPass(h, Line(1200, 1200), 1.0);
    Fade(h, 0.01, 0.03);
    Mix(s, h, 0, 0.25);
    Mix(s,
        Voice({.seconds = seconds,
               .pitch = Line(pitch, pitch * fall),
               .from = vowel,
               .to = vowel,
               .breath = 0.25,
               .attack = 0.015,
               .release = 0.04,
               .seed = seed}),
        0.03);
    return s;
}

Signal Laugh() {
    Signal s;
    for (int i = 0; i < 5; ++i)
        Mix(s, Syllable(0.11, 280.0 - 15 * i, 0.85, Vowel::A, 10 + i), 0.17 * i);
    return s;
}

Signal EvilLaugh() {
    Signal s;
    Mix(s,
        Voice({.seconds = 0.35,
               .pitch = Bend(95, 120, 105),
               .from = Vowel::M,
               .to = Vowel::A,
               .breath = 0.1,
               .roughness = 0.3,
               .seed = 20}),
        0);
    for (int i = 0; i < 4; ++i)
        Mix(s, Syllable(0.16, 115.0 - 6 * i, 0.8, Vowel::A, 21 + i), 0.4 + 0.26 * i, 1.2);
    return s;
}

Signal Run() {
    Signal s;
    for (int i = 0; i < 8; ++i) {
        Signal step = Burst(0.12, i % 2 ? 180 : 150, 0.8, 0.025, 30 + i);
        Signal grit = Burst(0.05, 2500, 1.0, 0.008, 40 + i);
        Mix(step, grit, 0.003, 0.3);
        Mix(s, step, 0.15 * i + (i % 2 ? 0.01 : 0.0));
    }
    return s;
}

Signal Whistle() {
    // The admiring two-part whistle: a rise, a pause, then a rise and a long fall.
    Signal s;
    Signal up = Tone(0.35, Bend(1100, 2400, 2300, 0.7));
    Fade(up, 0.05, 0.06);
    Signal down = Tone(0.75, Bend(1200, 2500, 1000, 0.35));
    Fade(down, 0.04, 0.15);
    Mix(s, up, 0);
    Mix(s, down, 0.45);
    Rng rng(50);
    Signal breath = Noise(1.2, rng);
    BandPass(breath, Line(2000, 2000), 2.0);
    Mix(s, breath, 0, 0.05);
    return s;
}

Signal Haa() {
    return Voice({.seconds = 0.8,
                  .pitch = Bend(210, 230, 140, 0.2),
                  .from = Vowel::A,
                  .to = Vowel::A,
                  .breath = 0.35,
                  .attack = 0.08,
                  .release = 0.25,
                  .seed = 60});
}

Signal Ohhh() {
    return Voice({.seconds = 1.1,
                  .pitch = Bend(170, 280, 150, 0.35),
                  .from = Vowel::O,
                  .to = Vowel::U,
                  .breath = 0.15,
                  .attack = 0.05,
                  .release = 0.3,
                  .seed = 70});
}

Signal Slap() {
    Signal s = Burst(0.25, 2000, 0.5, 0.03, 80);
    Signal thud = Tone(0.25, Line(220, 120));
    Strike(thud, 0.001, 0.04);
    Mix(s, thud, 0, 0.6);
    return s;
}

Signal Sniff() {
    Signal s;
    for (int i = 0; i < 2; ++i) {
        Rng rng(90 + i);
        Signal in = Noise(0.16, rng);
        BandPass(in, Line(2500, 4000), 1.5);
        Shape(in, [](double t) { return t < 0.7 ? t / 0.7 : (1 - t) / 0.3; });
        Mix(s, in, 0.22 * i);
    }
    return s;
}

Signal Sigh() {
    Signal s = Voice({.seconds = 1.3,
                      .pitch = Line(190, 110),
                      .from = Vowel::A,
                      .to = Vowel::O,
                      .breath = 0.75,
                      .attack = 0.15,
                      .release = 0.6,
                      .seed = 100});
    return s;
}

Signal Ting() {
    return Bell(1.0, 1900, 0.35);
}

Signal Yawn() {
    return Voice({.seconds = 1.7,
                  .pitch = Bend(140, 320, 110, 0.35),
                  .from = Vowel::A,
                  .to = Vowel::O,
                  .breath = 0.4,
                  .attack = 0.15,
                  .release = 0.4,
                  .seed = 110});
}

Signal Cry() {
    Signal s;
    for (int i = 0; i < 3; ++i) {
        Mix(s,
            Voice({.seconds = 0.45,
                   .pitch = Bend(420, 470, 330, 0.25),
                   .from = Vowel::E,
                   .to = Vowel::U,
                   .breath = 0.3,
                   .jitter = 0.25,
                   .attack = 0.03,
                   .release = 0.12,
                   .seed = static_cast<std::uint32_t>(120 + i)}),
            0.5 * i);
    }
    return s;
}

Signal Chock() {
    // A shocked sting: a loud dissonant brass stab over a low hit.
    Signal s;
    for (const int note : {-21, -15, -9, -2, 3}) {
        Signal voice = Tone(0.9, Line(Note(note), Note(note) * 0.99), Wave::Saw);
        Mix(s, voice, 0, 0.3);
    }
    LowPass(s, Line(4000, 900));
    Strike(s, 0.01, 0.35);
    Signal boom = Tone(0.9, Line(90, 45));
    Strike(boom, 0.003, 0.2);
    Mix(s, boom, 0, 0.8);
    return s;
}

Signal Gasp() {
    Signal s = Voice({.seconds = 0.35,
                      .pitch = Line(300, 380),
                      .from = Vowel::A,
                      .to = Vowel::A,
                      .breath = 0.9,
                      .attack = 0.12,
                      .release = 0.01,
                      .seed = 130});
    return s;
}

Signal Angry() {
    return Voice({.seconds = 0.9,
                  .pitch = Bend(80, 95, 70),
                  .from = Vowel::O,
                  .to = Vowel::A,
                  .breath = 0.35,
                  .roughness = 0.9,
                  .jitter = 0.3,
                  .attack = 0.08,
                  .release = 0.2,
                  .seed = 140});
}

Signal Angel() {
    // A choir's "aah" on a major chord, with a harp running up over it.
    Signal s;
    const std::array<int, 4> chord{3, 7, 10, 15};
    for (std::size_t i = 0; i < chord.size(); ++i) {
        const double f = Note(chord[i]);
        Mix(s,
            Voice({.seconds = 1.8,
                   .pitch = [f](double t) { return f * (1 + 0.006 * std::sin(30 * t)); },
                   .from = Vowel::A,
                   .to = Vowel::A,
                   .breath = 0.2,
                   .attack = 0.3,
                   .release = 0.5,
                   .seed = static_cast<std::uint32_t>(150 + i)}),
            0, 0.5);
    }
    for (int i = 0; i < 6; ++i)
        Mix(s, Pluck(0.9, Note(15 + 2 * i + (i > 2 ? 1 : 0)), 160 + i), 0.1 * i, 0.4);
    return s;
}

Signal Beat(double hertz, std::uint32_t seed) {
    Signal b = Tone(0.16, Line(hertz * 1.5, hertz));
    Strike(b, 0.005, 0.04);
    Signal body = Burst(0.16, hertz * 2, 1.0, 0.03, seed);
    Mix(b, body, 0, 0.3);
    LowPass(b, Line(250, 250));
    return b;
}

Signal Heart() {
    Signal s;
    for (int i = 0; i < 2; ++i) {
        Mix(s, Beat(60, 170), 0.7 * i);
        Mix(s, Beat(50, 171), 0.7 * i + 0.18, 0.7);
    }
    return s;
}

Signal BrokenHeart() {
    Signal s;
    Mix(s, Beat(60, 180), 0);
    Mix(s, Beat(50, 181), 0.18, 0.7);
    // The crack, then a sad falling line.
    Signal crack = Burst(0.2, 3000, 0.4, 0.05, 182);
    Mix(s, crack, 0.45, 0.8);
    for (int i = 0; i < 3; ++i) {
        Signal n = Tone(0.35, Line(Note(-3 - 3 * i), Note(-3 - 3 * i) * 0.97), Wave::Triangle);
        Fade(n, 0.02, 0.15);
        Mix(s, n, 0.7 + 0.3 * i, 0.5);
    }
    return s;
}

Signal Hum(double pitch, std::uint32_t seed) {
    return Voice({.seconds = 1.0,
                  .pitch = Bend(pitch, pitch * 1.15, pitch * 0.9, 0.3),
                  .from = Vowel::M,
                  .to = Vowel::M,
                  .breath = 0.08,
                  .attack = 0.08,
                  .release = 0.35,
                  .seed = seed});
}

Signal BoyHug() {
    return Hum(115, 190);
}
Signal GirlHug() {
    return Hum(250, 191);
}

Signal Bubble(double seconds, double from, double to) {
    Signal b = Tone(seconds, Line(from, to));
    Strike(b, 0.003, seconds / 3);
    return b;
}

Signal Drink() {
    Signal s;
    for (int i = 0; i < 5; ++i) {
        Mix(s, Bubble(0.09, 180 + 20 * i, 520 + 30 * i), 0.2 * i);
        Mix(s, Burst(0.08, 350, 2.0, 0.02, 200 + i), 0.2 * i, 0.5);
    }
    return s;
}

Signal Gift() {
    // Ribbon rustle, then a rising jingle that ends on a sparkle.
    Signal s;
    Rng rng(210);
    Signal rustle = Noise(0.25, rng);
    HighPass(rustle, Line(3000, 3000));
    Shape(rustle, [](double t) { return 0.5 + 0.5 * std::sin(60 * t); });
    Fade(rustle, 0.02, 0.05);
    Mix(s, rustle, 0, 0.3);
    const std::array<int, 5> notes{3, 7, 10, 15, 22};
    for (std::size_t i = 0; i < notes.size(); ++i)
        Mix(s, Bell(0.7, Note(notes[i]), 0.2), 0.25 + 0.09 * static_cast<double>(i), 0.5);
    return s;
}

Signal Flower() {
    Signal s;
    const std::array<int, 3> notes{7, 11, 14};
    for (std::size_t i = 0; i < notes.size(); ++i)
        Mix(s, Chime(1.2, Note(notes[i]), 0.35), 0.22 * static_cast<double>(i), 0.5);
    return s;
}

Signal WiltedFlower() {
    Signal s = Tone(
        1.3, [](double t) { return (520 - 260 * t) * (1 + 0.01 * std::sin(35 * t)); },
        Wave::Triangle);
    Fade(s, 0.05, 0.5);
    LowPass(s, Line(2000, 800));
    return s;
}

Signal Yehaa() {
    Signal s;
    Mix(s, Syllable(0.15, 220, 1.1, Vowel::I, 220), 0);
    Mix(s,
        Voice({.seconds = 0.75,
               .pitch = Bend(260, 520, 420, 0.3),
               .from = Vowel::E,
               .to = Vowel::A,
               .breath = 0.2,
               .attack = 0.03,
               .release = 0.25,
               .seed = 221}),
        0.15);
    return s;
}

Signal Boo() {
    Signal s = Burst(0.03, 300, 0.7, 0.01, 230);
    Mix(s,
        Voice({.seconds = 0.9,
               .pitch = Bend(150, 160, 110, 0.2),
               .from = Vowel::U,
               .to = Vowel::U,
               .breath = 0.15,
               .attack = 0.02,
               .release = 0.3,
               .seed = 231}),
        0.01);
    return s;
}

Signal Burp() {
    return Voice({.seconds = 0.55,
                  .pitch = Bend(75, 90, 60),
                  .from = Vowel::O,
                  .to = Vowel::A,
                  .breath = 0.2,
                  .roughness = 0.7,
                  .jitter = 0.6,
                  .attack = 0.01,
                  .release = 0.12,
                  .seed = 240});
}

Signal Birthday() {
    // A party horn, then a cheerful fanfare.
    Signal s;
    Signal horn = Tone(
        0.5, [](double t) { return 480 * (1 + 0.03 * std::sin(70 * t)); }, Wave::Saw);
    LowPass(horn, Line(2500, 2500));
    BandPass(horn, Line(1400, 1400), 0.7);
    Fade(horn, 0.03, 0.08);
    Mix(s, horn, 0, 1.5);
    const std::array<int, 4> notes{3, 7, 10, 15};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        Signal n = Tone(i == 3 ? 0.6 : 0.15, Line(Note(notes[i]), Note(notes[i])), Wave::Square);
        LowPass(n, Line(2000, 2000));
        Fade(n, 0.01, 0.05);
        Mix(s, n, 0.6 + 0.15 * static_cast<double>(i), 0.35);
    }
    return s;
}

Signal Email() {
    Signal s;
    Mix(s, Chime(0.5, Note(19), 0.15), 0);
    Mix(s, Chime(0.7, Note(24), 0.2), 0.14);
    return s;
}

Signal Kiss() {
    // "Mwah": lips pressed, a quick vowel and a smack.
    Signal s = Voice({.seconds = 0.18,
                      .pitch = Line(220, 300),
                      .from = Vowel::U,
                      .to = Vowel::A,
                      .breath = 0.3,
                      .attack = 0.04,
                      .release = 0.05,
                      .seed = 260});
    Mix(s, Burst(0.06, 1600, 2.0, 0.006, 261), 0.18, 2.0);
    Mix(s, Burst(0.05, 900, 2.0, 0.004, 262), 0.19, 1.2);
    return s;
}

Signal Cat() {
    return Voice({.seconds = 0.75,
                  .pitch = Bend(520, 720, 430, 0.35),
                  .from = Vowel::I,
                  .to = Vowel::U,
                  .breath = 0.1,
                  .jitter = 0.05,
                  .attack = 0.05,
                  .release = 0.2,
                  .seed = 270});
}

Signal Dog() {
    Signal s;
    for (int i = 0; i < 2; ++i) {
        Signal bark = Voice({.seconds = 0.17,
                             .pitch = Bend(330, 420, 220, 0.2),
                             .from = Vowel::A,
                             .to = Vowel::O,
                             .breath = 0.35,
                             .roughness = 0.4,
                             .jitter = 0.2,
                             .attack = 0.005,
                             .release = 0.05,
                             .seed = static_cast<std::uint32_t>(280 + i)});
        Mix(s, bark, 0.3 * i);
    }
    return s;
}

Signal Coffee() {
    // A pour that rises in pitch as the cup fills, with bubbles.
    Rng rng(290);
    Signal s = Noise(1.5, rng);
    BandPass(s, Line(500, 1300), 4.0);
    Shape(s, [](double t) { return 0.8 + 0.2 * std::sin(90 * t); });
    Fade(s, 0.08, 0.2);
    for (int i = 0; i < 10; ++i)
        Mix(s, Bubble(0.05, 500 + 60 * i, 900 + 80 * i), 0.1 + 0.12 * i, 0.15);
    return s;
}

Signal Ring() {
    // A bell telephone: two bursts of a fast hammer on two bells.
    Signal s;
    for (int burst = 0; burst < 2; ++burst) {
        for (int k = 0; k < 12; ++k) {
            Mix(s, Bell(0.08, k % 2 ? 1250 : 1050, 0.05), 0.7 * burst + 0.04 * k, 0.5);
        }
    }
    return s;
}

Signal Camera() {
    Signal s = Burst(0.06, 4000, 0.8, 0.006, 300);
    Mix(s, Burst(0.06, 2500, 1.2, 0.004, 301), 0.005, 0.6);
    Mix(s, Burst(0.06, 3500, 0.8, 0.008, 302), 0.11);
    Rng rng(303);
    Signal whir = Noise(0.3, rng);
    BandPass(whir, Line(1500, 2200), 6.0);
    Fade(whir, 0.05, 0.1);
    Mix(s, whir, 0.16, 0.25);
    return s;
}

Signal Snore() {
    Signal s = Voice({.seconds = 1.3,
                      .pitch = Line(55, 65),
                      .from = Vowel::O,
                      .to = Vowel::A,
                      .breath = 0.5,
                      .roughness = 1.0,
                      .jitter = 0.4,
                      .attack = 0.4,
                      .release = 0.3,
                      .seed = 310});
    Rng rng(311);
    Signal out = Noise(0.6, rng);
    LowPass(out, Line(900, 600));
    Fade(out, 0.2, 0.3);
    Mix(s, out, 1.3, 0.3);
    return s;
}

Signal Msn() {
    // The chat program's own short chime: a quick rising three-note figure.
    Signal s;
    const std::array<int, 3> notes{12, 16, 19};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double f = Note(notes[i]);
        // A sine with a soft third harmonic: round like a triangle, without its aliasing.
        Signal n = Tone(0.45, [f](double t) { return f * (1 + 0.004 * std::sin(40 * t)); });
        Mix(n, Tone(0.45, [f](double t) { return 3 * f * (1 + 0.004 * std::sin(40 * t)); }), 0,
            0.15);
        Strike(n, 0.006, 0.12);
        Mix(s, n, 0.08 * static_cast<double>(i), 0.6);
    }
    return s;
}

Signal Clock() {
    Signal s;
    for (int i = 0; i < 4; ++i)
        Mix(s, Burst(0.06, i % 2 ? 2000 : 3200, 8.0, 0.006, 320 + i), 0.45 * i);
    return s;
}

Signal Star() {
    Signal s;
    Rng rng(330);
    for (int i = 0; i < 12; ++i) {
        const double f = 2500 + 1500 * (0.5 + 0.5 * rng.Next());
        Mix(s, Chime(0.3, f, 0.05), 0.06 * i, 0.3 + 0.02 * i);
    }
    return s;
}

Signal Light() {
    Signal s = Burst(0.03, 2500, 1.0, 0.003, 340);
    Mix(s, Chime(0.6, 2400, 0.15), 0.04, 0.5);
    return s;
}

Signal Bat() {
    Signal s;
    // Wing beats, then squeaks.
    for (int i = 0; i < 4; ++i)
        Mix(s, Burst(0.1, 500, 0.8, 0.03, 350 + i), 0.09 * i, 0.7);
    for (int i = 0; i < 3; ++i) {
        Signal chirp = Tone(0.06, Line(6000, 3500));
        Fade(chirp, 0.005, 0.02);
        Mix(s, chirp, 0.4 + 0.1 * i, 0.5);
    }
    return s;
}

Signal MusicNote() {
    Signal s;
    const std::array<int, 4> notes{3, 7, 10, 15};
    for (std::size_t i = 0; i < notes.size(); ++i)
        Mix(s, Pluck(0.8, Note(notes[i]), 360 + static_cast<std::uint32_t>(i)),
            0.18 * static_cast<double>(i));
    return s;
}

Signal Devil() {
    // A low rumble and a sinister tritone in the brass.
    Signal s;
    for (const int note : {-33, -27}) {
        Signal v = Tone(1.5, Line(Note(note), Note(note)), Wave::Saw);
        LowPass(v, Line(400, 1200));
        Fade(v, 0.2, 0.4);
        Mix(s, v, 0, 0.5);
    }
    Rng rng(370);
    Signal rumble = Noise(1.5, rng);
    LowPass(rumble, Line(120, 120));
    Fade(rumble, 0.1, 0.5);
    Mix(s, rumble, 0, 2.0);
    return s;
}

Signal FilmStrip() {
    // A projector: the film's rattle at twenty-four frames a second over the motor's hum.
    Signal s = Tone(1.5, Line(120, 120), Wave::Triangle);
    LowPass(s, Line(400, 400));
    Fade(s, 0.1, 0.2);
    for (int i = 0; i < 36; ++i)
        Mix(s, Burst(0.02, 1800, 1.5, 0.003, 380 + i), i / 24.0, 2.0);
    return s;
}

constexpr std::array kScheme{
    Recipe{"laugh", Laugh},     Recipe{"run", Run},
    Recipe{"whistle", Whistle}, Recipe{"haa", Haa},
    Recipe{"ohhh", Ohhh},       Recipe{"slap", Slap},
    Recipe{"sniff", Sniff},     Recipe{"sigh", Sigh},
    Recipe{"ting", Ting},       Recipe{"evil-laugh", EvilLaugh},
    Recipe{"yawn", Yawn},       Recipe{"cry", Cry},
    Recipe{"chock", Chock},     Recipe{"gasp", Gasp},
    Recipe{"angry", Angry},     Recipe{"angel", Angel},
    Recipe{"heart", Heart},     Recipe{"broken_heart", BrokenHeart},
    Recipe{"boy_hug", BoyHug},  Recipe{"girl_hug", GirlHug},
    Recipe{"drink", Drink},     Recipe{"gift", Gift},
    Recipe{"flower", Flower},   Recipe{"wilted-flower", WiltedFlower},
    Recipe{"yehaa", Yehaa},     Recipe{"boo", Boo},
    Recipe{"burp", Burp},       Recipe{"birthday", Birthday},
    Recipe{"email", Email},     Recipe{"kiss", Kiss},
    Recipe{"cat", Cat},         Recipe{"dog", Dog},
    Recipe{"coffee", Coffee},   Recipe{"ring", Ring},
    Recipe{"camera", Camera},   Recipe{"snore", Snore},
    Recipe{"MSN", Msn},         Recipe{"clock", Clock},
    Recipe{"star", Star},       Recipe{"light", Light},
    Recipe{"bat", Bat},         Recipe{"music-note", MusicNote},
    Recipe{"devil", Devil},     Recipe{"film_strip", FilmStrip},
};

}  // namespace

std::span<const Recipe> DefaultScheme() {
    return kScheme;
}

}  // namespace parlovox::soundgen
