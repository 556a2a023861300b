#!/usr/bin/env python3
"""Writes the editor's UI description, "vantle_desktop.uidesc".

usage: generate_uidesc.py OUTPUT

The layout lives in the modules beside this script; the output is the same
text for the same sources.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from control_tags import control_tags  # noqa: E402
from display_pages import display_pages  # noqa: E402
from editor_template import editor  # noqa: E402
from styles import BITMAPS, COLORS, FONTS, GRADIENTS  # noqa: E402
from switch_templates import switch_templates  # noqa: E402
from view_node import write_value, write_view  # noqa: E402

# Settings of a description editor; the plug-in does not read them.
CUSTOM = {
    "UIDescFilePath": {"path": "vantle_desktop.uidesc"},
    "UIEditController": {"EditViewScale": "1", "EditorSize": "0, 0, 960, 600"},
}


def templates():
    result = {"Editor": editor()}
    result.update(display_pages())
    result.update(switch_templates())
    return result


def description_text():
    lines = ["{", "\t\"vstgui-ui-description\": {"]
    sections = [
        ("version", "1"),
        ("variables", {}),
        ("bitmaps", BITMAPS),
        ("fonts", FONTS),
        ("colors", COLORS),
        ("gradients", GRADIENTS),
        ("control-tags", control_tags()),
        ("custom", CUSTOM),
    ]
    for key, value in sections:
        write_value(lines, 2, key, value, last=False)
    lines.append("\t\t\"templates\": {")
    items = list(templates().items())
    for i, (name, view) in enumerate(items):
        write_view(lines, 3, name, view, i + 1 == len(items))
    lines += ["\t\t}", "\t}", "}", ""]
    return "\n".join(lines)


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    text = description_text().encode("utf-8")
    output = sys.argv[1]
    # An unchanged file keeps its time, so nothing that embeds it rebuilds.
    if os.path.exists(output):
        with open(output, "rb") as existing:
            if existing.read() == text:
                return 0
    with open(output + ".tmp", "wb") as out:
        out.write(text)
    os.replace(output + ".tmp", output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
