"""View nodes of a UI description and their JSON text.

A "children" object names each child by its class, so siblings of one class
repeat a key; a JSON library that keeps one value per key cannot write it.
The text is therefore written here, in creation order, with every value a
string as the description format wants.
"""

import json


def fmt(value):
    """The text of an attribute value: numbers without a trailing ".0"."""
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, float):
        text = f"{value:.6g}"
        return text
    if isinstance(value, (tuple, list)):
        return ", ".join(fmt(v) for v in value)
    return str(value)


class View:
    """One view: its class, ordered attributes and children in creation order."""

    def __init__(self, cls, origin=(0, 0), size=None, children=(), **attributes):
        self.cls = cls
        self.attributes = {"class": cls, "origin": fmt(origin)}
        if size is not None:
            self.attributes["size"] = fmt(size)
        for key, value in attributes.items():
            if value is not None:
                self.attributes[key.replace("_", "-")] = fmt(value)
        self.children = list(children)

    def add(self, *children):
        self.children.extend(children)
        return self

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()


def _quote(text):
    return json.dumps(text, ensure_ascii=False)


def _write_string_map(lines, indent, mapping):
    pad = "\t" * indent
    items = list(mapping.items())
    for i, (key, value) in enumerate(items):
        comma = "," if i + 1 < len(items) else ""
        lines.append(f"{pad}{_quote(key)}: {_quote(value)}{comma}")


def write_view(lines, indent, key, view, last):
    pad = "\t" * indent
    lines.append(f"{pad}{_quote(key)}: {{")
    lines.append(f"{pad}\t\"attributes\": {{")
    _write_string_map(lines, indent + 2, view.attributes)
    if view.children:
        lines.append(f"{pad}\t}},")
        lines.append(f"{pad}\t\"children\": {{")
        for i, child in enumerate(view.children):
            write_view(lines, indent + 2, child.cls, child, i + 1 == len(view.children))
        lines.append(f"{pad}\t}}")
    else:
        lines.append(f"{pad}\t}}")
    lines.append(f"{pad}}}" + ("" if last else ","))


def write_value(lines, indent, key, value, last):
    """Writes a plain JSON value (dicts of strings, lists of dicts) under key."""
    pad = "\t" * indent
    comma = "" if last else ","
    if isinstance(value, str):
        lines.append(f"{pad}{_quote(key)}: {_quote(value)}{comma}")
    elif isinstance(value, dict):
        if not value:
            lines.append(f"{pad}{_quote(key)}: {{}}{comma}")
            return
        lines.append(f"{pad}{_quote(key)}: {{")
        items = list(value.items())
        for i, (k, v) in enumerate(items):
            write_value(lines, indent + 1, k, v, i + 1 == len(items))
        lines.append(f"{pad}}}{comma}")
    elif isinstance(value, list):
        lines.append(f"{pad}{_quote(key)}: [")
        for i, entry in enumerate(value):
            entry_comma = "," if i + 1 < len(value) else ""
            inner = ", ".join(f"{_quote(k)}: {_quote(v)}" for k, v in entry.items())
            lines.append(f"{pad}\t{{ {inner} }}{entry_comma}")
        lines.append(f"{pad}]{comma}")
    else:
        raise TypeError(f"no JSON text for {key}: {value!r}")

