#!/usr/bin/env python3
"""The DOS release vellumark-dos.zip: every name fits DOS's 8.3, the texts
end their lines with CR LF only and are plain ASCII, README.TXT names the
version and how DOSBox captures and releases the mouse, and the licence
and notices are there.
    release_test.py ZIP VERSION"""
import re
import sys
import zipfile

EIGHT_THREE = re.compile(r"^[A-Z0-9_~-]{1,8}(\.[A-Z0-9_~-]{1,3})?$")
EXPECTED = {"VELLUMRK.COM", "README.TXT", "LICENSE.TXT", "NOTICES.TXT", "DATA/FONT37.FNT",
            "DATA/ANGER.DAT", "DATA/MOUSE.DAT", "DATA/BUTTON3S.DAT", "DATA/BUTTON3M.DAT"}


def main():
    path, version = sys.argv[1], sys.argv[2]
    failures = []
    with zipfile.ZipFile(path) as release:
        names = set(release.namelist())
        if names != EXPECTED:
            failures.append(f"members {sorted(names)}, not {sorted(EXPECTED)}")
        for name in names:
            for part in name.split("/"):
                if not EIGHT_THREE.match(part):
                    failures.append(f"{name}: {part} is not an 8.3 name")
        texts = {n: release.read(n) for n in names if n.endswith(".TXT")}
    for name, data in texts.items():
        if b"\n" in data.replace(b"\r\n", b""):
            failures.append(f"{name}: a line ends without CR")
        if any(b > 0x7F for b in data):
            failures.append(f"{name}: bytes beyond ASCII")
    readme = texts.get("README.TXT", b"").decode("ascii", "replace")
    for words in (f"Vellumark {version}\r\n", "Ctrl+F10 releases it", "autolock=false",
                  "a click in DOSBox's window captures the\r\nmouse", "LICENSE.TXT"):
        if words not in readme:
            failures.append(f"README.TXT does not say {words!r}")
    if b"Permission is hereby granted" not in texts.get("LICENSE.TXT", b""):
        failures.append("LICENSE.TXT is not the MIT licence")
    if b"GNU Unifont" not in texts.get("NOTICES.TXT", b""):
        failures.append("NOTICES.TXT does not name GNU Unifont")
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print(f"the DOS release: {len(names)} members, all checks passed")


main()
