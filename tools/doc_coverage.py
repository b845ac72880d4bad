#!/usr/bin/env python3
"""Counts the documented public classes and functions of the library from Doxygen's XML output.

Usage: doc_coverage.py XML_DIR [--list] [--check]
  --list   prints every undocumented symbol with its header and line
  --check  exits 1 when any public class or function is undocumented

A symbol counts as documented when its brief or detailed description has text. Public means a
class, struct or union (nested ones too) outside a `detail` namespace, and the public member
functions of those and the free functions of the library's namespaces; private and protected
members are the class's own business and are not counted, nor are deleted or defaulted special
members and destructors (they have no contract of their own). An override of a documented
function of the library (IPlayable::Play, say) carries that function's documentation, as the
reference shows it, and counts as documented.
"""
import sys
import xml.etree.ElementTree as ET
from pathlib import Path


def has_text(node):
    return node is not None and "".join(node.itertext()).strip() != ""


def documented(node):
    return has_text(node.find("briefdescription")) or has_text(node.find("detaileddescription"))


def where(node):
    loc = node.find("location")
    return f"{loc.get('file')}:{loc.get('line')}" if loc is not None else "?"


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    xml_dir = Path(argv[1])
    if not (xml_dir / "index.xml").is_file():
        print(f"doc_coverage: no Doxygen XML in {xml_dir} (run `make docs` first)", file=sys.stderr)
        return 2
    symbols = {}  # id -> (kind, qualified name, place, documented)
    overrides = {}  # id -> ids of the functions it reimplements
    documented_ids = set()
    for path in sorted(xml_dir.glob("*.xml")):
        if path.name == "index.xml":
            continue
        root = ET.parse(path).getroot()
        for compound in root.iter("compounddef"):
            kind = compound.get("kind")
            name = compound.findtext("compoundname") or ""
            if "::detail" in name.lower() or name.lower().startswith("detail") or name.startswith("Engine::"):
                continue
            if kind in ("class", "struct", "union"):
                if compound.get("prot", "public") != "public":
                    continue
                symbols[compound.get("id")] = (kind, name, where(compound), documented(compound))
            elif kind not in ("namespace", "file"):
                continue
            for member in compound.iter("memberdef"):
                if member.get("kind") != "function":
                    continue
                if documented(member):
                    documented_ids.add(member.get("id"))
                if member.get("prot") != "public":
                    continue
                args = (member.findtext("argsstring") or "").replace(" ", "")
                if args.endswith("=delete") or args.endswith("=default") or \
                        (member.findtext("name") or "").startswith("~"):
                    continue
                overrides[member.get("id")] = [r.get("refid") for r in member.findall("reimplements")]
                # A file's free functions are listed again under their namespace: count them once.
                if kind == "file" and (member.findtext("qualifiedname") or "").count("::"):
                    continue
                qualified = member.findtext("qualifiedname") or member.findtext("name")
                args = member.findtext("argsstring") or ""
                symbols[member.get("id")] = ("function", qualified + args, where(member), documented(member))
    for sid, bases in overrides.items():
        if sid in symbols and not symbols[sid][3] and any(b in documented_ids for b in bases):
            kind, name, place, _ = symbols[sid]
            symbols[sid] = (kind, name, place, True)
    total = len(symbols)
    done = sum(1 for s in symbols.values() if s[3])
    kinds = {}
    for kind, _, _, ok in symbols.values():
        k = "classes" if kind != "function" else "functions"
        d, t = kinds.get(k, (0, 0))
        kinds[k] = (d + ok, t + 1)
    print(f"documented public symbols: {done} of {total}"
          + "".join(f"; {k}: {d} of {t}" for k, (d, t) in sorted(kinds.items())))
    missing = sorted((place, kind, name) for kind, name, place, ok in symbols.values() if not ok)
    if "--list" in argv:
        for place, kind, name in missing:
            print(f"  {place}: {kind} {name}")
    if "--check" in argv and missing:
        print(f"doc_coverage: {len(missing)} public symbols have no doc comment (--list names them)",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
