#!/usr/bin/env bash
# Music and sound effects.
#   content/audio/music/menu.ogg, story.ogg  seamless loops rendered from music/*.abc
#   content/audio/sfx/*.ogg                  effects synthesised with sox
# A tune is rendered three times in a row (abc2midi, then fluidsynth with the General MIDI
# soundfont) and the middle pass is kept: it starts with the ringing of the pass before it,
# just as it does when the loop comes round, so the end leads back into the beginning.
# The last 30 ms are also crossfaded into the lead-in of the kept pass, so the seam is
# click-free even if the synthesiser does not repeat itself exactly.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
work="${NOMVALE_SCRATCH:-/tmp/nomvale-art}/audio"
music="$root/content/audio/music"
sfx="$root/content/audio/sfx"
soundfont=/usr/share/sounds/sf2/FluidR3_GM.sf2
rate=44100
mkdir -p "$work" "$music" "$sfx"

# Seconds of one pass of a tune, from its metre, tempo and bar count.
tune_length() {
  awk '
    /^M:/ { split(substr($0, 3), m, "/"); beats = m[1]; unit = m[2] }
    /^Q:/ { q = substr($0, 3); split(q, a, "="); split(a[1], f, "/"); qn = f[1] / f[2]; bpm = a[2] }
    /^[A-Za-z]:/ || /^%/ { next }
    { n += gsub(/\|/, "|") }
    END { printf "%.6f\n", n * (beats / unit) / qn * 60 / bpm }' "$1"
}

render_tune() {
  local name=$1 abc="$here/music/$1.abc"
  local secs samples fade
  secs=$(tune_length "$abc")
  samples=$(awk -v s="$secs" -v r=$rate 'BEGIN { printf "%d", s * r + 0.5 }')
  fade=$((rate * 3 / 100))
  # header once, then the notes three times
  sed '/^%[^%]/d' "$abc" | awk '/^[A-Za-z]:/ || /^%%/ { print; next } { b = b $0 "\n" } END { printf "%s%s%s", b, b, b }' \
    > "$work/$name.x3.abc"
  abc2midi "$work/$name.x3.abc" -o "$work/$name.mid" -silent >/dev/null
  fluidsynth -ni -q -g 0.6 -r $rate -F "$work/$name.x3.wav" "$soundfont" "$work/$name.mid" >/dev/null 2>&1
  # the middle pass, less its last 30 ms ...
  sox "$work/$name.x3.wav" "$work/$name.body.wav" trim "${samples}s" "$((samples - fade))s"
  # ... which are crossfaded with the 30 ms that lead into the middle pass
  sox "$work/$name.x3.wav" "$work/$name.out.wav" trim "$((2 * samples - fade))s" "${fade}s" fade t 0 "${fade}s" "${fade}s"
  sox "$work/$name.x3.wav" "$work/$name.in.wav" trim "$((samples - fade))s" "${fade}s" fade t "${fade}s"
  sox -m "$work/$name.out.wav" "$work/$name.in.wav" "$work/$name.seam.wav"
  sox "$work/$name.body.wav" "$work/$name.seam.wav" "$work/$name.loop.wav"
  sox "$work/$name.loop.wav" -C 4 "$music/$name.ogg" gain -n -3
  echo "music: $name.ogg, $secs s ($samples samples)"
}

# Effects: each is made from a few synthesised layers mixed together, normalised to -6 dBFS
# (or to $level dBFS when set: the answers to taps stay under the narration).
effect() {
  local name=$1; shift
  sox "$@" -r $rate -c 1 "$work/$name.wav"
  sox "$work/$name.wav" -r $rate -C 4 "$sfx/$name.ogg" gain -n "${level:--6}"
  echo "sfx: $name.ogg"
}

