"""The German translation is whole: lupdate run over the sources now finds no text that the
.ts file lacks or holds in vain, every entry is finished, and every translation keeps the
placeholders (%1 ...) and, where the English has one, an accelerator (&)."""

import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

lupdate, source_dir = sys.argv[1], Path(sys.argv[2])
ts_file = source_dir / "translations" / "kestrova_de.ts"
folders = ["app", "editing", "editor", "generation", "pictures", "storage", "upload", "uploadwindow",
           "widgets", "wizard"]


def messages(path):
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            yield name, message.findtext("source"), message.find("translation")


problems = []
with tempfile.TemporaryDirectory() as scratch:
    fresh = Path(scratch) / "fresh.ts"
    subprocess.run([lupdate, "-silent", "-no-obsolete", "-locations", "none", "-I", str(source_dir),
                    *[str(source_dir / f) for f in folders], "-ts", str(fresh)], check=True)
    now = {(c, s) for c, s, _ in messages(fresh)}
shipped = {(c, s) for c, s, _ in messages(ts_file)}
problems += [f"not in the .ts file (run the update_translations target): {c}: {s!r}"
             for c, s in sorted(now - shipped)]
problems += [f"no longer in the sources: {c}: {s!r}" for c, s in sorted(shipped - now)]

for context, source, translation in messages(ts_file):
    text = translation.text or ""
    if translation.get("type") or not text:
        problems.append(f"unfinished: {context}: {source!r}")
        continue
    if sorted(set(re.findall(r"%\d", source))) != sorted(set(re.findall(r"%\d", text))):
        problems.append(f"placeholders differ: {context}: {source!r} -> {text!r}")
    if re.search(r"&[^&\s]", source) and not re.search(r"&[^&\s]", text):
        problems.append(f"accelerator lost: {context}: {source!r} -> {text!r}")

print("\n".join(problems) or f"{ts_file.name}: every entry translated")
sys.exit(1 if problems else 0)
