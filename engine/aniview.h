// The animation view: the right-hand pane of every animation window and the
// owner of its animation model. The window class stays thin: its handlers
// turn messages into calls of the model's functions plus a repaint or a
// restart.
#pragma once

#include "model/animation_model.h"
#include "platform/view.h"

namespace kinor {

class CParaView;

class ANIVIEW : public platform::View {
  public:
    PLATFORM_DECLARE_RUNTIME_CLASS()
    ANIVIEW();
    ~ANIVIEW() override;

    AnimationModel model;

    // ---- the parameter panel (engine/aniview_panel.cpp) ----
    // What the view writes into the panel at each restart of the animation
    // cycle: caption, mode list and its selection, label.
    void refresh_panel();
    // Copies the panel's angles into the rotation and, in animation, applies
    // the panel's continuous turn.
    void take_panel_orientation();

    // ---- pointer and keyboard (engine/aniview_input.cpp) ----
    // 1 from a left press until the next left release seen by the view.
    int dragging = 0;
    int drag_last_x = 0;  // client pixels at the press or the last drag step
    int drag_last_y = 0;

    static const platform::CommandTable<ANIVIEW> commands;
    PLATFORM_COMMAND_OVERRIDES(ANIVIEW, platform::View, commands)

    // The host's messages (module/host_application.h).
    std::intptr_t OnHostReport(std::uintptr_t kind, std::intptr_t out);
    std::intptr_t OnHostRequest(std::uintptr_t flag, std::intptr_t value);
    static const platform::MessageTable<ANIVIEW> messages;
    PLATFORM_MESSAGE_OVERRIDE(ANIVIEW, platform::View, messages)

  protected:
    int OnCreate() override;
    void OnDraw(platform::DrawContext& context) override;
};

}  // namespace kinor