sfx_splash() {
  local w=$work
  # the body of water thrown up: pink noise, bright at first and settling down
  sox -n -r $rate -c 1 "$w/splash_wash.wav" synth 0.75 pinknoise fade q 0.01 0.75 0.6 \
    highpass 250 lowpass 3200 gain -4
  sox -n -r $rate -c 1 "$w/splash_hit.wav" synth 0.18 brownnoise fade q 0.004 0.18 0.16 lowpass 1200 gain -3
  # the plop and a few bubbles rising
  sox -n -r $rate -c 1 "$w/splash_plop.wav" synth 0.12 sine 520-170 fade q 0.003 0.12 0.09 gain -3
  sox -n -r $rate -c 1 "$w/splash_b1.wav" synth 0.05 sine 700-1300 fade q 0.003 0.05 0.03 pad 0.22 gain -12
  sox -n -r $rate -c 1 "$w/splash_b2.wav" synth 0.05 sine 900-1600 fade q 0.003 0.05 0.03 pad 0.34 gain -14
  sox -n -r $rate -c 1 "$w/splash_b3.wav" synth 0.04 sine 800-1500 fade q 0.003 0.04 0.03 pad 0.46 gain -16
  effect splash -m "$w/splash_wash.wav" "$w/splash_hit.wav" "$w/splash_plop.wav" \
    "$w/splash_b1.wav" "$w/splash_b2.wav" "$w/splash_b3.wav"
}

sfx_crunch() {
  local w=$work i=0
  local parts=()
  # four bites, each a short crackle of filtered noise, a little different and softer each time
  for tone in "2200 0.07 0" "1700 0.06 -2" "2500 0.055 -4" "1900 0.05 -6"; do
    set -- $tone
    sox -n -r $rate -c 1 "$w/crunch_$i.wav" synth "$2" whitenoise tremolo 90 60 \
      fade q 0.002 "$2" 0.04 bandpass "$1" 1.2q lowpass 5000 gain "$3"
    sox -n -r $rate -c 1 "$w/crunch_gap_$i.wav" trim 0 0.065
    parts+=("$w/crunch_$i.wav" "$w/crunch_gap_$i.wav")
    i=$((i + 1))
  done
  effect crunch "${parts[@]}"
}

sfx_click() {
  local w=$work
  sox -n -r $rate -c 1 "$w/click_tick.wav" synth 0.035 sine 1600 fade q 0.001 0.035 0.032 lowpass 4000
  sox -n -r $rate -c 1 "$w/click_body.wav" synth 0.05 sine 420-260 fade q 0.001 0.05 0.045 gain -4
  effect click -m "$w/click_tick.wav" "$w/click_body.wav"
}

sfx_beep() {
  local w=$work
  # a friendly two-note chime, rising a fifth
  sox -n -r $rate -c 2 "$w/beep_1.wav" synth 0.16 sine 880 sine 1760 fade q 0.004 0.16 0.12 remix - gain -3
  sox -n -r $rate -c 2 "$w/beep_2.wav" synth 0.32 sine 1320 sine 2640 fade q 0.004 0.32 0.28 remix - pad 0.11 gain -4
  effect beep -m "$w/beep_1.wav" "$w/beep_2.wav"
}

sfx_refuse() {
  local w=$work
  # a soft "uh-oh": a short note and a longer one a fourth lower, sinking a little
  sox -n -r $rate -c 1 "$w/refuse_1.wav" synth 0.14 triangle 523 fade q 0.004 0.14 0.08 gain -3
  sox -n -r $rate -c 1 "$w/refuse_2.wav" synth 0.26 triangle 392-370 fade q 0.004 0.26 0.2 pad 0.15 gain -4
  effect refuse -m "$w/refuse_1.wav" "$w/refuse_2.wav"
}

