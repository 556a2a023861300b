"""The "Editor" template: header, the ten unit panels and the footer."""

from blocks import (WHEEL_BIPOLAR, WHEEL_OTHER, WHEEL_PERCENT, WHEEL_PITCH, WHEEL_SYNC,
                    bound, container, gradient, knob_group, label, lfo_wave_group, menu_group,
                    panel, plate, plate_title, switch_button, template_switch, unit_background)
from view_node import View

COMPANY = "Tolvek"


def header():
    zoom = View("CRowColumnView", (692, 12), (120, 24), [
        label((0, 0), (56, 24), "SCALING", align="left"),
        View("COptionMenu", (0, 0), (64, 24), **bound("Zoom Factor"), uidesc_label="ZoomControl",
             font="HardwareMenu", font_color="HardwareControlLabel",
             back_color="HeaderMenuBackground", text_alignment="center", style_no_frame=True,
             style_round_rect=True, round_rect_radius=3, menu_check_style=True),
    ], uidesc_label="ZoomGroup", transparent=True, row_style=False, spacing=0)
    logo = View("CView", (0, 16), (208, 16), uidesc_label="Logo", bitmap="logo")
    burger = container((13, 7), (14, 10), [View("CViewContainer", (0, 0), (14, 10),
                                                 template="BurgerMenuIcon", transparent=True,
                                                 mouse_enabled=False)],
                       mouse_enabled=False)
    product = container((824, 12), (40, 24), [
        View("COptionMenu", (4, 0), (32, 24), sub_controller="ProductInfoController",
             min_value=0, max_value=5, back_color="HeaderMenuBackground", style_no_text=True,
             style_no_frame=True, style_round_rect=True, round_rect_radius=3),
        burger,
    ], uidesc_label="ProductInfoControl")
    return container((0, 0), (864, 48), [zoom, logo, product], uidesc_label="Header")


def tabbing():
    names = ["ModulationControl", "StepSeqControl", "EffectsControl", "GlobalControl"]
    tabs = View("CRowColumnView", (0, 36), (416, 2), [
        View("CTextButton", (0, 0), (102, 2), uidesc_label=name, min_value=0, max_value=1,
             kick_style=False, title="", gradient="Transparent",
             gradient_highlighted="HardwareCoronaOn", frame_color="~ TransparentCColor",
             frame_width=0, round_radius=1)
        for name in names
    ], uidesc_label="Tabs", sub_controller="ViewSwitchController", transparent=True,
        row_style=False, spacing=2, margin=(2, 0, 0, 0))
    switch = View("CSegmentButton", (0, 0), (416, 44), **bound("Display Tab"),
                  uidesc_label="TabSwitch", segment_names="MODULATION,STEP SEQ,EFFECTS,GLOBAL",
                  style="horizontal", selection_mode="Single", font="HardwareUnitLabel",
                  text_color="HardwareControlLabelOff", text_color_highlighted="HardwareControlLabel",
                  gradient="Transparent", gradient_highlighted="Transparent",
                  frame_color="~ TransparentCColor", frame_width=0, round_radius=0)
    group = container((0, 0), (416, 44), [tabs, switch], uidesc_label="TabGroup")
    return View("CRowColumnView", (224, 0), (416, 44), [group], uidesc_label="Tabbing",
                transparent=True, row_style=True, spacing=0)


def osc_panel(name, origin, size, n, background=None):
    p = f"Osc{n}::"
    groups = [
        knob_group((0, 24), p + "Pitch", "PITCH", WHEEL_PITCH, from_center=True),
        menu_group((64, 24), p + "Wave", "WAVE"),
        knob_group((0, 88), p + "Density", "DENSITY", WHEEL_OTHER),
        knob_group((64, 88), p + "Spread", "SPREAD", WHEEL_OTHER),
        knob_group((128, 88), p + "Width", "WIDTH", WHEEL_PERCENT),
    ]
    if n == 2:
        groups += [
            knob_group((192, 88), p + "Detune", "DETUNE", WHEEL_BIPOLAR, from_center=True),
            knob_group((256, 88), p + "SyncPitch", "SYNC", WHEEL_SYNC),
        ]
    groups.append(switch_button((152, 4), p + "Trigger", "TRIG"))
    width = size[0] - 32
    return panel(name, origin, size, f"OSC{n}", p + "Active",
                 [container((16, 8), (width, 152), groups)], background)


def osc2_background():
    """The display covers Osc2's top right corner: its background is an L of
    three pieces, each clipping one full-size round rectangle."""
    full = (348, 172)
    pieces = [((0, 0), (224, 64)), ((0, 64), (224, 112)), ((224, 64), (128, 112))]
    return [container(origin, size, [
        View("CGradientView", (2 - origin[0], 2 - origin[1]), full, gradient="Unit Background",
             gradient_style="round-rect", round_rect_radius=8, frame_width=0,
             draw_antialiased=True, mouse_enabled=False)
    ], mouse_enabled=False) for origin, size in pieces]


def lfo_row(origin, n):
    p = f"Lfo{n}::"
    return container(origin, (192, 64), [
        lfo_wave_group((16, 0), p + "Wave"),
        View("CRowColumnView", (88, 7), (40, 42), [
            switch_button((0, 0), p + "Sync", "SYNC"),
            switch_button((0, 0), p + "Trigger", "TRIG"),
        ], transparent=True, row_style=True, spacing=2),
        template_switch((128, 0), (64, 64), [f"LfoRate{n}", f"LfoRate{n}*"], p + "Sync"),
    ], uidesc_label=f"LFO{n}")


