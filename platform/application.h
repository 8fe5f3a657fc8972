// The application object: one per process, reachable from anywhere as the
// current application. It owns the document templates and knows the main
// frame. A host extends it and may offer interfaces of its own by name,
// through which modules loaded into it reach the host's values.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/command_target.h"

namespace platform {

class DocTemplate;
class MdiMainFrame;

class Application : public CommandTarget {
  public:
    PLATFORM_DECLARE_RUNTIME_CLASS()
    // Becomes the current application (replacing none: one at a time).
    Application();
    // Closes every document, deletes the templates, and stops being current.
    ~Application() override;

    MdiMainFrame* main_frame() const { return main_frame_; }
    void set_main_frame(MdiMainFrame* frame) { main_frame_ = frame; }

    // Takes ownership of a template; returns it (null when given null).
    DocTemplate* add_doc_template(std::unique_ptr<DocTemplate> doc_template);
    const std::vector<std::unique_ptr<DocTemplate>>& doc_templates() const { return templates_; }
    // Destroys every frame of every template's documents.
    void close_all_documents();

    // A document file was opened: a desktop host keeps it among its recent
    // files. The default keeps nothing.
    virtual void add_recent_file(const std::string& path) { (void)path; }

    // An interface of the host by its versioned name, or null when the host
    // has none of that name. The caller knows the type behind the name.
    virtual void* find_interface(const char* name) {
        (void)name;
        return nullptr;
    }

  private:
    MdiMainFrame* main_frame_ = nullptr;
    std::vector<std::unique_ptr<DocTemplate>> templates_;
};

// The current application, or null when none exists.
Application* current_application();

}  // namespace platform
