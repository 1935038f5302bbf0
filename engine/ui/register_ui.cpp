/*
 * Binds the UI component classes to string names and hands the shared PointerRouter to the world
 * as a system.
 */
#include "engine/ui/register_ui.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/on_screen_joystick.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_area.h"

namespace nw {

// The strings identify the types in scene files, so changing one breaks the scenes that use the
// old name. A new component type needs its own line here before scene files can name it.
void registerUiComponents() {
  registerComponentType<RectTransform>("RectTransform");
  registerComponentType<Canvas>("Canvas");
  registerComponentType<Text>("Text");
  registerComponentType<Image>("Image");
  registerComponentType<RawImage>("RawImage");
  registerComponentType<Button>("Button");
  registerComponentType<Scrollbar>("Scrollbar");
  registerComponentType<ScrollView>("ScrollView");
  registerComponentType<TouchArea>("TouchArea");
  registerComponentType<OnScreenJoystick>("OnScreenJoystick");
  registerComponentType<RectMask>("RectMask");
  // The world is given the address of the shared instance.
  World::get().addSystem(&PointerRouter::instance());
}

}  // namespace nw
