"""Building blocks of the game's menu scenes: widgets as plain JSON objects of the scene
format (content/README.md), laid out on the 1920x1080 reference canvas, in one look.

The look: a dark blue ground, white text, muted grey for secondary text, one font family
(DejaVu Sans: bold for titles, captions and buttons, regular for the rest) and one accent
colour (amber) for focus and for the action that moves the player forward. Panels are
dark translucent cards with an amber strip along the top. A widget with keyboard, pad or
mouse focus grows a little, brightens and wears an amber outline, so a pad player always
sees where they are.
"""

BG_TOP = "#1B2442FF"
PANEL = "#121A2DEE"
PANEL_LINE = "#2A3658FF"
TEXT = "#F2F4F8FF"
MUTED = "#8E98B0FF"
ACCENT = "#FF8A1FFF"
SHADE = "#05070DB8"

# Button states, multiplied into a white picture: the state colour is what is seen.
BUTTON_NORMAL = [0.13, 0.17, 0.29, 0.94]
# Focus (pad, keyboard or mouse): a brighter face; the outline and the grow come with it.
BUTTON_HOVER = [0.25, 0.32, 0.54, 1.0]
BUTTON_SELECTED = BUTTON_HOVER
# The forward action: the accent, dimmed until it has the focus, then at full strength.
BUTTON_ACCENT = [0.62, 0.31, 0.06, 1.0]
BUTTON_ACCENT_FOCUS = [1.0, 0.54, 0.12, 1.0]
BUTTON_PRESSED = [0.80, 0.40, 0.06, 1.0]
BUTTON_DISABLED = [0.12, 0.13, 0.18, 0.5]

# Every focusable widget: grows by 6 % and wears the amber outline while focused.
FOCUS = {"focusScale": 1.06, "focusOutlineColour": [1.0, 0.54, 0.12, 1.0], "focusOutlineWidth": 5}
# Small widgets (arrows, check boxes) grow a little more, so the change still shows.
FOCUS_SMALL = {"focusScale": 1.12, "focusOutlineColour": [1.0, 0.54, 0.12, 1.0], "focusOutlineWidth": 4}


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "pivot": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}


class Node:
    """One scene object; `path` is how references in the same scene name it."""

    def __init__(self, name, parent=None, components=None, active=True, **extra):
        self.name = name
        self.parent = parent
        self.components = components or []
        self.children = []
        self.active = active
        self.extra = extra
        if parent is not None:
            parent.children.append(self)

    @property
    def path(self):
        return self.name if self.parent is None else self.parent.path + "/" + self.name

    def ref(self, component=None):
        r = {"ref": self.path}
        if component:
            r["component"] = component
        return r

    def json(self):
        out = {"name": self.name}
        if not self.active:
            out["active"] = False
        out.update(self.extra)
        if self.components:
            out["components"] = self.components
        if self.children:
            out["children"] = [c.json() for c in self.children]
        return out


def call(target, operation, arg=None):
    b = {"call": operation, "target": target.path}
    if arg is not None:
        b["arg"] = arg
    return b


def panel(parent, name, pos, size, colour=PANEL, anchor=(0.5, 0.5), pivot=(0.5, 0.5), picture=None):
    image = {"type": "Image", "colour": colour}
    if picture:
        image["picture"] = picture
    return Node(name, parent, [rect(pos, size, anchor, pivot), image])


def card(parent, name, pos, size, anchor=(0.5, 0.5), pivot=(0.5, 0.5), strip="Accent"):
    """The one panel of the menus: a dark translucent card with the amber strip along its top."""
    node = panel(parent, name, pos, size, PANEL, anchor, pivot)
    panel(node, strip, (0, 0), (size[0], 6), ACCENT, anchor=(0.5, 1), pivot=(0.5, 1))
    return node


def label(parent, name, text, pos, size, font=36, align="MiddleLeft", colour=TEXT, anchor=(0.5, 0.5), pivot=(0.5, 0.5),
          bold=False):
    t = {"type": "Text", "text": text, "fontSize": font, "alignment": align, "colour": colour}
    if bold:
        t["bold"] = True
    return Node(name, parent, [rect(pos, size, anchor, pivot), t])


