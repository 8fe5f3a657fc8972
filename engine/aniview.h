// The animation view: the right-hand pane of every animation window and the
// owner of its animation model. The window class stays thin: its handlers
// turn messages into calls of the model's functions plus a repaint or a
// restart.
#pragma once

#include "model/animation_model.h"
#include "platform/view.h"

namespace kinor {

class ANIVIEW : public platform::View {
  public:
    PLATFORM_DECLARE_RUNTIME_CLASS()
    ANIVIEW();
    ~ANIVIEW() override;

    AnimationModel model;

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
