"""Templates the view switches swap in: envelope pages, LFO rates, SYNC
buttons, and the small icons."""

from blocks import WHEEL_OTHER, container, knob_group, switch_button
from view_node import View

ENVELOPES = {"Amp": "AmpEnv::", "Filt": "FilterEnv::", "Mod": "ModEnv::"}


def envelope_page(prefix, synced):
    star = "*" if synced else ""
    return container((0, 0), (256, 64), [
        knob_group((0, 0), f"{prefix}Attack{star}", f"ATTACK{star}", WHEEL_OTHER),
        knob_group((64, 0), f"{prefix}Decay{star}", f"DECAY{star}", WHEEL_OTHER),
        knob_group((128, 0), f"{prefix}Sustain", "SUSTAIN", WHEEL_OTHER),
        knob_group((192, 0), f"{prefix}Release{star}", f"RELEASE{star}", WHEEL_OTHER),
    ])


def envelope_switch(short, prefix):
    return container((0, 0), (256, 64), [
        View("UIViewSwitchContainer", (0, 0), (256, 64), transparent=True,
             template_names=f"Env{short}Time,Env{short}Sync",
             template_switch_control=f"{prefix}Sync"),
    ])


def lfo_rate(n, synced):
    star = "*" if synced else ""
    return container((0, 0), (64, 64), [
        knob_group((0, 0), f"Lfo{n}::Rate{star}", f"RATE{star}", WHEEL_OTHER),
    ])


def power_icon(size, color, inset):
    """A power symbol drawn by two vector knobs: a ring open at the top and a
    line standing up in its gap."""
    return container((0, 0), size, [
        View("CKnob", (0, 0), size, transparent=True, mouse_enabled=False, angle_start=310,
             angle_range=280, corona_inset=inset, handle_line_width=2, corona_color=color,
             handle_shadow_color=color, corona_drawing=True, corona_outline=True,
             skip_handle_drawing=True),
        View("CKnob", (0, 0), size, transparent=True, mouse_enabled=False, angle_start=265,
             angle_range=0, value_inset=inset, handle_line_width=2, handle_color=color,
             handle_shadow_color="~ TransparentCColor"),
    ], mouse_enabled=False)


def burger_icon():
    return container((0, 0), (14, 10), [
        View("CViewContainer", (0, y), (14, 2), background_color="HardwareControlLabel",
             mouse_enabled=False)
        for y in (0, 4, 8)
    ], mouse_enabled=False)


def magnifier_icon():
    return container((0, 0), (20, 20), [
        View("CKnob", (0, 0), (14, 14), transparent=True, mouse_enabled=False, angle_start=0,
             angle_range=360, corona_inset=1, handle_line_width=2,
             handle_shadow_color="HardwareControlLabel", corona_drawing=True,
             corona_outline=True, skip_handle_drawing=True),
        View("CKnob", (4, 4), (16, 16), transparent=True, mouse_enabled=False, angle_start=45,
             angle_range=0, value_inset=0, handle_line_width=2,
             handle_color="HardwareControlLabel", handle_shadow_color="~ TransparentCColor"),
    ], mouse_enabled=False)


def switch_templates():
    """Name -> template of every switched page and icon, in description order."""
    return {
        "EnvAmp": envelope_page(ENVELOPES["Amp"], False),
        "EnvAmpSync": envelope_page(ENVELOPES["Amp"], True),
        "EnvFilt": envelope_switch("Filt", ENVELOPES["Filt"]),
        "EnvMod": envelope_switch("Mod", ENVELOPES["Mod"]),
        "EnvFiltTime": envelope_page(ENVELOPES["Filt"], False),
        "EnvFiltSync": envelope_page(ENVELOPES["Filt"], True),
        "EnvModTime": envelope_page(ENVELOPES["Mod"], False),
        "EnvModSync": envelope_page(ENVELOPES["Mod"], True),
        "EnvFiltSyncSwitch": container((0, 0), (40, 20), [
            switch_button((0, 0), "FilterEnv::Sync", "SYNC")]),
        "EnvModSyncSwitch": container((0, 0), (40, 20), [
            switch_button((0, 0), "ModEnv::Sync", "SYNC")]),
        "LfoRate1": lfo_rate(1, False),
        "LfoRate1*": lfo_rate(1, True),
        "LfoRate2": lfo_rate(2, False),
        "LfoRate2*": lfo_rate(2, True),
        "SwitchHWOff": power_icon((16, 16), "HardwareCoronaOff", 2),
        "SwitchHWOn": power_icon((16, 16), "HardwareCoronaOn", 2),
        "DisplayOnOffIcon": power_icon((14, 14), "DisplayControlValue", 2),
        "BurgerMenuIcon": burger_icon(),
        "MagnifierHWicon": magnifier_icon(),
    }
