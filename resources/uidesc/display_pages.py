"""The four pages of the central display: MODULATION, STEP SEQ, EFFECTS and
GLOBAL."""

from blocks import (GROUP, WHEEL_BEND, WHEEL_BIPOLAR, WHEEL_LENGTH, WHEEL_PERCENT, bound,
                    container, display_header, display_label, display_menu, gradient,
                    small_knob_group, text_button, value_display, value_row)
from control_tags import SLOT_MODULES
from view_node import View

HALF = (208, 240)


def slot_row(n):
    p = f"Slot {n} "
    hold_tag = f"Slot{n}::Sync" if SLOT_MODULES[n - 1] == 30 else p + "Sync"
    return View("CRowColumnView", (0, 0), (384, 20), [
        container((0, 0), (20, 20), [
            text_button((0, 0), (24, 20), p + "Active", gradient="DisplayControlOff",
                        gradient_highlighted="DisplayControlOn",
                        frame_color="~ TransparentCColor", frame_width=0, round_radius=2),
            display_label((0, 0), (20, 20), str(n), color="DisplayControlValue",
                          mouse_enabled=False),
        ]),
        display_menu((0, 0), (100, 20), p + "Source"),
        display_menu((0, 0), (100, 20), p + "Target"),
        container((0, 0), (84, 20), [
            View("CSlider", (0, 0), (84, 20), **bound(p + "Depth"), transparent=True,
                 orientation="horizontal", draw_back=True, draw_value=True,
                 draw_value_from_center=True, back_color="DisplayControlOff",
                 value_color="DisplayControlOn", transparent_handle=True, zoom_factor=10),
            View("CParamDisplay", (0, 0), (84, 20), **bound(p + "Depth"), transparent=True,
                 sub_controller="ParamDisplayController", font="ControLabel",
                 font_color="DisplayControlValue", text_alignment="center", style_no_frame=True),
            View("CAnimKnob", (0, 0), (84, 20), **bound(p + "Depth"), transparent=True,
                 wheel_inc_value=WHEEL_BIPOLAR),
        ], uidesc_label="Depth"),
        container((0, 0), (72, 20), [
            gradient((-4, 0), (76, 20), "DisplayControlOn", radius=2),
            display_menu((0, 0), (72, 20), hold_tag),
        ], uidesc_label="Hold"),
    ], uidesc_label=f"Slot{n}", transparent=True, row_style=False, spacing=2)


def legend_row():
    widths = [("", 20), ("SOURCE", 100), ("TARGET", 100), ("DEPTH", 84), ("HOLD", 72)]
    return View("CRowColumnView", (0, 0), (384, 20), [
        display_label((0, 0), (width, 20), title) for title, width in widths
    ], uidesc_label="Legend", transparent=True, row_style=False, spacing=2)


def modulation_page():
    slots = View("CRowColumnView", (16, 32), (384, 208),
                 [slot_row(n) for n in range(1, 9)] + [legend_row()],
                 uidesc_label="Slots", transparent=True, row_style=True, spacing=2,
                 margin=(0, 8, 0, 0))
    return container((0, 0), (416, 240), [display_header("MATRIX SLOTS"), slots])


def step_button(tag, n, height):
    accent = "Highlight" if n in (1, 9, 17, 25) else ""
    return text_button((0, 0), (48, height), tag, title="",
                       gradient=f"DisplayControlOff{accent}",
                       gradient_highlighted=f"DisplayControlOn{accent}",
                       frame_color="~ TransparentCColor", frame_width=2, round_radius=2,
                       autosize="top bottom" if height == 48 else None)


def pattern_row(name, side, height):
    return View("CRowColumnView", (0, 0), (384, 48), [
        step_button(f"StepSeq::Step{side}{n:02d}", n, height) for n in range(1, 33)
    ], uidesc_label=name, sub_controller="PatternController", transparent=True,
        row_style=False, spacing=0)


def segment_control(tag, names):
    return View("CSegmentButton", (52, 0), (100, 20), **bound(tag), segment_names=names,
                style="horizontal", selection_mode="Single", font="ControLabel",
                text_color="DisplayControlValue", text_color_highlighted="HardwareMenuFont",
                gradient="HardwareCoronaOnHalf", gradient_highlighted="DisplayControlOn",
                frame_color="~ TransparentCColor", frame_width=0, round_radius=2)