sfx_giggle() {
  local w=$work i=0
  local parts=()
  # a hippo's giggle, "hee-hee-hee-hee": short voiced syllables, each sliding down a little
  # and a little lower than the one before, a buzzy tone shaped into an "ee" by two formants
  for s in "660-560 0.11 0" "620-520 0.10 -1" "590-500 0.10 -2" "560-440 0.16 -3"; do
    set -- $s
    sox -n -r $rate -c 1 "$w/giggle_src_$i.wav" synth "$2" sawtooth "$1" \
      fade q 0.012 "$2" 0.05 gain "$3"
    sox "$w/giggle_src_$i.wav" "$w/giggle_f1_$i.wav" bandpass 420 2q gain 4
    sox "$w/giggle_src_$i.wav" "$w/giggle_f2_$i.wav" bandpass 2400 3q
    sox -m "$w/giggle_f1_$i.wav" "$w/giggle_f2_$i.wav" "$w/giggle_syl_$i.wav"
    sox -n -r $rate -c 1 "$w/giggle_gap_$i.wav" trim 0 0.05
    parts+=("$w/giggle_syl_$i.wav" "$w/giggle_gap_$i.wav")
    i=$((i + 1))
  done
  sox "${parts[@]}" "$w/giggle_voice.wav" lowpass 5000
  level=-12 effect giggle "$w/giggle_voice.wav"
}

sfx_chime() {
  local w=$work
  # a bright little bell run, three notes up, each ringing on with its overtone
  sox -n -r $rate -c 2 "$w/chime_1.wav" synth 0.9 sine 1568 sine 3136 fade q 0.003 0.9 0.85 remix - gain -4
  sox -n -r $rate -c 2 "$w/chime_2.wav" synth 0.9 sine 2093 sine 4186 fade q 0.003 0.9 0.85 remix - pad 0.09 gain -5
  sox -n -r $rate -c 2 "$w/chime_3.wav" synth 1.1 sine 2637 sine 5274 fade q 0.003 1.1 1.05 remix - pad 0.18 gain -6
  level=-12 effect chime -m "$w/chime_1.wav" "$w/chime_2.wav" "$w/chime_3.wav"
}

sfx_celebration() {
  local w=$work
  # "ta-da-da-daaa": a rising major arpeggio on a soft brass-like tone, the last note held,
  # with a sparkle of bells on top
  sox -n -r $rate -c 1 "$w/cel_1.wav" synth 0.16 sawtooth 523 fade q 0.01 0.16 0.05 lowpass 2200 gain -6
  sox -n -r $rate -c 1 "$w/cel_2.wav" synth 0.16 sawtooth 659 fade q 0.01 0.16 0.05 lowpass 2200 pad 0.17 gain -6
  sox -n -r $rate -c 1 "$w/cel_3.wav" synth 0.16 sawtooth 784 fade q 0.01 0.16 0.05 lowpass 2400 pad 0.34 gain -6
  sox -n -r $rate -c 2 "$w/cel_4.wav" synth 1.1 sawtooth 1047 sawtooth 1052 fade q 0.02 1.1 0.7 lowpass 2600 \
    tremolo 6 20 remix - pad 0.51 gain -6
  sox -n -r $rate -c 1 "$w/cel_b1.wav" synth 0.8 sine 2093 fade q 0.002 0.8 0.75 pad 0.55 gain -12
  sox -n -r $rate -c 1 "$w/cel_b2.wav" synth 0.8 sine 2637 fade q 0.002 0.8 0.75 pad 0.68 gain -13
  sox -n -r $rate -c 1 "$w/cel_b3.wav" synth 0.9 sine 3136 fade q 0.002 0.9 0.85 pad 0.81 gain -14
  effect celebration -m "$w/cel_1.wav" "$w/cel_2.wav" "$w/cel_3.wav" "$w/cel_4.wav" \
    "$w/cel_b1.wav" "$w/cel_b2.wav" "$w/cel_b3.wav"
}

# With names, only those (e.g. music.sh sfx_chime); otherwise everything.
if [ $# -gt 0 ]; then
  for step in "$@"; do "$step"; done
  exit 0
fi
render_tune menu
render_tune story
sfx_splash
sfx_crunch
sfx_click
sfx_beep
sfx_refuse
sfx_giggle
sfx_chime
sfx_celebration