def button_states(accent=False, small=False):
    """The colours and the focus look of a button (or any other focusable widget)."""
    return {"normalColour": BUTTON_ACCENT if accent else BUTTON_NORMAL,
            "highlightedColour": BUTTON_ACCENT_FOCUS if accent else BUTTON_HOVER,
            "selectedColour": BUTTON_ACCENT_FOCUS if accent else BUTTON_SELECTED,
            "pressedColour": BUTTON_PRESSED, "disabledColour": BUTTON_DISABLED, **(FOCUS_SMALL if small else FOCUS)}


def button(parent, name, text, pos, size, on_click, font=38, align="MiddleCenter", anchor=(0.5, 0.5),
           navigation=None, accent=False):
    """A flat button with a bold centred caption; `accent` marks the action that goes forward."""
    node = Node(name, parent, [rect(pos, size, anchor)])
    b = {"type": "Button", "targetGraphic": None, "onClick": on_click, **button_states(accent, max(size) <= 160)}
    if navigation:
        b.update(navigation)
    node.components += [{"type": "Image", "colour": "#FFFFFFFF"}, b]
    b["targetGraphic"] = node.ref("Image")
    pad = 36 if align != "MiddleCenter" else 0
    label(node, "Label", text, (pad / 2, 0), (size[0] - pad, size[1]), font, align, bold=True)
    return node


def explicit(up=None, down=None, left=None, right=None):
    """Navigation by hand: only the listed directions lead anywhere."""
    nav = {"navigation": "Explicit"}
    for key, node in (("selectOnUp", up), ("selectOnDown", down), ("selectOnLeft", left), ("selectOnRight", right)):
        if node is not None:
            nav[key] = {"ref": node if isinstance(node, str) else node.path}
    return nav


def page(parent, name, active=False):
    return Node(name, parent, [stretch(), {"type": "CanvasGroup", "alpha": 1 if active else 0,
                                           "interactable": active, "blocksRaycasts": active}], active=active)


def header(parent, title, subtitle=None):
    """The page title at the top left with the accent rule under it."""
    label(parent, "Txt_Title", title, (120, -70), (1400, 100), 72, "UpperLeft", anchor=(0, 1), pivot=(0, 1), bold=True)
    panel(parent, "Rule", (124, -178), (140, 8), ACCENT, anchor=(0, 1), pivot=(0, 1))
    if subtitle:
        label(parent, "Txt_Subtitle", subtitle, (124, -196), (1400, 50), 30, "UpperLeft", MUTED, anchor=(0, 1), pivot=(0, 1))


def hint(parent, text):
    """The controls reminder at the bottom right."""
    label(parent, "Txt_Hint", text, (-120, 56), (1300, 44), 26, "MiddleRight", MUTED, anchor=(1, 0), pivot=(1, 0.5))


def background(parent, picture="pictures/menu_background.json"):
    return Node("Background", parent, [stretch(), {"type": "Image", "colour": "#FFFFFFFF", "picture": picture}])


def event_system(first_selected=None):
    es = {"type": "EventSystem"}
    if first_selected is not None:
        es["firstSelected"] = first_selected.ref()
    return Node("EventSystem", None, [es, {"type": "InputModule"}])


def canvas(name, sort_order=0):
    return Node(name, None, [{"type": "RectTransform"}, {"type": "Canvas", "sortOrder": sort_order}])


def scene(name, comment, roots):
    return {"//": comment, "name": name, "objects": [r.json() for r in roots]}


def resolve_focus(node, es, first_widget, sounds=None):
    """Flattens every button's click list; a ("focus", page) entry becomes the binding
    that selects that page's first widget. With `sounds`, every button clicks first."""
    for c in node.components:
        if c.get("type") != "Button":
            continue
        flat = [call(sounds, "ManageAudio.PlayASound", 0)] if sounds else []
        for entry in c["onClick"]:
            for b in entry if isinstance(entry, list) else [entry]:
                if isinstance(b, tuple):
                    b = call(es, "EventSystem.SetSelectedGameObject", first_widget[b[1]].ref())
                flat.append(b)
        c["onClick"] = flat
    for child in node.children:
        resolve_focus(child, es, first_widget, sounds)
