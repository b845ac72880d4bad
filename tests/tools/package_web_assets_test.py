#!/usr/bin/env python3
"""The browser package's front-coding of the word lists: what it codes, how, and what it leaves
as it is because the coded form could not hold it."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import package_web_assets as package  # noqa: E402

WORDS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "words")


class PackWordListTest(unittest.TestCase):
    def test_each_word_keeps_what_it_shares_with_the_one_before(self):
        cases = [
            ("sorted, with shared starts", b"cat\ncatch\ncats\ndog\n", b"0cat3ch3s0dog\n"),
            # A word with no letters of its own ends its line, or its count would run into the next.
            ("a repeat", b"cat\ncat\ndog\n", b"0cat3\n0dog\n"),
            ("a word cut back to a prefix, last", b"catch\ncat\n", b"0catch3\n"),
            ("case kept", b"Cat\nCAT\n", b"0Cat1AT\n"),
            ("ten letters kept", b"abcdefghijk\nabcdefghijkl\n", b"0abcdefghijk11l\n"),
        ]
        for name, plain, body in cases:
            with self.subTest(name):
                packed = package.pack_word_list(plain)
                self.assertEqual(packed, package.PACKED_HEADER + body)
                self.assertEqual(package.unpack_word_list(packed), plain)

    def test_anything_but_one_word_of_letters_a_line_ships_plain(self):
        cases = [
            ("empty file", b""),
            ("no line end after the last word", b"cat\ndog"),
            ("carriage returns", b"cat\r\ndog\r\n"),
            ("a blank line", b"cat\n\ndog\n"),
            ("two words on a line", b"cat dog\n"),
            ("an apostrophe", b"cat's\n"),
            ("a digit", b"cat2\n"),
            ("a letter beyond ASCII", "caf\u00e9\n".encode()),
        ]
        for name, plain in cases:
            with self.subTest(name):
                self.assertIsNone(package.pack_word_list(plain))

    def test_the_shipped_lists_are_coded_to_well_under_their_size(self):
        for name in ("check.txt", "targets.txt", "common.txt"):
            with self.subTest(name):
                with open(os.path.join(WORDS, name), "rb") as f:
                    plain = f.read()
                packed = package.pack_word_list(plain)
                self.assertIsNotNone(packed)
                self.assertLess(len(packed), len(plain) * 0.6)


if __name__ == "__main__":
    unittest.main()
