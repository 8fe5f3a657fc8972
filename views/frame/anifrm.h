// The child frame of every animation window: the parameter panel and the
// animation view side by side in a splitter, filling the host's MDI client
// area, with the animation toolbar in the host's toolbar. It gates two host
// commands, opens the help, and takes the view's commands with empty
// handlers while the panel is the active pane, so they stay enabled and do
// nothing there.
#pragma once

#include "platform/mdi.h"
#include "views/frame/lock_splitter.h"

namespace kinor {

class CANIFRM : public platform::MdiChildFrame {
  public:
    PLATFORM_DECLARE_RUNTIME_CLASS()

    CLockSplitter& splitter() { return splitter_; }

    void ActivateFrame() override;

    // Command handlers.
    void OnUpdateStrainModal(platform::CommandUpdate& update);
    void OnUpdateEfdd(platform::CommandUpdate& update);
    void OnHelpTopics();
    void OnSaveBitmapAtFactor(unsigned command);  // 34140, 34141
    void OnInactivePaneCommand() {}

    static const platform::CommandTable<CANIFRM> commands;
    PLATFORM_COMMAND_OVERRIDES(CANIFRM, platform::MdiChildFrame, commands)

    // Width in pixels of the parameter panel's form (dialog 1001) as laid out.
    static int panel_form_width();

  protected:
    int OnCreate() override;
    bool OnCreateClient(platform::CreateContext& context) override;

  private:
    CLockSplitter splitter_;
};

}  // namespace kinor
