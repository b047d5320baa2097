#!/usr/bin/env bash
# Renders one voice script (key<TAB>speaker<TAB>Korean<TAB>English per line) into
# <out>/ko/<key>.ogg and <out>/en/<key>.ogg. English is spoken by festival's
# statistical voice, Korean by espeak-ng; each friend then gets a colour of
# their own (a pitch and formant shift and a pace), the silence at both ends is
# trimmed, sox resamples to 48 kHz with its high-quality filter, the master tool
# brings the line to the voice loudness under the peak ceiling, and oggenc
# encodes it with a serial number taken from the resource name.
# Usage: voices.sh <script.voice.tsv> <out dir> <stamp file> <master> <loudness table> <resource prefix> <oggenc>
set -euo pipefail
script=$1 out=$2 stamp=$3 master=$4 table=$5 prefix=$6 oggenc=$7
mkdir -p "$out/ko" "$out/en"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Speaker -> colour: sox pitch shift in cents (moves pitch and formants
# together, as a smaller throat would), and pace for each language's engine.
colour() {  # speaker
  case "$1" in
    narrator) echo 0 ;;
    tovik)    echo 250 ;;
    brell)    echo 420 ;;
    oskit)    echo 650 ;;
    *) echo "voices.sh: $script: unknown speaker '$1'" >&2; return 1 ;;
  esac
}
# English pace: the statistical voice's speed factor (above 1 is slower).
en_pace() {
  case "$1" in narrator) echo 1.08 ;; tovik) echo 0.92 ;; brell) echo 1.0 ;; *) echo 0.94 ;; esac
}
# Korean: espeak-ng variant, base pitch, words per minute, and the gap between
# words (in 10 ms) that gives the phrase its breath.
ko_args() {
  case "$1" in
    narrator) echo "-v ko+f2 -p 48 -s 142 -g 2" ;;
    tovik)    echo "-v ko+f5 -p 50 -s 158 -g 1" ;;
    brell)    echo "-v ko+f4 -p 55 -s 150 -g 2" ;;
    oskit)    echo "-v ko+f5 -p 60 -s 160 -g 1" ;;
  esac
}

serial() { printf '%s' "$1" | cksum | awk '{print $1 % 2147483647}'; }

line_no=0
while IFS=$'\t' read -r key speaker ko en || [ -n "${key:-}" ]; do
  line_no=$((line_no + 1))
  case "$key" in ''|\#*) continue ;; esac
  if [ -z "${ko:-}" ] || [ -z "${en:-}" ]; then
    echo "voices.sh: $script:$line_no: '$key' needs both a Korean and an English line" >&2
    exit 1
  fi
  cents=$(colour "$speaker")
  for lang in ko en; do
    if [ "$lang" = en ]; then
      printf '%s\n' "$en" > "$tmp/line.txt"
      printf '(voice_cmu_us_slt_arctic_hts)\n(set! hts_engine_params (append hts_engine_params (list (list "-r" %s))))\n' \
        "$(en_pace "$speaker")" > "$tmp/voice.scm"
      text2wave -eval "$tmp/voice.scm" "$tmp/line.txt" -o "$tmp/raw.wav"
    else
      # shellcheck disable=SC2046  # a list of options
      espeak-ng $(ko_args "$speaker") -w "$tmp/raw.wav" -- "$ko"
    fi
    # Float all the way to the master tool: no dither, nothing clips.
    # (the fades need a known length, so they come in a second pass).
    sox -G "$tmp/raw.wav" -e floating-point -b 32 -c 1 "$tmp/cut.wav" \
      silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse
    sox -G "$tmp/cut.wav" "$tmp/trim.wav" fade q 0.006 -0 0.03 pitch "$cents" rate -v 48000 pad 0.03 0.06
    "$master" "$table" "$prefix/$lang/$key" "$tmp/trim.wav" "$tmp/master.wav"
    "$oggenc" -Q -q 5 -s "$(serial "$prefix/$lang/$key")" -o "$out/$lang/$key.ogg" "$tmp/master.wav"
  done
done < "$script"
touch "$stamp"
