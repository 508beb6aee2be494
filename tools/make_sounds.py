"""Synthesises the five sound effects and encodes them as 44.1 kHz MP3 with lame.

Each sound is made from sine partials, noise with a fixed seed and simple envelopes, scaled to a
peak well under full scale so the MP3 decoder never clips.
"""
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

RATE = 44100
SEED = 44100


def t_axis(seconds):
    return np.arange(int(round(seconds * RATE))) / RATE


def env_exp(t, decay):
    return np.exp(-t / decay)


def fade(x, in_s=0.004, out_s=0.01):
    n_in, n_out = int(in_s * RATE), int(out_s * RATE)
    x = x.copy()
    if n_in:
        x[:n_in] *= np.linspace(0, 1, n_in)
    if n_out:
        x[-n_out:] *= np.linspace(1, 0, n_out)
    return x


def lowpass(x, cutoff):
    """One-pole low-pass, run twice for a gentler slope."""
    a = np.exp(-2 * np.pi * cutoff / RATE)
    for _ in range(2):
        y = np.empty_like(x)
        acc = 0.0
        for i, v in enumerate(x):
            acc = (1 - a) * v + a * acc
            y[i] = acc
        x = y
    return x


def keyin(rng):
    """A soft key click: a short tick and a damped knock, 24 ms in all.

    Kept this short because the MP3 frames and the encoder delay add some 30 ms around it."""
    t = t_axis(0.024)
    noise = lowpass(rng.normal(0, 1, t.size), 3500) * env_exp(t, 0.0025)
    tick = np.sin(2 * np.pi * 2300 * t) * env_exp(t, 0.004)
    knock = np.sin(2 * np.pi * 190 * t) * env_exp(t, 0.008)
    return fade(0.9 * noise + 0.45 * tick + 0.6 * knock, 0.0005, 0.006), 0.45


def bell(t, freq, decay):
    return (np.sin(2 * np.pi * freq * t) + 0.35 * np.sin(2 * np.pi * 2 * freq * t) * env_exp(t, decay / 2)
            + 0.12 * np.sin(2 * np.pi * 3.01 * freq * t) * env_exp(t, decay / 3)) * env_exp(t, decay)


def correct(rng):
    """A bright rising chime: three bell notes climbing a major arpeggio."""
    total = t_axis(0.62)
    out = np.zeros(total.size)
    for k, (start, freq) in enumerate([(0.0, 1046.5), (0.07, 1318.5), (0.14, 1568.0)]):
        n0 = int(start * RATE)
        t = total[: total.size - n0]
        # a 3 ms strike, so a note starts without a click
        out[n0:] += bell(t, freq, 0.12 + 0.08 * k) * (0.8 + 0.1 * k) * np.minimum(1, t / 0.003)
    return fade(out, 0.001, 0.05), 0.7


def saw(t, freq, top=4000):
    """A band-limited sawtooth."""
    out = np.zeros(t.size)
    k = 1
    while k * freq < top:
        out += np.sin(2 * np.pi * k * freq * t) / k
        k += 1
    return out


def incorrect(rng):
    """A low buzz in two short pulses."""
    total = t_axis(0.44)
    out = np.zeros(total.size)
    for start in (0.0, 0.22):
        n0 = int(start * RATE)
        t = total[: int(0.19 * RATE)]
        tone = saw(t, 98) + 0.7 * saw(t, 103.5)
        env = np.minimum(1, t / 0.006) * np.clip((0.19 - t) / 0.03, 0, 1)
        out[n0:n0 + t.size] += tone * env
    return fade(lowpass(out, 1800), 0.002, 0.02), 0.7


def fall(rng):
    """A falling whistle: a pure tone sliding down over about a second, with a little vibrato."""
    t = t_axis(1.05)
    freq = 1700 * (260 / 1700) ** (t / t[-1])
    freq *= 1 + 0.018 * np.sin(2 * np.pi * 6.5 * t)
    phase = 2 * np.pi * np.cumsum(freq) / RATE
    tone = np.sin(phase) + 0.18 * np.sin(2 * phase)
    breath = lowpass(rng.normal(0, 1, t.size), 2500) * 0.05
    env = np.minimum(1, t / 0.03) * np.clip((t[-1] - t) / 0.25, 0, 1) ** 0.8
    return fade((tone + breath) * env, 0.002, 0.02), 0.7


def brass(t, freq, length):
    """A short brassy note: a sawtooth whose brightness follows its swell."""
    swell = np.minimum(1, t / 0.025) * np.clip((length - t) / 0.04, 0, 1)
    body = saw(t, freq, 6000) * 0.7 + np.sin(2 * np.pi * freq * t) * 0.6
    vibrato = 1 + 0.004 * np.sin(2 * np.pi * 5.5 * t)
    return body * swell * vibrato


def clear(rng):
    """A short fanfare: three quick notes up to a held major chord."""
    total = t_axis(1.35)
    out = np.zeros(total.size)
    notes = [(0.00, 392.0, 0.12), (0.13, 523.25, 0.12), (0.26, 659.25, 0.12)]
    for start, freq, length in notes:
        n0 = int(start * RATE)
        t = total[: int(length * RATE)]
        out[n0:n0 + t.size] += brass(t, freq, length)
    n0 = int(0.40 * RATE)
    t = total[: total.size - n0]
    hold = t[-1]
    for freq, gain in [(523.25, 0.8), (659.25, 0.6), (783.99, 0.6), (1046.5, 0.5)]:
        out[n0:] += brass(t, freq, hold) * gain * env_exp(t, 0.9)
    return fade(lowpass(out, 5000), 0.002, 0.08), 0.7


SOUNDS = {
    "sound_keyin.mp3": keyin,
    "sound_correct.mp3": correct,
    "sound_incorrect.mp3": incorrect,
    "sound_fall.mp3": fall,
    "sound_clear.mp3": clear,
}


def write_wav(path, samples):
    pcm = np.clip(np.round(samples * 32767), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def main(folder):
    os.makedirs(folder, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, make in SOUNDS.items():
            rng = np.random.default_rng(SEED + len(name))
            samples, peak = make(rng)
            samples = samples / np.max(np.abs(samples)) * peak
            wav = os.path.join(tmp, name + ".wav")
            write_wav(wav, samples)
            subprocess.run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", "128", "-q", "2",
                            "--resample", "44.1", wav, os.path.join(folder, name)], check=True)
    print(f"make_sounds: {', '.join(SOUNDS)} in {folder}")


if __name__ == "__main__":
    main(sys.argv[1])
