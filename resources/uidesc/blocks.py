"""Building blocks the templates are made of: unit panels with their plates,
knob, menu and switch groups of the panels, and the display pages' parts."""

from control_tags import control_range
from view_node import View

GROUP = "ParamGroupController"


def container(origin, size, children=(), **attributes):
    return View("CViewContainer", origin, size, children, transparent=True, **attributes)


def label(origin, size, title, font="ControLabel", color="HardwareControlLabel",
          align="center", **attributes):
    return View("CTextLabel", origin, size, title=title, font=font, font_color=color,
                text_alignment=align, transparent=True, style_no_frame=True, **attributes)


def gradient(origin, size, name, radius=0, **attributes):
    return View("CGradientView", origin, size, gradient=name, gradient_style="round-rect",
                round_rect_radius=radius, frame_width=attributes.pop("frame_width", 0),
                draw_antialiased=True, **attributes)


def bound(tag):
    """control-tag and value range of a control on tag."""
    return {"control_tag": tag, **control_range(tag)}


def text_button(origin, size, tag, title="", **attributes):
    """A toggling text button on tag."""
    return View("CTextButton", origin, size, **bound(tag), title=title, kick_style=False,
                **attributes)


# Panels ---------------------------------------------------------------------

def unit_background(size):
    width, height = size
    return gradient((2, 2), (width - 4, height - 4), "Unit Background", radius=8)


def plate(origin=(16, 8), size=(96, 24)):
    return gradient(origin, size, "HardwareUnitLabelBackgound", radius=4)


def plate_title(title, origin=(16, 8), size=(96, 24)):
    return label(origin, size, title, font="HardwareUnitLabel")


def power_switch(tag, origin=(16, 8)):
    """The panel's power icon, swapped by its Active parameter, under a clear button."""
    return container(origin, (24, 24), [
        View("UIViewSwitchContainer", (4, 4), (16, 16), transparent=True,
             template_names="SwitchHWOff,SwitchHWOn", template_switch_control=tag,
             animation_style="fade", animation_time=120),
        View("COnOffButton", (0, 0), (24, 24), **bound(tag), transparent=True),
    ])


def panel(name, origin, size, title=None, power=None, contents=(), background=None):
    """A unit panel: its background, its contents, then the header on top."""
    children = background if background is not None else [unit_background(size)]
    children = list(children) + list(contents)
    if title is not None:
        children += [plate(), plate_title(title)]
        if power is not None:
            children.append(power_switch(power))
    return container(origin, size, children, uidesc_label=name)


# Panel groups ---------------------------------------------------------------

WHEEL_BIPOLAR = 0.005   # one notch = 1 % of a +-100 % range
WHEEL_PERCENT = 0.01    # one notch = 1 %
WHEEL_PITCH = 0.01042   # one notch = 1 semitone of +-48
WHEEL_SYNC = 0.02083    # one notch = 1 semitone of 0..48
WHEEL_BEND = 0.01613    # one notch = 1 semitone of the bend range
WHEEL_LENGTH = 0.033334 # one notch = 1 step
WHEEL_OTHER = 0.0125


def knob_group(origin, tag, title, wheel, from_center=False):
    """A 64 x 64 knob group: the label, then an arc knob and the bitmap knob on top."""
    return container(origin, (64, 64), [
        label((0, 48), (64, 16), title, uidesc_label="Label"),
        container((0, 4), (64, 53), [
            View("CKnob", (8, 0), (48, 48), **bound(tag), uidesc_label="Corona",
                 transparent=True, angle_start=135, angle_range=270, corona_inset=3,
                 value_inset=3, handle_line_width=3, corona_color="HardwareCoronaOn",
                 handle_shadow_color="HardwareCoronaOff", corona_drawing=True,
                 corona_outline=True, corona_from_center=from_center,
                 skip_handle_drawing=True, zoom_factor=1.5),
            View("CAnimKnob", (8, 5), (48, 48), **bound(tag), transparent=True,
                 bitmap="knob_hw", height_of_one_image=48, sub_pixmaps=101,
                 angle_start=225, angle_range=-270, zoom_factor=4, wheel_inc_value=wheel),
        ], uidesc_label="Control"),
    ], sub_controller=GROUP)


def hardware_menu(size, tag):
    width, height = size
    return [
        gradient((0, 0), size, "HardwareMenuDisplay", radius=3, frame_width=2,
                 frame_color="HardwareMenuFrame", gradient_angle=180.544),
        View("COptionMenu", (0, 0), size, **bound(tag), transparent=True,
             font="HardwareMenu", font_color="HardwareMenuFont", text_alignment="center",
             style_no_frame=True, menu_check_style=True),
    ]