def display_panel():
    return container((224, 0), (416, 240), [
        gradient((0, 0), (416, 240), "DisplayBackground", radius=8, frame_width=2,
                 frame_color="HardwareDisplayFrame"),
        template_switch((0, 0), (416, 240),
                        ["DisplayModTab", "DisplayStepSeqTab", "DisplayFxTab", "DisplayGlobalTab"],
                        "Display Tab", name="ContentSwitcher"),
    ], uidesc_label="Display")


def filter_mod_env_panel():
    size = (288, 112)
    tabs = View("CSegmentButton", (8, 8), (196, 24), **bound("Envelope Tab"),
                segment_names="FILT ENV,MOD ENV", style="horizontal", selection_mode="Single",
                font="HardwareUnitLabel", text_color="HardwareControlLabelOff",
                text_color_highlighted="HardwareControlLabel", gradient="Transparent",
                gradient_highlighted="Transparent", frame_color="~ TransparentCColor",
                frame_width=0, round_radius=0)
    return container((352, 240), size, [
        unit_background(size),
        template_switch((16, 32), (256, 64), ["EnvFilt", "EnvMod"], "Envelope Tab",
                        name="AdsrControlsGroup"),
        plate((10, 8), (94, 24)),
        plate((108, 8), (94, 24)),
        tabs,
        template_switch((216, 12), (40, 20), ["EnvFiltSyncSwitch", "EnvModSyncSwitch"],
                        "Envelope Tab"),
    ], uidesc_label="FilterModEnv")


def units():
    amp_env = panel("AmpEnv", (352, 352), (288, 112), "AMP ENV", contents=[
        template_switch((16, 32), (256, 64), ["EnvAmp", "EnvAmpSync"], "AmpEnv::Sync",
                        name="AdsrGroup"),
        switch_button((216, 12), "AmpEnv::Sync", "SYNC"),
    ])
    panels = [
        osc_panel("Osc1", (0, 0), (224, 176), 1),
        osc_panel("Osc2", (0, 176), (352, 176), 2, background=osc2_background()),
        panel("Lfos", (640, 0), (224, 176), "LFOs", contents=[
            container((16, 8), (192, 152), [lfo_row((0, 24), 1), lfo_row((0, 88), 2)])]),
        display_panel(),
        panel("Noise", (0, 352), (128, 112), "NOISE", "Noise::Active", [
            knob_group((32, 32), "Noise::Color", "COLOR", WHEEL_BIPOLAR, from_center=True)]),
        panel("Filter", (640, 176), (224, 176), "FILTER", contents=[container((16, 32), (192, 128), [
            menu_group((0, 0), "Filter::Type", "TYPE"),
            knob_group((128, 0), "Filter::Cutoff", "CUTOFF", WHEEL_OTHER),
            knob_group((0, 64), "FiltEnv->Filt.Cutoff::Depth", "ENVAMT", WHEEL_BIPOLAR,
                       from_center=True),
            knob_group((64, 64), "Keytrack->Filt.Cutoff::Depth", "KEYTRK", WHEEL_BIPOLAR,
                       from_center=True),
            knob_group((128, 64), "Filter::Resonance", "RESONANCE", WHEEL_PERCENT),
        ])]),
        filter_mod_env_panel(),
        amp_env,
        panel("Amp", (640, 352), (224, 112), "AMP", contents=[container((16, 32), (192, 64), [
            knob_group((0, 0), "Velocity->Amp.Volume::Depth", "VELAMT", WHEEL_BIPOLAR,
                       from_center=True),
            knob_group((64, 0), "Amp::Volume", "VOLUME", WHEEL_PERCENT),
            knob_group((128, 0), "Amp::Pan", "PAN", WHEEL_BIPOLAR, from_center=True),
        ])]),
        panel("Mixer", (128, 352), (224, 112), "MIXER", contents=[container((16, 32), (192, 64), [
            knob_group((0, 0), "Mixer::O1:O2", "O1:O2", WHEEL_PERCENT, from_center=True),
            knob_group((64, 0), "Mixer::O1+O2", "O1+O2", WHEEL_PERCENT),
            knob_group((128, 0), "Mixer::Noise", "NOISE", WHEEL_PERCENT),
        ])]),
    ]
    return container((0, 44), (864, 464), panels, uidesc_label="Units")


def editor():
    content = View("CRowColumnView", (48, 0), (864, 600), [
        header(),
        container((0, 0), (864, 508), [tabbing(), units()], uidesc_label="Body"),
        View("CRowColumnView", (0, 556), (864, 44), [
            label((764, 0), (100, 44), COMPANY, font="HardwareUnitLabel", uidesc_label="CompanyName"),
        ], uidesc_label="Footer", transparent=True, row_style=True, spacing=0,
            equal_size_layout="right-bottom"),
    ], uidesc_label="Content", transparent=True, row_style=True, spacing=0)
    return View("CViewContainer", (0, 0), (960, 600), [
        View("CViewContainer", (0, 0), (960, 600), uidesc_label="BodyBackgroundBrightener",
             background_color="~ WhiteCColor", opacity=0.03, mouse_enabled=False),
        View("CGradientView", (0, 0), (960, 48), uidesc_label="HeaderBackground",
             gradient="HeaderBackground", gradient_style="rect", frame_width=0),
        container((0, 0), (960, 600), [content], uidesc_label="DarkScheme"),
        View("CGradientView", (0, 46), (960, 4), uidesc_label="HeaderBodySeparator",
             gradient="HeaderBodySeparator", gradient_style="rect", gradient_angle=90,
             frame_width=0,
             opacity=0.332425, mouse_enabled=False),
    ], transparent=True, bitmap="dark_noise")
