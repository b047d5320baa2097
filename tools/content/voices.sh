#!/usr/bin/env bash
# Renders one voice script (key<TAB>speaker<TAB>Korean<TAB>English per line) into
# <out>/ko/<key>.ogg and <out>/en/<key>.ogg: espeak-ng speaks, sox trims the
# silence at both ends, brings every line to the same loudness (RMS level, with
# a limiter so no peak clips) and encodes.
# Usage: voices.sh <script.voice.tsv> <out dir> <stamp file>
set -euo pipefail
script=$1 out=$2 stamp=$3
target_rms=-16  # dBFS; effects and music are mixed to sit with it
mkdir -p "$out/ko" "$out/en"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Speaker -> espeak-ng voice variant and pitch/speed, per language.
voice_args() {  # speaker lang
  case "$1:$2" in
    narrator:ko) echo "-v ko+f2 -p 55 -s 135" ;;
    narrator:en) echo "-v en-us+f2 -p 60 -s 145" ;;
    tovik:ko)    echo "-v ko+m3 -p 78 -s 145" ;;
    tovik:en)    echo "-v en-us+m3 -p 78 -s 155" ;;
    brell:ko)    echo "-v ko+f4 -p 85 -s 140" ;;
    brell:en)    echo "-v en-us+f4 -p 85 -s 150" ;;
    oskit:ko)    echo "-v ko+m7 -p 95 -s 150" ;;
    oskit:en)    echo "-v en-us+m7 -p 95 -s 160" ;;
    *) echo "voices.sh: $script: unknown speaker '$1'" >&2; return 1 ;;
  esac
}

line_no=0
while IFS=$'\t' read -r key speaker ko en || [ -n "${key:-}" ]; do
  line_no=$((line_no + 1))
  case "$key" in ''|\#*) continue ;; esac
  if [ -z "${ko:-}" ] || [ -z "${en:-}" ]; then
    echo "voices.sh: $script:$line_no: '$key' needs both a Korean and an English line" >&2
    exit 1
  fi
  for lang in ko en; do
    text=$ko; [ "$lang" = en ] && text=$en
    args=$(voice_args "$speaker" "$lang")
    # shellcheck disable=SC2086  # args is a list of options
    espeak-ng $args -w "$tmp/raw.wav" -- "$text"
    sox "$tmp/raw.wav" -r 44100 -c 1 "$tmp/trim.wav" \
      silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse pad 0.03 0.05
    # Same loudness for every speaker and language: RMS to the target, peaks limited.
    rms=$(sox "$tmp/trim.wav" -n stats 2>&1 | awk '/^RMS lev dB/ {print $4}')
    gain=$(awk -v r="$rms" -v t="$target_rms" 'BEGIN { if (r == "" || r == "-inf") print 0; else printf "%.2f", t - r }')
    sox "$tmp/trim.wav" "$out/$lang/$key.ogg" gain -l "$gain"
  done
done < "$script"
touch "$stamp"