def menu_group(origin, tag, title):
    """A 128 x 64 menu group: the label under an orange menu display."""
    return container(origin, (128, 64), [
        label((16, 48), (96, 16), title, uidesc_label="Label"),
        container((16, 12), (96, 32), hardware_menu((96, 32), tag), uidesc_label="WaveControl"),
    ], sub_controller=GROUP)


def lfo_wave_group(origin, tag):
    return container(origin, (64, 64), [
        label((0, 48), (64, 16), "WAVE", uidesc_label="Label"),
        container((0, 12), (64, 32), hardware_menu((64, 32), tag), uidesc_label="WaveControl"),
    ], sub_controller=GROUP)


def switch_button(origin, tag, title):
    """A 40 x 20 toggle, TRIG or SYNC."""
    return text_button(origin, (40, 20), tag, title, font="ControlLabelSmall",
                       gradient="HardwareSwitchOff", gradient_highlighted="HardwareSwitchOn",
                       text_color="HardwareSwitchOff", text_color_highlighted="HardwareSwitchOn",
                       frame_color="~ TransparentCColor", frame_width=2, round_radius=2)


def template_switch(origin, size, templates, tag, name=None):
    return View("UIViewSwitchContainer", origin, size, transparent=True,
                template_names=",".join(templates), template_switch_control=tag,
                uidesc_label=name)


# Display pages --------------------------------------------------------------

def display_label(origin, size, title, align="center", color="DisplayLabel", **attributes):
    return label(origin, size, title, color=color, align=align, **attributes)


def display_menu(origin, size, tag, radius=2):
    return View("COptionMenu", origin, size, **bound(tag), font="ControLabel",
                font_color="DisplayControlValue", back_color="DisplayControlOn",
                text_alignment="center", style_no_frame=True, style_round_rect=True,
                round_rect_radius=radius, menu_check_style=True)


def small_knob_group(origin, tag, title):
    """A 56 x 52 display knob group: a drawn knob over its label."""
    return container(origin, (56, 52), [
        display_label((0, 40), (56, 12), title, uidesc_label="Label"),
        View("CKnob", (8, 0), (40, 40), **bound(tag), transparent=True, angle_start=135,
             angle_range=270, corona_inset=2, value_inset=8, handle_line_width=3,
             corona_color="DisplayControlOn", handle_color="DisplayControlOn",
             handle_shadow_color="DisplayControlOff", corona_drawing=True,
             corona_outline=True, wheel_inc_value=0.01),
    ], sub_controller=GROUP)


def value_display(origin, size, tag, wheel):
    """A value read-out with an invisible knob on top that drags it."""
    return [
        View("CParamDisplay", origin, size, **bound(tag), sub_controller="ParamDisplayController",
             font="ControLabel", font_color="DisplayControlValue", back_color="DisplayControlOn",
             text_alignment="center", style_no_frame=True, style_round_rect=True,
             round_rect_radius=2),
        View("CAnimKnob", origin, size, **bound(tag), transparent=True, wheel_inc_value=wheel),
    ]


def value_row(origin, title, control, label_width=52, control_first=False,
              cls="CViewContainer", **attributes):
    """A 152 x 20 row: a left-aligned label and a 100 x 20 control at (52, 0)."""
    row_label = display_label((0, 0), (label_width, 20), title, align="left",
                              uidesc_label="Label")
    children = control + [row_label] if control_first else [row_label] + control
    if cls == "CViewContainer":
        return container(origin, (152, 20), children, sub_controller=GROUP, **attributes)
    return View(cls, origin, (152, 20), children, transparent=True, sub_controller=GROUP,
                **attributes)


def display_power(tag):
    """The power group at the header bar's left end."""
    return [
        text_button((0, 0), (22, 20), tag, gradient="DisplayControlOff",
                    gradient_highlighted="DisplayControlOn", frame_color="~ TransparentCColor",
                    frame_width=0, round_radius=2),
        View("CViewContainer", (3, 3), (14, 14), template="DisplayOnOffIcon", transparent=True,
             mouse_enabled=False),
        View("COnOffButton", (0, 0), (20, 20), **bound(tag), transparent=True),
    ]


def display_header(title, power=None, origin=(16, 10), bar_button=False):
    """A 176 x 20 bar with the page title, and the power group when the unit has one."""
    if bar_button:
        bar = View("CTextButton", (0, 0), (176, 20), title="", kick_style=True,
                   gradient="DisplayControlOff", gradient_highlighted="DisplayControlOff",
                   frame_color="~ TransparentCColor", frame_width=0, round_radius=2,
                   mouse_enabled=False)
    else:
        bar = gradient((0, 0), (176, 20), "DisplayControlOff", radius=2)
    children = [bar, label((0, 0), (176, 20), title, font="DisplayUnitLabel",
                           color="DisplayLabel")]
    if power is not None:
        children += display_power(power)
    return container(origin, (176, 20), children, uidesc_label="Header")
