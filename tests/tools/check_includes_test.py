#!/usr/bin/env python3
"""The include check on small trees of its own: what it must refuse, where it must say so, and
what it must let through."""

import contextlib
import io
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import check_includes  # noqa: E402

# engine <- lib_a <- game, and lib_b linking engine only for the build, not for its users.
TARGETS = {
    "engine": {"folders": ["engine/core", "engine/scene"], "links": [], "public": []},
    "lib_a": {"folders": ["lib/a"], "links": ["engine"], "public": ["engine"]},
    "lib_b": {"folders": ["lib/b"], "links": ["engine"], "public": []},
    "game": {"folders": ["game", "game/words"], "links": ["lib_a"], "public": ["lib_a"]},
}

CLEAN = {
    "engine/core/Event.h": "#pragma once\n",
    "engine/scene/Scene.h": '#include "engine/core/Event.h"\n',
    "lib/a/Pool.h": '#include "engine/scene/Scene.h"\n#include <vector>\n',
    "lib/b/Quiet.cpp": '#include "engine/scene/Scene.h"\n',
    "lib/b/Quiet.h": "#pragma once\n",
    "game/Race.cpp": '#include "lib/a/Pool.h"\n#include "engine/core/Event.h"\n#include "Race.h"\n',
    "game/Race.h": '#include "game/words/Word.h"\n',
    "game/words/Word.h": "#pragma once\n",
}


def run(files, *flags, targets=TARGETS):
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        graph = os.path.join(root, "graph.json")
        with open(graph, "w", encoding="utf-8") as f:
            json.dump({"root": root, "targets": targets}, f)
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            code = check_includes.main([graph, *flags])
        return code, out.getvalue()


class IncludeCheck(unittest.TestCase):
    def test_a_tree_that_follows_the_graph_passes(self):
        code, out = run(CLEAN)
        self.assertEqual(code, 0, out)
        self.assertNotIn("error:", out)
        self.assertNotIn("warning:", out)

    def test_includes_the_graph_does_not_allow_are_named_by_file_and_line(self):
        cases = [
            ("a library including the game", {"lib/a/Pool.h": '#include "engine/scene/Scene.h"\n#include "game/Race.h"\n'},
             'lib/a/Pool.h:2: #include "game/Race.h": lib_a may not use game'),
            ("the engine including a library", {"engine/core/Event.h": '\n\n#include "lib/a/Pool.h"\n'},
             'engine/core/Event.h:3: #include "lib/a/Pool.h": engine may not use lib_a'),
            ("a sibling library it does not link", {"lib/b/Quiet.cpp": '#include "lib/a/Pool.h"\n'},
             'lib/b/Quiet.cpp:1: #include "lib/a/Pool.h": lib_b may not use lib_a'),
            ("a header using what only its target's build links",
             {"lib/b/Quiet.h": '#include "engine/core/Event.h"\n'},
             'lib/b/Quiet.h:1: #include "engine/core/Event.h": lib_b may not use engine (not among its public links'),
            ("a path relative to the including file", {"lib/b/Quiet.cpp": '#include "../a/Pool.h"\n'},
             'lib/b/Quiet.cpp:1: #include "../a/Pool.h": lib_b may not use lib_a'),
        ]
        for what, change, expected in cases:
            with self.subTest(what):
                code, out = run({**CLEAN, **change})
                self.assertEqual(code, 1, out)
                self.assertIn("error: " + expected, out)

    def test_includes_that_are_not_there_are_not_read(self):
        code, out = run({**CLEAN, "lib/a/Pool.h": '// #include "game/Race.h"\n/* #include "game/Race.h"\n'
                                                  '#include "game/Race.h" */\n#include <game/none.h>\n'})
        self.assertEqual(code, 0, out)

    def test_a_loop_between_targets_fails_even_where_each_include_is_allowed(self):
        targets = {**TARGETS, "engine": {**TARGETS["engine"], "links": ["lib_a"], "public": ["lib_a"]}}
        code, out = run({**CLEAN, "engine/scene/Scene.h": '#include "lib/a/Pool.h"\n'}, targets=targets)
        self.assertEqual(code, 1, out)
        self.assertIn("error: include loop between targets engine, lib_a:", out)
        self.assertIn('engine -> lib_a [both ways]: engine/scene/Scene.h:1: #include "lib/a/Pool.h"', out)
        self.assertIn('lib_a -> engine [both ways]: lib/a/Pool.h:1: #include "engine/scene/Scene.h"', out)

    def test_a_loop_between_folders_of_one_target_warns_unless_asked_to_fail(self):
        files = {**CLEAN, "engine/core/Event.h": '#include "engine/scene/Scene.h"\n'}
        for flags, code, kind in [((), 0, "warning"), (("--folder-loops-are-errors",), 1, "error")]:
            with self.subTest(kind):
                got, out = run(files, *flags)
                self.assertEqual(got, code, out)
                self.assertIn(f"{kind}: include loop between folders of one target engine/core, engine/scene:", out)
                self.assertIn('engine/core -> engine/scene [both ways]: engine/core/Event.h:1: '
                              '#include "engine/scene/Scene.h"', out)

    def test_folder_loops_fail_under_the_folders_asked_for_and_only_there(self):
        files = {**CLEAN, "engine/core/Event.h": '#include "engine/scene/Scene.h"\n',
                 "game/words/Word.h": '#include "game/Race.h"\n'}
        cases = [("engine", 1, "error", "warning"), ("engine/", 1, "error", "warning"), ("game", 1, "warning", "error"),
                 ("engine/core", 0, "warning", "warning"), ("eng", 0, "warning", "warning")]
        for under, code, engine_kind, game_kind in cases:
            with self.subTest(under):
                got, out = run(files, "--folder-loops-are-errors-under", under)
                self.assertEqual(got, code, out)
                self.assertIn(f"{engine_kind}: include loop between folders of one target engine/core, engine/scene:",
                              out)
                self.assertIn(f"{game_kind}: include loop between folders of one target game, game/words:", out)

    def test_layers_put_each_target_above_what_it_links(self):
        code, out = run(CLEAN, "--layers", "")
        self.assertEqual(code, 0, out)
        self.assertEqual(out.splitlines(), ["0  engine", "1  lib_a  -> engine", "1  lib_b  -> engine",
                                            "2  game  -> lib_a"])
        code, out = run(CLEAN, "--layers", "lib")
        self.assertEqual(out.splitlines(), ["0  lib_a", "0  lib_b"])

    def test_files_of_no_target_are_skipped_but_including_them_is_told(self):
        files = {**CLEAN, "engine/web/Page.h": '#include "game/Race.h"\n',
                 "game/Race.h": '#include "engine/web/Page.h"\n'}
        code, out = run(files)
        self.assertEqual(code, 0, out)
        self.assertIn("note: engine/web (1 files) is in no target of this build; not checked", out)
        self.assertIn('warning: game/Race.h:1: #include "engine/web/Page.h": engine/web is in no target', out)

    def test_a_folder_claimed_by_two_targets_is_an_error(self):
        targets = {**TARGETS, "lib_b": {**TARGETS["lib_b"], "folders": ["lib/a"]}}
        code, out = run(CLEAN, targets=targets)
        self.assertEqual(code, 1, out)
        self.assertIn("error: folder lib/a holds sources of two targets, lib_a and lib_b", out)


if __name__ == "__main__":
    unittest.main()
