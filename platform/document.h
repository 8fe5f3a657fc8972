// A document: the data behind one or more views. It belongs to the
// template that made it and is closed when its last view goes.
#pragma once

#include <string>
#include <vector>

#include "platform/command_target.h"

namespace platform {

class DocTemplate;
class View;

class Document : public CommandTarget {
  public:
    PLATFORM_DECLARE_RUNTIME_CLASS()
    Document() = default;
    ~Document() override = default;

    // A new, empty document; false refuses it. The default clears the
    // modified flag and succeeds.
    virtual bool OnNewDocument();

    void add_view(View* view);
    // Removes the view; with the last view gone the template closes the document.
    void remove_view(View* view);
    const std::vector<View*>& views() const { return views_; }
    // Repaints every view except `sender`.
    void update_all_views(View* sender);

    DocTemplate* doc_template() const { return template_; }
    void set_doc_template(DocTemplate* doc_template) { template_ = doc_template; }
    const std::string& title() const { return title_; }
    void set_title(std::string title) { title_ = std::move(title); }
    bool is_modified() const { return modified_; }
    void set_modified_flag(bool modified = true) { modified_ = modified; }

  private:
    std::vector<View*> views_;
    DocTemplate* template_ = nullptr;
    std::string title_;
    bool modified_ = false;
};

}  // namespace platform
