// Multiple-document frames: the main frame with its MDI client area,
// toolbar and menu bar, and the child frames inside the client area. The
// main frame routes a command to the active child first (its active view,
// then the child frame), then handles it itself, then the application.
#pragma once

#include <vector>

#include "platform/frame_window.h"
#include "platform/toolbar.h"

namespace platform {

class DocTemplate;
class MdiMainFrame;

// The area of the main frame that holds the child frames.
class MdiClient : public Window {};

class MdiChildFrame : public FrameWindow {
  public:
    PLATFORM_DECLARE_RUNTIME_CLASS()
    // Creates the child frame in the main frame's client area, filling it.
    bool load_child_frame(int resource_id, MdiMainFrame& main, CreateContext* context);
    MdiMainFrame* mdi_frame() const;

    // The template this frame was made from: its menu and accelerators are the frame's.
    DocTemplate* doc_template() const { return template_; }
    void set_doc_template(DocTemplate* doc_template) { template_ = doc_template; }
    const AcceleratorTable* accelerators() const override;

    // Becomes the main frame's active child (the default of ActivateFrame).
    void ActivateFrame() override;
    // The main frame activated or deactivated this child. On activation the
    // default gives the focus to the active view and then tells the child
    // windows (msg::child_activate).
    virtual void OnMDIActivate(bool active);

  protected:
    void OnDestroy() override;

  private:
    DocTemplate* template_ = nullptr;
    MdiMainFrame* main_ = nullptr;
};

class MdiMainFrame : public FrameWindow {
  public:
    PLATFORM_DECLARE_RUNTIME_CLASS()
    // Creates the top-level main frame and its client area.
    bool create_main(const Rect& rect);
    MdiClient& mdi_client() { return client_; }
    Toolbar& toolbar() { return toolbar_; }
    // Lays the bars and the client area out again; `notify` tells the bars.
    void recalc_layout(bool notify = true) override;
    int layout_count() const { return layout_count_; }

    MdiChildFrame* active_child() const;
    void mdi_activate(MdiChildFrame* child);
    void child_destroyed(MdiChildFrame* child);
    std::vector<MdiChildFrame*> child_frames() const;

    // The menu bar: the active child's template menu, else the frame's own.
    Menu* menu_bar();
    void set_default_menu(Menu menu) {
        default_menu_ = std::move(menu);
        has_default_menu_ = true;
    }
    // Asks every item of the menu bar for its state, as opening the menus does.
    void update_menu_bar();

    View* active_document_view() const;

    bool route_command(unsigned id) override;
    void route_update(CommandUpdate& update) override;
    bool route_has_handler(unsigned id) override;
    bool translate_accelerator(const KeyStroke& stroke) override;

  protected:
    void OnSize(int width, int height) override;

  private:
    MdiClient client_;
    Toolbar toolbar_;
    WindowId active_child_ = 0;
    Menu default_menu_;
    bool has_default_menu_ = false;
    int layout_count_ = 0;
};

}  // namespace platform
