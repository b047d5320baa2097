#!/usr/bin/env python3
"""Writes the manual page of bramblecove from its --help text.

usage: manpage.py BINARY VERSION OUT
"""
import re
import subprocess
import sys


def roff(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return ("\\&" + text) if text.startswith((".", "'")) else text


def main():
    binary, version, out = sys.argv[1:4]
    help_text = subprocess.run([binary, "--help"], check=True, capture_output=True, text=True).stdout
    options = []  # (flag words, description)
    for line in help_text.splitlines()[1:]:
        m = re.match(r"^  (-\S.*?)(?:\s{2,}(.*))?$", line)
        if m:
            options.append([m.group(1), m.group(2) or ""])
        elif options and line.strip():
            options[-1][1] += " " + line.strip()

    page = [
        '.TH BRAMBLECOVE 6 "" "bramblecove %s" "Games"' % version,
        ".SH NAME",
        "bramblecove \\- animal games for small children",
        ".SH SYNOPSIS",
        ".B bramblecove",
        "[\\fIoptions\\fR]",
        ".SH DESCRIPTION",
        "From a lobby the child picks one of five short animal games, played with a finger or a mouse.",
        "Every stage ends in praise; nothing can be lost.",
        "Voices and texts are in Korean and English; the language follows the system on first start",
        "and can be changed in the settings, behind a parent gate.",
        ".PP",
        "Escape is the back key; F11 or Alt+Enter toggles fullscreen; F12 saves a screenshot.",
        "Without a display the app cannot open its window: it says so and exits, unless",
        ".B \\-\\-headless",
        "is given (for example with",
        ".BR \"\\-\\-autoplay \\-\\-game all\" ,",
        "which plays every game by itself and prints a line for each).",
        ".SH OPTIONS",
    ]
    for flags, desc in options:
        words = flags.split()
        page.append(".TP")
        page.append(" ".join(("\\fB%s\\fR" % roff(w)) if w.startswith("-") else ("\\fI%s\\fR" % roff(w)) for w in words))
        page.append(roff(desc.strip()))
    page += [
        ".SH ENVIRONMENT",
        ".TP",
        ".B NO_COLOR",
        "When set (to anything), log lines carry no terminal colours.",
        ".TP",
        ".B TERM",
        "The value dumb turns terminal colours off as well.",
        ".TP",
        ".B BRAMBLE_FONT",
        "A font file to draw every text with, instead of the faces fontconfig finds for Korean and Latin text.",
        ".TP",
        ".B XDG_DATA_HOME",
        "The user's data (choices, consent, popup timing) lives in \\fI$XDG_DATA_HOME/bramblecove\\fR",
        "(by default \\fI~/.local/share/bramblecove\\fR).",
        ".SH FILES",
        ".TP",
        ".I <prefix>/share/bramblecove",
        "The content: scenes, tables, pictures, sounds and settings, found beside the executable",
        "(\\fI<prefix>/bin/bramblecove\\fR).",
        ".SH EXIT STATUS",
        "0 after quitting or the frames asked for; 2 for a bad command line; 1 for missing or broken content,",
        "a data folder held by another running copy, no display without \\fB\\-\\-headless\\fR, or another fatal error.",
    ]
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(page) + "\n")


if __name__ == "__main__":
    main()
