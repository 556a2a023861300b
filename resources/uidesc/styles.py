"""Bitmaps, fonts, colours and gradients of the editor, by name."""

BITMAPS = {
    "dark_noise": {"path": "dark_noise.png"},
    "knob_hw": {"path": "knob_hw.png"},
    "knob_hw_2x": {"path": "knob_hw_2x.png", "scale-factor": "2"},
    "logo": {"path": "logo.png"},
    "logo_2x": {"path": "logo_2x.png", "scale-factor": "2"},
}


def _font(size, bold=False, italic=None):
    font = {"font-name": "Arial", "size": str(size)}
    if bold:
        font["bold"] = "true"
    if italic is not None:
        font["italic"] = "true" if italic else "false"
    return font


FONTS = {
    "ControLabel": _font(10, bold=True),
    "ControlLabelSmall": _font(9, bold=True),
    "DisplayParamLabel": _font(10, bold=True),
    "DisplayUnitLabel": _font(14, bold=True, italic=False),
    "DisplayValue": _font(10),
    "HardwareMenu": _font(10, bold=True),
    "HardwareUnitLabel": _font(14, bold=True, italic=False),
    "~ NormalFontVeryVerySmall": _font(8),
}

COLORS = {
    "DisplayControlOff": "#9a5e3cff",
    "DisplayControlOn": "#f6a65eff",
    "DisplayControlOnHighlight": "#ffbf85ff",
    "DisplayControlValue": "#362626ff",
    "DisplayLabel": "#f6a65eff",
    "HardwareControlLabel": "#a3a3a3ff",
    "HardwareControlLabelOff": "#707070ff",
    "HardwareCoronaOff": "#6f6f6fff",
    "HardwareCoronaOn": "#ffa555ff",
    "HardwareDisplayFrame": "#1f1515ff",
    "HardwareMenuFont": "#362626ff",
    "HardwareMenuFrame": "#4b3535ff",
    "HardwareSwitchOff": "#6f6f6fff",
    "HardwareSwitchOn": "#ffa555ff",
    "HardwareUnitBackground": "#48484880",
    "HeaderMenuBackground": "#121212ff",
}


def _stops(*stops):
    return [{"rgba": rgba, "start": start} for rgba, start in stops]


GRADIENTS = {
    "Default TextButton Gradient": _stops(("#dcdcdcff", "0"), ("#b4b4b4ff", "1")),
    "Default TextButton Gradient Highlighted": _stops(("#b4b4b4ff", "0"), ("#646464ff", "1")),
    "DisplayBackground": _stops(("#2d1f1fff", "0"), ("#362626ff", "1")),
    "DisplayControlOff": _stops(("#9a5d3cff", "0"), ("#9a5d3cff", "1")),
    "DisplayControlOffHighlight": _stops(("#6e432bff", "0"), ("#6e432bff", "1")),
    "DisplayControlOn": _stops(("#f6a65eff", "0"), ("#f6a65eff", "1")),
    "DisplayControlOnHighlight": _stops(("#ffbf85ff", "0"), ("#ffbf85ff", "1")),
    "HardwareCoronaHalfHighlight": _stops(("#6e432bff", "0"), ("#6e432bff", "1")),
    "HardwareCoronaOff": _stops(("#000000ff", "0"), ("#636363ff", "0")),
    "HardwareCoronaOn": _stops(("#ffa555ff", "0.00263"), ("#f0a154ff", "1")),
    "HardwareCoronaOnHalf": _stops(("#905738ff", "0"), ("#905738ff", "1")),
    "HardwareCoronaOnHighlight": _stops(("#ffbf85ff", "0"), ("#ffbf85ff", "1")),
    "HardwareMenuDisplay": _stops(("#f3b555ff", "0.25"), ("#ee9855ff", "0.75")),
    "HardwareSwitchOff": _stops(("#292929ff", "0"), ("#292929ff", "1")),
    "HardwareSwitchOn": _stops(("#4b3535ff", "0"), ("#4b3535ff", "1")),
    "HardwareUnitLabelBackgound": _stops(("#212121ff", "0"), ("#212121ff", "1")),
    "HeaderBackground": _stops(("#1c1c1cff", "0"), ("#1c1c1cff", "1")),
    "HeaderBodySeparator": _stops(("#00000048", "0.49737"), ("#ffffff08", "0.51474")),
    "Transparent": _stops(("#ffffff00", "0"), ("#00000000", "1")),
    "Unit Background": _stops(("#b8b8b82c", "0"), ("#b8b8b82c", "1")),
}
