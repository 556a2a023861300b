"""Control tags: names views use for parameters, with what a control needs
to know of each parameter (its default and, for lists, the last entry).

A tag's value is the parameter id, (index << 16) | module id. A control on a
list parameter runs from 0 to the last entry index and exchanges indexes;
every other control runs from 0 to 1 and exchanges normalized values.
"""


class Param:
    def __init__(self, index, default, last_entry=None):
        self.index = index
        self.default = default        # normalized, or the entry index of a list
        self.last_entry = last_entry  # None unless a control shows the entries


def _env(prefix, module):
    return (prefix, module, {
        "Attack": Param(0, 0.00193387),
        "Decay": Param(1, 0.0),
        "Sustain": Param(2, 1.0),
        "Release": Param(3, 0.00482115),
        "Sync": Param(4, 0.0),
        "Attack*": Param(5, 0, 21),
        "Decay*": Param(6, 0, 21),
        "Release*": Param(7, 0, 21),
    })


def _osc(prefix, module, extra):
    params = {
        "Pitch": Param(1, 0.5),
        "Wave": Param(3, 0, 3),
        "Trigger": Param(4, 0.0),
        "Density": Param(5, 0.0),
        "Spread": Param(6, 0.0),
        "Width": Param(7, 0.0),
    }
    params.update(extra)
    params["Active"] = Param(14, 1.0)
    return (prefix, module, params)


def _lfo(prefix, module):
    return (prefix, module, {
        "Rate": Param(0, 0.5),
        "Wave": Param(1, 0, 5),
        "Rate*": Param(4, 0, 20),
        "Trigger": Param(5, 0.0),
        "Sync": Param(6, 0.0),
    })


_STEP_DEFAULTS = [1, 0, 1, 0, 1, 1, 1, 0] + [0] * 24

_MODULES = [
    _osc("Osc1::", 1, {}),
    _osc("Osc2::", 2, {"Detune": Param(0, 0.5), "SyncPitch": Param(8, 0.0)}),
    ("Noise::", 3, {"Color": Param(1, 0.5), "Active": Param(2, 1.0)}),
    _env("AmpEnv::", 4),
    _env("FilterEnv::", 5),
    _env("ModEnv::", 29),
    ("Filter::", 6, {"Cutoff": Param(0, 1.0), "Resonance": Param(1, 0.0), "Type": Param(2, 0, 14)}),
    _lfo("Lfo1::", 7),
    _lfo("Lfo2::", 11),
    ("Amp::", 8, {"Volume": Param(0, 1.0), "Pan": Param(1, 0.5)}),
    ("ModMatrix::", 9, {"PBendRange": Param(2, 0.015873), "GlideTime": Param(4, 0.0)}),
    ("Mixer::", 10, {"O1:O2": Param(0, 0.5), "O1+O2": Param(1, 1.0), "Noise": Param(2, 0.0)}),
    ("Voice::", 13, {"GlideMode": Param(1, 0.0)}),
    ("Velocity->Amp.Volume::", 21, {"Depth": Param(0, 0.5)}),
    ("FiltEnv->Filt.Cutoff::", 22, {"Depth": Param(0, 0.5)}),
    ("Keytrack->Filt.Cutoff::", 32, {"Depth": Param(0, 0.5)}),
]

SLOT_MODULES = [23, 24, 25, 26, 27, 28, 30, 31]


def _slot_params():
    return {
        "Depth": Param(0, 0.5),
        "Source": Param(1, 0, 13),
        "Target": Param(2, 0, 32),
        "Active": Param(3, 1.0),
        "Sync": Param(4, 0, 21),
    }


for _n, _module in enumerate(SLOT_MODULES, start=1):
    _MODULES.append((f"Slot {_n} ", _module, _slot_params()))

_MODULES += [
    ("Distortion::", 36, {"Amount": Param(0, 0.0), "Active": Param(2, 0.0)}),
    ("StereoDelay::", 37, {
        "Dry/Wet": Param(0, 0.5),
        "FeedBack": Param(1, 0.5),
        "Active": Param(2, 0.0),
        "LRate": Param(5, 10, 20),
        "RRate": Param(6, 10, 20),
        "LowCut": Param(8, 0.0),
        "HigCut": Param(9, 1.0),
    }),
]

_step_seq = {f"StepL{i + 1:02d}": Param(i, float(d)) for i, d in enumerate(_STEP_DEFAULTS)}
_step_seq.update({f"StepR{i + 1:02d}": Param(32 + i, float(d)) for i, d in enumerate(_STEP_DEFAULTS)})
_step_seq.update({
    "Mix": Param(64, 1.0),
    "Speed": Param(65, 2, 23),
    "Contour": Param(66, 0.985145),
    "Length": Param(67, 0.2),
    "Mode": Param(68, 0, 1),
    "StereoWidth": Param(69, 1.0),
    "FadeIn": Param(70, 0, 8),
    "Delay": Param(71, 0, 8),
    "Active": Param(72, 0.0),
    "Shuffle": Param(73, 0.0),
})
_MODULES.append(("StepSeq::", 44, _step_seq))

# The editor's own list parameters, unknown to the host.
UI_ONLY = {
    "Display Tab": (-3, Param(0, 0, 3)),
    "Envelope Tab": (-4, Param(0, 0, 1)),
    "Zoom Factor": (-5, Param(0, 0, 4)),
}

# Declared for other descriptions and tools; no view of this one names them.
_SPARE = {
    "Osc 2 Detune": 2,
    "DisplayParamValue": 65544,
    "KeyTrk To FiltCutoff Source": 65568,
    "KeyTrk To FiltCutoff Target": 131104,
    "Lfo 1 SyncMode": 196615,
    "Lfo 2 SyncMode": 196619,
    "ModMatrix::PitchBend": 9,
    "ModMatrix::ModWheel": 65545,
    "ModMatrix::AfterTouch": 196617,
    "Stereo Delay Left Time": 196645,
    "Stereo Delay Right Time": 262181,
    "Stereo Delay Sync": 458789,
    "Voice::Sustain": 131085,
    "HyperlinkMenu": -2,
    "Version": -2,
    "VersionAndRevision": -2,
    "Revision": -2,
    "GlobalTextEdit": -4321,
}


def make_tag(index, module):
    return (index << 16) | module


PARAMS = {}  # tag name -> (tag value, Param)
for _prefix, _module, _params in _MODULES:
    for _name, _param in _params.items():
        PARAMS[_prefix + _name] = (make_tag(_param.index, _module), _param)
PARAMS.update(UI_ONLY)


def control_tags():
    """The "control-tags" section: every name with its value, as text."""
    tags = {name: str(value) for name, (value, _) in PARAMS.items()}
    for n, module in enumerate(SLOT_MODULES, start=1):
        for name, param in _slot_params().items():
            tags[f"Slot{n}::{name}"] = str(make_tag(param.index, module))
    tags.update({name: str(value) for name, value in _SPARE.items()})
    return tags


def control_range(tag_name):
    """min-value, max-value and default-value of a control bound to tag_name."""
    if tag_name.startswith("Slot") and "::" in tag_name:  # "Slot7::Sync" names "Slot 7 Sync"
        slot, name = tag_name[4:].split("::")
        tag_name = f"Slot {slot} {name}"
    _, param = PARAMS[tag_name]
    if param.last_entry is not None:
        return {"min_value": 0, "max_value": param.last_entry, "default_value": param.default}
    return {"min_value": 0, "max_value": 1, "default_value": float(param.default)}
