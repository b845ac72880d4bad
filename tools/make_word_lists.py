#!/usr/bin/env python3
"""Regenerates the shipped word lists in assets/words/ from Debian's SCOWL package.

    apt-get install -y scowl
    python3 tools/make_word_lists.py            # writes assets/words/check.txt, targets.txt, common.txt

check.txt   every word the game accepts: SCOWL's plain word files (no names, abbreviations,
            contractions or capitalised words) of the English, American and British spellings up
            to --check-size, lower-case ASCII of 2 to 8 letters, blocked words removed.
targets.txt the four-letter words the wheel's letters come from: common words (English and
            American spellings up to --target-size) that are themselves in check.txt and whose
            four letters make at least --min-formable words of 3 or 4 letters, each letter used
            at most as often as the target has it (the target itself counts). The words counted
            are those of check.txt up to --formable-size, not the whole list: a target should
            leave room for words a player knows, not only for the rare ones size 70 adds.
common.txt  the words a player is likely to know, which the wheel's "N words" counts: check.txt's
            words of 3 to --common-max-length letters that are in SCOWL's English and American
            files up to --common-size. The checker still accepts all of check.txt.

The build never runs this script: the generated lists are committed. Standard library only.
"""

import argparse
import collections
import itertools
import os
import re
import statistics
import sys

SCOWL_DIR = "/usr/share/dict/scowl"
LEVELS = (10, 20, 35, 40, 50, 55, 60, 70, 80, 95)
WORD = re.compile(r"[a-z]{2,8}")

# Slurs, profanity and sexual terms that a casual game for all ages should neither accept nor
# deal out. Exact forms only: matching by prefix would also take out spice, butter and titer.
BLOCKLIST = set("""
    anal arse arses ass asses bastard bastards bastardy bitch bitched bitches bitchier bitching
    bitchy bollocks boner boners boobies boobs bugger buggered buggers buggery chink chinks coolie
    coolies coon coons crap crappy cum cums cunt cunts dago dagoes dagos damn damned damning damns
    darkie darkies dick dicks dildo dildoes dildos dyke dykes fag fags faggot faggots fuck fucked
    fucker fuckers fucking fucks golliwog gook gooks gyp gypped gyps homo homos honky horny kike
    kikes negro nigga niggas nigger niggers orgy piss pissed pisser pissers pisses pissing pimp
    pimped pimping pimps poof poofs poofter poofters porn pubes pussy rape raped rapes rapist
    rapists retard retarded retards shit shits shitty slut sluts spic spics spunk spunky tit tits
    titty turd turds twat twats wank wanked wanker wankers wanking wanks wetback wetbacks whore
    whores wop wops yid yids
""".split())


def read_level_files(scowl_dir, spellings, size):
    """The words of SCOWL's plain word files of `spellings` at every level up to `size`."""
    words = set()
    for spelling in spellings:
        for level in LEVELS:
            if level > size:
                break
            path = os.path.join(scowl_dir, f"{spelling}-words.{level}")
            if not os.path.exists(path):
                continue
            with open(path, encoding="utf-8") as f:
                words.update(line.strip() for line in f)
    return words


def lowercase_words(words):
    return {w for w in words if WORD.fullmatch(w) and w not in BLOCKLIST}


def formable_words(target, accepted):
    """Words of 3 or 4 letters of `accepted` spelled with the target's letters, each letter at
    most as often as the target has it (the target itself included)."""
    found = set()
    for length in (3, 4):
        for letters in itertools.permutations(target, length):
            word = "".join(letters)
            if word in accepted:
                found.add(word)
    return found


def write_list(path, words):
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.writelines(w + "\n" for w in words)


def print_distribution(title, counts):
    print(title)
    histogram = collections.Counter(counts)
    for n in sorted(histogram):
        print(f"  {n:3d} formable: {histogram[n]:5d} targets")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--scowl-dir", default=SCOWL_DIR)
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "assets", "words"))
    parser.add_argument("--check-size", type=int, default=70, choices=LEVELS)
    parser.add_argument("--target-size", type=int, default=35, choices=LEVELS)
    parser.add_argument("--formable-size", type=int, default=60, choices=LEVELS)
    parser.add_argument("--min-formable", type=int, default=4)
    parser.add_argument("--common-size", type=int, default=50, choices=LEVELS)
    # The wheel has four letters: longer common words could never be counted.
    parser.add_argument("--common-max-length", type=int, default=4)
    args = parser.parse_args()

    if not os.path.isdir(args.scowl_dir):
        sys.exit(f"make_word_lists: {args.scowl_dir} not found; install it with: apt-get install -y scowl")

    check_raw = read_level_files(args.scowl_dir, ("english", "american", "british"), args.check_size)
    check = sorted(lowercase_words(check_raw))
    accepted = set(check)
    short = {w for w in accepted if 3 <= len(w) <= 4}
    known_raw = read_level_files(args.scowl_dir, ("english", "american", "british"), args.formable_size)
    known_short = {w for w in lowercase_words(known_raw) if 3 <= len(w) <= 4 and w in accepted}
    blocked = {w for w in check_raw if WORD.fullmatch(w) and w in BLOCKLIST}

    common = read_level_files(args.scowl_dir, ("english", "american"), args.target_size)
    candidates = sorted(w for w in lowercase_words(common) if len(w) == 4 and w in accepted)
    known = {t: len(formable_words(t, known_short)) for t in candidates}
    targets = [t for t in candidates if known[t] >= args.min_formable]
    formable = {t: len(formable_words(t, short)) for t in targets}

    common_raw = read_level_files(args.scowl_dir, ("english", "american"), args.common_size)
    common_words = sorted(w for w in lowercase_words(common_raw)
                          if 3 <= len(w) <= args.common_max_length and w in accepted)
    common_set = set(common_words)
    common_formable = [len(formable_words(t, common_set)) for t in targets]

    os.makedirs(args.out, exist_ok=True)
    write_list(os.path.join(args.out, "check.txt"), check)
    write_list(os.path.join(args.out, "targets.txt"), targets)
    write_list(os.path.join(args.out, "common.txt"), common_words)

    by_length = collections.Counter(len(w) for w in check)
    print(f"checking list: {len(check)} words (SCOWL size {args.check_size}, English/American/British, "
          f"{len(blocked)} blocked words left out)")
    print("  by length: " + ", ".join(f"{n}: {by_length[n]}" for n in sorted(by_length)))
    print(f"  3-4 letter words: {len(short)}")
    print(f"four-letter candidates: {len(candidates)} (SCOWL size {args.target_size}, English/American, "
          f"in the checking list)")
    print(f"targets: {len(targets)} with at least {args.min_formable} formable words of size "
          f"{args.formable_size}, {len(candidates) - len(targets)} left out")
    for title, counts in (
        (f"formable words of size {args.formable_size} per target", [known[t] for t in targets]),
        ("formable words of the checking list per target", [formable[t] for t in targets]),
    ):
        print(f"  {title}: min {min(counts)}, median {statistics.median(counts)}, "
              f"mean {statistics.mean(counts):.1f}, max {max(counts)}")
    print(f"common words: {len(common_words)} of 3 to {args.common_max_length} letters (SCOWL size "
          f"{args.common_size}, English/American, in the checking list); per target: min "
          f"{min(common_formable)}, median {statistics.median(common_formable)}, max {max(common_formable)}")
    print_distribution(f"all candidates by formable words of size {args.formable_size}:", known.values())
    print_distribution("targets by formable words of the checking list:", formable.values())


if __name__ == "__main__":
    main()
