// What scene and template files can say about interfaces.
#include "engine/ui/UITypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/DragArea.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

// Enumerators are given bare, without the separate string a field has, so a file's spelling
// follows the C++ name and renaming one changes what files have to say.
REGISTER_ENUM(ScaleMode, ConstantPixelSize, ScaleWithScreenSize);
REGISTER_ENUM(ImageType, Simple, Filled);
REGISTER_ENUM(FillMethod, Horizontal, Vertical, Radial360);
// Nine values, three rows by three columns, with the row first in the name: LowerRight is the
// right end of the bottom row.
REGISTER_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
              LowerLeft, LowerCenter, LowerRight);
REGISTER_ENUM(Transition, None, ColorTint);
REGISTER_ENUM(SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom);
REGISTER_ENUM(MovementType, Unrestricted, Clamped);
REGISTER_ENUM(AxisOptions, Both, Horizontal, Vertical);

// A struct rather than a component, so it serves as the value of a field and is not attached to an
// object by itself. Each quoted name is paired with a member pointer, so a member can be renamed
// in C++ while files keep their spelling.
REGISTER_STRUCT(ColorBlock, field("normalColor", &ColorBlock::normalColor),
                field("highlightedColor", &ColorBlock::highlightedColor),
                field("pressedColor", &ColorBlock::pressedColor),
                field("disabledColor", &ColorBlock::disabledColor),
                field("colorMultiplier", &ColorBlock::colorMultiplier),
                field("fadeDuration", &ColorBlock::fadeDuration));

// These five values are the ones LayoutNode copies for each object. A change to one of them makes
// the object's cached element stale, so the next layout pass works it out again.
REGISTER_COMPONENT(RectTransform, field("anchorMin", &RectTransform::anchorMin),
                   field("anchorMax", &RectTransform::anchorMax), field("pivot", &RectTransform::pivot),
                   field("anchoredPosition", &RectTransform::anchoredPosition),
                   field("sizeDelta", &RectTransform::sizeDelta));
// Canvas and CanvasScaler both have a scaleFactor. They are different members, and a file sets
// each under its own component.
REGISTER_COMPONENT(Canvas, field("sortingOrder", &Canvas::sortingOrder),
                   field("scaleFactor", &Canvas::scaleFactor));
REGISTER_COMPONENT(CanvasScaler, field("uiScaleMode", &CanvasScaler::uiScaleMode),
                   field("scaleFactor", &CanvasScaler::scaleFactor),
                   field("referenceResolution", &CanvasScaler::referenceResolution),
                   field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight));
// The layout cache keeps these four values in LayoutGroupState. Alpha, interactable and blocking
// are also part of what a parent passes down, so a setting here can reach the objects below.
REGISTER_COMPONENT(CanvasGroup, field("alpha", &CanvasGroup::alpha),
                   field("interactable", &CanvasGroup::interactable),
                   field("blocksRaycasts", &CanvasGroup::blocksRaycasts),
                   field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups));
// Nothing to author: for this component the layout keeps just the pointer and whether it is
// enabled.
REGISTER_COMPONENT(RectMask2D);

REGISTER_COMPONENT(Graphic, field("color", &Graphic::color), field("raycastTarget", &Graphic::raycastTarget));
// color and raycastTarget come in through inherits<Graphic>(), so only what Image adds is listed.
REGISTER_COMPONENT(Image, inherits<Graphic>(), field("cornerRadius", &Image::cornerRadius),
                   field("type", &Image::type), field("fillMethod", &Image::fillMethod),
                   field("fillOrigin", &Image::fillOrigin), field("fillAmount", &Image::fillAmount),
                   field("fillClockwise", &Image::fillClockwise),
                   field("preserveAspect", &Image::preserveAspect));
REGISTER_COMPONENT(Text, inherits<Graphic>(), field("text", &Text::text), field("fontSize", &Text::fontSize),
                   field("bold", &Text::bold), field("alignment", &Text::alignment),
                   field("richText", &Text::richText), field("wordWrap", &Text::wordWrap),
                   field("lineSpacing", &Text::lineSpacing), field("outlineWidth", &Text::outlineWidth),
                   field("outlineColor", &Text::outlineColor), field("shrinkToFit", &Text::shrinkToFit));

// Shared base of Button, Toggle, Slider and InputField: a field added here reaches all four
// through inherits<Selectable>().
REGISTER_COMPONENT(Selectable, field("interactable", &Selectable::interactable),
                   field("transition", &Selectable::transition), field("colors", &Selectable::colors),
                   field("targetGraphic", &Selectable::targetGraphic),
                   field("shortcut", &Selectable::shortcut));
// Adds no field to Selectable's five, but needs its own registration so that files can name a
// Button.
REGISTER_COMPONENT(Button, inherits<Selectable>());
REGISTER_COMPONENT(Toggle, inherits<Selectable>(), field("isOn", &Toggle::isOn),
                   field("graphic", &Toggle::graphic));
REGISTER_COMPONENT(Slider, inherits<Selectable>(), field("minValue", &Slider::minValue),
                   field("maxValue", &Slider::maxValue), field("wholeNumbers", &Slider::wholeNumbers),
                   field("value", &Slider::value), field("direction", &Slider::direction),
                   field("fillRect", &Slider::fillRect), field("handleRect", &Slider::handleRect));
REGISTER_COMPONENT(InputField, inherits<Selectable>(), field("text", &InputField::text),
                   field("characterLimit", &InputField::characterLimit),
                   field("textComponent", &InputField::textComponent),
                   field("placeholder", &InputField::placeholder));
// Registered without inherits<Selectable>(), so fields such as interactable and colors are not
// offered here.
REGISTER_COMPONENT(ScrollRect, field("content", &ScrollRect::content),
                   field("viewport", &ScrollRect::viewport), field("horizontal", &ScrollRect::horizontal),
                   field("vertical", &ScrollRect::vertical), field("movementType", &ScrollRect::movementType),
                   field("inertia", &ScrollRect::inertia),
                   field("decelerationRate", &ScrollRect::decelerationRate));
REGISTER_COMPONENT(Joystick, field("background", &Joystick::background), field("handle", &Joystick::handle),
                   field("handleRange", &Joystick::handleRange), field("deadZone", &Joystick::deadZone),
                   field("axisOptions", &Joystick::axisOptions), field("floating", &Joystick::floating),
                   field("followVirtualStick", &Joystick::followVirtualStick));
REGISTER_COMPONENT(SafeAreaFitter, field("conformX", &SafeAreaFitter::conformX),
                   field("conformY", &SafeAreaFitter::conformY));
REGISTER_COMPONENT(DragArea, field("acceptStick", &DragArea::acceptStick));

// Gathers the registrations above into the RegisterUITypes function that the header declares. A
// new type needs both its own registration and its name in this list. Enumerations and ColorBlock
// stand ahead of the components, and Graphic and Selectable ahead of the types that inherit from
// them.
REGISTRATION_MODULE(RegisterUITypes, ScaleMode, ImageType, FillMethod, TextAnchor, Transition,
                    SliderDirection, MovementType, AxisOptions, ColorBlock, RectTransform, Canvas,
                    CanvasScaler, CanvasGroup, RectMask2D, Graphic, Image, Text, Selectable, Button, Toggle,
                    Slider, InputField, ScrollRect, Joystick, SafeAreaFitter, DragArea);

}  // namespace engine