def step_seq_page():
    patterns = container((16, 134), (384, 66), [
        View("CRowColumnView", (0, 0), (384, 48), [
            pattern_row("LeftChannel", "L", 48),
            pattern_row("RightChannel", "R", 24),
        ], uidesc_label="Patterns", transparent=True, row_style=True, spacing=0),
        display_label((1, 48), (382, 16), "PATTERN"),
    ], uidesc_label="PatternGroup")
    left = container((16, 0), (152, 108), [
        value_row((0, 0), "MODE", [segment_control("StepSeq::Mode", "Mono,Stereo")],
                  control_first=True),
        value_row((0, 22), "SPEED", [display_menu((52, 0), (100, 20), "StepSeq::Speed")],
                  control_first=True),
        value_row((0, 44), "LENGTH", value_display((52, 0), (100, 20), "StepSeq::Length",
                                                   WHEEL_LENGTH)),
        value_row((0, 66), "DELAY", [display_menu((52, 0), (100, 20), "StepSeq::Delay")],
                  control_first=True),
        value_row((0, 88), "FADEIN", [display_menu((52, 0), (100, 20), "StepSeq::FadeIn")],
                  control_first=True),
    ], uidesc_label="LeftColumn")
    right = container((208, 0), (176, 116), [
        small_knob_group((0, 0), "StepSeq::Contour", "CONTOUR"),
        small_knob_group((60, 0), "StepSeq::StereoWidth", "WIDTH"),
        small_knob_group((120, 0), "StepSeq::Shuffle", "SHUFFLE"),
        small_knob_group((60, 64), "StepSeq::Mix", "MIX"),
    ], uidesc_label="RightColumn")
    header = container((0, 0), (416, 32), [
        display_header("STEP SEQUENCER", "StepSeq::Active", bar_button=True)])
    controls = container((0, 0), (416, 208), [patterns, left, right], uidesc_label="Controls")
    return View("CRowColumnView", (0, 0), (416, 240), [header, controls], transparent=True,
                row_style=True, spacing=0)


def rate_row(origin, title, tag):
    return View("CRowColumnView", origin, (152, 20), [
        display_label((0, 0), (52, 20), title, align="left", uidesc_label="Label"),
        display_menu((0, 0), (100, 20), tag),
    ], transparent=True, sub_controller=GROUP, row_style=False, spacing=0)


def effects_page():
    delay = container((0, 0), HALF, [
        display_header("STEREO DELAY", "StereoDelay::Active"),
        rate_row((16, 40), "L-RATE", "StereoDelay::LRate"),
        rate_row((16, 62), "R-RATE", "StereoDelay::RRate"),
        container((16, 96), (176, 116), [
            small_knob_group((0, 0), "StereoDelay::FeedBack", "FEEDBACK"),
            small_knob_group((60, 0), "StereoDelay::LowCut", "LOCUT"),
            small_knob_group((120, 0), "StereoDelay::HigCut", "HICUT"),
            small_knob_group((60, 64), "StereoDelay::Dry/Wet", "DRY/WET"),
        ]),
    ], uidesc_label="DelayFX")
    distortion = container((0, 0), HALF, [
        display_header("DISTORTION", "Distortion::Active"),
        container((16, 40), (176, 52), [
            small_knob_group((0, 0), "Distortion::Amount", "AMOUNT")]),
    ], uidesc_label="DistortionFX")
    return container((0, 0), (416, 240), [
        View("CRowColumnView", (0, 0), (440, 262), [delay, distortion], transparent=True,
             row_style=False, spacing=0)])


def global_page():
    glide = container((0, 0), HALF, [
        display_header("GLIDE", "Voice::GlideMode"),
        value_row((16, 40), "TIME", value_display((52, 0), (100, 20), "ModMatrix::GlideTime",
                                                 WHEEL_PERCENT)),
    ], uidesc_label="Glide")
    bend = container((208, 0), HALF, [
        display_header("PITCH BEND"),
        value_row((16, 40), "RANGE", value_display((52, 0), (100, 20), "ModMatrix::PBendRange",
                                                  WHEEL_BEND)),
    ], uidesc_label="PitchBend")
    return container((0, 0), (416, 240), [glide, bend])


def display_pages():
    return {
        "DisplayModTab": modulation_page(),
        "DisplayStepSeqTab": step_seq_page(),
        "DisplayFxTab": effects_page(),
        "DisplayGlobalTab": global_page(),
    }
